/*
 * Paints the touchscreen menu picture and its animation frames. kTileArt ties each touch zone and
 * tile to a caption, a frame size, optional still scenery and an icon function that draws frame k.
 * drawMenuPicture lays down the background, then a panel, scenery, caption and first frame for
 * each tile, then the exit sign and title. menuFrames lists every frame image with its tile and
 * rectangle, and drawMenuFrame redraws one of them. Spare images are drawn as alarm and lit-green
 * variants of the process and showcase icons. It also draws the logo and the name plate.
 */
#include "tools/artwork/menu_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/artwork/palette.h"
#include "tools/artwork/zone_rects.h"

namespace vt::artwork {

using namespace graphics;
using namespace vtshow::menu;

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- Shared pieces -----------------------------------------------------------

// The tile's face and its edges.
constexpr int kFace = kSilver;

// The panel sits 3 pixels inside its touch zone on every side.
Rect panelOf(int zone) {
    const TouchZone& z = kZones[size_t(zone)];
    return {z.x1 + 3, z.y1 + 3, z.x2 - 3, z.y2 - 3};
}

// A caption along the bottom of a panel, dark on the face.
void caption(Canvas& c, const Rect& panel, const char* text) {
    // The caption's top is 18 pixels above the panel's bottom, in SmallFont at 3/2 size.
    const int top = panel.bottom - 18;
    c.text((panel.left + panel.right) / 2, top, text, SmallFont, 3, 2, kNavy, true);
}

enum class Suit { Hearts, Diamonds, Spades, Clubs };

// Each suit is built from small discs, a triangle or diamond, and lines. Spades mirror hearts
// vertically and add a stem with a foot.
void suitMark(Canvas& c, int cx, int cy, Suit s) {
    const int red = kRed, black = kBlack;
    switch (s) {
    case Suit::Hearts:
        c.disc(cx - 2, cy - 1, 2, red);
        c.disc(cx + 2, cy - 1, 2, red);
        c.polygon({{cx - 4, cy}, {cx + 4, cy}, {cx, cy + 4}}, red);
        break;
    case Suit::Diamonds:
        c.polygon({{cx, cy - 4}, {cx + 3, cy}, {cx, cy + 4}, {cx - 3, cy}}, red);
        break;
    case Suit::Spades:
        c.disc(cx - 2, cy + 1, 2, black);
        c.disc(cx + 2, cy + 1, 2, black);
        c.polygon({{cx - 4, cy}, {cx + 4, cy}, {cx, cy - 4}}, black);
        c.line(cx, cy + 2, cx, cy + 4, black);
        c.line(cx - 1, cy + 4, cx + 1, cy + 4, black);
        break;
    case Suit::Clubs:
        c.disc(cx, cy - 2, 1, black);
        c.disc(cx - 2, cy + 1, 1, black);
        c.disc(cx + 2, cy + 1, 1, black);
        c.box(cx, cy - 1, cx, cy + 4, black);
        c.line(cx - 1, cy + 4, cx + 1, cy + 4, black);
        break;
    }
}

void cardFace(Canvas& c, const Rect& r, const char* rank, Suit s) {
    c.box(r, kWhite);
    c.frame(r, kBlack);
    const bool red = s == Suit::Hearts || s == Suit::Diamonds;
    c.textLeft(r.left + 3, r.top + 3, rank, DefaultFont, 1, 1, red ? kRed : kBlack);
    // The suit mark sits a little right of and below the card's centre, leaving room for the rank
    // in the top-left corner.
    suitMark(c, (r.left + r.right) / 2 + 2, (r.top + r.bottom) / 2 + 4, s);
}

void cardBack(Canvas& c, const Rect& r) {
    c.box(r, kWhite);
    c.frame(r, kBlack);
    const Rect in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    c.box(in, kBlue);
    // Dots go on every other row, and since y/2 changes by one from row to row, each row's start
    // shifts by one pixel, giving a diagonal weave.
    for (int y = in.top + 1; y < in.bottom; y += 2)
        for (int x = in.left + 1 + (y / 2) % 2 * 1; x < in.right; x += 2) c.pixel(x, y, kNavy);
}

// A button of the showcase: lit when pressed.
int buttonColour(bool pressed, int lit) { return pressed ? lit : kSlate; }

// ---- Process control: a gauge whose needle swings and a turning valve --------

// The pipe the valve sits on, 40 pixels below the frames' top; it runs
// across the tile and through the frames.
void pipe(Canvas& c, int left, int right, int y) {
    // The pipe is six rows tall, with black top and bottom edges and a white highlight on its
    // second row.
    c.box(left, y, right, y + 5, kSlate);
    c.line(left, y + 1, right, y + 1, kWhite);
    c.line(left, y, right, y, kBlack);
    c.line(left, y + 5, right, y + 5, kBlack);
}

void processScenery(Canvas& c, const Rect& panel) {
    // The pipe sits at the same height as processIcon's pipe at frame top + 40, so the two meet
    // through the frame.
    const int y = kTiles[0].y + 40;
    pipe(c, panel.left + 6, panel.right - 6, y);
    c.line(panel.left + 6, y, panel.left + 6, y + 5, kBlack);
    c.line(panel.right - 6, y, panel.right - 6, y + 5, kBlack);
    // A tank at the left end.
    c.box(panel.left + 8, y - 28, panel.left + 38, y + 8, kTeal);
    c.frame(Rect{panel.left + 8, y - 28, panel.left + 38, y + 8}, kBlack);
    c.box(panel.left + 11, y - 10, panel.left + 35, y + 5, kBlue);
    c.line(panel.left + 11, y - 10, panel.left + 35, y - 10, kLightCyan);
}

void processIcon(Canvas& c, int x, int y, int k, bool alarm) {
    pipe(c, x, x + 55, y + 40);
    const int gx = x + 19, gy = y + 19;
    // The dial: a rim, a white face, a red sector at the top end.
    c.disc(gx, gy, 18, kBlack);
    c.disc(gx, gy, 17, kSlate);
    c.disc(gx, gy, 15, kWhite);
    // Nine ticks span 270 degrees from 0.75π to 2.25π. With y pointing down, that runs from lower
    // left over the top to lower right. Ticks 7 and 8 are red and start at radius 9 instead of 12.
    for (int i = 0; i <= 8; ++i) {
        const double a = kPi * (0.75 + 1.5 * i / 8.0);
        const int r0 = i >= 7 ? 9 : 12;
        const int colour = i >= 7 ? kRed : kNavy;
        c.line(gx + int(std::lround(r0 * std::cos(a))), gy + int(std::lround(r0 * std::sin(a))),
               gx + int(std::lround(14 * std::cos(a))), gy + int(std::lround(14 * std::sin(a))), colour);
    }
    // The needle: low, middle and high, or in the red when alarmed.
    static constexpr std::array<double, 3> kNormal{0.95, 1.45, 1.85}, kAlarm{2.0, 2.1, 2.05};
    // The normal angles put the needle left, upper left and upper right for frames 0-2, while the
    // alarm angles all fall among the red ticks.
    const double a = kPi * (alarm ? kAlarm : kNormal)[size_t(k)];
    c.thickLine(gx, gy, gx + int(std::lround(12 * std::cos(a))), gy + int(std::lround(12 * std::sin(a))), kRed, 2);
    c.disc(gx, gy, 2, kBlack);
    // The valve: a stem up from the pipe and a hand wheel turning 40 degrees a
    // frame (its three spokes look the same every 120).
    const int vx = x + 46, vy = y + 18;
    c.box(vx - 1, vy, vx + 1, y + 39, kBlack);
    // When alarmed, the rim goes gold on frame 1, so the rim flashes red across the cycle. The
    // status light below does the same between red and maroon.
    c.disc(vx, vy, 8, alarm && k != 1 ? kRed : kGold);
    c.disc(vx, vy, 6, kFace);
    for (int s = 0; s < 3; ++s) {
        // Each frame turns the wheel by 2π/9, which is 40 degrees.
        const double b = kPi * (2.0 * s / 3.0 + k * 2.0 / 9.0);
        c.thickLine(vx, vy, vx + int(std::lround(7 * std::cos(b))), vy + int(std::lround(7 * std::sin(b))), kBrown, 2);
    }
    c.disc(vx, vy, 2, kBlack);
    // A status light on the pipe.
    c.disc(x + 46, y + 42, 2, alarm ? (k == 1 ? kMaroon : kRed) : kLightGreen);
}

// ---- Touch-zone showcase: a round, a square and a slider button take turns ----

// Two more shapes of button beside the frames: a triangle and an octagon.
void showcaseScenery(Canvas& c, const Rect& panel) {
    const int cy = kTiles[3].y + 22, lx = panel.left + 28, rx = panel.right - 26;
    c.polygon({{lx - 13, cy - 15}, {lx + 15, cy}, {lx - 13, cy + 15}}, kSlate, kBlack);
    c.polygon({{lx - 11, cy - 11}, {lx + 11, cy}, {lx - 11, cy + 11}}, kLightGreen, kGreen);
    c.polygon({{rx - 6, cy - 14}, {rx + 6, cy - 14}, {rx + 14, cy - 6}, {rx + 14, cy + 6}, {rx + 6, cy + 14},
               {rx - 6, cy + 14}, {rx - 14, cy + 6}, {rx - 14, cy - 6}},
              kRed, kBlack);
    c.text(rx + 1, cy - 3, "OFF", DefaultFont, 1, 1, kWhite);
}

void showcaseIcon(Canvas& c, int x, int y, int k, int lit) {
    // The highlight disc is offset up and left, then mostly covered by the body disc, leaving a
    // bright crescent on the upper left.
    c.disc(x + 11, y + 11, 10, kBlack);
    c.disc(x + 11, y + 11, 9, buttonColour(k == 0, lit));
    c.disc(x + 10, y + 10, 5, k == 0 ? kWhite : kSilver);
    c.disc(x + 11, y + 11, 5, buttonColour(k == 0, lit));
    const Rect square{x + 26, y + 2, x + 43, y + 19};
    if (k == 1) c.sunken(square, lit, kWhite, kSlate);
    else c.raised(square, kSlate, kSilver, kBlack, 1);
    // A slider: the track and a knob that steps along it.
    c.box(x + 3, y + 34, x + 42, y + 37, kBlack);
    c.line(x + 4, y + 35, x + 41, y + 35, kSlate);
    // The knob steps 15 pixels a frame: x+6, x+21, x+36.
    const int knob = x + 6 + 15 * k;
    c.raised(Rect{knob - 4, y + 27, knob + 4, y + 44}, buttonColour(k == 2, lit), kWhite, kSlate, 1);
    // The fingertip on the button being touched.
    static constexpr std::array<Point, 3> kTip{{{15, 15}, {38, 16}, {0, 0}}};
    // On the slider frame the fingertip follows the knob, so at k=2 it is at (39, 40).
    const Point tip = k == 2 ? Point{knob - x + 3, 40} : kTip[size_t(k)];
    c.oval(x + tip.x, y + tip.y, 3, 4, kRose);
    c.pixel(x + tip.x - 1, y + tip.y - 2, kWhite);
}

// ---- Home control: a house, and a lamp that switches on -----------------------

void homeScenery(Canvas& c, const Rect& panel) {
    const int l = panel.left + 10, b = kTiles[4].y + 50;
    c.polygon({{l - 4, b - 32}, {l + 36, b - 58}, {l + 76, b - 32}}, kMaroon, kBlack);
    c.box(l + 54, b - 56, l + 62, b - 40, kBrown);
    c.frame(Rect{l + 54, b - 56, l + 62, b - 40}, kBlack);
    c.box(l + 2, b - 32, l + 70, b, kLightCyan);
    c.frame(Rect{l + 2, b - 32, l + 70, b}, kBlack);
    c.box(l + 10, b - 22, l + 26, b, kBrown);
    c.frame(Rect{l + 10, b - 22, l + 26, b}, kBlack);
    c.pixel(l + 23, b - 11, kYellow);
    c.box(l + 36, b - 24, l + 60, b - 8, kYellow);
    c.frame(Rect{l + 36, b - 24, l + 60, b - 8}, kBlack);
    c.line(l + 48, b - 24, l + 48, b - 8, kBlack);
    c.line(l + 36, b - 16, l + 60, b - 16, kBlack);
}

void homeIcon(Canvas& c, int x, int y, int k) {
    const bool on = k > 0;
    // On frame 2, seven rays fan from angle π to 2π, which on screen is the upper half, between
    // ellipses of radii (17,8) and (25,12).
    if (k == 2)
        for (int i = 0; i < 7; ++i) {
            const double a = kPi * (1.0 + i / 6.0);
            c.line(x + 26 + int(std::lround(17 * std::cos(a))), y + 12 + int(std::lround(8 * std::sin(a))),
                   x + 26 + int(std::lround(25 * std::cos(a))), y + 12 + int(std::lround(12 * std::sin(a))), kGold);
        }
    // The light cone is drawn before the pole and shade so both sit over it.
    if (on) c.polygon({{x + 16, y + 18}, {x + 36, y + 18}, {x + 44, y + 38}, {x + 8, y + 38}}, kYellow);
    c.box(x + 25, y + 17, x + 27, y + 47, kBlack);
    c.polygon({{x + 18, y + 6}, {x + 34, y + 6}, {x + 40, y + 18}, {x + 12, y + 18}}, on ? kYellow : kBrown, kBlack);
    c.disc(x + 26, y + 20, 3, on ? kWhite : kSlate);
    c.oval(x + 26, y + 48, 10, 2, kSlate);
    c.line(x + 16, y + 48, x + 36, y + 48, kBlack);
    // The switch beside it.
    c.raised(Rect{x + 44, y + 26, x + 51, y + 39}, kWhite, kWhite, kSlate, 1);
    // The toggle is up and green when the lamp is on, and down and slate when off.
    c.box(x + 46, on ? y + 28 : y + 33, x + 49, on ? y + 32 : y + 37, on ? kLightGreen : kSlate);
}

// ---- Video poker: three cards, one held after the other ----------------------

void pokerIcon(Canvas& c, int x, int y, int k) {
    static constexpr std::array<const char*, 3> kRank{"A", "K", "Q"};
    static constexpr std::array<Suit, 3> kSuit{Suit::Spades, Suit::Hearts, Suit::Diamonds};
    for (int i = 0; i < 3; ++i) {
        // The held card is raised 7 pixels above the others.
        const int top = y + (i == k ? 1 : 8);
        cardFace(c, Rect{x + 1 + 23 * i, top, x + 22 + 23 * i, top + 32}, kRank[size_t(i)], kSuit[size_t(i)]);
    }
    // The tag under the held card, kept inside the frame.
    const int left = std::clamp(x + 23 * k - 5, x, x + 69 - 33);
    const Rect held{left, y + 43, left + 33, y + 53};
    c.box(held, kNavy);
    c.text((held.left + held.right) / 2 + 1, y + 45, "HELD", DefaultFont, 1, 1, kYellow);
}

// ---- Banking: a bank, and a coin dropping onto a stack ------------------------

void bankScenery(Canvas& c, const Rect& panel) {
    const int l = panel.left + 4, t = kTiles[6].y + 6;
    c.polygon({{l, t + 12}, {l + 19, t}, {l + 38, t + 12}}, kWhite, kBlack);
    c.box(l + 2, t + 13, l + 36, t + 16, kWhite);
    for (int i = 0; i < 4; ++i) c.box(l + 4 + 9 * i, t + 18, l + 7 + 9 * i, t + 38, kWhite);
    c.box(l, t + 40, l + 38, t + 44, kWhite);
    c.frame(Rect{l, t + 40, l + 38, t + 44}, kSlate);
    c.text(l + 19, t + 5, "$", DefaultFont, 1, 1, kGreen);
}

void coin(Canvas& c, int cx, int cy, bool face) {
    c.oval(cx, cy + 2, 11, 4, kBrown);
    c.oval(cx, cy, 11, 4, kGold);
    if (face) c.oval(cx, cy, 7, 2, kYellow);
}

void bankIcon(Canvas& c, int x, int y, int k) {
    // Four coins are stacked 5 pixels apart going up; only the top one shows its face.
    for (int i = 0; i < 4; ++i) coin(c, x + 29, y + 47 - 5 * i, i == 3);
    static constexpr std::array<int, 3> kDrop{7, 15, 24};
    // The falling coin's centre moves down 7, 15, then 24 pixels from the frame top.
    const int cy = y + kDrop[size_t(k)];
    c.disc(x + 29, cy, 7, kBrown);
    c.disc(x + 29, cy, 6, kGold);
    c.text(x + 30, cy - 3, "$", DefaultFont, 1, 1, kBrown);
    // Two pairs of short slate lines above the coin mark its motion from the second frame on.
    if (k > 0)
        for (int i = 1; i <= 2; ++i) c.line(x + 20, cy - 4 - 4 * i, x + 20, cy - 7 - 4 * i, kSlate),
                                     c.line(x + 38, cy - 4 - 4 * i, x + 38, cy - 7 - 4 * i, kSlate);
}

// ---- Piano: keys pressed in turn under a note ----------------------------------

void note(Canvas& c, int x, int y) {
    c.oval(x, y, 3, 2, kNavy);
    c.box(x + 3, y - 10, x + 3, y, kNavy);
    c.line(x + 3, y - 10, x + 7, y - 6, kNavy);
}

void pianoIcon(Canvas& c, int x, int y, int k) {
    static constexpr std::array<int, 3> kPressed{1, 4, 7};
    const int top = y + 14, bottom = y + 47;
    // Ten white keys sit at a 9-pixel pitch; the pressed one is light cyan with a slate bottom
    // edge.
    for (int i = 0; i < 10; ++i) {
        const bool down = i == kPressed[size_t(k)];
        c.box(x + 9 * i, top, x + 9 * i + 8, bottom, down ? kLightCyan : kWhite);
        c.line(x + 9 * i + 8, top, x + 9 * i + 8, bottom, kBlack);
        if (down) c.line(x + 9 * i, bottom, x + 9 * i + 7, bottom, kSlate);
    }
    c.frame(Rect{x, top, x + 89, bottom}, kBlack);
    // Black keys straddle the boundary after each listed white key. Skipping 2 and 6 leaves the
    // usual groups of two and three.
    for (int i : {0, 1, 3, 4, 5, 7, 8}) c.box(x + 9 * i + 6, top, x + 9 * i + 11, top + 19, kBlack);
    note(c, x + 9 * kPressed[size_t(k)] + 3, y + 10);
}

// ---- Map quiz: land and sea with a pin sending out rings -------------------------

void mapIcon(Canvas& c, int x, int y, int k) {
    const Rect sea{x + 2, y + 2, x + 63, y + 53};
    c.box(sea, kBlue);
    c.polygon({{x + 6, y + 8}, {x + 26, y + 5}, {x + 34, y + 14}, {x + 30, y + 26}, {x + 38, y + 36},
               {x + 26, y + 48}, {x + 14, y + 42}, {x + 8, y + 28}},
              kLightGreen, kGreen);
    c.polygon({{x + 42, y + 10}, {x + 58, y + 8}, {x + 60, y + 22}, {x + 50, y + 30}, {x + 44, y + 22}}, kLightGreen,
              kGreen);
    c.polygon({{x + 46, y + 40}, {x + 56, y + 38}, {x + 58, y + 48}, {x + 48, y + 50}}, kLightGreen, kGreen);
    c.line(x + 16, y + 12, x + 24, y + 22, kGreen);
    c.line(x + 24, y + 22, x + 20, y + 34, kGreen);
    c.frame(sea, kBlack);
    const int px = x + 22, py = y + 24;
    // The ring grows with the frame, with radius 3, 7, then 11, and is drawn before the pin so the
    // pin stays on top.
    c.ring(px, py + 6, 3 + 4 * k, kYellow);
    c.line(px, py, px, py + 6, kBlack);
    c.disc(px, py - 2, 3, kRed);
    c.pixel(px - 1, py - 3, kWhite);
}

// ---- Finger paint: a brush laying down a wave ----------------------------------

Point wavePoint(int x, int y, double t) {
    // Over t from 0 to 1, x runs 52 pixels right and y follows 1.5 sine periods of amplitude 10.
    return {x + 8 + int(std::lround(t * 52)), y + 30 + int(std::lround(10 * std::sin(t * 3 * kPi)))};
}

void paintIcon(Canvas& c, int x, int y, int k) {
    const Rect paper{x + 1, y + 1, x + 76, y + 54};
    c.box(paper, kWhite);
    c.frame(paper, kSlate);
    c.disc(x + 14, y + 12, 5, kBlue);
    c.disc(x + 22, y + 9, 4, kLightGreen);
    c.disc(x + 66, y + 46, 4, kYellow);
    // The stroke reaches a third, two thirds, then all of the wave. For example, k=0 ends at
    // t=1/3, at (x+25, y+30), where the brush tip is drawn.
    const double end = (k + 1) / 3.0;
    Point last = wavePoint(x, y, 0);
    for (int i = 1; i <= 30; ++i) {
        const double t = end * i / 30.0;
        const Point p = wavePoint(x, y, t);
        c.thickLine(last.x, last.y, p.x, p.y, kRed, 4);
        last = p;
    }
    // The brush: tip at the stroke's end, handle up to the right.
    const Point tip = last;
    c.polygon({{tip.x - 2, tip.y - 1}, {tip.x + 1, tip.y + 2}, {tip.x + 6, tip.y - 3}, {tip.x + 3, tip.y - 6}}, kRed,
              kMaroon);
    c.polygon({{tip.x + 3, tip.y - 6}, {tip.x + 6, tip.y - 3}, {tip.x + 9, tip.y - 6}, {tip.x + 6, tip.y - 9}},
              kSilver, kSlate);
    c.thickLine(tip.x + 8, tip.y - 8, tip.x + 16, tip.y - 22, kBrown, 3);
}

// ---- Maze: walls and a ball rolling along the way out ---------------------------

void mazeIcon(Canvas& c, int x, int y, int k) {
    constexpr int kCell = 10, kCols = 7, kRows = 4;
    const int l = x + 3, t = y + 4;
    c.box(l, t, l + kCols * kCell, t + kRows * kCell, kWhite);
    // Walls as (column, row, horizontal) segments of one cell.
    struct Wall {
        int col, row;
        bool across;
    };
    static constexpr Wall kWalls[] = {
        {1, 0, false}, {1, 1, false}, {0, 2, true},  {2, 1, true},  {3, 0, false}, {3, 2, false},
        {2, 3, true},  {4, 1, true},  {5, 1, false}, {5, 2, false}, {4, 3, true},  {6, 2, true},
        {2, 2, false}, {1, 3, true},
    };
    // Each wall is widened one pixel up and left, so every wall is two pixels thick.
    auto wall = [&](int x1, int y1, int x2, int y2) { c.box(x1 - 1, y1 - 1, x2, y2, kNavy); };
    for (const Wall& w : kWalls) {
        const int wx = l + w.col * kCell, wy = t + w.row * kCell;
        if (w.across) wall(wx, wy, wx + kCell, wy);
        else wall(wx, wy, wx, wy + kCell);
    }
    // The left wall starts one row down and the right wall stops one row short, leaving an
    // entrance at the top left and an exit at the bottom right beside the goal triangle.
    wall(l, t, l + kCols * kCell, t);
    wall(l, t + kRows * kCell, l + kCols * kCell, t + kRows * kCell);
    wall(l, t + kCell, l, t + kRows * kCell);
    wall(l + kCols * kCell, t, l + kCols * kCell, t + (kRows - 1) * kCell);
    // The goal at the exit, the ball on its way.
    c.polygon({{l + kCols * kCell + 3, t + 33}, {l + kCols * kCell + 3, t + 39}, {l + kCols * kCell + 8, t + 36}},
              kRed);
    // The ball's cell per frame is (2,1), (4,2), then (6,3), and it is drawn at the cell's centre,
    // 5 pixels in.
    static constexpr std::array<Point, 3> kBall{{{2, 1}, {4, 2}, {6, 3}}};
    const Point cell = kBall[size_t(k)];
    c.disc(l + cell.x * kCell + 5, t + cell.y * kCell + 5, 3, kRed);
    c.pixel(l + cell.x * kCell + 4, t + cell.y * kCell + 4, kWhite);
}

// ---- Jigsaw: the last piece sliding into its place ------------------------------

void piece(Canvas& c, const Rect& r, int colour, bool hole) {
    c.box(r, hole ? kSlate : colour);
    c.frame(r, kBlack);
    if (!hole) {
        c.disc(r.left - 1, (r.top + r.bottom) / 2, 3, colour);
        c.disc((r.left + r.right) / 2, r.top - 1, 3, colour);
    }
}

void jigsawIcon(Canvas& c, int x, int y, int k) {
    const int l = x + 4, t = y + 4, w = 22, h = 18;
    const std::array<int, 4> colours{kLightCyan, kYellow, kLightGreen, kGreen};
    // i=0..2 gives the top-left, top-right and bottom-left pieces of a 2x2 grid; the bottom-right
    // is the hole.
    for (int i = 0; i < 3; ++i) {
        const Rect r{l + (i % 2) * w, t + (i / 2) * h, l + (i % 2) * w + w, t + (i / 2) * h + h};
        c.box(r, colours[size_t(i)]);
        c.frame(r, kBlack);
    }
    c.disc(l + 14, t + 7, 4, kYellow);  // the sun in the sky
    // These discs are the knobs between the placed pieces, coloured to match the piece they stick
    // out of.
    c.disc(l + w + 2, t + 9, 3, kYellow);
    c.disc(l + w / 2, t + h + 1, 3, kLightCyan);
    piece(c, Rect{l + w, t + h, l + 2 * w, t + 2 * h}, kGreen, true);
    // The loose piece moves from (19,11) to (10,5) to (0,0), so the last frame shows it seated in
    // the hole.
    static constexpr std::array<Point, 3> kOffset{{{19, 11}, {10, 5}, {0, 0}}};
    const Point o = kOffset[size_t(k)];
    piece(c, Rect{l + w + o.x, t + h + o.y, l + 2 * w + o.x, t + 2 * h + o.y}, kGreen, false);
}

// ---- Blackjack: a king showing and a card turning over ------------------------

void blackjackScenery(Canvas& c, const Rect& panel) {
    cardFace(c, Rect{panel.left + 20, kTiles[12].y + 6, panel.left + 51, kTiles[12].y + 47}, "K", Suit::Hearts);
    // A stack of chips on the right.
    for (int i = 0; i < 4; ++i) {
        const int cy = kTiles[12].y + 44 - 5 * i;
        c.oval(panel.left + 128, cy + 2, 12, 4, kBlack);
        c.oval(panel.left + 128, cy, 12, 4, i % 2 ? kRed : kBlue);
        c.oval(panel.left + 128, cy, 6, 2, kWhite);
    }
}

void blackjackIcon(Canvas& c, int x, int y, int k) {
    const Rect card{x + 6, y + 6, x + 37, y + 47};
    if (k == 0) cardBack(c, card);
    else if (k == 1) {
        // Edge on: a narrow card leaning.
        c.polygon({{x + 18, y + 4}, {x + 26, y + 8}, {x + 26, y + 49}, {x + 18, y + 45}}, kWhite, kBlack);
    } else
        cardFace(c, card, "A", Suit::Spades);
}

// ---- On-screen keyboard: keys pressed one after another -------------------------

void keyboardScenery(Canvas& c, const Rect& panel) {
    const Rect field{panel.left + 14, panel.top + 6, panel.right - 14, panel.top + 22};
    c.sunken(field, kWhite, kWhite, kSlate);
    c.textLeft(field.left + 5, field.top + 5, "HELLO_", DefaultFont, 1, 1, kNavy);
}

void keyboardIcon(Canvas& c, int x, int y, int k) {
    static constexpr std::array<const char*, 3> kRows{"QWERTY", "ASDFGH", "ZXCVBN"};
    static constexpr std::array<Point, 3> kPressed{{{2, 0}, {1, 1}, {3, 2}}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            // Each row shifts 2 pixels right, and keys are 11 wide at a 13-pixel pitch.
            const int kx = x + 2 * row + 13 * col, ky = y + 13 * row;
            const Rect key{kx, ky, kx + 11, ky + 11};
            const bool down = kPressed[size_t(k)].x == col && kPressed[size_t(k)].y == row;
            if (down) c.sunken(key, kLightCyan, kWhite, kSlate);
            else c.raised(key, kWhite, kWhite, kSlate, 1);
            const char letter[2] = {kRows[size_t(row)][col], 0};
            // A pressed key's letter moves one pixel down and right so it looks pushed in.
            c.textLeft(kx + 2 + (down ? 1 : 0), ky + 2 + (down ? 1 : 0), letter, DefaultFont, 1, 1, kNavy);
        }
    c.raised(Rect{x + 14, y + 40, x + 65, y + 49}, kWhite, kWhite, kSlate, 1);
}

// ---- Overlay windows: three windows, each brought to the front in turn -------

void window(Canvas& c, int x, int y, int title) {
    const Rect r{x, y, x + 33, y + 25};
    c.box(r, kWhite);
    c.box(Rect{x, y, x + 33, y + 6}, title);
    c.frame(r, kBlack);
    c.line(x, y + 6, x + 33, y + 6, kBlack);
    c.box(x + 28, y + 2, x + 31, y + 4, kWhite);
    for (int i = 0; i < 3; ++i) c.line(x + 4, y + 11 + 4 * i, x + 22 - 5 * i, y + 11 + 4 * i, kSilver);
}

void overlayIcon(Canvas& c, int x, int y, int k) {
    static constexpr std::array<Point, 3> kAt{{{0, 0}, {10, 17}, {20, 34}}};
    static constexpr std::array<int, 3> kTitle{kRed, kGreen, kBlue};
    for (int i = 1; i <= 3; ++i) {
        // The window with index k is drawn last and so ends up in front. For example, k=1 draws
        // windows 2, 0, then 1.
        const size_t w = size_t((k + i) % 3);
        window(c, x + kAt[w].x, y + kAt[w].y, kTitle[w]);
    }
}

// ---- Coordinate output: a crosshair and where it is -----------------------------

void coordinatesIcon(Canvas& c, int x, int y, int k) {
    const Rect screen{x + 1, y + 1, x + 52, y + 42};
    c.box(screen, kNavy);
    for (int gx = screen.left + 10; gx < screen.right; gx += 10) c.line(gx, screen.top + 1, gx, screen.bottom - 1, kTeal);
    for (int gy = screen.top + 10; gy < screen.bottom; gy += 10) c.line(screen.left + 1, gy, screen.right - 1, gy, kTeal);
    c.frame(screen, kBlack);
    static constexpr std::array<Point, 3> kAt{{{12, 30}, {34, 12}, {40, 33}}};
    const Point p{screen.left + kAt[size_t(k)].x, screen.top + kAt[size_t(k)].y};
    // The four arms leave a gap of 3 around the centre, where the red ring goes.
    c.line(p.x - 6, p.y, p.x - 2, p.y, kYellow);
    c.line(p.x + 2, p.y, p.x + 6, p.y, kYellow);
    c.line(p.x, p.y - 6, p.x, p.y - 2, kYellow);
    c.line(p.x, p.y + 2, p.x, p.y + 6, kYellow);
    c.ring(p.x, p.y, 4, kRed);
    // The point in 640x480 units.
    const int px = kAt[size_t(k)].x * 639 / 51, py = kAt[size_t(k)].y * 479 / 41;
    // The value is right-aligned after one space to at least three digits, so 150 becomes "X 150"
    // and 12 becomes "X  12".
    auto field = [](char axis, int v) {
        std::string s = " " + std::to_string(v);
        while (s.size() < 4) s.insert(1, " ");
        return std::string(1, axis) + s;
    };
    c.box(x + 56, y + 4, x + 97, y + 39, kFace);
    c.textLeft(x + 57, y + 8, field('X', px), DefaultFont, 1, 1, kNavy);
    c.textLeft(x + 57, y + 26, field('Y', py), DefaultFont, 1, 1, kNavy);
}

// ---- The tiles ------------------------------------------------------------------

struct TileArt {
    // zone is also the entry's index in kTileArt, while tile skips some indices; frames are width
    // × height in pixels, and scenery may be null.
    int zone;          // index into kZones
    int tile;          // index into kTiles
    const char* caption;
    int width, height;  // of the frames
    void (*scenery)(Canvas&, const Rect& panel);  // what does not move, beside the frames
    void (*icon)(Canvas&, int x, int y, int frame);
};

// Lambdas adapt the icons that take extra arguments to the shared four-argument signature: the
// process frames are not in alarm, and the showcase lights in yellow.
const std::array<TileArt, kSectionZones> kTileArt{{
    {0, 0, "Process Control", 56, 50, processScenery, [](Canvas& c, int x, int y, int k) { processIcon(c, x, y, k, false); }},
    {1, 3, "Touch Zones", 46, 48, showcaseScenery, [](Canvas& c, int x, int y, int k) { showcaseIcon(c, x, y, k, kYellow); }},
    {2, 4, "Home Control", 52, 52, homeScenery, homeIcon},
    {3, 5, "Video Poker", 70, 54, nullptr, pokerIcon},
    {4, 6, "Banking", 58, 54, bankScenery, bankIcon},
    {5, 7, "Piano", 90, 48, nullptr, pianoIcon},
    {6, 8, "Map Quiz", 66, 56, nullptr, mapIcon},
    {7, 9, "Finger Paint", 78, 56, nullptr, paintIcon},
    {8, 10, "Maze", 82, 50, nullptr, mazeIcon},
    {9, 11, "Jigsaw Puzzle", 68, 52, nullptr, jigsawIcon},
    {10, 12, "Blackjack", 44, 52, blackjackScenery, blackjackIcon},
    {11, 13, "Keyboard", 81, 50, keyboardScenery, keyboardIcon},
    {12, 14, "Overlay Windows", 54, 60, nullptr, overlayIcon},
    {13, 15, "Coordinates", 98, 44, nullptr, coordinatesIcon},
}};

// The rectangle is inclusive, so width pixels span t.x to t.x+width-1.
Rect frameRectOf(const TileArt& art) {
    const Tile& t = kTiles[size_t(art.tile)];
    return {t.x, t.y, t.x + art.width - 1, t.y + art.height - 1};
}

// The spare images 4-9: the process tile's frames in alarm, and the showcase
// tile's with its buttons lit green.
constexpr int kFirstSpare = 4, kSpares = 6;

void drawFrameIcon(Canvas& c, int image, const TileArt& art, const Rect& r) {
    c.box(r, kFace);
    // Spare images are checked first. The first kFramesPerTile of them are the process icon in
    // alarm, and the rest are the showcase icon lit green; both are drawn at the rectangle given.
    if (image >= kFirstSpare && image < kFirstSpare + kSpares) {
        const int k = (image - kFirstSpare) % kFramesPerTile;
        if (image < kFirstSpare + kFramesPerTile) processIcon(c, r.left, r.top, k, true);
        else showcaseIcon(c, r.left, r.top, k, kLightGreen);
        return;
    }
    // Other images are numbered from the tile's firstImage, so the frame is image - firstImage.
    art.icon(c, r.left, r.top, image - kTiles[size_t(art.tile)].firstImage);
}

const TileArt& artOfTile(int tile) {
    // If no entry has the tile, this falls back to the first entry.
    for (const TileArt& a : kTileArt)
        if (a.tile == tile) return a;
    return kTileArt[0];
}

// ---- Background, corners and title ---------------------------------------------

void background(Canvas& c) {
    // The screen is filled navy, then a slate dot goes on every 4th row, every 8 pixels, with
    // alternate rows shifted 4 to weave.
    c.box(Rect{0, 0, 639, 479}, kNavy);
    // A faint weave of dots.
    for (int y = 2; y < 480; y += 4)
        for (int x = (y / 4) % 2 * 4 + 2; x < 640; x += 8) c.pixel(x, y, kSlate);
}

void exitSign(Canvas& c) {
    // The sign is inset 5 pixels in zone 14, with EXIT above a white arrow pointing right.
    const TouchZone& z = kZones[14];
    const Rect sign{z.x1 + 5, z.y1 + 5, z.x2 - 5, z.y2 - 5};
    c.raised(sign, kRed, kRose, kMaroon);
    c.text((sign.left + sign.right) / 2 + 1, sign.top + 6, "EXIT", DefaultFont, 1, 1, kWhite, true);
    const int ay = sign.top + 25, ax = (sign.left + sign.right) / 2;
    c.polygon({{ax - 12, ay - 2}, {ax + 2, ay - 2}, {ax + 2, ay - 6}, {ax + 12, ay}, {ax + 2, ay + 6}, {ax + 2, ay + 2},
               {ax - 12, ay + 2}},
              kWhite);
}

void title(Canvas& c) {
    // The black copy one pixel down and right is drawn first, as a shadow under the yellow title.
    c.text(321, 90, "Touchscreen Demo", GothicFont, 1, 1, kBlack);
    c.text(320, 89, "Touchscreen Demo", GothicFont, 1, 1, kYellow);
    c.text(320, 125, "Touch a picture to begin", SmallFont, 3, 2, kLightCyan);
}

}  // namespace

// The plate spans 258 by 36 pixels, inclusive.
Rect menuPlateRect() { return {kNamePlateX, kNamePlateY, kNamePlateX + 257, kNamePlateY + 35}; }

void drawMenuPicture(Canvas& c) {
    // Background first, then each tile's panel, scenery, caption and first frame, then the exit
    // sign and title on top.
    background(c);
    for (const TileArt& art : kTileArt) {
        const Rect panel = panelOf(art.zone);
        c.raised(panel, kFace, kWhite, kSlate);
        if (art.scenery) art.scenery(c, panel);
        caption(c, panel, art.caption);
        const Rect r = frameRectOf(art);
        drawFrameIcon(c, kTiles[size_t(art.tile)].firstImage, art, r);
    }
    exitSign(c);
    title(c);
    c.textLeft(6, 467, "Ver 2.0b", DefaultFont, 1, 1, kSlate);
}

std::vector<MenuFrame> menuFrames() {
    std::vector<MenuFrame> frames;
    // Images are visited in ascending order. Each one yields a frame for every tile whose range
    // holds it, plus one more if it is a spare.
    for (int image = 1; image < kNamePlateImage; ++image) {
        for (const TileArt& art : kTileArt) {
            const int first = kTiles[size_t(art.tile)].firstImage;
            if (image >= first && image < first + kFramesPerTile) frames.push_back({image, art.tile, frameRectOf(art)});
        }
        if (image >= kFirstSpare && image < kFirstSpare + kSpares) {
            // Spares borrow the rectangle of tile 0 (process) or tile 3 (showcase), matching what
            // drawFrameIcon draws for them.
            const TileArt& art = artOfTile(image < kFirstSpare + kFramesPerTile ? 0 : 3);
            frames.push_back({image, art.tile, frameRectOf(art)});
        }
    }
    return frames;
}

// The art is found by tile number, so f.tile must name a tile in kTileArt to get its own icon.
void drawMenuFrame(Canvas& c, const MenuFrame& f) { drawFrameIcon(c, f.image, artOfTile(f.tile), f.rect); }

void drawLogo(Canvas& c, int x, int y) {
    const int cx = x + kLogoWidth / 2, cy = y + kEmblemCentreY;
    // An emblem: a blue disc in a gold ring, a white V and a touch's ripples.
    c.disc(cx, cy, kEmblemRadius, kGold);
    c.disc(cx, cy, 21, kNavy);
    c.disc(cx, cy, 19, kBlue);
    c.polygon({{cx - 14, cy - 11}, {cx - 6, cy - 11}, {cx, cy + 5}, {cx + 6, cy - 11}, {cx + 14, cy - 11},
               {cx + 3, cy + 15}, {cx - 3, cy + 15}},
              kWhite, kNavy);
    c.disc(cx, cy - 14, 2, kYellow);
    c.ring(cx, cy - 14, 5, kLightCyan);
    // The name below.
    c.text(cx, y + 49, "VANTOR", SmallFont, 3, 2, kWhite, true);
}

void drawNamePlate(Canvas& c, const Rect& r) {
    // The gold plate has a one-pixel black border and a yellow highlight on its top and left
    // edges.
    c.box(r, kBlack);
    c.box(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kGold);
    c.box(Rect{r.left + 1, r.top + 1, r.right - 2, r.top + 1}, kYellow);
    c.box(Rect{r.left + 1, r.top + 1, r.left + 1, r.bottom - 2}, kYellow);
    const Rect face{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
    c.box(face, kBrown);
    // White is inset one pixel from the top and left only, leaving a thin brown line there as a
    // shadow, and brown pixels are set two pixels in from each corner.
    c.box(Rect{face.left + 1, face.top + 1, face.right, face.bottom}, kWhite);
    for (const Point p : {Point{r.left + 2, r.top + 2}, Point{r.right - 2, r.top + 2}, Point{r.left + 2, r.bottom - 2},
                          Point{r.right - 2, r.bottom - 2}})
        c.pixel(p.x, p.y, kBrown);
}

}  // namespace vt::artwork
