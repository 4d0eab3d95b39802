// Picture files for tests: a header with the magic, the mode and the
// fields a test sets, followed by the data it gives.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "lib/picture/picture_header.h"

namespace vt::picture::testing {

inline PictureHeader pictureHeader(uint8_t mode, uint8_t planes = 4) {
    PictureHeader h;
    std::memcpy(h.bytes().data(), "VTPICT", 6);
    h.setWord(kVersion, 1);
    h.bytes()[kMode] = mode;
    h.bytes()[kPlanes] = planes;
    h.setWord(kTextRows, 25);
    h.setWord(kTextColumns, 80);
    for (uint8_t i = 0; i < 16; ++i) h.bytes()[kPalette + i] = i;
    return h;
}

inline std::vector<uint8_t> pictureFile(const PictureHeader& h, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file(h.bytes().begin(), h.bytes().end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// `n` bytes of a pattern that differs from block to block (`seed`) and
// along each block, so a misplaced block or offset shows.
inline std::vector<uint8_t> pattern(uint32_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = uint8_t((i * 7 + (i >> 8) * 13 + seed * 31) ^ seed);
    return v;
}

}  // namespace vt::picture::testing
