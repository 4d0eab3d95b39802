// Where blackjack's controls are drawn (320x200 pixels) and where a touch
// finds them (the driver translates touches to text cells, columns 1-39 and
// rows 1-24). The section draws and reads touches from these tables, and a
// test checks them both ways: each touch area lies on the control it stands
// for, and each control (a frame with its shadow and label, a pile with its
// label) lies wholly inside its area, so a finger anywhere on it is
// answered. With a calibration that spans the screen a text column is about
// 8.4 pixels wide (39 over 320) and a row about 8.7 (24 over 200): the
// frames follow the areas' pixels, not the 8x8 cells the labels are
// written in.
#pragma once

#include <array>

#include "demo/framework/touch_zone.h"

namespace vt::vtshow::blackjack {

// The rectangles are TouchZones (x range, then y range, inclusive): a touch
// area in text cells (column, row from 1), a drawn frame in pixels. The
// driver searches none of them (the section reads translated points and
// looks them up itself), so their kind and value are 0.

// The driver's translation range on this screen: text cells.
inline constexpr int kColumns = 39, kRows = 24;

// ---- Betting screen ---------------------------------------------------------

// Chip piles: left edges of the cash piles (100, 25, 5) and the wager
// piles; chip n covers y 150 - 4n to 154 - 4n and is 32 pixels wide. The
// wager's hundreds stand at 182 so that the pile ends where its area does
// (x 214), not under the quarters' area.
inline constexpr std::array<int, 3> kCashPileX = {29, 64, 99};
inline constexpr std::array<int, 3> kWagerPileX = {182, 223, 258};
inline constexpr std::array<int, 3> kPileColours = {3, 2, 1};
inline constexpr int kChipWidth = 32, kPileBase = 150;
constexpr int ChipTop(int n) { return kPileBase - 4 * n; }
constexpr int ChipBottom(int n) { return kPileBase + 4 - 4 * n; }

// The DEAL frame (its shadow a pixel right and below), inside DEAL's area
// (x 139-180), and the word in it.
inline constexpr TouchZone kDealFrame{139, 179, 80, 102};
inline constexpr int kDealColumn = 19, kDealRow = 12;

// Touch areas of the betting screen.
inline constexpr std::array<TouchZone, 3> kCashPileCells = {{{4, 8, 7, 21}, {9, 12, 7, 21}, {13, 17, 7, 21}}};
inline constexpr std::array<TouchZone, 3> kWagerPileCells = {{{23, 26, 7, 21}, {27, 31, 7, 21}, {32, 36, 7, 21}}};
inline constexpr TouchZone kDealCells{18, 22, 8, 14};

// ---- Hand screen --------------------------------------------------------------

// The money box under the felt, left of the buttons.
inline constexpr TouchZone kMoneyBox{0, 110, 160, 199};

// A button: its frame in pixels (a shadow one pixel right and below), its
// label's cell and its touch area. Each frame with its shadow spans its
// area's columns (HIT's from where the area cleared after the hand begins,
// right of the money box, which HIT's area reaches into); STAND's and
// WAGER's labels sit a column left of where the 8x8 cells would centre
// them, so they end inside their areas.
struct Button {
    TouchZone frame;
    int labelColumn, labelRow;
    const char* label;
    TouchZone cells;
};
inline constexpr int kButtonTop = 170, kButtonBottom = 190;
inline constexpr Button kHit{{115, 171, kButtonTop, kButtonBottom}, 18, 23, "HIT", {13, 21, 20, 24}};
inline constexpr Button kStand{{181, 230, kButtonTop, kButtonBottom}, 24, 23, "STAND", {23, 28, 20, 24}};
inline constexpr Button kDouble{{240, 318, kButtonTop, kButtonBottom}, 33, 23, "DOUBLE", {30, 39, 20, 24}};
// After the hand the area under HIT, STAND and DOUBLE, kPromptArea, is
// cleared and these two drawn in it.
inline constexpr TouchZone kPromptArea{115, 319, 161, 199};
inline constexpr Button kWager{{131, 196, kButtonTop, kButtonBottom}, 19, 23, "WAGER", {17, 24, 20, 24}};
inline constexpr Button kQuit{{206, 263, kButtonTop, kButtonBottom}, 29, 23, "QUIT", {26, 32, 20, 24}};

// Cards are 58 pixels square; card n (from 1) of the player at
// (16 (n - 1), 10 + 16 (n - 1)), the dealer's 160 pixels to the right; a
// hit card lies at x = base + 8 r instead (r 0-9).
inline constexpr int kCardSize = 58, kPlayerBase = 0, kDealerBase = 160;
constexpr int CardX(int base, int n) { return base + 16 * (n - 1); }
constexpr int CardY(int n) { return 10 + 16 * (n - 1); }

}  // namespace vt::vtshow::blackjack
