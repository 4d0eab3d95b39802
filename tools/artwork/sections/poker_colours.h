// Video poker's colour numbers: the picture's own 16 (POKER.PIC names DAC
// register i with palette register i), and which of them are the bare
// table under the controls, as the artwork and its checks use them.
#pragma once

#include <array>

#include "demo/sections/poker/poker_layout.h"

namespace vt::artwork::poker_art {

enum PokerColour : int {
    kInk = 0,  // every control's outline
    kTableBlue = 1,
    kFeltDark = 2,
    kFelt = 3,
    kLitRed = 4,
    kBrass = 5,
    kCardRed = 6,
    kMeterBlack = vtshow::poker::kMeterColour,
    kShadow = 8,
    kBackBlue = 9,
    kSteel = 10,
    kSky = 11,
    kLed = 12,
    kCream = 13,
    kAmber = 14,
    kPaper = 15,
};

// The table under the controls: the felt with its weave, the console with
// its brass and black top edge.
inline constexpr std::array<int, 5> kBareTable{kFelt, kFeltDark, kShadow, kBrass, kInk};

}  // namespace vt::artwork::poker_art
