// VTSHOW's main menu as geometry: the touch zones of the 640x480 menu
// picture, the animated tiles inside them (where each tile's frames go and
// which images of MAINMEN2.IMG they are), the two animation sequences and
// where the logo or the company's name plate goes. The menu code and the
// artwork generator both read these tables, so the picture's tiles and the
// zones a touch finds are the same rectangles.
#pragma once

#include <array>
#include <cstdint>

#include "demo/framework/touch_zone.h"

namespace vt::vtshow::menu {

// An inclusive rectangle in 640x480 pixels.
struct Rect {
    int left, top, right, bottom;
    constexpr int width() const { return right - left + 1; }
    constexpr int height() const { return bottom - top + 1; }
    constexpr bool contains(const Rect& r) const {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
};

// Values of the two corner zones.
inline constexpr uint8_t kExitValue = 98;
inline constexpr uint8_t kArmExitValue = 99;

// The menu's window: its zones in the order the driver searches them,
// each with the menu value it dispatches on in byte 11.
inline constexpr std::array<TouchZone, 16> kZones{{
    {0, 165, 45, 152, 0, 1},     // process control
    {474, 639, 51, 152, 0, 4},   // touch-zone showcase
    {0, 165, 153, 256, 0, 5},    // home control
    {166, 319, 153, 256, 0, 6},  // video poker
    {320, 473, 153, 256, 0, 7},  // banking
    {474, 639, 153, 256, 0, 8},  // piano
    {0, 165, 257, 362, 0, 9},    // map quiz
    {166, 319, 257, 362, 0, 10}, // finger paint
    {320, 473, 257, 362, 0, 11}, // maze
    {474, 639, 257, 362, 0, 12}, // jigsaw puzzle
    {0, 165, 363, 460, 0, 13},   // blackjack
    {166, 319, 363, 479, 0, 14}, // on-screen keyboard
    {320, 473, 363, 479, 0, 15}, // overlay windows
    {474, 639, 363, 479, 0, 16}, // coordinate output
    {583, 639, 0, 46, 0, kExitValue},
    {0, 77, 461, 479, 0, kArmExitValue},
}};

// The zones of the fourteen sections come first.
inline constexpr int kSectionZones = 14;

// The animated tile of each menu value (index value - 1): the top-left
// pixel of its three frames and the image number of the first; frames are
// images first, first + 1 and first + 2. Values 2 and 3 have no tile: they
// sit off screen with no images.
struct Tile {
    int x, y;
    int firstImage;
};

inline constexpr std::array<Tile, 16> kTiles{{
    {56, 76, 1},
    {0, 490, 0},
    {0, 490, 0},
    {535, 71, 10},
    {96, 177, 46},
    {208, 174, 16},
    {368, 175, 25},
    {512, 180, 28},
    {51, 276, 13},
    {204, 277, 19},
    {359, 284, 31},
    {523, 282, 40},
    {63, 384, 34},
    {203, 395, 22},
    {370, 381, 43},
    {508, 403, 37},
}};

inline constexpr int kFramesPerTile = 3;

// Tiles (indexes into kTiles) animated together, one pair at a time.
inline constexpr std::array<int, 8> kFirstSequence{4, 7, 12, 0, 8, 15, 14, 6};
inline constexpr std::array<int, 8> kSecondSequence{11, 5, 3, 10, 7, 4, 9, 13};

// Images of MAINMEN2.IMG beside the tiles' frames.
inline constexpr int kNamePlateImage = 49;
inline constexpr int kLogoImage = 50;
inline constexpr int kMenuImageCount = 50;

// Where they go, and where a custom company name is written on the plate:
// at (kNameX - kNameCharStep * length, kNameY) and one pixel right, in the
// small stroked font at user size 2/1 x 2/1, colour 0.
inline constexpr int kNamePlateX = 195, kNamePlateY = 30;
inline constexpr int kLogoX = 281, kLogoY = 15;
inline constexpr int kNameX = 320, kNameY = 40, kNameCharStep = 6;
inline constexpr int kMaxNameLength = 18;

// The middle of the top row, which no zone covers: the logo or the name
// plate goes there.
inline constexpr Rect kFreeArea{166, 0, 473, 152};

// The screensaver's sprites in SCRNSAVE.IMG and where they start; the name
// is written on its plate at (kNameX - kNameCharStep * length, kSaverNameY).
inline constexpr int kSaverLogoImage = 1, kSaverPlateImage = 2, kSaverSecondImage = 3;
inline constexpr int kSaverImageCount = 3;
inline constexpr int kSaverLogoX = 290, kSaverLogoY = 100;
inline constexpr int kSaverPlateX = 190, kSaverPlateY = 100;
inline constexpr int kSaverSecondX = 300, kSaverSecondY = 200;
inline constexpr int kSaverNameY = 115;
// The screensaver's gold: palette entry 5 as red, green, blue.
inline constexpr int kSaverGoldEntry = 5;
inline constexpr std::array<int, 3> kSaverGold{63, 55, 24};

}  // namespace vt::vtshow::menu
