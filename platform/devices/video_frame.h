// The picture the adapter shows, as front ends and screenshots take it: one
// frame at the mode's native resolution (720x400 for VGA text, 320x200 for
// mode 13h, 720x348 for Hercules graphics, the VBE mode's resolution), in
// RGBA with the bytes R, G, B, A in memory order (SDL_PIXELFORMAT_RGBA32,
// PNG colour type RGBA). It is built from the adapter's state alone when
// asked for (VideoCard::renderFrame, Session::frame), which a front end does
// between two slices of the machine, never while the guest runs.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

struct VideoFrame {
    static_assert(std::endian::native == std::endian::little, "RGBA words assume a little-endian host");

    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // width * height, row by row from the top left
    uint32_t border = kOpaqueBlack;  // the overscan colour around the picture
    bool text = false;               // a text mode (cells and cursor) rather than graphics

    static constexpr uint32_t kOpaqueBlack = 0xFF000000u;
    // One pixel from 8-bit components.
    static constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b) {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | kOpaqueBlack;
    }
    static constexpr uint8_t red(uint32_t p) { return uint8_t(p); }
    static constexpr uint8_t green(uint32_t p) { return uint8_t(p >> 8); }
    static constexpr uint8_t blue(uint32_t p) { return uint8_t(p >> 16); }

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Resizes for a new picture, keeping the buffer's capacity: all black.
    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(size_t(w) * size_t(h), kOpaqueBlack);
    }
    // The same for a painter that covers every pixel: what the buffer held
    // is left to be painted over.
    void reshape(int w, int h) {
        width = w;
        height = h;
        pixels.resize(size_t(w) * size_t(h));
    }
};

}  // namespace vt
