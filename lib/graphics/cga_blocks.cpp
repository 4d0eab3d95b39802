// The CGA unit's pixel blocks: the part of a rectangle inside the window,
// saved bottom row first with its first pixel shifted into the top bits of
// the first byte, and put back with its columns clipped at both window edges.
#include <algorithm>

#include "lib/graphics/cga_graphics.h"
#include "lib/graphics/cga_memory.h"

namespace vt::graphics {

namespace {

int rowBytesOf(int width, int bitsPerPixel) { return (width * bitsPerPixel + 7) / 8; }

}  // namespace

void Cga::CgaGetBlock(FarPtr block, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!initialised_) return;
    auto& mem = g_.mem();
    const int l = std::max<int>(std::min(x1, x2) + state_.left, state_.left);
    const int r = std::min<int>(std::max(x1, x2) + state_.left, state_.right);
    const int t = std::max<int>(std::min(y1, y2) + state_.top, state_.top);
    const int b = std::min<int>(std::max(y1, y2) + state_.top, state_.bottom);
    if (l > r) {
        mem.wr16(block, 0);
        return;
    }
    // A rectangle wholly above or below the window keeps no rows.
    const int width = r - l + 1, height = std::max(b - t + 1, 0);
    mem.wr16(block, uint16_t(state_.bitsPerPixel));
    mem.wr16(block + 2, uint16_t(width));
    mem.wr16(block + 4, uint16_t(height));
    const int rowBytes = rowBytesOf(width, state_.bitsPerPixel);
    const int shift = 2 * (l & 3);
    uint16_t to = kCgaBlockHeaderBytes;
    for (int y = b; y >= b - height + 1; --y) {
        const uint32_t from = cga::rowAddress(y) + uint32_t(l >> 2);
        for (int k = 0; k < rowBytes; ++k, ++to) {
            uint8_t v = mem.rd8(from + uint32_t(k));
            if (shift) v = uint8_t((v << shift) | (mem.rd8(from + uint32_t(k) + 1) >> (8 - shift)));
            mem.wr8(block + to, v);
        }
    }
}

void Cga::CgaPutBlock(FarPtr block, int16_t x, int16_t y) {
    if (!initialised_) return;
    auto& mem = g_.mem();
    const int bitsPerPixel = int16_t(mem.rd16(block));
    const int width = int16_t(mem.rd16(block + 2)), height = int16_t(mem.rd16(block + 4));
    // A block of another depth, an empty one, and one with a negative width
    // (no block this unit writes) draw nothing.
    if (bitsPerPixel != state_.bitsPerPixel || width <= 0) return;
    const int left = x + state_.left, bottom = y + state_.top;
    const int l = std::max<int>(left, state_.left), r = std::min<int>(left + width - 1, state_.right);
    if (l > r) return;
    const int rowBytes = rowBytesOf(width, bitsPerPixel);
    for (int i = std::max(0, bottom - state_.bottom); i < height; ++i) {
        const int row = bottom - i;
        if (row < state_.top) break;
        const uint16_t source = uint16_t(kCgaBlockHeaderBytes + i * rowBytes);
        auto byte = [&](int k) {
            return k >= 0 && k < rowBytes ? mem.rd8(block + uint16_t(source + k)) : uint8_t(0);
        };
        const uint32_t to = cga::rowAddress(row);
        for (int d = l >> 2; d <= r >> 2; ++d) {
            // Bit offset in the stored row of this screen byte's first pixel;
            // the block's pixels fill it from there, whatever the alignment.
            const int offset = 2 * (4 * d - left);
            const int k = offset >= 0 ? offset / 8 : -((7 - offset) / 8);
            const int shift = offset - 8 * k;
            const uint8_t v = uint8_t(((byte(k) << 8) | byte(k + 1)) >> (8 - shift));
            uint8_t mask = 0xFF;
            if (d == l >> 2) mask &= cga::maskFrom(l);
            if (d == r >> 2) mask &= cga::maskTo(r);
            const uint32_t at = to + uint32_t(d);
            mem.wr8(at, mask == 0xFF ? v : uint8_t((mem.rd8(at) & ~mask) | (v & mask)));
        }
    }
}

}  // namespace vt::graphics
