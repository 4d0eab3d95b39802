// Dates and times as the interpreter shows and reads them (the United
// States' conventions DOS uses by default), kept free of the machine.
#pragma once

#include <optional>
#include <string>

namespace vt {

struct ClockDate {
    int year = 1980, month = 1, day = 1;
    int weekday = 0;  // 0 = Sunday
};

struct ClockTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// "Tue 03-05-1996": DATE and the prompt's $D.
std::string dateText(const ClockDate& d);
// "13:45:07.12", the hour padded with a blank: the prompt's $T.
std::string timeText(const ClockTime& t);
// " 1:45:07.12p": TIME, on the twelve-hour clock.
std::string timeText12(const ClockTime& t);

// What DATE takes: month, day and year separated by '-', '/' or '.'; a year
// of two digits is 1980-2079 (80-99 the 1900s), of four 1980-2099. Whether
// the day exists is DOS's to say.
std::optional<ClockDate> parseDate(const std::string& text);
// What TIME takes: hours, then optionally minutes, seconds and hundredths
// (':' or '.' between them), then optionally A or P (AM, PM) for the
// twelve-hour clock. Fields left out are 0.
std::optional<ClockTime> parseTime(const std::string& text);

}  // namespace vt
