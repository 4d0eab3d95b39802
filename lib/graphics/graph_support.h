// Helpers the library's sources share.
#pragma once

#include <algorithm>
#include <exception>

#include "lib/graphics/surface.h"

namespace vt::graphics {

constexpr uint8_t kVideoInt = 0x10;

// Coordinates are 16-bit in the library's interface; anything beyond is
// clamped so no loop runs longer than a 16-bit line.
inline int c16(int v) { return std::clamp(v, -32768, 32767); }

// Finishes a drawing operation: the adapter's registers back as a program
// writing video memory expects them. Its port accesses are yield points,
// where the machine stopping unwinds the program: so the destructor may
// throw, and it does nothing while the operation is already left by an
// exception (the program no longer draws; a second exception would end the
// host).
struct Finish {
    Surface& s;
    int unwinding = std::uncaught_exceptions();
    ~Finish() noexcept(false) {
        if (std::uncaught_exceptions() == unwinding) s.finish();
    }
};

}  // namespace vt::graphics
