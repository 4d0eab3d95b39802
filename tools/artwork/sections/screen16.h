// The 640x480, 16-colour screen as colour numbers on the host, for artwork
// drawn pixel by pixel (textures, checks): a buffer of colour numbers and
// its four planes as the adapter holds them (a bit a pixel, the leftmost
// pixel in bit 7), to write to the screen and to read back from it; and a
// picture's own 16 colours, colour i in DAC register i.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "demo/framework/menu_layout.h"
#include "lib/graphics/graph.h"
#include "tools/artwork/palette.h"

namespace vt::artwork {

using vtshow::menu::Rect;

struct Screen16 {
    static constexpr int kWidth = 640, kHeight = 480;
    std::vector<uint8_t> colour = std::vector<uint8_t>(size_t(kWidth * kHeight));

    static constexpr bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
    uint8_t at(int x, int y) const { return colour[size_t(y * kWidth + x)]; }
    void set(int x, int y, int c) {
        if (inside(x, y)) colour[size_t(y * kWidth + x)] = uint8_t(c);
    }
    void fill(const Rect& r, int c) {
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) set(x, y, c);
    }
};

inline constexpr int kScreen16RowBytes = Screen16::kWidth / 8;

inline std::array<std::vector<uint8_t>, 4> planesOf(const Screen16& s) {
    std::array<std::vector<uint8_t>, 4> planes;
    for (auto& p : planes) p.assign(size_t(kScreen16RowBytes * Screen16::kHeight), 0);
    for (int y = 0; y < Screen16::kHeight; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) {
            const size_t byte = size_t(y * kScreen16RowBytes + x / 8);
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            for (int p = 0; p < 4; ++p)
                if (s.at(x, y) >> p & 1) planes[size_t(p)][byte] |= bit;
        }
    return planes;
}

inline Screen16 screenOf(const std::array<std::vector<uint8_t>, 4>& planes) {
    Screen16 s;
    for (int y = 0; y < Screen16::kHeight; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) {
            const size_t byte = size_t(y * kScreen16RowBytes + x / 8);
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            int c = 0;
            for (int p = 0; p < 4; ++p)
                if (planes[size_t(p)][byte] & bit) c |= 1 << p;
            s.colour[size_t(y * Screen16::kWidth + x)] = uint8_t(c);
        }
    return s;
}

// The screen of a 640x480x16 picture file (mode 18: the 128-byte header,
// then the four planes); nothing when the file is not that long.
inline std::optional<Screen16> pictureScreen16(std::span<const uint8_t> file) {
    constexpr size_t kHeader = 128, kPlane = size_t(kScreen16RowBytes * Screen16::kHeight);
    if (file.size() != kHeader + 4 * kPlane) return std::nullopt;
    std::array<std::vector<uint8_t>, 4> planes;
    for (size_t p = 0; p < 4; ++p) planes[p].assign(file.begin() + long(kHeader + p * kPlane), file.begin() + long(kHeader + (p + 1) * kPlane));
    return screenOf(planes);
}

// An image of the 16-colour driver: its pixels' colour numbers, row by
// row.
struct Image16 {
    int width = 0, height = 0;
    std::vector<uint8_t> colour;
    uint8_t at(int x, int y) const { return colour[size_t(y * width + x)]; }
};

// The images of an image file in the 16-colour driver's block layout (a
// count byte; each block's header width - 1, height - 1 and 0, then each
// row's four planes); nothing when the file does not hold them exactly.
inline std::optional<std::vector<Image16>> images16(std::span<const uint8_t> file) {
    if (file.empty()) return std::nullopt;
    std::vector<Image16> images;
    size_t at = 1;
    for (int i = 0; i < file[0]; ++i) {
        if (at + 6 > file.size()) return std::nullopt;
        Image16 im{(file[at] | file[at + 1] << 8) + 1, (file[at + 2] | file[at + 3] << 8) + 1, {}};
        const size_t planeBytes = size_t(im.width + 7) / 8, rowBytes = 4 * planeBytes;
        at += 6;
        if (at + rowBytes * size_t(im.height) > file.size()) return std::nullopt;
        for (int y = 0; y < im.height; ++y, at += rowBytes)
            for (int x = 0; x < im.width; ++x) {
                int c = 0;
                for (size_t p = 0; p < 4; ++p)
                    if (file[at + p * planeBytes + size_t(x / 8)] & (0x80 >> (x % 8))) c |= 1 << p;
                im.colour.push_back(uint8_t(c));
            }
        images.push_back(std::move(im));
    }
    if (at != file.size()) return std::nullopt;
    return images;
}

// Puts an image on the screen with its top-left pixel at (x, y), as a plain
// copy.
inline void put(Screen16& s, int x, int y, const Image16& im) {
    for (int j = 0; j < im.height; ++j)
        for (int i = 0; i < im.width; ++i) s.set(x + i, y + j, im.at(i, j));
}

// Palette register i names DAC register i, which holds colours[i]: the
// colour registers a section changes are the picture's colour numbers.
inline void setOwnColours(graphics::Graph& g, const std::array<Rgb, 16>& colours) {
    for (int i = 0; i < 16; ++i) {
        g.setPalette(i, i);
        g.setRgbPalette(i, colours[size_t(i)].red, colours[size_t(i)].green, colours[size_t(i)].blue);
    }
}

}  // namespace vt::artwork
