/*
 * Converts between a host file's modification time and packed DOS words: the date holds year minus
 * 1980 in bits 9-15, the month in 5-8 and the day in 0-4; the time holds hours in 11-15, minutes
 * in 5-10 and halved seconds in 0-4.
 */
#include "platform/dos/file_times.h"

#include <sys/stat.h>

#include <ctime>

namespace vt {

void hostFileTime(const std::string& hostPath, uint16_t& time, uint16_t& date) {
    struct stat st {};
    time = 0;
    date = (1 << 5) | 1;  // 1980-01-01
    if (::stat(hostPath.c_str(), &st) != 0) return;
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    int year = tm.tm_year + 1900;
    if (year < 1980) return;
    // Seven bits of year reach only 1980 + 127 = 2107, so later years are clamped.
    if (year > 2107) year = 2107;
    date = uint16_t(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    // Odd seconds are lost: 37 s stores 18, which reads back as 36.
    time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

void setHostFileTime(int fd, uint16_t time, uint16_t date) {
    std::tm tm{};
    tm.tm_year = ((date >> 9) & 0x7F) + 80;
    tm.tm_mon = ((date >> 5) & 0x0F) - 1;
    tm.tm_mday = date & 0x1F;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 0x3F;
    tm.tm_sec = (time & 0x1F) * 2;
    tm.tm_isdst = -1;
    timespec ts[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    ::futimens(fd, ts);
}

}  // namespace vt
