// Video poker's artwork, 640x480 in 16 colours: POKER.PIC, the machine (the
// pay table, the bet, credit and win meters, five cards face down on green
// felt, the button console), POKER2.IMG (the win banner, the buttons'
// pressed and disabled looks, the DRAW look, the cards' parts, the blank
// face, the back and the HELD marker) and POKER3.IMG (the pay table's
// labels plain and lit, its digits plain and lit, the meters' large digits
// and the hint).
//
// Each image is drawn where the section puts it, with the code that draws
// the same control on the picture, and grabbed at the size the layout
// table gives; the picture is checked against the zones as it is drawn.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/sections/poker/poker_layout.h"
#include "demo/sections/poker/poker_rules.h"
#include "tools/artwork/art_table.h"
#include "tools/artwork/sections/poker_colours.h"
#include "tools/artwork/sections/poker_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::poker_art {

using namespace graphics;

namespace {

constexpr std::array<Rgb, 16> kColours{{
    {0, 0, 0},    {4, 6, 26},   {0, 17, 9},   {3, 30, 15},  {46, 6, 8},   {58, 44, 14},
    {50, 4, 8},   {3, 3, 8},    {20, 22, 27}, {10, 16, 44}, {44, 46, 50}, {38, 52, 60},
    {63, 16, 10}, {61, 57, 44}, {63, 56, 18}, {63, 63, 63},
}};

void setColours(Graph& g) { setOwnColours(g, kColours); }


Rect at(int x, int y, int w, int h) { return {x, y, x + w - 1, y + h - 1}; }

// ---- Seven-segment digits -----------------------------------------------------

// Segments a-g of each digit: top, top right, bottom right, bottom, bottom
// left, top left, middle.
constexpr std::array<uint8_t, 10> kSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void segmentDigit(Canvas& c, const Rect& cell, int digit, int thick, int on, int off, int back) {
    c.box(cell, back);
    const int l = cell.left + 2, r = cell.right - 2, t = cell.top + 1, b = cell.bottom - 1;
    const int m = (t + b) / 2;
    const std::array<Rect, 7> seg{{
        {l + 1, t, r - 1, t + thick - 1},
        {r - thick + 1, t + 1, r, m - 1},
        {r - thick + 1, m + 1, r, b - 1},
        {l + 1, b - thick + 1, r - 1, b},
        {l, m + 1, l + thick - 1, b - 1},
        {l, t + 1, l + thick - 1, m - 1},
        {l + 1, m - thick / 2, r - 1, m - thick / 2 + thick - 1},
    }};
    for (size_t s = 0; s < seg.size(); ++s) c.box(seg[s], kSegments[size_t(digit)] >> s & 1 ? on : off);
}

void payDigit(Canvas& c, int x, int y, int digit, bool lit) {
    segmentDigit(c, at(x, y, kDigitWidth, kDigitHeight), digit, 2, lit ? kPaper : kAmber, lit ? kCardRed : kTableBlue,
                 lit ? kLitRed : kTableBlue);
}

void largeDigit(Canvas& c, int x, int y, int digit) {
    segmentDigit(c, at(x, y, kLargeDigitWidth, kLargeDigitHeight), digit, 3, kLed, kMeterBlack, kMeterBlack);
}

// ---- Suits and ranks -------------------------------------------------------------

// A suit (0 clubs, 1 diamonds, 2 hearts, 3 spades) centred on (cx, cy),
// `r` pixels from its centre to its edge.
void suit(Canvas& c, int s, int cx, int cy, int r) {
    const int colour = s == 1 || s == 2 ? kCardRed : kInk;
    const int h = std::max(1, r / 2);
    switch (s) {
    case 0:  // clubs
        c.disc(cx, cy - h, h, colour);
        c.disc(cx - h - 1, cy + h / 3, h, colour);
        c.disc(cx + h + 1, cy + h / 3, h, colour);
        c.polygon({{cx, cy - h / 2}, {cx + h / 2 + 1, cy + r}, {cx - h / 2 - 1, cy + r}}, colour);
        break;
    case 1:  // diamonds
        c.polygon({{cx, cy - r}, {cx + r * 3 / 4, cy}, {cx, cy + r}, {cx - r * 3 / 4, cy}}, colour);
        break;
    case 2:  // hearts
        c.disc(cx - h, cy - r / 3, h + 1, colour);
        c.disc(cx + h, cy - r / 3, h + 1, colour);
        c.polygon({{cx - r, cy - r / 4}, {cx + r, cy - r / 4}, {cx, cy + r}}, colour);
        break;
    default:  // spades
        c.polygon({{cx, cy - r}, {cx + r, cy + h / 2}, {cx - r, cy + h / 2}}, colour);
        c.disc(cx - h, cy + h / 2, h, colour);
        c.disc(cx + h, cy + h / 2, h, colour);
        c.polygon({{cx, cy}, {cx + h / 2 + 1, cy + r}, {cx - h / 2 - 1, cy + r}}, colour);
        break;
    }
}

constexpr std::array<const char*, 13> kRanks{"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

// A rank in the 8x8 font at `size`, drawn off to the side and copied into
// `cell` centred, squeezed sideways when it is wider than the cell ("10").
void rank(Canvas& c, const Rect& cell, int value, int size, int colour) {
    Graph& g = c.graph();
    const Rect scratch{0, 0, 8 * 2 * size - 1, 8 * size - 1};
    c.box(scratch, kPaper);
    c.textLeft(0, 0, kRanks[size_t(value)], DefaultFont, size, 1, colour, true);
    // The ink's extent.
    Rect ink{scratch.right, scratch.bottom, scratch.left, scratch.top};
    for (int y = scratch.top; y <= scratch.bottom; ++y)
        for (int x = scratch.left; x <= scratch.right; ++x)
            if (g.getPixel(x, y) == colour)
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
    const int w = std::min(ink.width(), cell.width() - 2), h = std::min(ink.height(), cell.height());
    const int left = cell.left + (cell.width() - w) / 2, top = cell.top + (cell.height() - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.pixel(left + x, top + y, g.getPixel(ink.left + x * ink.width() / w, ink.top + y * ink.height() / h));
    c.box(scratch, kFelt);
}

// Turns the rectangle's pixels half round, as the corner index at a
// card's foot reads.
void upsideDown(Graph& g, const Rect& r) {
    std::vector<int> pixels;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) pixels.push_back(g.getPixel(x, y));
    size_t i = pixels.size();
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) g.putPixel(x, y, pixels[--i]);
}

// ---- Cards -----------------------------------------------------------------------------

void cardOutline(Canvas& c, const Rect& r, int face) {
    c.box(r, face);
    c.frame(r, kInk);
    // Rounded corners: the felt shows through.
    for (const auto& [x, y, dx, dy] : std::array<std::array<int, 4>, 4>{
             {{r.left, r.top, 1, 1}, {r.right, r.top, -1, 1}, {r.left, r.bottom, 1, -1}, {r.right, r.bottom, -1, -1}}}) {
        c.pixel(x + dx, y + dy, kInk);
    }
}

void cardBack(Canvas& c, int x, int y) {
    const Rect r = at(x, y, kCardWidth, kCardHeight);
    cardOutline(c, r, kPaper);
    const Rect in{r.left + 5, r.top + 5, r.right - 5, r.bottom - 5};
    c.box(in, kBackBlue);
    // A lattice of gold diamonds.
    for (int cy = in.top + 6; cy < in.bottom; cy += 12)
        for (int cx = in.left + 6 + (cy - in.top) / 12 % 2 * 6; cx < in.right; cx += 12)
            c.polygon({{cx, cy - 3}, {cx + 3, cy}, {cx, cy + 3}, {cx - 3, cy}}, kSky);
    c.frame(in, kBrass);
    c.frame(Rect{in.left + 2, in.top + 2, in.right - 2, in.bottom - 2}, kBrass);
}

void blankFace(Canvas& c, int x, int y) { cardOutline(c, at(x, y, kCardWidth, kCardHeight), kPaper); }

// A jack, queen or king as court cards show them: the upper half of the
// figure (crown or cap, face, hair, robe with its collar, a sceptre, a
// sword or a flower), and the same turned half round below it.
void facePicture(Canvas& c, const Rect& r, int value) {
    using vtshow::poker::kJack;
    using vtshow::poker::kKing;
    using vtshow::poker::kQueen;
    c.box(r, kCream);
    const int cx = (r.left + r.right) / 2, mid = r.top + r.height() / 2 - 1;
    const Rect upper{r.left + 1, r.top + 1, r.right - 1, mid};
    const int robe = value == kQueen ? kCardRed : value == kKing ? kTableBlue : kFelt;
    const int trim = value == kKing ? kCardRed : kTableBlue;
    // Robe and collar.
    c.polygon({{upper.left + 2, mid}, {cx - 10, upper.top + 17}, {cx + 10, upper.top + 17}, {upper.right - 2, mid}}, robe);
    c.polygon({{cx - 10, upper.top + 17}, {cx + 10, upper.top + 17}, {cx, upper.top + 24}}, kPaper, kInk);
    c.line(cx - 12, mid - 2, cx + 12, mid - 2, trim);
    c.line(cx - 13, mid - 1, cx + 13, mid - 1, kAmber);
    // Hair, then the face.
    c.oval(cx, upper.top + 12, 8, 7, value == kQueen ? kAmber : value == kKing ? kSteel : kShadow);
    c.oval(cx, upper.top + 12, 5, 6, kPaper);
    c.pixel(cx - 2, upper.top + 11, kInk);
    c.pixel(cx + 2, upper.top + 11, kInk);
    c.line(cx - 1, upper.top + 15, cx + 1, upper.top + 15, kCardRed);
    if (value == kKing) {
        c.polygon({{cx - 4, upper.top + 16}, {cx + 4, upper.top + 16}, {cx, upper.top + 20}}, kSteel);  // a beard
        c.thickLine(upper.left + 4, mid - 3, upper.left + 8, upper.top + 6, kBrass, 2);                 // a sceptre
        c.disc(upper.left + 8, upper.top + 5, 2, kAmber);
    } else if (value == kQueen) {
        c.line(upper.right - 6, mid - 3, upper.right - 6, upper.top + 12, kFelt);  // a flower
        c.disc(upper.right - 6, upper.top + 10, 2, kLitRed);
    } else {
        c.line(upper.right - 5, mid - 3, upper.right - 5, upper.top + 4, kSteel);  // a sword
        c.line(upper.right - 8, upper.top + 18, upper.right - 2, upper.top + 18, kBrass);
    }
    if (value == kJack) {
        c.box(cx - 7, upper.top + 3, cx + 7, upper.top + 6, kCardRed);  // a cap with a feather
        c.line(cx + 5, upper.top + 3, cx + 11, upper.top - 0, kBrass);
    } else {
        c.polygon({{cx - 7, upper.top + 7}, {cx - 7, upper.top + 1}, {cx - 3, upper.top + 4}, {cx, upper.top},
                   {cx + 3, upper.top + 4}, {cx + 7, upper.top + 1}, {cx + 7, upper.top + 7}},
                  kAmber, kBrass);
    }
    // The lower half: the upper turned half round.
    Graph& g = c.graph();
    const int h = mid - r.top;
    for (int y = 0; y < h; ++y)
        for (int x = r.left + 1; x < r.right; ++x)
            c.pixel(r.right + r.left - x, r.bottom - 1 - y, g.getPixel(x, r.top + 1 + y));
    c.line(r.left + 1, mid + 1, r.right - 1, mid + 1, kBrass);
    c.frame(r, kBrass);
}

// ---- Buttons ----------------------------------------------------------------------------

enum class Look { Normal, Pressed, Disabled };

void consoleButton(Canvas& c, const Rect& r, const char* caption, int face, Look look) {
    const int shift = look == Look::Pressed ? 1 : 0;
    if (look == Look::Pressed) c.sunken(r, face == kLitRed ? kLed : kAmber, kSteel, kShadow, 2);
    else c.raised(r, look == Look::Disabled ? kShadow : face, kPaper, kShadow, 3);
    const int textColour = look == Look::Disabled ? kSteel : face == kLitRed ? kPaper : kInk;
    // As large as fits inside the bevel.
    const bool fits = c.textWidth(caption, SmallFont, 2, 1) + 1 <= r.width() - 12;
    const int mult = fits ? 2 : 3, div = fits ? 1 : 2;
    c.text((r.left + r.right) / 2 + shift, (r.top + r.bottom) / 2 - (fits ? 7 : 5) + shift, caption, SmallFont, mult, div,
           textColour, true);
}

struct ButtonLook {
    int button;
    const char* caption;
    int face;
};
constexpr std::array<ButtonLook, 5> kButtonLooks{{
    {kLessButton, "BET -", kSteel},
    {kMoreButton, "BET +", kSteel},
    {kDealButton, "DEAL", kAmber},
    {kDrawButton, "DRAW", kAmber},
    {kCashButton, "CASH OUT", kLitRed},
}};

void drawButton(Canvas& c, int b, Look look) {
    for (const ButtonLook& l : kButtonLooks)
        if (l.button == b) consoleButton(c, buttonRect(b), l.caption, l.face, look);
}

void holdMarker(Canvas& c, int x, int y) {
    const Rect r = at(x, y, kHoldWidth, kHoldHeight);
    c.raised(r, kLitRed, kLed, kInk, 2);
    c.text((r.left + r.right) / 2, r.top + 6, "HELD", SmallFont, 2, 1, kAmber, true);
}

// ---- Pay table, meters, overlays ------------------------------------------------------

void label(Canvas& c, int category, bool lit) {
    const Rect r = at(kLabelX, labelY(category), kLabelWidth, kRowHeight);
    c.box(r, lit ? kLitRed : kTableBlue);
    const std::string name(vtshow::poker::kCategoryNames[size_t(category)]);
    c.textLeft(r.left + 4, r.top + 1, name, SmallFont, 2, 1, lit ? kPaper : kAmber, true);
}

void banner(Canvas& c) {
    const Rect r = at(kBannerX, kBannerY, kBannerWidth, kBannerHeight);
    c.raised(r, kAmber, kPaper, kBrass, 3);
    c.frame(Rect{r.left + 6, r.top + 6, r.right - 6, r.bottom - 6}, kLitRed);
    c.text((r.left + r.right) / 2, r.top + 7, "WINNER", GothicFont, 2, 1, kLitRed, true);
}

void hint(Canvas& c, int x, int y) {
    const Rect r = at(x, y, kHintWidth, kHintHeight);
    c.box(r, kTableBlue);
    c.frame(r, kAmber);
    const char* text = "Touch cards to HOLD, then DRAW";
    const int mult = c.textWidth(text, SmallFont, 3, 2) + 1 <= r.width() - 8 ? 3 : 4;
    const int div = mult == 3 ? 2 : 3;
    c.text((r.left + r.right) / 2, r.top + 5, text, SmallFont, mult, div, kPaper, true);
}

void meter(Canvas& c, const Rect& bar, const char* caption) {
    c.text((bar.left + bar.right) / 2, bar.top - 20, caption, SmallFont, 2, 1, kAmber, true);
    c.frame(Rect{bar.left - 2, bar.top - 2, bar.right + 2, bar.bottom + 2}, kBrass);
    c.box(bar, kMeterBlack);
}

// ---- The picture --------------------------------------------------------------------

void drawMachine(Canvas& c) {
    c.box(Rect{0, 0, 639, 479}, kFelt);
    // The felt's weave: a darker dot every few pixels.
    for (int y = 198; y < 406; y += 3)
        for (int x = (y / 3) % 2 * 2; x < 640; x += 4) c.pixel(x, y, kFeltDark);

    // The pay table.
    const Rect table{10, 8, 497, 196};
    c.box(table, kTableBlue);
    c.frame(table, kBrass);
    c.frame(Rect{table.left + 2, table.top + 2, table.right - 2, table.bottom - 2}, kBrass);
    for (int col = 1; col <= kColumns; ++col) c.line(57 * col + 149, 12, 57 * col + 149, 192, kShadow);

    // The meters.
    const Rect meters{503, 8, 631, 196};
    c.raised(meters, kInk, kShadow, kShadow, 1);
    c.frame(Rect{meters.left + 2, meters.top + 2, meters.right - 2, meters.bottom - 2}, kBrass);
    c.text(530, 37, "BET", SmallFont, 2, 1, kAmber, true);
    c.box(at(kBetX - 3, kBetY - 3, kLargeDigitWidth + 6, kLargeDigitHeight + 6), kMeterBlack);
    c.frame(at(kBetX - 4, kBetY - 4, kLargeDigitWidth + 8, kLargeDigitHeight + 8), kBrass);
    meter(c, kCreditsMeter.bar, "CREDITS");
    meter(c, kWinMeter.bar, "WIN");

    // The title between the pay table and the cards.
    c.text(320, 198, "*   V I D E O   P O K E R   *", SmallFont, 2, 1, kAmber, true);

    for (int p = 1; p <= kPlaces; ++p) cardBack(c, cardX(p), kCardY);

    // The console under the cards.
    c.box(Rect{0, 411, 639, 479}, kShadow);
    c.line(0, 411, 639, 411, kBrass);
    c.line(0, 412, 639, 412, kInk);
    // Between the bet buttons' zones and deal's.
    c.text(319, 426, "BET ONE TO FIVE COINS", SmallFont, 3, 2, kCream);
    c.text(319, 446, "JACKS OR BETTER PAY", SmallFont, 3, 2, kCream);
    for (const ButtonLook& l : kButtonLooks)
        if (l.button != kDrawButton) drawButton(c, l.button, Look::Normal);
}

Screen16 readScreen16(ArtScreen& s) { return screenOf(readPlanes(s.guest)); }

void drawPicture(ArtScreen& s) {
    setColours(s.graph);
    drawMachine(s.canvas);
    const std::vector<std::string> problems = checkPokerLayout(readScreen16(s), pokerControls(), kInk, kBareTable);
    if (!problems.empty()) {
        std::string all = "POKER.PIC does not match its zones:";
        for (const std::string& p : problems) all += "\n  " + p;
        throw std::runtime_error(all);
    }
}

// ---- The image sets ------------------------------------------------------------------

// Set 1: each image drawn where it goes on a felt background and grabbed.
void drawCardImages(ArtScreen& s) {
    setColours(s.graph);
    Canvas& c = s.canvas;
    const auto clear = [&] { c.box(Rect{0, 0, 639, 479}, kFelt); };
    const auto grab = [&](const Rect& r) { s.grab(r); };
    const int x = cardX(1);
    const auto part = [&](const CardPart& p) { return at(x + p.dx, kCardY + p.dy, p.width, p.height); };

    for (int image = 1; image <= kSet1Images; ++image) {
        clear();
        if (image == kBannerImage) {
            banner(c);
            grab(at(kBannerX, kBannerY, kBannerWidth, kBannerHeight));
        } else if (image < kDrawLookImage || (image > kDrawLookImage && image < kTopSuitImage)) {
            // A button's pressed or disabled look.
            for (int b = 1; b <= kCashButton; ++b) {
                const Button& bt = button(b);
                if (bt.pressed == image || bt.disabled == image) {
                    drawButton(c, b, bt.pressed == image ? Look::Pressed : Look::Disabled);
                    grab(buttonRect(b));
                }
            }
        } else if (image == kDrawLookImage) {
            drawButton(c, kDrawButton, Look::Normal);
            grab(buttonRect(kDrawButton));
        } else if (image < kTopValueImage) {
            const bool top = image < kBottomSuitImage;
            const Rect r = part(top ? kTopSuit : kBottomSuit);
            c.box(r, kPaper);
            suit(c, image - (top ? kTopSuitImage : kBottomSuitImage), (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                 top ? 12 : 7);
            grab(r);
        } else if (image < kBottomValueImage) {
            const Rect r = part(kTopValue);
            c.box(r, kPaper);
            rank(c, r, image - kTopValueImage, 3, kInk);
            grab(r);
        } else if (image < kFaceImage + kJack) {
            const Rect r = part(kBottomValue);
            c.box(r, kPaper);
            rank(c, r, image - kBottomValueImage, 2, kInk);
            upsideDown(c.graph(), r);
            grab(r);
        } else if (image <= kFaceImage + kKing) {
            const Rect r = part(kFacePicture);
            facePicture(c, r, image - kFaceImage);
            grab(r);
        } else if (image == kBlankFaceImage) {
            blankFace(c, x, kCardY);
            grab(cardRect(1));
        } else if (image == kCardBackImage) {
            cardBack(c, x, kCardY);
            grab(cardRect(1));
        } else {
            holdMarker(c, button(kFirstHold).x, kHoldY);
            grab(buttonRect(kFirstHold));
        }
    }
}

// Set 2: labels, digits and the hint.
void drawTableImages(ArtScreen& s) {
    setColours(s.graph);
    Canvas& c = s.canvas;
    for (int image = 1; image <= kSet2Images; ++image) {
        c.box(Rect{0, 0, 639, 479}, kTableBlue);
        if (image <= kLitLabelImage + kCategories) {
            const bool lit = image > kLitLabelImage;
            const int k = image - (lit ? kLitLabelImage : kLabelImage);
            label(c, k, lit);
            s.grab(at(kLabelX, labelY(k), kLabelWidth, kRowHeight));
        } else if (image < kLargeDigitImage) {
            const bool lit = image < kDigitImage;
            payDigit(c, 100, 100, image - (lit ? kLitDigitImage : kDigitImage), lit);
            s.grab(at(100, 100, kDigitWidth, kDigitHeight));
        } else if (image < kHintImage) {
            largeDigit(c, 100, 100, image - kLargeDigitImage);
            s.grab(at(100, 100, kLargeDigitWidth, kLargeDigitHeight));
        } else {
            hint(c, kHintX, kHintY);
            s.grab(at(kHintX, kHintY, kHintWidth, kHintHeight));
        }
    }
}

}  // namespace

std::vector<ArtFile> rows() {
    return {{"POKER.PIC", ArtKind::Picture, kMode640x480x16, drawPicture},
            {"POKER2.IMG", ArtKind::ImageSet, kMode640x480x16, drawCardImages},
            {"POKER3.IMG", ArtKind::ImageSet, kMode640x480x16, drawTableImages}};
}

}  // namespace vt::artwork::poker_art
