// The piano's colour numbers: the picture's own 16 (PIANO.PIC names DAC
// register i with palette register i), and which of them a black key, a
// white key and the line between white keys are drawn in, as the artwork
// and its checks use them.
#pragma once

#include "tools/artwork/sections/piano_layout_check.h"

namespace vt::artwork::piano_art {

enum PianoColour : int {
    kBlack = 0,
    kLacquer = 1,
    kGold = 2,  // the section's captions
    kFelt = 3,
    kPaper = 4,
    kIvory = 5,
    kIvoryShade = 6,
    kParting = 7,
    kBlackDark = 8,  // a black key's right side, its face pressed
    kBlackFace = 9,
    kBlackLight = 10,  // its left side and front slope
    kPressedIvory = 11,
    kPressedShade = 12,
    kWood = 13,
    kSheen = 14,  // the lacquer's highlights
    kWhite = 15,
};

inline const KeyColours kKeyColours{{kBlack, kBlackDark, kBlackFace, kBlackLight},
                                    {kIvory, kIvoryShade, kParting, kPressedIvory, kPressedShade, kWhite},
                                    kParting,
                                    {kIvory, kIvoryShade, kPressedIvory, kPressedShade, kBlackFace}};

}  // namespace vt::artwork::piano_art
