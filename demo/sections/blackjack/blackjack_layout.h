// Where blackjack's controls are drawn (320x200 pixels) and where a touch
// finds them (the driver translates touches to text cells, columns 1-39 and
// rows 1-24). The section draws and reads touches from these tables, and a
// test checks that each touch area lies on the control it stands for.
#pragma once

#include <array>

namespace vt::vtshow::blackjack {

// Inclusive rectangles: pixels, or text cells (column, row from 1).
struct Box {
    int left, top, right, bottom;
    constexpr bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The driver's translation range on this screen: text cells.
inline constexpr int kColumns = 39, kRows = 24;

// ---- Betting screen ---------------------------------------------------------

// Chip piles: left edges of the cash piles (100, 25, 5) and the wager
// piles; chip n covers y 150 - 4n to 154 - 4n and is 32 pixels wide.
inline constexpr std::array<int, 3> kCashPileX = {29, 64, 99};
inline constexpr std::array<int, 3> kWagerPileX = {188, 223, 258};
inline constexpr std::array<int, 3> kPileColours = {3, 2, 1};
inline constexpr int kChipWidth = 32, kPileBase = 150;
constexpr int ChipTop(int n) { return kPileBase - 4 * n; }
constexpr int ChipBottom(int n) { return kPileBase + 4 - 4 * n; }

// The DEAL frame and its shadow.
inline constexpr Box kDealFrame{138, 80, 182, 102};

// Touch areas of the betting screen.
inline constexpr std::array<Box, 3> kCashPileCells = {{{4, 7, 8, 21}, {9, 7, 12, 21}, {13, 7, 17, 21}}};
inline constexpr std::array<Box, 3> kWagerPileCells = {{{23, 7, 26, 21}, {27, 7, 31, 21}, {32, 7, 36, 21}}};
inline constexpr Box kDealCells{18, 8, 22, 14};

// ---- Hand screen --------------------------------------------------------------

// A button: its frame in pixels (a shadow one pixel right and below), its
// label's cell and its touch area.
struct Button {
    Box frame;
    int labelColumn, labelRow;
    const char* label;
    Box cells;
};
inline constexpr int kButtonTop = 170, kButtonBottom = 190;
inline constexpr Button kHit{{120, kButtonTop, 175, kButtonBottom}, 18, 23, "HIT", {13, 20, 21, 24}};
inline constexpr Button kStand{{185, kButtonTop, 238, kButtonBottom}, 25, 23, "STAND", {23, 20, 28, 24}};
inline constexpr Button kDouble{{248, kButtonTop, 310, kButtonBottom}, 33, 23, "DOUBLE", {30, 20, 39, 24}};
// After the hand, in the cleared area kPromptArea.
inline constexpr Button kWager{{152, kButtonTop, 205, kButtonBottom}, 21, 23, "WAGER", {17, 20, 24, 24}};
inline constexpr Button kQuit{{215, kButtonTop, 264, kButtonBottom}, 29, 23, "QUIT", {26, 20, 32, 24}};
inline constexpr Box kPromptArea{115, 161, 319, 199};

// Cards are 58 pixels square; card n (from 1) of the player at
// (16 (n - 1), 10 + 16 (n - 1)), the dealer's 160 pixels to the right; a
// hit card lies at x = base + 8 r instead (r 0-9).
inline constexpr int kCardSize = 58, kPlayerBase = 0, kDealerBase = 160;
constexpr int CardX(int base, int n) { return base + 16 * (n - 1); }
constexpr int CardY(int n) { return 10 + 16 * (n - 1); }

}  // namespace vt::vtshow::blackjack
