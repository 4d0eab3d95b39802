// For tests of a 256-colour section's artwork as the build made it: its
// picture (mode 19: the 256 DAC colours, then 320x200 pixels) and its image
// files (VGA256 blocks: width, height and a zero word, then a byte a pixel),
// read from the files the kit carries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lib/picture/picture_header.h"
#include "tools/artwork/artwork_files.h"

namespace vt::vtshow::testing {

// A rectangle of pixels, a byte each.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    uint8_t at(int x, int y) const { return bytes[size_t(y * width + x)]; }
};

struct Mode19Picture {
    std::vector<uint8_t> dac;  // 768 bytes, red, green and blue of each colour
    Pixels screen;
    int red(int colour) const { return dac[size_t(3 * colour)]; }
    int green(int colour) const { return dac[size_t(3 * colour + 1)]; }
    int blue(int colour) const { return dac[size_t(3 * colour + 2)]; }
};

inline std::vector<uint8_t> artworkFile(const char* name) {
    for (const DataFile& f : artworkFiles())
        if (std::strcmp(f.name, name) == 0) return {f.bytes.begin(), f.bytes.end()};
    ADD_FAILURE() << name << " is not among the artwork files";
    return {};
}

// The picture, or an empty one (and a failure) when it is not a whole mode
// 19 picture.
inline Mode19Picture readMode19Picture(const char* name) {
    const std::vector<uint8_t> file = artworkFile(name);
    Mode19Picture p;
    if (file.size() != picture::kHeaderBytes + 768 + 64000) {
        ADD_FAILURE() << name << " has " << file.size() << " bytes";
        return p;
    }
    picture::PictureHeader h(std::span<const uint8_t, picture::kHeaderBytes>(file.data(), picture::kHeaderBytes));
    EXPECT_TRUE(h.hasMagic()) << name;
    EXPECT_EQ(h.mode(), 19) << name;
    const auto dac = file.begin() + long(picture::kHeaderBytes);
    p.dac.assign(dac, dac + 768);
    p.screen = {320, 200, {dac + 768, file.end()}};
    return p;
}

// The images of a VGA256 image file in order; fails when the count and the
// blocks do not make up the file exactly.
inline std::vector<Pixels> readVga256Images(const char* name) {
    const std::vector<uint8_t> file = artworkFile(name);
    std::vector<Pixels> images;
    if (file.empty()) return images;
    size_t at = 1;
    for (int i = 0; i < file[0]; ++i) {
        if (at + 6 > file.size()) break;
        const int w = file[at] | file[at + 1] << 8, h = file[at + 2] | file[at + 3] << 8;
        at += 6;
        if (at + size_t(w * h) > file.size()) break;
        images.push_back({w, h, {file.begin() + long(at), file.begin() + long(at + size_t(w * h))}});
        at += size_t(w * h);
    }
    EXPECT_EQ(images.size(), file[0]) << name;
    EXPECT_EQ(at, file.size()) << name;
    return images;
}

// The screen's pixels under an image put at (x, y) equal the image's.
inline bool showsImageAt(const Pixels& screen, const Pixels& image, int x, int y) {
    for (int j = 0; j < image.height; ++j)
        for (int i = 0; i < image.width; ++i)
            if (screen.at(x + i, y + j) != image.at(i, j)) return false;
    return true;
}

}  // namespace vt::vtshow::testing
