/*
 * Draws on a linear screen of one byte a pixel in guest video memory. Each pixel's address is
 * A0000h plus y times the width plus x, read and written one byte at a time. Combining ops read
 * the screen byte first, while Copy writes without reading. Image rows are the colour bytes as
 * they stand, so packing and unpacking are plain copies.
 */
#include "lib/graphics/packed_surface.h"

#include <algorithm>

namespace vt::graphics {

namespace {

// Not ignores the screen byte and writes the complement of the colour. Copy and any unlisted op
// fall to the default and write the colour itself.
uint8_t combine(uint8_t screen, uint8_t colour, PutOp op) {
    switch (op) {
        case PutOp::Xor: return uint8_t(screen ^ colour);
        case PutOp::Or: return uint8_t(screen | colour);
        case PutOp::And: return uint8_t(screen & colour);
        case PutOp::Not: return uint8_t(~colour);
        default: return colour;
    }
}

}  // namespace

void PackedSurface::putPixel(int x, int y, uint8_t colour, PutOp op) {
    auto& mem = g_.mem();
    uint32_t a = at(x, y);
    mem.wr8(a, op == PutOp::Copy ? colour : combine(mem.rd8(a), colour, op));
}

void PackedSurface::fillSpan(int y, int x1, int x2, uint8_t pattern, uint8_t fg, uint8_t bg) {
    auto& mem = g_.mem();
    // A solid pattern needs no per-pixel test: all ones fills with fg and all zeros with bg, as
    // one run of x2 - x1 + 1 bytes from the span's offset in segment A000h.
    if (pattern == 0xFF || pattern == 0x00) {
        mem.fill(FarPtr(0xA000, uint16_t(at(x1, y) - 0xA0000u)), size_t(x2 - x1 + 1), pattern ? fg : bg);
        return;
    }
    for (int x = x1; x <= x2; ++x) mem.wr8(at(x, y), (pattern & (0x80 >> (x & 7))) ? fg : bg);
}

void PackedSurface::readRow(int y, int x, std::span<uint8_t> out) {
    auto& mem = g_.mem();
    for (size_t i = 0; i < out.size(); ++i) out[i] = mem.rd8(at(x + int(i), y));
}

void PackedSurface::writeRow(int y, int x, std::span<const uint8_t> colours, PutOp op) {
    auto& mem = g_.mem();
    for (size_t i = 0; i < colours.size(); ++i) {
        uint32_t a = at(x + int(i), y);
        mem.wr8(a, op == PutOp::Copy ? colours[i] : combine(mem.rd8(a), colours[i], op));
    }
}

void PackedSurface::packRow(std::span<const uint8_t> colours, std::span<uint8_t> row) const {
    std::copy(colours.begin(), colours.end(), row.begin());
}

void PackedSurface::unpackRow(std::span<const uint8_t> row, std::span<uint8_t> colours) const {
    std::copy(row.begin(), row.begin() + ptrdiff_t(colours.size()), colours.begin());
}

}  // namespace vt::graphics
