// The DOS date and time: a civil date-time set at boot (from the profile, or
// the host's local time) that advances with the machine's virtual clock.
// Setting the date or time (2Bh/2Dh) moves an offset, not the machine clock.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine/clock.h"

namespace vt {

struct DosDateTime {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    int weekday = 2;  // 0 = Sunday
    uint16_t packedDate() const { return uint16_t(((year - 1980) << 9) | (month << 5) | day); }
    uint16_t packedTime() const { return uint16_t((hour << 11) | (minute << 5) | (second / 2)); }
};

class DosClock {
public:
    // `date` "YYYY-MM-DD" and `time` "HH:MM:SS" as parseStartDate and
    // parseStartTime take them; empty (or bad) ones come from the host.
    void boot(const std::string& date, const std::string& time, Nanos now);
    DosDateTime at(Nanos now) const;
    bool setDate(int year, int month, int day, Nanos now);
    bool setTime(int hour, int minute, int second, int hundredths, Nanos now);

    // Seconds since 1970-01-01 of a civil date-time, as a local time.
    static int64_t toSeconds(int year, int month, int day, int hour, int minute, int second);
    static DosDateTime fromSeconds(int64_t seconds);

private:
    int64_t bootCentis_ = 0;  // hundredths of a second since 1970 at virtual time 0
};

}  // namespace vt
