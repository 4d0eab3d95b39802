// The text of a DIR listing, in the layout DOS uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/runtime/dos_calls.h"

namespace vt {

std::string withThousands(uint64_t n);  // 1234567 -> "1,234,567"

struct DirListing {
    char drive = 'C';
    std::string directory;  // "C:\TOUCH"
    std::vector<FoundFile> entries;
    std::optional<uint64_t> bytesFree;
    bool wide = false;
};

// The lines DIR prints (without line endings).
std::vector<std::string> formatDirListing(const DirListing& listing);

}  // namespace vt
