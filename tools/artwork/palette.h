// The colours of VTSHOW's artwork. The menu picture carries its own 16
// colours (the picture file's DAC colours, loaded into the DAC registers
// the standard palette registers name); the screensaver draws with the
// library's default colours and its gold in entry 5. Colour numbers below
// keep their meaning in both: 0 black, 1 a deep blue, 5 gold, 9 a lighter
// blue, 11 light cyan, 14 yellow, 15 white.
#pragma once

#include <array>
#include <cstdint>

namespace vt::artwork {

enum Colour : int {
    kBlack = 0,
    kNavy = 1,
    kGreen = 2,
    kTeal = 3,
    kMaroon = 4,
    kGold = 5,
    kBrown = 6,
    kSilver = 7,
    kSlate = 8,
    kBlue = 9,
    kLightGreen = 10,
    kLightCyan = 11,
    kRed = 12,
    kRose = 13,
    kYellow = 14,
    kWhite = 15,
};

struct Rgb {
    uint8_t red, green, blue;  // 0-63
};

// The menu's colours, indexed by colour number.
inline constexpr std::array<Rgb, 16> kMenuColours{{
    {0, 0, 0},     {5, 9, 25},    {8, 36, 14},   {8, 30, 38},   {38, 8, 10},   {60, 46, 12},
    {34, 20, 8},   {49, 50, 53},  {24, 27, 34},  {16, 30, 58},  {24, 52, 22},  {36, 54, 60},
    {58, 16, 14},  {56, 28, 44},  {63, 59, 24},  {63, 63, 63},
}};

// The palette registers of the 16-colour mode as the BIOS sets it, and the
// overscan register: colour i shows DAC register kPaletteRegisters[i].
inline constexpr std::array<uint8_t, 17> kPaletteRegisters{0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B,
                                                         0x3C, 0x3D, 0x3E, 0x3F, 0};

}  // namespace vt::artwork
