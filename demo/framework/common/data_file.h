// A data file VTSHOW carries: its DOS name and its bytes, made at build time.
#pragma once

#include <cstdint>
#include <span>

namespace vt::vtshow {

struct DataFile {
    const char* name;  // "MAINMENU.PIC"
    std::span<const uint8_t> bytes;
};

}  // namespace vt::vtshow
