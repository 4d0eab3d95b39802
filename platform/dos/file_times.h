// A host file's modification time as DOS packs a date and a time (the
// directory entry's words), both ways.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

// The DOS date and time of a host file's modification time (1980-01-01
// 00:00 for one older than DOS can say, or one that cannot be read).
void hostFileTime(const std::string& hostPath, uint16_t& time, uint16_t& date);
// Sets an open host file's modification (and access) time from DOS words.
void setHostFileTime(int fd, uint16_t time, uint16_t date);

}  // namespace vt
