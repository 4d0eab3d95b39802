// Finger paint's 256 colours: sixteen families of sixteen shades, register
// 16 x family + shade. Family 0 holds the interface's colours (0 black, 6
// the selection frame, 15 white), family 1 is the paper, 2-5 the paints
// (black, red, blue, green), 6-15 their mixtures. Every family but the
// first rises evenly from its shade 0 to its shade 15. A header of its own:
// the artwork generator draws the tool bar in these colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vt::vtshow::paint {

inline constexpr int kShades = 16, kFamilies = 16;

// The paints, each a family of its own.
enum Paint : int { kPaperPaint = 1, kBlackPaint = 2, kRedPaint = 3, kBluePaint = 4, kGreenPaint = 5 };

// Register 16 x family + shade.
constexpr int colourOf(int family, int shade) { return 16 * family + shade; }

struct Rgb {
    uint8_t red, green, blue;  // 0-63
    bool operator==(const Rgb&) const = default;
};

namespace palette_detail {

// Family 0: the interface's sixteen colours.
inline constexpr std::array<Rgb, 16> kInterface{{
    {0, 0, 0},    {47, 0, 0},  {0, 47, 0},  {47, 47, 0},  {0, 0, 47},  {47, 0, 47},  {0, 47, 47},  {48, 48, 48},
    {48, 55, 48}, {63, 0, 0},  {0, 63, 0},  {63, 63, 0},  {0, 0, 63},  {63, 0, 63},  {0, 63, 63},  {63, 63, 63},
}};

// Shade 0 and shade 15 of families 1-15.
struct Ends {
    Rgb dark, light;
};
inline constexpr std::array<Ends, 16> kFamilyEnds{{
    {},
    {{61, 57, 43}, {61, 61, 61}},  // paper
    {{0, 0, 0}, {26, 26, 21}},     // black paint
    {{40, 0, 0}, {57, 0, 0}},      // red paint
    {{0, 0, 35}, {0, 0, 57}},      // blue paint
    {{0, 29, 0}, {0, 46, 0}},      // green paint
    {{31, 29, 22}, {44, 44, 41}},  // paper + black
    {{50, 29, 22}, {59, 31, 31}},  // paper + red
    {{31, 29, 39}, {31, 31, 59}},  // paper + blue
    {{31, 43, 22}, {31, 53, 31}},  // paper + green
    {{30, 0, 0}, {42, 13, 12}},    // black + red
    {{0, 0, 29}, {12, 12, 37}},    // black + blue
    {{0, 24, 0}, {13, 36, 12}},    // black + green
    {{25, 0, 23}, {38, 0, 37}},    // red + blue
    {{24, 18, 0}, {33, 26, 0}},    // red + green
    {{0, 26, 26}, {0, 39, 34}},    // blue + green
}};

// From a to b in fifteen even steps, to the nearest whole value.
constexpr uint8_t between(uint8_t a, uint8_t b, int shade) {
    return uint8_t(a + (2 * (b - a) * shade + 15) / 30);
}

}  // namespace palette_detail

inline constexpr std::array<Rgb, 256> kPalette = [] {
    using namespace palette_detail;
    std::array<Rgb, 256> t{};
    for (int s = 0; s < kShades; ++s) t[size_t(s)] = kInterface[size_t(s)];
    for (int f = 1; f < kFamilies; ++f) {
        const Ends& e = kFamilyEnds[size_t(f)];
        for (int s = 0; s < kShades; ++s)
            t[size_t(colourOf(f, s))] = {between(e.dark.red, e.light.red, s), between(e.dark.green, e.light.green, s),
                                         between(e.dark.blue, e.light.blue, s)};
    }
    return t;
}();

}  // namespace vt::vtshow::paint
