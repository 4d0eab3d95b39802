// [dos]: the DOS version and the start date and time. DOS reads them as
// profile.module<DosSettings>(); the PC's assembly hands the start time to the
// BIOS's clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/machine/settings.h"

namespace vt {

struct DosSettings {
    uint8_t versionMajor = 6, versionMinor = 22;
    std::string startDate;  // "YYYY-MM-DD" (see parseStartDate); empty: the host's date
    std::string startTime;  // "HH:MM:SS" (see parseStartTime); empty: the host's time
    bool operator==(const DosSettings&) const = default;
};

// The start date and time: "YYYY-MM-DD", a real date that DOS can hold
// (1980-01-01 to 2107-12-31), and "HH:MM:SS" from 00:00:00 to 23:59:59.
// Anything else is nullopt.
struct CivilDate {
    int year = 1980, month = 1, day = 1;
};
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};
std::optional<CivilDate> parseStartDate(const std::string& text);
std::optional<TimeOfDay> parseStartTime(const std::string& text);
// Days in a month (1 to 12) of the Gregorian calendar.
int daysInMonth(int year, int month);

const SettingsSection& dosSettingsSection();

}  // namespace vt
