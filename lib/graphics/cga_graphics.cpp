// The CGA unit's mode, palette, window, fills, lines, patterns and flood
// fill. Spans are written a byte (four pixels) at a time, through masks only
// at their two ends and where the pattern leaves pixels alone.
#include "lib/graphics/cga_graphics.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include "lib/graphics/cga_memory.h"
#include "platform/hw/bios_data.h"

namespace vt::graphics {

namespace {

// Bit 4 of the colour-select register, set by CgaPalette for palettes 2 and 3.
constexpr uint8_t kIntensity = 0x10;

// INT 10h function 0Bh: BH picks the register (0 the colour select, 1 the palette) and BL carries
// the value.
void setCgaRegister(Guest& g, uint8_t which, uint8_t value) {
    Regs r;
    r.ax = 0x0B00;
    r.bx = uint16_t((which << 8) | value);
    g.intr(0x10, r);
}

// A colour below zero or above the mask makes the drawing calls return before touching memory.
bool drawable(int colour, const CgaState& s) { return colour >= 0 && colour <= s.colourMask; }

// Bits 7-6 set for each 1 among the four low bits of `nibble` (bit 3 first).
uint8_t widen(uint8_t nibble) {
    // Example: nibble 0x9 (binary 1001) gives 0xC3, the first and fourth pixel of a byte.
    uint8_t m = 0;
    for (int i = 0; i < 4; ++i)
        if (nibble & (0x08 >> i)) m |= uint8_t(0xC0 >> (2 * i));
    return m;
}

}  // namespace

void Cga::CgaInit() {
    console_.setOutput(Console::Output::Bios);
    auto& mem = g_.mem();
    const FarPtr equipment = bda::at(bda::kEquipment);
    mem.wr16(equipment, uint16_t((mem.rd16(equipment) & ~0x30u) | 0x20u));  // 80x25 colour
    Regs r;
    // AH = 0 sets the video mode; AL = 4 selects the 320x200 four-colour one.
    r.ax = 0x0004;
    g_.intr(0x10, r);
    setCgaRegister(g_, 1, 0);
    // The state is reset before the colour select is written, so the register gets the default 0.
    // initialised_ is set last, so drawing calls do nothing until the mode is up.
    state_ = CgaState{};
    setColourSelect();
    initialised_ = true;
}

void Cga::setColourSelect() { setCgaRegister(g_, 0, state_.colourSelect); }

void Cga::CgaBackground(int16_t colour) {
    // Only the low nibble is replaced; the intensity bit keeps whatever CgaPalette left.
    state_.colourSelect = uint8_t((state_.colourSelect & 0xF0) | colour);
    setColourSelect();
}

void Cga::CgaPalette(int16_t palette) {
    // Example: palette 3 clears bit 4, becomes BIOS palette 1 and sets bit 4 again, so with
    // background 4 the select is 0x14.
    state_.colourSelect &= uint8_t(~kIntensity);
    if (palette >= 2) {
        palette = int16_t(palette - 2);
        state_.colourSelect |= kIntensity;
    }
    setCgaRegister(g_, 1, uint8_t(palette));
    setColourSelect();
}

void Cga::CgaWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int left = std::max<int>(x1, 0), right = std::min<int>(x2, state_.highestX);
    const int top = std::max<int>(y1, 0), bottom = std::min<int>(y2, cga::kHeight - 1);
    // Clamping comes first. A window that is then narrower or shorter than two pixels is dropped
    // and the previous one stays; e.g. x 400..500 clamps to 400..319 and is dropped.
    if (left >= right || top >= bottom) return;
    state_.left = int16_t(left), state_.right = int16_t(right);
    state_.top = int16_t(top), state_.bottom = int16_t(bottom);
}

uint8_t Cga::pixel(int x, int y) const { return cga::pixel(g_.mem(), x, y); }

void Cga::setPixel(int x, int y, uint8_t colour) { cga::setPixel(g_.mem(), x, y, colour); }

void Cga::span(int y, int x1, int x2, uint8_t colour, uint8_t pattern) {
    auto& mem = g_.mem();
    // 0x55 repeats the two-bit colour in all four pixel slots: colour 2 gives 0xAA.
    const uint8_t colours = uint8_t(colour * 0x55);
    const uint32_t row = cga::rowAddress(y);
    // Byte b holds pixels 4b..4b+3. Even bytes therefore take the pattern's high nibble (x & 7 =
    // 0..3) and odd bytes its low nibble.
    const uint8_t even = widen(uint8_t(pattern >> 4)), odd = widen(uint8_t(pattern & 0x0F));
    const int first = x1 >> 2, last = x2 >> 2;
    for (int b = first; b <= last; ++b) {
        uint8_t mask = (b & 1) ? odd : even;
        if (b == first) mask &= cga::maskFrom(x1);
        if (b == last) mask &= cga::maskTo(x2);
        const uint32_t at = row + uint32_t(b);
        // A full mask writes without reading and an empty one skips the byte; anything else keeps
        // the unmasked old bits.
        if (mask == 0xFF) mem.wr8(at, colours);
        else if (mask) mem.wr8(at, uint8_t((mem.rd8(at) & ~mask) | (colours & mask)));
    }
}

void Cga::CgaFillWindow(int16_t colour) {
    if (!initialised_ || !drawable(colour, state_)) return;
    for (int y = state_.top; y <= state_.bottom; ++y) span(y, state_.left, state_.right, uint8_t(colour), 0xFF);
}

void Cga::CgaClearWindow() { CgaFillWindow(0); }

void Cga::CgaLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    if (!initialised_ || !drawable(colour, state_)) return;
    // Endpoints are window-relative and clipping is done per point, so the walk still takes every
    // major-axis step outside the window.
    int x = x1 + state_.left, y = y1 + state_.top;
    const int dx = std::abs(int(x2) - x1), dy = std::abs(int(y2) - y1);
    const int stepX = x2 >= x1 ? 1 : -1, stepY = y2 >= y1 ? 1 : -1;
    const bool alongX = dx >= dy;
    const int major = alongX ? dx : dy, minor = alongX ? dy : dx;
    // While e >= minor only the major coordinate steps; otherwise both step. For (0,0)-(5,2), e is
    // 2,0,3,1,4 at the decisions and the points are (0,0),(1,0),(2,1),(3,1),(4,2),(5,2).
    int e = major / 2;
    for (int i = 0; i <= major; ++i) {
        if (insideWindow(x, y)) setPixel(x, y, uint8_t(colour));
        if (e >= minor) {
            e -= minor;
            (alongX ? x : y) += alongX ? stepX : stepY;
        } else {
            e += major - minor;
            x += stepX;
            y += stepY;
        }
    }
}

void Cga::CgaSetPattern(const CgaPattern& pattern) { state_.pattern = pattern; }

void Cga::CgaPatternBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    if (!initialised_ || !drawable(colour, state_)) return;
    // Only the columns are clipped here; the rows are clipped by the loop bounds below.
    const int boxLeft = std::min(x1, x2) + state_.left, boxRight = std::max(x1, x2) + state_.left;
    const int boxTop = std::min(y1, y2) + state_.top, boxBottom = std::max(y1, y2) + state_.top;
    const int l = std::max<int>(boxLeft, state_.left), r = std::min<int>(boxRight, state_.right);
    if (l > r) return;
    // The box's left column takes bit 7 of each pattern byte: turn the byte
    // so that bit 7 - (x & 7) stands for column x.
    const int turn = boxLeft & 7;
    const CgaPattern& pattern = state_.pattern;
    for (int y = std::min<int>(boxBottom, state_.bottom); y >= std::max<int>(boxTop, state_.top); --y) {
        const int fromBottom = boxBottom - y;
        // The bottom row uses byte 7. Rotating right by boxLeft & 7 puts bit 7 where span reads
        // column boxLeft: boxLeft 13 gives turn 5, and bit 7 moves to bit 2 = 7 - (13 & 7).
        span(y, l, r, uint8_t(colour), std::rotr(pattern[size_t(7 - (fromBottom & 7))], turn));
    }
}

void Cga::CgaFloodFill(int16_t x, int16_t y, int16_t fill, int16_t border) {
    if (!initialised_) return;
    const int seedX = x + state_.left, seedY = y + state_.top;
    if (!insideWindow(seedX, seedY)) return;
    const uint8_t fillColour = uint8_t(fill & 3), borderColour = uint8_t(border & 3);
    // A pixel already in the fill colour stops too, so no pixel is painted twice and the stack
    // drains.
    auto stops = [&](int px, int py) {
        const uint8_t c = pixel(px, py);
        return c == fillColour || c == borderColour;
    };
    struct Seed {
        int x, y;
    };
    std::vector<Seed> seeds{{seedX, seedY}};
    while (!seeds.empty()) {
        const Seed s = seeds.back();
        seeds.pop_back();
        // A seed may be painted by another span before it is popped.
        if (stops(s.x, s.y)) continue;
        int l = s.x, r = s.x;
        while (l > state_.left && !stops(l - 1, s.y)) --l;
        while (r < state_.right && !stops(r + 1, s.y)) ++r;
        span(s.y, l, r, fillColour, 0xFF);
        // One seed for each run of open pixels that touches the span in the
        // rows above and below; a run reaching past the span's ends is
        // scanned out from its seed.
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < state_.top || ny > state_.bottom) continue;
            bool inRun = false;
            for (int px = l; px <= r; ++px) {
                const bool open = !stops(px, ny);
                // Only the first open pixel of each run is pushed.
                if (open && !inRun) seeds.push_back({px, ny});
                inRun = open;
            }
        }
    }
}

}  // namespace vt::graphics
