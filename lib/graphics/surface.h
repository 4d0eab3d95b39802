// The drawing surface a graphics driver offers the library: pixels, spans
// and rows of one video mode, reached through the guest's ports and video
// memory only, and the driver's own get/put-image row layout.
#pragma once

#include <cstdint>
#include <span>

namespace vt::graphics {

// How new pixels combine with the screen (put-image operations; lines and
// pixels use Copy and Xor).
enum class PutOp : uint8_t { Copy = 0, Xor = 1, Or = 2, And = 3, Not = 4 };

class Surface {
public:
    virtual ~Surface() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int maxColor() const = 0;

    // All coordinates below are on the screen; callers clip first.
    virtual void putPixel(int x, int y, uint8_t colour, PutOp op) = 0;
    virtual uint8_t getPixel(int x, int y) = 0;
    // Pixels x1..x2 of row y: where the pattern byte (bit 7 = columns with
    // x % 8 == 0) has a 1 the pixel takes `fg`, elsewhere `bg`.
    virtual void fillSpan(int y, int x1, int x2, uint8_t pattern, uint8_t fg, uint8_t bg) = 0;
    // Colour numbers of pixels x..x+n-1 of row y.
    virtual void readRow(int y, int x, std::span<uint8_t> out) = 0;
    // Combines colour numbers with pixels x..x+n-1 of row y.
    virtual void writeRow(int y, int x, std::span<const uint8_t> colours, PutOp op) = 0;
    // Leaves the adapter's registers as a program writing video memory
    // directly expects them (called after each library operation).
    virtual void finish() = 0;

    // The image-block layout: what the header's width and height words hold
    // less than the real extent (1: width - 1 and height - 1; 0: the width
    // and height themselves), bytes a row of `w` pixels takes, and packing
    // colour numbers into / out of that row.
    virtual int imageHeaderBias() const = 0;
    virtual unsigned imageRowBytes(int w) const = 0;
    virtual void packRow(std::span<const uint8_t> colours, std::span<uint8_t> row) const = 0;
    virtual void unpackRow(std::span<const uint8_t> row, std::span<uint8_t> colours) const = 0;
};

}  // namespace vt::graphics
