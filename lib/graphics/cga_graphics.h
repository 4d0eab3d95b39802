// The four-colour CGA graphics unit: BIOS mode 4 (320x200, two bits a
// pixel, the even rows at B800:0000 and the odd rows at B800:2000), set up
// through INT 10h and drawn by writing video memory directly.
//
// Drawing coordinates are relative to the clipping window (its top-left
// pixel is (0, 0), y grows downward); only CgaWindow takes screen pixels.
// Nothing is reported: an invalid window is ignored, a colour outside 0..3
// draws nothing (flood fill keeps its low two bits), and every pixel outside
// the window is left alone. Before the first CgaInit nothing is drawn.
#pragma once

#include <array>
#include <cstdint>

#include "lib/console/console.h"
#include "platform/machine/guest.h"

namespace vt::graphics {

using CgaPattern = std::array<uint8_t, 8>;

// The solid fill pattern CgaInit selects.
inline constexpr CgaPattern kCgaSolidPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct CgaState {
    // The clipping window in screen pixels, all four edges inclusive.
    int16_t left = 0, top = 0, right = 319, bottom = 199;
    int16_t highestX = 319;
    int16_t bitsPerPixel = 2;
    int16_t colourMask = 3;
    // The eight pattern rows (bit 7 = the leftmost pixel). The unit keeps its
    // own copy, so a caller's array may go away after CgaSetPattern.
    CgaPattern pattern = kCgaSolidPattern;
    // The unit's copy of the colour-select register: bits 0-3 the background,
    // bit 4 intensity.
    uint8_t colourSelect = 0;
};

// A CgaBlock in guest memory: bits per pixel (0 for an empty block), width
// and height (16-bit words), then the rows from the bottom one upward, each
// (width * bits per pixel + 7) / 8 bytes, the first pixel in the top bits.
inline constexpr uint16_t kCgaBlockHeaderBytes = 6;
inline constexpr unsigned cgaBlockBytes(int width, int height) {
    return kCgaBlockHeaderBytes + unsigned(height) * unsigned((width * 2 + 7) / 8);
}

class Cga {
public:
    // `console` is the program's console: CgaInit switches its text output to
    // the BIOS so that text written through it shows on the graphics screen.
    Cga(Guest& guest, Console& console) : g_(guest), console_(console) {}

    // Mode 4, palette 0, black background, the whole screen as the window and
    // the solid pattern.
    void CgaInit();
    // Colour shown for pixel value 0.
    void CgaBackground(int16_t colour);
    // Palettes 0 and 1 at normal intensity, 2 and 3 the same at high intensity.
    void CgaPalette(int16_t palette);
    // Screen pixels; kept only when it leaves at least two columns and two rows
    // on the screen.
    void CgaWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void CgaFillWindow(int16_t colour);
    void CgaClearWindow();
    // Points outside the window are skipped one by one.
    void CgaLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
    void CgaSetPattern(const CgaPattern& pattern);
    // The pattern is anchored to the box's bottom-left pixel (byte 7, bit 7).
    void CgaPatternBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
    // Paints the region reachable from the seed through horizontal and
    // vertical neighbours inside the window that have neither colour.
    void CgaFloodFill(int16_t x, int16_t y, int16_t fill, int16_t border);
    // The part of the rectangle inside the window, into `block` (the caller
    // provides cgaBlockBytes of the clipped size).
    void CgaGetBlock(FarPtr block, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    // The block with its lower-left corner at (x, y).
    void CgaPutBlock(FarPtr block, int16_t x, int16_t y);

    const CgaState& state() const { return state_; }

private:
    bool insideWindow(int x, int y) const {
        return x >= state_.left && x <= state_.right && y >= state_.top && y <= state_.bottom;
    }
    void setColourSelect();
    // Pixels x1..x2 of row y take `colour` where the pattern byte, whose bit
    // 7 - (x & 7) stands for pixel x, has a 1.
    void span(int y, int x1, int x2, uint8_t colour, uint8_t pattern);
    uint8_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint8_t colour);

    Guest& g_;
    Console& console_;
    CgaState state_;
    bool initialised_ = false;
};

}  // namespace vt::graphics
