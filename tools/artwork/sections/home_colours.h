// The home control's artwork colours beyond those the section draws with
// (home_layout.h): colour numbers of HOMEBCK1.PIC, HOMEBCK2.PIC and
// HOMEOVLY.IMG, each naming DAC register i; and the places of the
// pictures' own that the checks read.
#pragma once

#include "demo/framework/menu_layout.h"
#include "demo/sections/home/home_layout.h"

namespace vt::artwork::home_art {

using vtshow::menu::Rect;

inline constexpr int kWall = 2;  // the bare wall between controls: no control is drawn in it
inline constexpr int kPanel = 3, kPanelLight = 4, kShadow = 6, kCream = 7, kMuted = 8;
inline constexpr int kRed = 5;    // the exit and cancel buttons (the seconds hand's colour too)
inline constexpr int kAmber = 11;  // a lamp lit, a button lit
inline constexpr int kGreen = 13, kBrass = 14;

// The title band across the top of both screens.
inline constexpr int kTitleBandBottom = 20;
// The period display's plate on the timer screen (kPeriodColour), round
// the text the section writes at kPeriodPlace.
inline constexpr Rect kPeriodPlate{326, 338, 378, 354};
// How far the hands reach from a clock's centre.
inline constexpr int kHandReach = 92;

}  // namespace vt::artwork::home_art
