/*
 * Draws a 16-colour planar screen through the VGA graphics controller and sequencer registers,
 * keeping a shadow of each register so that set() sends only changes. Each drawing method first
 * sets the registers it relies on. It then reads a byte to load the latches and writes it, so the
 * bit mask limits which pixels change. finish() writes the mode-set defaults back into every
 * register touched since the last finish and marks all shadows unknown, so it must follow each
 * operation before other code uses the adapter. Image rows hold four plane runs of ceil(w / 8)
 * bytes each.
 */
#include "lib/graphics/planar_surface.h"

#include <algorithm>

#include "platform/hw/vga.h"

namespace vt::graphics {

namespace {

namespace gc = vga::gc;

// Graphics controller index of each register the surface keeps a shadow of.
constexpr std::array<uint8_t, 6> kGcIndexOf{gc::kSetReset,     gc::kEnableSetReset, gc::kDataRotate,
                                            gc::kReadMapSelect, gc::kMode,           gc::kBitMask};
// After a mode set: set/reset 0, enable 0, function replace, read map 0,
// write mode 0, bit mask FFh, all planes enabled.
constexpr std::array<uint8_t, 7> kDefaults{0x00, 0x00, gc::kFunctionReplace, 0x00, gc::kWriteMode0, 0xFF, vga::kAllPlanes};

// Not has no controller function and maps to replace; writeRow inverts the plane data itself.
uint8_t functionOf(PutOp op) {
    switch (op) {
        case PutOp::Xor: return gc::kFunctionXor;
        case PutOp::Or: return gc::kFunctionOr;
        case PutOp::And: return gc::kFunctionAnd;
        default: return gc::kFunctionReplace;
    }
}

}  // namespace

void PlanarSurface::set(Reg r, uint8_t v) {
    // A shadow of -1 never equals a byte, so the first set of each register after finish always
    // reaches the port.
    if (shadow_[r] == v) return;
    shadow_[r] = v;
    // The map mask is a sequencer register; every other register here belongs to the graphics
    // controller.
    if (r == kMapMask) {
        g_.out8(vga::kSeqIndex, vga::seq::kMapMask);
        g_.out8(vga::kSeqData, v);
    } else {
        g_.out8(vga::kGcIndex, kGcIndexOf[r]);
        g_.out8(vga::kGcData, v);
    }
}

void PlanarSurface::finish() {
    for (int r = 0; r < kRegs; ++r)
        if (shadow_[r] >= 0) set(Reg(r), kDefaults[size_t(r)]);
    shadow_.fill(-1);
}

void PlanarSurface::putPixel(int x, int y, uint8_t colour, PutOp op) {
    auto& mem = g_.mem();
    set(kMode, gc::kWriteMode0);
    set(kMapMask, vga::kAllPlanes);
    set(kEnableSetReset, vga::kAllPlanes);
    set(kSetReset, colour & 0x0F);
    set(kFunction, functionOf(op));
    set(kBitMask, uint8_t(0x80 >> (x & 7)));
    uint32_t a = at(x, y);
    (void)mem.rd8(a);  // loads the latches: the other pixels of the byte stay
    // Set/reset is enabled on all planes, so the written byte's value does not matter. The colour
    // comes from set/reset through the function, and only the bit-mask pixel changes.
    mem.wr8(a, 0xFF);
}

uint8_t PlanarSurface::getPixel(int x, int y) {
    auto& mem = g_.mem();
    set(kMode, gc::kWriteMode0);
    uint8_t colour = 0;
    for (uint8_t plane = 0; plane < 4; ++plane) {
        set(kReadMap, plane);
        // Each plane gives one colour bit. For example, x = 10 tests bit 20h of byte 1 of the row,
        // and bits set in planes 0 and 2 give colour 5.
        if (mem.rd8(at(x, y)) & (0x80 >> (x & 7))) colour |= uint8_t(1 << plane);
    }
    return colour;
}

void PlanarSurface::spanPass(int y, int x1, int x2, uint8_t pattern, uint8_t colour) {
    auto& mem = g_.mem();
    set(kSetReset, colour & 0x0F);
    int b1 = x1 >> 3, b2 = x2 >> 3;
    // These are the edge masks for partial bytes. With x1 = 3 and x2 = 12, left is 1Fh for byte 0
    // and right is F8h for byte 1, so pixels 3-7 and 8-12 are drawn.
    uint8_t left = uint8_t(0xFF >> (x1 & 7)), right = uint8_t(0xFF << (7 - (x2 & 7)));
    for (int b = b1; b <= b2; ++b) {
        uint8_t m = pattern;
        if (b == b1) m &= left;
        if (b == b2) m &= right;
        if (!m) continue;
        set(kBitMask, m);
        uint32_t a = at(b * 8, y);
        // A full mask replaces all eight pixels, so the latch-loading read is needed only when
        // some bits must keep their screen value.
        if (m != 0xFF) (void)mem.rd8(a);
        mem.wr8(a, 0xFF);
    }
}

void PlanarSurface::fillSpan(int y, int x1, int x2, uint8_t pattern, uint8_t fg, uint8_t bg) {
    set(kMode, gc::kWriteMode0);
    set(kMapMask, vga::kAllPlanes);
    set(kEnableSetReset, vga::kAllPlanes);
    set(kFunction, gc::kFunctionReplace);
    // Two passes paint the pattern's ones with fg and its zeros with bg. A pass whose mask would
    // be all zero is skipped.
    if (pattern) spanPass(y, x1, x2, pattern, fg);
    if (pattern != 0xFF) spanPass(y, x1, x2, uint8_t(~pattern), bg);
}

void PlanarSurface::readRow(int y, int x, std::span<uint8_t> out) {
    if (out.empty()) return;
    auto& mem = g_.mem();
    set(kMode, gc::kWriteMode0);
    // Colours are built by OR-ing one bit per plane, so every output entry must start at zero.
    std::fill(out.begin(), out.end(), 0);
    for (uint8_t plane = 0; plane < 4; ++plane) {
        set(kReadMap, plane);
        int last = x + int(out.size()) - 1;
        for (int b = x >> 3; b <= last >> 3; ++b) {
            uint8_t bits = mem.rd8(at(b * 8, y));
            // Only the pixels of this byte that lie inside x..last are set.
            for (int px = std::max(x, b * 8); px <= std::min(last, b * 8 + 7); ++px)
                if (bits & (0x80 >> (px & 7))) out[size_t(px - x)] |= uint8_t(1 << plane);
        }
    }
}

void PlanarSurface::writeRow(int y, int x, std::span<const uint8_t> colours, PutOp op) {
    if (colours.empty()) return;
    auto& mem = g_.mem();
    set(kMode, gc::kWriteMode0);
    set(kEnableSetReset, 0);
    set(kFunction, functionOf(op));
    const bool invert = op == PutOp::Not;
    const int last = x + int(colours.size()) - 1;
    for (uint8_t plane = 0; plane < 4; ++plane) {
        set(kMapMask, uint8_t(1 << plane));
        for (int b = x >> 3; b <= last >> 3; ++b) {
            uint8_t cover = 0, data = 0;
            for (int px = std::max(x, b * 8); px <= std::min(last, b * 8 + 7); ++px) {
                uint8_t bit = uint8_t(0x80 >> (px & 7));
                cover |= bit;
                bool on = (colours[size_t(px - x)] >> plane) & 1;
                // For Not the plane bit is inverted before the write, since functionOf leaves the
                // function at replace.
                if (on != invert) data |= bit;
            }
            set(kBitMask, cover);
            uint32_t a = at(b * 8, y);
            (void)mem.rd8(a);
            mem.wr8(a, data);
        }
    }
}

void PlanarSurface::packRow(std::span<const uint8_t> colours, std::span<uint8_t> row) const {
    // Each plane takes bpr bytes. With 10 pixels bpr is 2, so plane 2's bit for pixel 9 is bit 40h
    // of row[5].
    const size_t bpr = (colours.size() + 7) / 8;
    std::fill(row.begin(), row.end(), 0);
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t plane = 0; plane < 4; ++plane)
            if ((colours[i] >> plane) & 1) row[plane * bpr + i / 8] |= uint8_t(0x80 >> (i & 7));
}

void PlanarSurface::unpackRow(std::span<const uint8_t> row, std::span<uint8_t> colours) const {
    const size_t bpr = (colours.size() + 7) / 8;
    for (size_t i = 0; i < colours.size(); ++i) {
        uint8_t c = 0;
        for (size_t plane = 0; plane < 4; ++plane)
            if (row[plane * bpr + i / 8] & (0x80 >> (i & 7))) c |= uint8_t(1 << plane);
        colours[i] = c;
    }
}

}  // namespace vt::graphics
