// Mode 4's video memory as the CGA unit addresses it: row r starts at
// B800:0000 + (r / 2) * 80, plus 2000h for an odd row; a byte holds four
// pixels, the leftmost in bits 7-6.
#pragma once

#include <cstdint>

#include "platform/machine/memory.h"

namespace vt::graphics::cga {

constexpr int kWidth = 320, kHeight = 200;
constexpr uint32_t kVideoMemory = 0xB8000, kOddBank = 0x2000, kBytesPerRow = 80;

constexpr uint32_t rowAddress(int y) {
    return kVideoMemory + uint32_t(y >> 1) * kBytesPerRow + ((y & 1) ? kOddBank : 0);
}
// The bits of pixel x within its byte.
constexpr int shiftOf(int x) { return 6 - 2 * (x & 3); }
// The pixels of x's byte from x rightward, and up to x.
constexpr uint8_t maskFrom(int x) { return uint8_t(0xFF >> (2 * (x & 3))); }
constexpr uint8_t maskTo(int x) { return uint8_t(0xFF << shiftOf(x)); }

inline uint8_t pixel(const Memory& mem, int x, int y) {
    return uint8_t((mem.rd8(rowAddress(y) + uint32_t(x >> 2)) >> shiftOf(x)) & 3);
}

inline void setPixel(Memory& mem, int x, int y, uint8_t colour) {
    const uint32_t at = rowAddress(y) + uint32_t(x >> 2);
    const int shift = shiftOf(x);
    mem.wr8(at, uint8_t((mem.rd8(at) & ~(3 << shift)) | (colour << shift)));
}

}  // namespace vt::graphics::cga
