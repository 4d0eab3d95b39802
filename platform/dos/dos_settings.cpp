/*
 * Validates and stores the [dos] settings: a MAJOR.MINOR version, a start date and a start time.
 * Each check lambda runs a parser and returns an empty string to accept or a message to refuse.
 * Each apply lambda writes into the profile's DosSettings. The version is stored as two bytes,
 * while the date and time are kept as the text that passed, to be parsed again with parseStartDate
 * and parseStartTime. Both of those parsers share threeFields, which checks digits and field
 * widths before the range checks.
 */
#include "platform/dos/dos_settings.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/machine/profile.h"

namespace vt {

namespace {

// "MAJOR.MINOR", major 0 to 9, minor 0 to 99.
bool parseVersion(const std::string& v, unsigned& major, unsigned& minor) {
    char tail = 0;
    // The %c catches any character after the minor and makes sscanf return 3, so "6.22" passes
    // while "6.22x" or "6.22 " fail; %u skips leading blanks, so " 6.22" also passes.
    return std::sscanf(v.c_str(), "%u.%u%c", &major, &minor, &tail) == 2 && major <= 9 && minor <= 99;
}

// Three decimal fields separated by `sep`, field i holding between
// minDigits[i] and maxDigits[i] digits and nothing else.
std::optional<std::array<int, 3>> threeFields(const std::string& text, char sep, const std::array<size_t, 3>& minDigits,
                                              const std::array<size_t, 3>& maxDigits) {
    std::array<int, 3> out{};
    size_t pos = 0;
    for (size_t i = 0; i < 3; ++i) {
        // The last field has no separator after it and runs to the end of the text, so a trailing
        // separator or extra text fails the digit or width check.
        size_t end = i < 2 ? text.find(sep, pos) : text.size();
        if (end == std::string::npos) return std::nullopt;
        size_t n = end - pos;
        // The widths also bound the value: no field has more than four digits, so v cannot
        // overflow an int.
        if (n < minDigits[i] || n > maxDigits[i]) return std::nullopt;
        int v = 0;
        for (size_t k = pos; k < end; ++k) {
            if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
            v = v * 10 + (text[k] - '0');
        }
        out[i] = v;
        pos = end + 1;
    }
    return out;
}

}  // namespace

int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The bool adds one day to February in leap years: 2000 gives 29, and 2100 gives 28.
    return kDays[month - 1] + (month == 2 && leap);
}

std::optional<CivilDate> parseStartDate(const std::string& text) {
    auto f = threeFields(text, '-', {4, 1, 1}, {4, 2, 2});
    if (!f) return std::nullopt;
    CivilDate d{(*f)[0], (*f)[1], (*f)[2]};
    // Month 0 or 13 makes daysInMonth return 0, so every day fails; "1994-3-1" passes the widths
    // and gives {1994, 3, 1}.
    if (d.year < 1980 || d.year > 2107 || d.day < 1 || d.day > daysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

std::optional<TimeOfDay> parseStartTime(const std::string& text) {
    // Hours take one or two digits, minutes and seconds exactly two: "9:05:00" passes, while
    // "09:5:00" fails.
    auto f = threeFields(text, ':', {1, 2, 2}, {2, 2, 2});
    if (!f) return std::nullopt;
    TimeOfDay t{(*f)[0], (*f)[1], (*f)[2]};
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

const SettingsSection& dosSettingsSection() {
    static const SettingsSection section{
        "dos",
        "the DOS the machine runs",
        {
            {.name = "version",
             .defaultValue = "6.22",
             .help = "the version DOS reports, MAJOR.MINOR",
             .check = [](const std::string& v) {
                 unsigned major = 0, minor = 0;
                 return parseVersion(v, major, minor) ? "" : "version must be MAJOR.MINOR";
             },
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 unsigned major = 0, minor = 0;
                 // The result is not tested here; only values that check accepts are sure to stay
                 // within 9 and 99, which keeps the uint8_t casts exact.
                 parseVersion(v, major, minor);
                 p.module<DosSettings>().versionMajor = uint8_t(major);
                 p.module<DosSettings>().versionMinor = uint8_t(minor);
                 return std::string();
             }},
            {.name = "date",
             .help = "the start date, YYYY-MM-DD from 1980-01-01 to 2107-12-31 (default: the host's)",
             .check = [](const std::string& v) {
                 return parseStartDate(v) ? "" : "date must be YYYY-MM-DD, a real date from 1980-01-01 to 2107-12-31";
             },
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.module<DosSettings>().startDate = v;
                 return std::string();
             }},
            {.name = "time",
             .help = "the start time, HH:MM:SS (default: the host's)",
             .check = [](const std::string& v) {
                 return parseStartTime(v) ? "" : "time must be HH:MM:SS, from 00:00:00 to 23:59:59";
             },
             .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
                 p.module<DosSettings>().startTime = v;
                 return std::string();
             }},
        }};
    return section;
}

}  // namespace vt
