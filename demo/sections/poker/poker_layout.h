// Video poker's screen as tables: the driver's nine zones, the buttons with
// their places, images and save slots, where the cards, the pay table, the
// meters, the banner and the hint go, and how big each image is drawn. The
// section puts POKER2.IMG (set 1) and POKER3.IMG (set 2) where these say,
// and the artwork generator draws POKER.PIC and both sets to them, checking
// that every zone lies on the controls drawn for it and every control in
// its zone.
#pragma once

#include <array>
#include <cstdint>

#include "demo/framework/menu_layout.h"
#include "demo/framework/touch_zone.h"

namespace vt::vtshow::poker {

using menu::Rect;

// ---- Zones -------------------------------------------------------------------

// Byte 10 of a zone: what it is; byte 11: which one.
enum : uint8_t { kDealKind = 1, kCardKind = 2, kCashKind = 3, kBetKind = 4 };
enum : uint8_t { kBetLess = 1, kBetMore = 2 };

// A card's zone starts at the card's top edge (y 217), not above it over
// the pay table's lower rows, and reaches down past its hold marker to the
// console.
inline constexpr std::array<TouchZone, 9> kZones{{
    {0, 132, 217, 405, kCardKind, 1},
    {133, 256, 217, 405, kCardKind, 2},
    {257, 380, 217, 405, kCardKind, 3},
    {381, 507, 217, 405, kCardKind, 4},
    {508, 639, 217, 405, kCardKind, 5},
    {0, 116, 406, 479, kBetKind, kBetLess},
    {117, 225, 406, 479, kBetKind, kBetMore},
    {518, 639, 406, 479, kCashKind, 1},
    {414, 517, 406, 479, kDealKind, 1},
}};

// ---- Image numbers ------------------------------------------------------------

// Set 1, POKER2.IMG.
inline constexpr int kBannerImage = 1;
inline constexpr int kDrawLookImage = 7;
inline constexpr int kTopSuitImage = 13;     // + suit 0-3
inline constexpr int kBottomSuitImage = 17;  // + suit
inline constexpr int kTopValueImage = 21;    // + value 0-12
inline constexpr int kBottomValueImage = 34; // + value
inline constexpr int kFaceImage = 38;        // + value 9-11 (jack, queen, king)
inline constexpr int kBlankFaceImage = 50, kCardBackImage = 51, kHoldImage = 52;
inline constexpr int kSet1Images = 52;

// Set 2, POKER3.IMG.
inline constexpr int kLabelImage = 0;       // + category 1-9
inline constexpr int kLitLabelImage = 9;    // + category
inline constexpr int kLitDigitImage = 19;   // + digit
inline constexpr int kDigitImage = 29;      // + digit
inline constexpr int kLargeDigitImage = 39; // + digit
inline constexpr int kHintImage = 49;
inline constexpr int kSet2Images = 49;

// ---- Buttons ------------------------------------------------------------------

// Button 1 bet one less, 2 bet one more, 3 deal, 4 draw (on deal's place),
// 5 cash out, 6-10 the hold markers of cards 1-5. Each overlay saves what
// it covers in slot button + 5.
inline constexpr int kButtons = 10;
enum : int { kLessButton = 1, kMoreButton = 2, kDealButton = 3, kDrawButton = 4, kCashButton = 5, kFirstHold = 6 };

struct Button {
    int16_t x, y;
    uint8_t pressed, disabled;  // set 1's images
    int16_t width, height;      // of the control drawn there and of its images
};

inline constexpr int16_t kButtonY = 419, kButtonHeight = 50;
inline constexpr int16_t kHoldY = 363, kHoldWidth = 80, kHoldHeight = 29;

inline constexpr std::array<Button, kButtons> kButtonTable{{
    {30, kButtonY, 12, 2, 80, kButtonHeight},
    {133, kButtonY, 11, 3, 80, kButtonHeight},
    {433, kButtonY, 10, 4, 80, kButtonHeight},
    {433, kButtonY, 9, 6, 80, kButtonHeight},
    {530, kButtonY, 8, 5, 100, kButtonHeight},
    {30, kHoldY, kHoldImage, kHoldImage, kHoldWidth, kHoldHeight},
    {155, kHoldY, kHoldImage, kHoldImage, kHoldWidth, kHoldHeight},
    {280, kHoldY, kHoldImage, kHoldImage, kHoldWidth, kHoldHeight},
    {405, kHoldY, kHoldImage, kHoldImage, kHoldWidth, kHoldHeight},
    {530, kHoldY, kHoldImage, kHoldImage, kHoldWidth, kHoldHeight},
}};

constexpr const Button& button(int b) { return kButtonTable[size_t(b - 1)]; }
constexpr Rect buttonRect(int b) {
    return {button(b).x, button(b).y, button(b).x + button(b).width - 1, button(b).y + button(b).height - 1};
}
constexpr int buttonSlot(int b) { return b + 5; }

// ---- Cards --------------------------------------------------------------------

inline constexpr int kPlaces = 5;
inline constexpr int16_t kCardY = 217, kCardWidth = 110, kCardHeight = 145;
// The card at place p (1-5).
constexpr int cardX(int p) { return 125 * p - 111; }
constexpr Rect cardRect(int p) { return {cardX(p), kCardY, cardX(p) + kCardWidth - 1, kCardY + kCardHeight - 1}; }

// Where each part of a face goes, from the card's top-left corner, and its
// size.
struct CardPart {
    int16_t dx, dy, width, height;
};
inline constexpr CardPart kTopValue{7, 5, 28, 30};
inline constexpr CardPart kTopSuit{37, 5, 30, 30};
inline constexpr CardPart kFacePicture{32, 63, 46, 58};
inline constexpr CardPart kBottomSuit{37, 126, 17, 17};
inline constexpr CardPart kBottomValue{77, 126, 26, 17};

// ---- Pay table and meters ---------------------------------------------------------

inline constexpr int kCategories = 9;
inline constexpr int kColumns = 5;
inline constexpr int16_t kLabelX = 20, kLabelWidth = 185, kRowHeight = 18;
constexpr int labelY(int category) { return 20 * category - 5; }
// Column c's numbers end on this digit place (right aligned).
constexpr int columnX(int column) { return 57 * column + 192; }

inline constexpr int16_t kDigitWidth = 13, kDigitHeight = kRowHeight;
inline constexpr int16_t kLargeDigitWidth = 16, kLargeDigitHeight = 23;

// The meters: the bar cleared in colour kMeterColour, the number centred on
// x in large digits.
struct Meter {
    Rect bar;
    int16_t x, y;
};
inline constexpr Meter kCreditsMeter{{515, 100, 615, 122}, 550, 100};
inline constexpr Meter kWinMeter{{515, 165, 615, 187}, 550, 165};
inline constexpr int kMeterColour = 7;
inline constexpr int16_t kBetX = 558, kBetY = 33;

// ---- Overlays ---------------------------------------------------------------------

inline constexpr int16_t kBannerX = 165, kBannerY = 280, kBannerWidth = 310, kBannerHeight = 58;
inline constexpr int kBannerSlot = 2;
inline constexpr int16_t kHintX = 185, kHintFirstY = 295, kHintY = 395, kHintWidth = 270, kHintHeight = 22;
inline constexpr int kHintSlot = 1;

}  // namespace vt::vtshow::poker
