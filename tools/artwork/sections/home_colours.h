// The home control's artwork colours beyond those the section draws with
// (home_layout.h): colour numbers of HOMEBCK1.PIC, HOMEBCK2.PIC and
// HOMEOVLY.IMG, each naming DAC register i; and the places of the
// pictures' own that the checks read.
#pragma once

#include <array>

#include "demo/framework/menu_layout.h"
#include "demo/sections/home/home_layout.h"

namespace vt::artwork::home_art {

using vtshow::menu::Rect;

inline constexpr int kWall = 2;  // the bare wall between controls: no control is drawn in it
inline constexpr int kPanel = 3, kPanelLight = 4, kShadow = 6, kCream = 7, kMuted = 8;
inline constexpr int kRed = 5;    // the exit and cancel buttons (the seconds hand's colour too)
inline constexpr int kAmber = vtshow::home::kCaptionColour;  // a lamp lit, a button lit
inline constexpr int kGreen = 13, kBrass = 14;

// The title band across the top of both screens.
inline constexpr int kTitleBandBottom = 20;
// The period display's plate on the timer screen (kPeriodColour), round
// the text the section writes at kPeriodPlace.
inline constexpr Rect kPeriodPlate{326, 338, 378, 354};
// What each screen shows outside its zones, answering nothing: the title
// band; on the main screen the hints; on the timer screen the strip
// between OK and cancel under the clocks, with the period's line, the
// caption naming the light and the days' caption.
inline constexpr Rect kTitleBand{0, 0, 639, kTitleBandBottom + 1};
inline constexpr Rect kHints{196, 352, 480, 386};
inline constexpr std::array<Rect, 2> kMainUnzoned{{kTitleBand, kHints}};
inline constexpr Rect kTimerTexts{165, 336, 474, 399};
inline constexpr std::array<Rect, 2> kTimerUnzoned{{kTitleBand, kTimerTexts}};
// How far the hands reach from a clock's centre.
inline constexpr int kHandReach = 92;

}  // namespace vt::artwork::home_art
