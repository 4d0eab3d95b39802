/*
 * Draws blackjack's screens with the CGA unit and writes their text through the console in 8x8
 * cells. Text sets the console's attribute before moving and writing, so the colour carries over
 * to later console writes. Frame and Fill are the primitives the frames, buttons, money box and
 * card squares are built from. Chips are four patterned strips side by side, a card back is one
 * patterned box, and suit symbols are drawn as horizontal runs from 16-pixel row bitmaps.
 */
#include "demo/sections/blackjack/blackjack_screen.h"

namespace vt::vtshow::blackjack {

namespace {

using graphics::CgaPattern;

// The four strips of a chip, left to right: 8 pixels each, three rows of
// the strip's pattern between an empty top and bottom row.
constexpr std::array<CgaPattern, 4> kChipStrips{{
    {0x2D, 0x2D, 0x2D, 0x00, 0x2D, 0x2D, 0x2D, 0x00},
    {0xDE, 0xDE, 0xDE, 0x00, 0xDE, 0xDE, 0xDE, 0x00},
    {0xF7, 0xF7, 0xF7, 0x00, 0xF7, 0xF7, 0xF7, 0x00},
    {0x68, 0x68, 0x68, 0x00, 0x68, 0x68, 0x68, 0x00},
}};
constexpr CgaPattern kCardBack{0x44, 0x88, 0x11, 0x22, 0x44, 0x88, 0x11, 0x22};

// Suit symbols, 16x16, rows top to bottom, the leftmost pixel in bit 15;
// rows 12-15 are empty.
using SuitBitmap = std::array<uint16_t, 12>;
// Indexed by suit - 1, in Card's suit order: hearts, diamonds, spades, clubs.
constexpr std::array<SuitBitmap, 4> kSuits{{
    {0x0000, 0x0C30, 0x1E78, 0x3FFC, 0x3FFC, 0x3FFC, 0x3FFC, 0x1FF8, 0x0FF0, 0x07E0, 0x03C0, 0x0180},  // hearts
    {0x0000, 0x0180, 0x03C0, 0x07E0, 0x0FF0, 0x1FF8, 0x3FFC, 0x1FF8, 0x0FF0, 0x07E0, 0x03C0, 0x0180},  // diamonds
    {0x0000, 0x0180, 0x03C0, 0x07E0, 0x0FF0, 0x1FF8, 0x1FF8, 0x1FF8, 0x0FF0, 0x0180, 0x0180, 0x03C0},  // spades
    {0x0000, 0x03C0, 0x07E0, 0x0FF0, 0x0FF0, 0x0FF0, 0x1FF8, 0x3FFC, 0x3FFC, 0x1DB8, 0x0180, 0x03C0},  // clubs
}};
// Suits 1 and 2, the red ones, draw in colour 2; spades and clubs in colour 3.
constexpr int SuitColour(int suit) { return suit <= 2 ? 2 : 3; }

// The rim: a table edge under the chips standing on two legs, its outline
// from one foot round to the other and an inner line around the gap
// between the legs. The screen's bottom row closes the outline (a line
// along it would cover the fill's seed, which lies on that row between the
// outer and inner lines), so the flood fill covers exactly the band.
constexpr std::array<std::array<int, 2>, 12> kRimOutline{{{30, 199}, {25, 177}, {15, 177}, {15, 160}, {0, 160},
                                                          {5, 150}, {314, 150}, {319, 160}, {305, 160},
                                                          {305, 177}, {295, 177}, {290, 199}}};
// This line's foot at (50, 199) faces the outline's foot at (30, 199), so on the bottom row the
// band lies between x 30 and 50.
constexpr std::array<std::array<int, 2>, 4> kRimInner{{{50, 199}, {55, 177}, {265, 177}, {270, 199}}};
// The seed (45, 199) falls between those two feet, inside the band.
constexpr int kRimSeedX = 45, kRimSeedY = 199;

}  // namespace

void BlackjackScreen::Text(int column, int row, int colour, std::string_view text) {
    console_.TextAttr = uint8_t(colour);
    console_.GotoXY(column, row);
    console_.Write(text);
}

// TouchZone holds x1, x2, y1, y2 in that order; the four lines go along the top, down the right,
// back along the bottom and up the left.
void BlackjackScreen::Frame(const TouchZone& b, int colour) {
    cga_.CgaLine(b.x1, b.y1, b.x2, b.y1, int16_t(colour));
    cga_.CgaLine(b.x2, b.y1, b.x2, b.y2, int16_t(colour));
    cga_.CgaLine(b.x2, b.y2, b.x1, b.y2, int16_t(colour));
    cga_.CgaLine(b.x1, b.y2, b.x1, b.y1, int16_t(colour));
}

void BlackjackScreen::Fill(const TouchZone& b, int colour) {
    // Set each time because Chip and CardBack leave their own patterns active on the CGA unit.
    cga_.CgaSetPattern(graphics::kCgaSolidPattern);
    cga_.CgaPatternBox(b.x1, b.y1, b.x2, b.y2, int16_t(colour));
}

// ---- Betting ------------------------------------------------------------------

void BlackjackScreen::BettingScreen() {
    // Joins consecutive points without closing the shape; the screen's bottom row closes it.
    auto polyline = [&](const auto& points) {
        for (size_t i = 1; i < points.size(); ++i)
            cga_.CgaLine(int16_t(points[i - 1][0]), int16_t(points[i - 1][1]), int16_t(points[i][0]),
                         int16_t(points[i][1]), 3);
    };
    polyline(kRimOutline);
    polyline(kRimInner);
    cga_.CgaFloodFill(kRimSeedX, kRimSeedY, 3, 3);
    Text(14, 3, 2, "Place your bet!");
    Text(9, 22, 2, "Cash");
    Text(28, 22, 2, "Wager");
}

void BlackjackScreen::Chip(int x, int n, int colour) {
    for (size_t strip = 0; strip < kChipStrips.size(); ++strip) {
        cga_.CgaSetPattern(kChipStrips[strip]);
        // The strips sit at x, x + 8, x + 16 and x + 24, so a chip spans x to x + 31; its rows
        // come from ChipTop(n) and ChipBottom(n).
        const int left = x + 8 * int(strip);
        cga_.CgaPatternBox(int16_t(left), int16_t(ChipTop(n)), int16_t(left + 7), int16_t(ChipBottom(n)),
                           int16_t(colour));
    }
}

void BlackjackScreen::Pile(int x, int pile, int count) {
    for (int n = 1; n <= count; ++n) Chip(x, n, kPileColours[size_t(pile)]);
}

void BlackjackScreen::Figures(int cash, int wager) {
    // The cash figure is what is not wagered: 545 with 100 wagered shows $ 445.
    Text(8, 21, 1, "$" + Amount(cash - wager, 4));
    Text(29, 21, 1, "$" + Amount(wager, 3));
}

void BlackjackScreen::PileLabels(int colour) {
    // The same captions under the cash piles and under the wager piles.
    Text(5, 20, colour, "100  25   5 ");
    Text(25, 20, colour, "100  25   5 ");
}

void BlackjackScreen::DealFrame(int colour) { ShadowedFrame(kDealFrame, colour); }

void BlackjackScreen::ShadowedFrame(const TouchZone& f, int colour) {
    Frame(f, colour);
    // The shadow lines sit one pixel right of and below the frame, each shifted by one along its
    // length too.
    cga_.CgaLine(int16_t(f.x2 + 1), int16_t(f.y1 + 1), int16_t(f.x2 + 1), int16_t(f.y2 + 1), int16_t(colour));
    cga_.CgaLine(int16_t(f.x1 + 1), int16_t(f.y2 + 1), int16_t(f.x2 + 1), int16_t(f.y2 + 1), int16_t(colour));
}

void BlackjackScreen::Instructions() {
    Text(1, 9, 1, "Touch piles of chips.");
    Text(10, 11, 1, "\x19");
    Text(4, 24, 2, "Welcome to Touchscreen Black Jack ");
    Frame({21, 297, 183, 191}, 2);
}

void BlackjackScreen::EraseInstructions() {
    // 21 spaces cover "Touch piles of chips." and one space the symbol under it, all in colour 0.
    Text(1, 9, 0, std::string(21, ' '));
    Text(10, 11, 0, " ");
}

// ---- Hand ---------------------------------------------------------------------

void BlackjackScreen::HandScreen(const std::string& companyName, int wager, int cash) {
    Frame({0, 319, 9, 158}, 2);
    // One pixel inside the frame on every side, so the outline stays visible around the felt.
    Fill({1, 318, 10, 157}, 1);
    // Centred on column 21: a 10-character name starts at column 16.
    Text(21 - int(companyName.size()) / 2, 14, 3, companyName);
    MoneyBox(wager, cash);
    for (const Button* b : {&kHit, &kStand, &kDouble}) ButtonFrame(*b, 3);
    // Blanks row 1 across 39 columns, clearing the last hand's Blackjack, Wins, Bust or Push
    // labels before Player and Dealer go back.
    Text(1, 1, 0, std::string(39, ' '));
    Text(3, 1, 1, "Player");
    Text(23, 1, 1, "Dealer");
}

void BlackjackScreen::MoneyBox(int wager, int cash) {
    Frame(kMoneyBox, 3);
    // A line at y 180 parts the WAGER row from the CASH row.
    cga_.CgaLine(kMoneyBox.x1, 180, kMoneyBox.x2, 180, 3);
    Text(2, 22, 1, "WAGER $" + Amount(wager, 4));
    Text(2, 24, 1, "CASH  $" + Amount(cash, 4));
}

void BlackjackScreen::ButtonFrame(const Button& button, int colour) { ShadowedFrame(button.frame, colour); }

void BlackjackScreen::PromptButtons() {
    Fill(kPromptArea, 0);
    ButtonFrame(kWager, 3);
    ButtonFrame(kQuit, 3);
}

void BlackjackScreen::CardSquare(int x, int y) {
    const int right = x + kCardSize, bottom = y + kCardSize;
    const TouchZone square{int16_t(x), int16_t(right), int16_t(y), int16_t(bottom)};
    Fill(square, 0);
    Frame(square, 3);
    // These two lines double the vertical edges one pixel inside them, at x + 1 and right - 1.
    cga_.CgaLine(int16_t(x + 1), int16_t(y), int16_t(x + 1), int16_t(bottom), 3);
    cga_.CgaLine(int16_t(right - 1), int16_t(y), int16_t(right - 1), int16_t(bottom), 3);
}

void BlackjackScreen::CardFace(int x, int y, const Card& card) {
    const std::string rank = RankText(card.rank);
    // Pixels become 8-pixel text cells; the second rank is right-aligned to end at column x / 8 +
    // 7, so "10" starts at x / 8 + 6 and "A" at x / 8 + 7.
    Text(x / 8 + 2, y / 8 + 2, 3, rank);
    Text(x / 8 + 8 - int(rank.size()), y / 8 + 7, 3, rank);
    Suit(x + 40, y + 2, card);
    Suit(x + 4, y + 42, card);
}

void BlackjackScreen::CardBack(int x, int y) {
    cga_.CgaSetPattern(kCardBack);
    // Inset 2 pixels at the sides, clear of the doubled edges, and 1 pixel at top and bottom.
    cga_.CgaPatternBox(int16_t(x + 2), int16_t(y + 1), int16_t(x + kCardSize - 2), int16_t(y + kCardSize - 1), 3);
}

// Each run of set bits in a row is one line.
void BlackjackScreen::Suit(int x, int y, const Card& card) {
    const SuitBitmap& rows = kSuits[size_t(card.suit - 1)];
    for (size_t row = 0; row < rows.size(); ++row) {
        // Bit b is tested with 0x8000 >> b, so pixel x + b is the b-th from the left; a row of
        // 0xF00F would give two lines, x to x + 3 and x + 12 to x + 15.
        for (int bit = 0; bit < 16;) {
            if (!(rows[row] & (0x8000 >> bit))) {
                ++bit;
                continue;
            }
            int end = bit;
            while (end + 1 < 16 && (rows[row] & (0x8000 >> (end + 1)))) ++end;
            const int py = y + int(row);
            cga_.CgaLine(int16_t(x + bit), int16_t(py), int16_t(x + end), int16_t(py), int16_t(SuitColour(card.suit)));
            // The scan resumes after the run, so each run is drawn once.
            bit = end + 1;
        }
    }
}

}  // namespace vt::vtshow::blackjack
