/*
 * Turns a DirListing into the lines DIR prints: four header lines, then one line per entry, or
 * five names per line in wide mode. A total of files and bytes follows, plus a free-space line
 * when the free count is known. Directories are left out of both totals.
 */
#include "shell/dir_listing.h"

#include <cstdio>

namespace vt {

namespace {

void splitName(const std::string& name, std::string& base, std::string& ext) {
    size_t dot = name.find('.');
    // Splits at the first dot, keeping "." and ".." whole.
    if (dot == std::string::npos || name == "." || name == "..") {
        base = name;
        ext.clear();
    } else {
        base = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
}

std::string dateTime(uint16_t date, uint16_t time) {
    // Unpacks the DOS packed fields. The date holds years since 1980 in bits 9-15, the month in
    // bits 5-8 and the day in bits 0-4. The time holds the hour in bits 11-15 and the minute in
    // bits 5-10, and seconds are dropped. Hour 0 shows as 12a and hour 13 as 1p.
    int year = 1980 + (date >> 9), month = (date >> 5) & 15, day = date & 31;
    int hour = time >> 11, minute = (time >> 5) & 63;
    char ampm = hour < 12 ? 'a' : 'p';
    int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d  %2d:%02d%c", month, day, year % 100, h12, minute, ampm);
    return buf;
}

}  // namespace

std::string withThousands(uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit where the count of digits from it to the end is a
        // multiple of three, so 1234567 gets commas before the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::vector<std::string> formatDirListing(const DirListing& l) {
    std::vector<std::string> lines = {"", std::string(" Volume in drive ") + l.drive + " has no label",
                                      " Directory of " + l.directory, ""};
    uint64_t files = 0, bytes = 0;
    std::string wideLine;
    int wideCount = 0;
    for (auto& e : l.entries) {
        std::string base, ext;
        splitName(e.name, base, ext);
        if (!e.isDir()) {
            ++files;
            bytes += e.size;
        }
        char buf[96];
        if (l.wide) {
            std::string shown = e.isDir() ? "[" + e.name + "]" : e.name;
            std::snprintf(buf, sizeof buf, "%-16s", shown.c_str());
            wideLine += buf;
            // Cells are sixteen columns wide and a row is flushed after every fifth; a partial
            // last row is added after the loop.
            if (++wideCount == 5) {
                lines.push_back(wideLine);
                wideLine.clear();
                wideCount = 0;
            }
            continue;
        }
        std::string size = e.isDir() ? "<DIR>         " : withThousands(e.size);
        std::snprintf(buf, sizeof buf, "%-8s %-3s %14s %s", base.c_str(), ext.c_str(), size.c_str(),
                      dateTime(e.date, e.time).c_str());
        lines.push_back(buf);
    }
    if (!wideLine.empty()) lines.push_back(wideLine);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%9s file(s) %14s bytes", withThousands(files).c_str(),
                  withThousands(bytes).c_str());
    lines.push_back(buf);
    if (l.bytesFree) {
        std::snprintf(buf, sizeof buf, "%34s bytes free", withThousands(*l.bytesFree).c_str());
        lines.push_back(buf);
    }
    return lines;
}

}  // namespace vt
