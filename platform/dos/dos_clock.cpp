/*
 * Keeps the DOS date and time as a single offset, bootCentis_, in hundredths of a second since
 * 1970, which is added to the machine's virtual time on every read. boot sets the offset from the
 * profile's start values or from the host's local time. setDate and setTime compute a new offset,
 * so the reported clock jumps while the machine clock is left alone. toSeconds and fromSeconds
 * convert between civil dates and seconds by wrapping the day-count pair daysFromCivil and
 * civilFromDays.
 */
#include "platform/dos/dos_clock.h"

#include <ctime>

#include "platform/dos/dos_settings.h"

namespace vt {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int y, int m, int d) {
    // Counts January and February as the last months of the previous year, so a leap day falls at
    // the end of the shifted year. era is a 400-year cycle of 146097 days, and 719468 moves day
    // zero to 1970-01-01. For 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and
    // 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// The dates function 2Bh accepts.
bool validDate(int y, int m, int d) { return y >= 1980 && y <= 2099 && d >= 1 && d <= daysInMonth(y, m); }

// Truncates nanoseconds to hundredths of a second (10 ms units), the resolution the offset is kept
// in.
int64_t centisAt(Nanos now) { return int64_t(now / (10 * kMillisecond)); }

}  // namespace

int64_t DosClock::toSeconds(int year, int month, int day, int hour, int minute, int second) {
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DosDateTime DosClock::fromSeconds(int64_t s) {
    DosDateTime t;
    // Uses floor division so rem always lies in 0..86399. For example, s=-1 gives days=-1 and
    // rem=86399, which is 23:59:59 on 1969-12-31.
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    int64_t rem = s - days * 86400;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = int(rem / 3600);
    t.minute = int(rem / 60 % 60);
    t.second = int(rem % 60);
    // days%7 can be negative, and adding 11 keeps the result positive. days=0 gives 4 (Thursday,
    // with 0 = Sunday); days=-1 gives 3 (Wednesday).
    t.weekday = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

void DosClock::boot(const std::string& date, const std::string& time, Nanos now) {
    std::time_t host = std::time(nullptr);
    std::tm local{};
    localtime_r(&host, &local);
    int y = local.tm_year + 1900, mo = local.tm_mon + 1, d = local.tm_mday;
    int h = local.tm_hour, mi = local.tm_min, s = local.tm_sec;
    // The profile reader refuses bad values; one that reaches here anyway
    // (a profile built in code) leaves the host's date or time in place.
    if (auto given = parseStartDate(date)) y = given->year, mo = given->month, d = given->day;
    if (auto given = parseStartTime(time)) h = given->hour, mi = given->minute, s = given->second;
    // Subtracts the virtual time already elapsed, so at(now) returns exactly the wanted date-time
    // now and moves forward from there. With now at 2.5 s, centisAt is 250; one virtual second
    // later, at() reads the wanted time plus 100 hundredths.
    bootCentis_ = toSeconds(y, mo, d, h, mi, s) * 100 - centisAt(now);
}

DosDateTime DosClock::at(Nanos now) const {
    int64_t c = bootCentis_ + centisAt(now);
    DosDateTime t = fromSeconds(c / 100);
    t.hundredths = int(c % 100);
    return t;
}

bool DosClock::setDate(int year, int month, int day, Nanos now) {
    // Only years 1980 to 2099 pass, which keeps year-1980 inside the 7 bits that packedDate shifts
    // by 9. On failure the offset is left unchanged.
    if (!validDate(year, month, day)) return false;
    DosDateTime t = at(now);
    // Keeps the current time of day, hundredths included, and replaces only the date before
    // recomputing the offset.
    int64_t want = toSeconds(year, month, day, t.hour, t.minute, t.second) * 100 + t.hundredths;
    bootCentis_ = want - centisAt(now);
    return true;
}

bool DosClock::setTime(int hour, int minute, int second, int hundredths, Nanos now) {
    // Checks every field before anything changes, so a rejected time leaves the clock running
    // exactly as before.
    if (hour > 23 || minute > 59 || second > 59 || hundredths > 99 || hour < 0 || minute < 0 || second < 0 ||
        hundredths < 0)
        return false;
    DosDateTime t = at(now);
    int64_t want = toSeconds(t.year, t.month, t.day, hour, minute, second) * 100 + hundredths;
    bootCentis_ = want - centisAt(now);
    return true;
}

}  // namespace vt
