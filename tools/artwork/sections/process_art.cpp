// The process-control section's artwork: CONTROL.PIC, a pasteurization and
// bottling line on a 320x200 screen in 256 colours (a product tank with its
// sight glass, pressure gauge and thermometer over a brick firebox, the
// relief valve, the product pipe to the filler, the bottling machine's
// cabinet with START, STOP and its flow buttons, a conveyor of milk bottles
// and the alarm panel), and CONTROL2.IMG, the 53 images the section puts
// over it (process_layout.h numbers them and places them).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/sections/process/process_layout.h"
#include "demo/sections/process/process_rules.h"
#include "tools/artwork/art_table.h"
#include "tools/artwork/canvas.h"

namespace vt::artwork::process_art {

namespace {

using namespace graphics;
using namespace vtshow::process;

// ---- Palette ---------------------------------------------------------------------
// Colours 0-15 keep the EGA colours the section writes its texts in (2, 3,
// 4, 12, 15 and 0), except 1, the product. The roles of 20, 21, 26, 29 and
// 255 are the section's (process_layout.h); the rest are the artwork's:
// a few single colours and ramps of 16 shades, dark to light.
enum Colour : int {
    kBlack = 0,
    kYellow = 14,
    kWhite = 15,
    kHeaderDark = 16,  // 16-19: the title band
    kHeader = 17,
    kHeaderLight = 19,
    kWallSeam = 22,
    kWallLight = 23,
    kBrassDark = 24,
    kBrass = 25,
    kTickGreen = 27,
    kTickRed = 28,
    kHighlight = 30,
    kFirebox = 31,
};
enum Ramp : int {
    kSteel = 32,
    kPanel = 48,
    kFlame = 64,
    kGreen = 80,
    kRed = 96,
    kGas = 112,
    kBrick = 128,
    kGlass = 144,
    kRubber = 160,
    kCopper = 176,
    kCaution = 192,
    kAmber = 208,
    kGrey = 224,
};
int shade(Ramp ramp, int level) { return ramp + std::clamp(level, 0, 15); }

struct Rgb {
    int r, g, b;
};
struct RampColours {
    Ramp ramp;
    Rgb dark, light;
};
constexpr std::array<RampColours, 12> kRamps{{
    {kSteel, {5, 6, 8}, {58, 60, 62}},
    {kPanel, {4, 8, 16}, {40, 48, 60}},
    {kGreen, {0, 8, 2}, {34, 63, 34}},
    {kRed, {12, 0, 0}, {63, 34, 28}},
    {kGas, {0, 4, 22}, {34, 52, 63}},
    {kBrick, {16, 5, 3}, {50, 26, 16}},
    {kGlass, {5, 13, 12}, {44, 58, 52}},
    {kRubber, {3, 3, 4}, {30, 30, 33}},
    {kCopper, {16, 6, 2}, {62, 42, 26}},
    {kCaution, {20, 15, 0}, {63, 56, 12}},
    {kAmber, {22, 10, 0}, {63, 54, 18}},
    {kGrey, {8, 8, 9}, {48, 48, 50}},
}};

constexpr std::array<Rgb, 16> kEgaColours{{
    {0, 0, 0},    {61, 61, 55}, {0, 42, 0},   {20, 56, 58}, {46, 0, 0},   {42, 0, 42}, {42, 21, 0},  {44, 44, 44},
    {24, 24, 24}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 22, 22}, {63, 21, 63}, {63, 60, 21}, {63, 63, 63},
}};

void setControlPalette(Graph& g) {
    for (int i = 0; i < 16; ++i) g.setRgbPalette(i, kEgaColours[size_t(i)].r, kEgaColours[size_t(i)].g, kEgaColours[size_t(i)].b);
    const std::array<std::pair<int, Rgb>, 16> singles{{
        {kHeaderDark, {3, 5, 12}},
        {kHeader, {6, 10, 22}},
        {18, {10, 15, 30}},
        {kHeaderLight, {16, 24, 42}},
        {kNozzleAir, {13, 16, 21}},
        {kMercury, {58, 8, 6}},
        {kWallSeam, {9, 11, 15}},
        {kWallLight, {17, 20, 26}},
        {kBrassDark, {30, 22, 6}},
        {kBrass, {52, 42, 16}},
        {kNeedle, {8, 8, 10}},
        {kTickGreen, {12, 44, 16}},
        {kTickRed, {54, 10, 8}},
        {kThermoEmpty, {50, 53, 56}},
        {kHighlight, {60, 62, 63}},
        {kFirebox, {9, 3, 2}},
    }};
    for (const auto& [entry, c] : singles) g.setRgbPalette(entry, c.r, c.g, c.b);
    for (const RampColours& r : kRamps)
        for (int i = 0; i < 16; ++i)
            g.setRgbPalette(r.ramp + i, r.dark.r + (r.light.r - r.dark.r) * i / 15,
                            r.dark.g + (r.light.g - r.dark.g) * i / 15, r.dark.b + (r.light.b - r.dark.b) * i / 15);
    // The flame from its dark red tips to its white-hot foot.
    constexpr std::array<Rgb, 6> kFlameStops{{{20, 2, 0}, {46, 6, 0}, {60, 20, 0}, {63, 38, 4}, {63, 56, 14}, {63, 63, 44}}};
    for (int i = 0; i < 16; ++i) {
        const int k = i * 5 / 15, f = i * 5 % 15;
        const Rgb& a = kFlameStops[size_t(k)];
        const Rgb& b = kFlameStops[size_t(std::min(k + 1, 5))];
        g.setRgbPalette(kFlame + i, a.r + (b.r - a.r) * f / 15, a.g + (b.g - a.g) * f / 15, a.b + (b.b - a.b) * f / 15);
    }
    for (int i = 240; i < 255; ++i) g.setRgbPalette(i, 4 * (i - 240), 4 * (i - 240), 4 * (i - 240));
    g.setRgbPalette(kEmptyTank, 10, 12, 15);
}

// ---- Drawing helpers ----------------------------------------------------------------
Rect at(int x, int y, int w, int h) { return {x, y, x + w - 1, y + h - 1}; }

// Text in the 8x8 font; `advance` below 8 packs the letters closer.
void text8(Canvas& c, int x, int y, std::string_view s, int colour, int advance = 8) {
    for (size_t i = 0; i < s.size(); ++i)
        vtshow::DrawStyledText(c.graph(), x + int(i) * advance, y, s.substr(i, 1),
                               {.font = DefaultFont, .size = 1, .colour = colour});
}
void text8Centred(Canvas& c, int cx, int y, std::string_view s, int colour, int advance = 8) {
    const int width = int(s.size()) * advance - (8 - advance) - 1;
    text8(c, cx - width / 2, y, s, colour, advance);
}
// A caption with a dark shadow a pixel down and right.
void caption(Canvas& c, int cx, int y, std::string_view s, int colour, int advance = 8) {
    text8Centred(c, cx + 1, y + 1, s, kBlack, advance);
    text8Centred(c, cx, y, s, colour, advance);
}

// A round pipe 4 pixels thick: a copper run lit from above (horizontal)
// or from the left (vertical).
constexpr std::array<int, 4> kPipeShades{7, 13, 9, 4};
void hPipe(Canvas& c, int x1, int x2, int y, Ramp ramp = kCopper) {
    for (int i = 0; i < 4; ++i) c.line(x1, y + i, x2, y + i, shade(ramp, kPipeShades[size_t(i)]));
}
void vPipe(Canvas& c, int x, int y1, int y2, Ramp ramp = kCopper) {
    for (int i = 0; i < 4; ++i) c.line(x + i, y1, x + i, y2, shade(ramp, kPipeShades[size_t(i)]));
}
// A flange ring where a pipe meets something.
void hFlange(Canvas& c, int x, int y, Ramp ramp = kCopper) { c.box(Rect{x, y - 1, x + 1, y + 4}, shade(ramp, 3)); }
void vFlange(Canvas& c, int x, int y, Ramp ramp = kCopper) { c.box(Rect{x - 1, y, x + 4, y + 1}, shade(ramp, 3)); }

// A cylinder seen from the side: each column shaded by where it lies across.
void cylinder(Canvas& c, const Rect& r, Ramp ramp, int lowest = 2, int highest = 14) {
    const double width = r.right - r.left + 1;
    for (int x = r.left; x <= r.right; ++x) {
        const double t = (x - r.left + 0.5) / width;
        const double light = std::pow(std::sin(3.14159 * std::min(1.0, t * 1.25)), 0.8);
        c.line(x, r.top, x, r.bottom, shade(ramp, lowest + int(std::lround((highest - lowest) * light))));
    }
}

// A steel plate with a bevel and four screws.
void plate(Canvas& c, const Rect& r, Ramp ramp = kSteel, int face = 8) {
    c.raised(r, shade(ramp, face), shade(ramp, face + 5), shade(ramp, face - 5), 1);
    for (int x : {r.left + 3, r.right - 3})
        for (int y : {r.top + 3, r.bottom - 3}) {
            c.pixel(x, y, shade(ramp, face - 6));
            c.pixel(x + 1, y + 1, shade(ramp, face + 4));
        }
}

// ---- Buttons ----------------------------------------------------------------------------
enum class Look { Released, Pressed, Disabled };

// The face of a button with its bevel: released stands out, pressed is
// sunk and lit, disabled is flat and grey.
void buttonFace(Canvas& c, const Rect& r, Look look, Ramp ramp) {
    switch (look) {
        case Look::Released: c.raised(r, shade(ramp, 9), shade(ramp, 14), shade(ramp, 3), 2); break;
        case Look::Pressed: c.sunken(r, shade(kAmber, 12), shade(kAmber, 15), shade(kAmber, 4), 2); break;
        case Look::Disabled: c.raised(r, shade(kGrey, 5), shade(kGrey, 7), shade(kGrey, 3), 1); break;
    }
}

int symbolColour(Look look) {
    switch (look) {
        case Look::Released: return kWhite;
        case Look::Pressed: return shade(kAmber, 1);
        case Look::Disabled: return shade(kGrey, 9);
    }
    return kWhite;
}

// 30x20: an arrow up (raise) or down (lower).
void arrowButton(Canvas& c, int x, int y, bool up, Look look) {
    const Rect r = at(x, y, kArrowWidth, kArrowHeight);
    buttonFace(c, r, look, kPanel);
    const int d = look == Look::Pressed ? 1 : 0;
    const int cx = x + 14 + d, cy = y + 9 + d;
    auto arrow = [&](int dx, int dy, int colour) {
        if (up)
            c.polygon({{cx + dx, cy - 5 + dy}, {cx - 7 + dx, cy + 4 + dy}, {cx + 7 + dx, cy + 4 + dy}}, colour);
        else
            c.polygon({{cx + dx, cy + 5 + dy}, {cx - 7 + dx, cy - 4 + dy}, {cx + 7 + dx, cy - 4 + dy}}, colour);
    };
    if (look == Look::Released) arrow(1, 1, shade(kPanel, 2));
    arrow(0, 0, symbolColour(look));
}

// 36x30: START (green) or STOP (red), with the lamp the countdown lights
// at (12, 5) and the word under it.
void machineButton(Canvas& c, int x, int y, bool start, Look look) {
    const Rect r = at(x, y, kStartWidth, kStartHeight);
    const Ramp ramp = start ? kGreen : kRed;
    if (look == Look::Pressed)
        c.sunken(r, shade(ramp, 11), shade(ramp, 15), shade(ramp, 3), 2);
    else
        buttonFace(c, r, look, ramp);
    const int d = look == Look::Pressed ? 1 : 0;
    // The lamp: an 8x8 window in a black frame.
    const int lampX = (start ? kStartDigitX : kStopDigitX) - x, lampY = kDigitY - y;
    c.box(at(x + lampX - 1, y + lampY - 1, 10, 10), kBlack);
    c.box(at(x + lampX, y + lampY, 8, 8), look == Look::Disabled ? shade(kGrey, 2) : shade(ramp, 2));
    c.pixel(x + lampX + 1, y + lampY + 1, look == Look::Disabled ? shade(kGrey, 4) : shade(ramp, 6));
    const std::string_view word = start ? "START" : "STOP";
    const int wordColour = look == Look::Disabled ? shade(kGrey, 9) : kWhite;
    if (look != Look::Disabled) c.text(x + 18 + 1, y + 16 + d + 1, word, SmallFont, 1, 1, shade(ramp, 1));
    c.text(x + 18, y + 16 + d, word, SmallFont, 1, 1, wordColour);
}

// 36x32: the fill button, FILL over an arrow pouring into a tank.
void fillButton(Canvas& c, int x, int y, Look look) {
    const Rect r = at(x, y, kFillWidth, kFillHeight);
    buttonFace(c, r, look, kPanel);
    const int d = look == Look::Pressed ? 1 : 0;
    const int ink = symbolColour(look);
    if (look == Look::Released) text8Centred(c, x + 18 + 1, y + 4 + 1, "FILL", shade(kPanel, 2));
    text8Centred(c, x + 18 + d, y + 4 + d, "FILL", ink);
    // A small tank with an arrow pouring in.
    const int tx = x + 11 + d, ty = y + 15 + d;
    c.frame(Rect{tx, ty + 4, tx + 13, ty + 13}, ink);
    c.box(Rect{tx + 1, ty + 9, tx + 12, ty + 12}, look == Look::Pressed ? kProduct : shade(kPanel, 5));
    c.polygon({{tx + 7, ty + 8}, {tx + 3, ty + 3}, {tx + 11, ty + 3}}, ink);
    c.box(Rect{tx + 5, ty - 2, tx + 8, ty + 3}, ink);
}

// ---- The plant -----------------------------------------------------------------------------
void wall(Canvas& c) {
    c.box(Rect{0, 0, 319, 199}, kNozzleAir);
    // Panel seams on the wall, kept off the conveyor's strip, whose rows
    // the section moves.
    for (int x = 40; x < 320; x += 48) {
        c.line(x, 20, x, 97, kWallSeam);
        c.line(x + 1, 20, x + 1, 97, kWallLight);
        c.line(x, 131, x, 199, kWallSeam);
        c.line(x + 1, 131, x + 1, 199, kWallLight);
    }
}

void titleBand(Canvas& c) {
    c.box(Rect{104, 0, 319, 19}, kHeader);
    c.line(104, 19, 319, 19, kHeaderLight);
    c.line(104, 0, 104, 19, kHeaderLight);
    c.line(105, 18, 319, 18, kHeaderDark);
}

void quitButton(Canvas& c) {
    const Rect r{kQuitLeft, kQuitTop, kQuitRight, kQuitBottom};
    c.raised(r, shade(kRed, 8), shade(kRed, 13), shade(kRed, 2), 2);
    caption(c, (r.left + r.right) / 2, (r.top + r.bottom) / 2 - 3, "QUIT", kWhite);
}

void thermometer(Canvas& c) {
    plate(c, Rect{42, 3, 52, 49}, kSteel, 6);
    // Scale marks beside the column, every 4 pixels.
    for (int y = kThermoTop + 2; y <= kThermoBottom; y += 4) c.line(50, y, 50, y, shade(kSteel, 14));
    c.box(Rect{kThermoLeft - 1, kThermoTop - 2, kThermoRight + 1, kThermoBottom}, kBlack);
    c.box(Rect{kThermoLeft, kThermoTop - 1, kThermoRight, kThermoBottom - 17}, kThermoEmpty);
    c.box(Rect{kThermoLeft, kThermoBottom - 16, kThermoRight, kThermoBottom}, kMercury);
    c.disc(47, 51, 4, kBlack);
    c.disc(47, 51, 3, kMercury);
    c.pixel(46, 50, kHighlight);
    // The bracket to the tank.
    c.box(Rect{53, 27, 60, 29}, shade(kSteel, 5));
    c.line(53, 27, 60, 27, shade(kSteel, 10));
}

void gauge(Canvas& c) {
    c.box(Rect{79, 45, 83, 50}, shade(kSteel, 6));
    c.line(80, 45, 80, 50, shade(kSteel, 11));
    c.disc(kGaugeX, kGaugeY, 21, kBlack);
    c.disc(kGaugeX, kGaugeY, 20, shade(kSteel, 7));
    // The bezel lit from the top left.
    for (int y = -20; y <= 20; ++y)
        for (int x = -20; x <= 20; ++x) {
            const double d = std::hypot(x, y);
            if (d > 18.6 && d <= 20.4)
                c.pixel(kGaugeX + x, kGaugeY + y, shade(kSteel, 8 + int(std::lround(-5 * (x + y) / d))));
        }
    c.disc(kGaugeX, kGaugeY, 18, kProduct);
    // The band of the scale, outside the needle's reach: green in range,
    // red where the alarms are; ticks every 10.
    for (int y = -19; y <= 19; ++y)
        for (int x = -19; x <= 19; ++x) {
            const double d = std::hypot(x + 0.0, y + 0.0);
            if (d < 16.8 || d > 18.3) continue;
            // The pressure a needle pointing here would show.
            double a = std::atan2(x, y);
            if (a < 0) a += 6.283;
            const double p = 100 - a * 100 / 6.283;
            if (p < 9 || p > 91) continue;
            const bool tick = std::fmod(p + 1.2, 10.0) < 2.4;
            const int colour = tick ? kNeedle : (p <= 42.5 || p >= 68.5) ? kTickRed : kTickGreen;
            c.pixel(kGaugeX + x, kGaugeY + y, colour);
        }
}

void tank(Canvas& c) {
    // Shell, dome and bottom, shaded as a cylinder.
    const Rect shell{60, 54, 102, 169};
    cylinder(c, shell, kSteel);
    for (int y = 46; y <= 54; ++y) {
        const double t = (54.5 - y) / 8.5;
        const int half = int(std::floor(21.5 * std::sqrt(std::max(0.0, 1 - t * t))));
        for (int x = 81 - half; x <= 81 + half; ++x) {
            const double u = (x - 60 + 0.5) / 43.0;
            const double light = std::pow(std::sin(3.14159 * std::min(1.0, u * 1.25)), 0.8);
            c.pixel(x, y, shade(kSteel, 3 + int(std::lround(12 * light * (1 - 0.3 * t)))));
        }
    }
    for (int y = 170; y <= 175; ++y) {
        const double t = (y - 169.5) / 6.5;
        const int half = int(std::floor(21.5 * std::sqrt(std::max(0.0, 1 - t * t))));
        c.line(81 - half, y, 81 + half, y, shade(kSteel, 4 - int(t * 3)));
    }
    // Welded bands.
    for (int y : {84, 132}) {
        c.line(60, y, 102, y, shade(kSteel, 3));
        c.line(60, y + 1, 102, y + 1, shade(kSteel, 12));
    }
    // The sight glass: a dark frame, the empty tank behind it.
    c.box(Rect{kTankLeft - 2, 57, kTankRight + 2, kTankBottom + 1}, kBlack);
    c.box(Rect{kTankLeft - 1, 58, kTankRight + 1, kTankBottom + 1}, shade(kSteel, 4));
    c.box(Rect{kTankLeft, 59, kTankRight, kTankBottom}, kEmptyTank);
    c.line(kTankLeft - 1, 58, kTankRight + 1, 58, shade(kSteel, 2));
    // The level scale beside it: a mark every ten.
    for (int level = 10; level <= 90; level += 10) {
        const int y = kTankBottom - level;
        c.line(kTankRight + 3, y, kTankRight + (level % 50 == 0 ? 7 : 5), y, kWhite);
    }
}

// The firebox under the tank, its opening where the flames go.
void firebox(Canvas& c) {
    const Rect box{56, 171, 107, 199};
    c.box(box, shade(kBrick, 2));
    for (int y = box.top; y <= box.bottom; ++y) {
        const int row = (y - box.top) / 4;
        for (int x = box.left; x <= box.right; ++x) {
            const bool mortar = (y - box.top) % 4 == 3 || (x + row * 4) % 9 == 0;
            c.pixel(x, y, mortar ? shade(kBrick, 2) : shade(kBrick, 8 + ((x * 7 + y * 13) % 5) - (y - box.top) / 8));
        }
    }
    c.box(Rect{kFlameX - 1, kFlameY - 1, kFlameX + 40, kFlameY + 20}, kBlack);
    c.box(Rect{kFlameX, kFlameY, kFlameX + 39, kFlameY + 19}, kFirebox);
    // The burner's pipe under the flames, fed from the left.
    c.box(Rect{58, 196, 105, 198}, shade(kSteel, 5));
    c.line(58, 196, 105, 196, shade(kSteel, 11));
    for (int x = kFlameX + 2; x < kFlameX + 40; x += 5) c.pixel(x, 196, kBlack);
    hPipe(c, 0, 57, 193, kCaution);
    c.box(Rect{24, 191, 31, 198}, shade(kCaution, 3));  // the gas cock
    c.line(20, 190, 35, 190, shade(kCaution, 12));
}

// A flame image: jets along the burner, their tongues as high as the
// setting asks, a little different in each flicker.
void flame(Canvas& c, int burner, int variant) {
    c.box(at(kFlameX, kFlameY, 40, 20), kFirebox);
    uint32_t seed = uint32_t(burner * 31 + variant * 7 + 1);
    auto random = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    const int bottom = kFlameY + 19;
    for (int jet = 0; jet < 8; ++jet) {
        const int cx = kFlameX + 2 + 5 * jet;
        if (burner == 0) {
            if (jet % 3 != 1) continue;
            c.line(cx, bottom - 1, cx, bottom, shade(kGas, 12));
            c.pixel(cx, bottom - 2, shade(kGas, 8));
            continue;
        }
        const int height = std::max(3, 2 + 3 * burner - random(4));
        const double lean = (random(3) - 1) * 0.8;
        for (int r = 0; r < height; ++r) {
            const double f = double(r) / height;
            const double half = 0.4 + 2.4 * std::pow(1 - f, 0.6);
            const double mid = cx + lean * f + 0.7 * std::sin(f * 5 + variant * 2.1 + jet);
            const int colour = r < 2 ? shade(kGas, 13 - r * 4) : shade(kFlame, 15 - int(f * 13));
            for (int x = int(std::lround(mid - half)); x <= int(std::lround(mid + half)); ++x)
                if (x >= kFlameX && x < kFlameX + 40) c.pixel(x, bottom - r, colour);
        }
    }
}

// The pipes: the product in from the left over the tank's dome into the
// sight glass, the relief valve's line from the dome, and the product out
// at the bottom, through the pump, under the machine to the filler.
void pipes(Canvas& c) {
    // Fill line.
    hPipe(c, 42, 57, 86);
    vPipe(c, 54, 53, 89);
    hPipe(c, 54, 82, 53);
    vPipe(c, 79, 53, kTankTop - 1);
    hFlange(c, 43, 86);
    vFlange(c, 79, 56);
    // Product line to the filler.
    hPipe(c, 100, 131, 150);
    vPipe(c, 128, 92, 153);
    hPipe(c, 128, 240, 92);
    hFlange(c, 102, 150);
    // The pump on the rising line, its motor beside it.
    c.box(Rect{110, 112, 121, 126}, shade(kPanel, 5));
    c.frame(Rect{110, 112, 121, 126}, kBlack);
    for (int y = 114; y <= 124; y += 2) c.line(111, y, 120, y, shade(kPanel, 8));
    c.disc(130, 119, 8, kBlack);
    c.disc(130, 119, 7, shade(kCopper, 9));
    c.disc(129, 118, 4, shade(kCopper, 13));
    c.polygon({{126, 115}, {126, 123}, {134, 119}}, shade(kCopper, 3));
    c.box(Rect{121, 118, 122, 120}, shade(kSteel, 8));
}

void reliefValve(Canvas& c) {
    vPipe(c, 95, 38, 50, kSteel);
    hPipe(c, 95, 101, 38, kSteel);
    // The body: a bow tie, the spring's bonnet on top and its vent.
    c.polygon({{101, 34}, {111, 40}, {101, 46}}, kBrass, kBlack);
    c.polygon({{121, 34}, {111, 40}, {121, 46}}, kBrass, kBlack);
    c.disc(111, 40, 3, kBrassDark);
    c.box(Rect{107, 24, 115, 37}, shade(kSteel, 9));
    c.frame(Rect{107, 24, 115, 37}, kBlack);
    for (int y = 26; y <= 35; y += 2) c.line(108, y, 114, y + 1, shade(kSteel, 4));
    vPipe(c, 116, 21, 31, kSteel);
    c.box(Rect{115, 21, 121, 22}, shade(kSteel, 12));
}

void valvePanel(Canvas& c) {
    plate(c, Rect{120, 20, 191, 53}, kSteel, 7);
    arrowButton(c, kButtonImages[kValveCloseButton].x, kButtonImages[kValveCloseButton].y, true, Look::Released);
    arrowButton(c, kButtonImages[kValveOpenButton].x, kButtonImages[kValveOpenButton].y, false, Look::Released);
    caption(c, 156, 44, "PRESSURE", kYellow, 8);
}

// The bottling machine's cabinet: START, STOP, the flow buttons, and the
// filler's nozzle under it.
void machine(Canvas& c) {
    plate(c, Rect{200, 19, 290, 89}, kPanel, 7);
    c.line(203, 54, 287, 54, shade(kPanel, 3));
    c.line(203, 55, 287, 55, shade(kPanel, 11));
    machineButton(c, kButtonImages[kStartButton].x, kButtonImages[kStartButton].y, true, Look::Released);
    machineButton(c, kButtonImages[kStopButton].x, kButtonImages[kStopButton].y, false, Look::Released);
    arrowButton(c, kButtonImages[kSpeedUpButton].x, kButtonImages[kSpeedUpButton].y, true, Look::Released);
    arrowButton(c, kButtonImages[kSpeedDownButton].x, kButtonImages[kSpeedDownButton].y, false, Look::Released);
    caption(c, 244, 80, "FLOW", kYellow);
    // The filler's head and nozzle over the conveyor.
    c.box(Rect{237, 90, 249, 97}, shade(kSteel, 9));
    c.frame(Rect{237, 90, 249, 97}, kBlack);
    c.line(238, 91, 248, 91, shade(kSteel, 14));
    c.box(Rect{241, 98, 245, 100}, shade(kSteel, 6));
    c.line(241, 100, 245, 100, kBlack);
    c.pixel(kNozzleX, 100, kWallSeam);
}

// One milk bottle, 8 pixels wide and 16 high, its mouth over column 4;
// `level` 0 (empty) to 10 (running over).
constexpr std::array<int, 11> kFilledRows{0, 2, 3, 5, 7, 9, 10, 11, 12, 13, 14};
void bottle(Canvas& c, int x, int y, int level) {
    // Interior rows from the bottom: the body (14-7), the shoulder (6, 5),
    // the neck (4-1).
    struct Row {
        int y, left, right;  // interior columns
    };
    constexpr std::array<Row, 14> interior{{{14, 2, 6}, {13, 2, 6}, {12, 2, 6}, {11, 2, 6}, {10, 2, 6}, {9, 2, 6},
                                            {8, 2, 6}, {7, 2, 6}, {6, 2, 6}, {5, 3, 5}, {4, 4, 4}, {3, 4, 4},
                                            {2, 4, 4}, {1, 4, 4}}};
    // Glass outline.
    const int glass = shade(kGlass, 11), glassDark = shade(kGlass, 6);
    for (int r = 0; r <= 4; ++r) {
        c.pixel(x + 3, y + r, glass);
        c.pixel(x + 5, y + r, glassDark);
    }
    c.line(x + 2, y + 5, x + 2, y + 5, glass);
    c.line(x + 6, y + 5, x + 6, y + 5, glassDark);
    c.line(x + 1, y + 6, x + 1, y + 14, glass);
    c.line(x + 7, y + 6, x + 7, y + 14, glassDark);
    c.line(x + 2, y + 15, x + 6, y + 15, glassDark);
    c.pixel(x + 1, y + 15, glassDark);
    c.pixel(x + 7, y + 15, shade(kGlass, 3));
    for (size_t i = 0; i < interior.size(); ++i) {
        const Row& row = interior[i];
        const bool milk = int(i) < kFilledRows[size_t(level)];
        for (int cx = row.left; cx <= row.right; ++cx)
            c.pixel(x + cx, y + row.y, milk ? kProduct : (cx == row.left ? shade(kGlass, 4) : shade(kGlass, 2)));
    }
    // A highlight on the glass.
    if (kFilledRows[size_t(level)] < 6) c.line(x + 2, y + 8, x + 2, y + 11, shade(kGlass, 9));
    // Running over: milk down the outside of the neck.
    if (level == 10) {
        c.pixel(x + 4, y, kProduct);
        c.pixel(x + 2, y + 1, kProduct);
        c.pixel(x + 6, y + 2, kProduct);
        c.pixel(x + 2, y + 3, kProduct);
    }
}

// The bottles on the belt at a phase's offset (0, 4 or 8 pixels to the
// right of where the nozzle's bottle stands in phase 1), those past the
// nozzle filled to `filledLevel`. The infeed covers what lies left of the
// belt.
void bottleTrain(Canvas& c, int offset, int filledLevel) {
    c.box(Rect{kNextBottleX, kStripTop, 318, kStripBottom}, kNozzleAir);
    for (int x = kFilledX + offset - kBottlePitch * 8; x <= 318; x += kBottlePitch)
        bottle(c, x, kStripTop, x > kFilledX ? filledLevel : 0);
}

void infeed(Canvas& c) {
    c.box(Rect{146, 97, 161, 121}, shade(kSteel, 7));
    c.frame(Rect{146, 97, 161, 121}, kBlack);
    c.line(147, 98, 160, 98, shade(kSteel, 13));
    c.line(147, 98, 147, 120, shade(kSteel, 11));
    c.box(Rect{159, 104, 161, 121}, shade(kSteel, 2));
    for (int y = 102; y <= 118; y += 4) c.line(150, y, 156, y, shade(kSteel, 4));
}

// The belt (162, 122) 157 wide, under the bottles to the screen's last
// column but one, its cleats every 8 pixels, half a cleat on
// in the second image; the rail and the rollers' axles under it.
void belt(Canvas& c, bool second) {
    const int left = kBeltX, right = kStripRight + kStripShift;
    c.box(Rect{left, kBeltY, right, kBeltY + 1}, shade(kRubber, 6));
    c.line(left, kBeltY, right, kBeltY, shade(kRubber, 10));
    for (int x = left + (second ? 4 : 0); x <= right; x += 8) c.line(x, kBeltY, x, kBeltY + 1, shade(kRubber, 1));
    c.box(Rect{left, kBeltY + 2, right, kBeltY + 4}, shade(kSteel, 5));
    c.line(left, kBeltY + 2, right, kBeltY + 2, shade(kSteel, 10));
    for (int x = left + 3 + (second ? 6 : 0); x <= right; x += 12) {
        c.pixel(x, kBeltY + 3, shade(kSteel, 13));
        c.pixel(x + 1, kBeltY + 3, shade(kSteel, 1));
    }
}

// The drive wheel at (147, 127), 16x16: a pulley with three spokes, turned
// a third of a spoke's turn per phase (phase 1, 3, 2 in the belt's order).
void wheel(Canvas& c, int phase) {
    c.box(at(kWheelX, kWheelY, 16, 16), kNozzleAir);
    const int cx = kWheelX + 7, cy = kWheelY + 8;
    c.disc(cx, cy, 7, kBlack);
    c.disc(cx, cy, 6, shade(kSteel, 10));
    c.ring(cx, cy, 6, shade(kSteel, 6));
    const int step = phase == 1 ? 0 : phase == 3 ? 1 : 2;
    for (int k = 0; k < 3; ++k) {
        const double a = (k * 120 + step * 40) * 3.14159 / 180;
        c.line(cx, cy, cx + int(std::lround(5 * std::sin(a))), cy - int(std::lround(5 * std::cos(a))), shade(kSteel, 2));
    }
    c.disc(cx, cy, 1, shade(kSteel, 14));
    // The belt's return runs round the wheel's top into the belt.
    c.line(kWheelX + 1, kWheelY, kWheelX + 15, kWheelY, shade(kRubber, 6));
}

void conveyor(Canvas& c) {
    belt(c, false);
    wheel(c, 1);
    // The end roller, the rail and the legs.
    c.box(Rect{319, 104, 319, 130}, shade(kSteel, 6));
    c.box(Rect{163, kBeltY + 5, 319, kBeltY + 7}, shade(kSteel, 7));
    c.line(163, kBeltY + 5, 319, kBeltY + 5, shade(kSteel, 12));
    for (int x : {176, 306}) {
        c.box(Rect{x, kBeltY + 8, x + 3, 161}, shade(kSteel, 6));
        c.line(x, kBeltY + 8, x, 161, shade(kSteel, 11));
        c.box(Rect{x - 2, 161, x + 5, 162}, shade(kSteel, 4));
    }
    // The drive's motor under the wheel.
    c.box(Rect{146, 144, 161, 158}, shade(kPanel, 5));
    c.frame(Rect{146, 144, 161, 158}, kBlack);
    for (int y = 146; y <= 156; y += 2) c.line(147, y, 160, y, shade(kPanel, 8));
    // The belt speed's panel on the frame.
    plate(c, Rect{226, 127, 298, 161}, kSteel, 7);
    arrowButton(c, kButtonImages[kFasterButton].x, kButtonImages[kFasterButton].y, true, Look::Released);
    arrowButton(c, kButtonImages[kSlowerButton].x, kButtonImages[kSlowerButton].y, false, Look::Released);
    caption(c, 262, 151, "SPEED", kYellow);
}

void alarmPanel(Canvas& c) {
    plate(c, Rect{174, 164, 313, 197}, kSteel, 6);
    // Warning stripes at both ends of the caption.
    for (int x = 180; x <= 220; ++x)
        for (int y = 168; y <= 175; ++y) {
            const int stripe = ((x + y) / 3) % 2;
            c.pixel(x, y, stripe ? shade(kCaution, 13) : kBlack);
            c.pixel(x + 87, y, stripe ? shade(kCaution, 13) : kBlack);
        }
    caption(c, kAlarmCentreX + 1, 168, "ALARM", kYellow);
    c.box(Rect{177, 179, 310, 194}, kBlack);
    c.frame(Rect{176, 178, 311, 195}, shade(kSteel, 12));
}

void burnerPanel(Canvas& c) {
    plate(c, Rect{1, 101, 58, 180}, kSteel, 7);
    caption(c, 30, 107, "BURNER", kYellow);
    arrowButton(c, kButtonImages[kBurnerUpButton].x, kButtonImages[kBurnerUpButton].y, true, Look::Released);
    arrowButton(c, kButtonImages[kBurnerDownButton].x, kButtonImages[kBurnerDownButton].y, false, Look::Released);
    // A tall and a small flame beside the two buttons.
    auto tongue = [&](int cx, int bottom, int height) {
        for (int r = 0; r < height; ++r) {
            const double f = double(r) / height;
            const int half = int(std::lround(3.2 * std::pow(1 - f, 0.7)));
            c.line(cx - half, bottom - r, cx + half, bottom - r, shade(kFlame, 15 - int(f * 12)));
        }
    };
    tongue(47, 140, 14);
    tongue(47, 163, 6);
}

void tankPanel(Canvas& c) {
    plate(c, Rect{1, 37, 42, 96}, kSteel, 7);
    fillButton(c, kButtonImages[kFillButton].x, kButtonImages[kFillButton].y, Look::Released);
    caption(c, 22, 41, "TANK", kYellow);
}

// The whole picture as the section finds it: every button released, the
// sight glass empty, the gauge without its needle, a flame, the bottles
// past the nozzle filled at the first speed.
void drawPlant(Canvas& c) {
    wall(c);
    titleBand(c);
    quitButton(c);
    tankPanel(c);
    pipes(c);
    tank(c);
    thermometer(c);
    gauge(c);
    firebox(c);
    flame(c, 3, 0);
    reliefValve(c);
    valvePanel(c);
    burnerPanel(c);
    machine(c);
    bottleTrain(c, 0, Plant().speed);
    infeed(c);
    conveyor(c);
    alarmPanel(c);
    // The line's maker's plate.
    plate(c, Rect{112, 170, 168, 192}, kCaution, 9);
    text8Centred(c, 141, 174, "LINE 1", shade(kCaution, 1));
    text8Centred(c, 141, 183, "MILK", shade(kCaution, 2));
}

void drawControlPicture(ArtScreen& s) {
    setControlPalette(s.graph);
    drawPlant(s.canvas);
}

// The screen kept while images are drawn over it one at a time.
constexpr uint32_t kScreenBytes = 320 * 200;

void drawControlImages(ArtScreen& s) {
    setControlPalette(s.graph);
    Canvas& c = s.canvas;
    drawPlant(c);
    const FarPtr screen(0xA000, 0);
    const std::vector<uint8_t> plant = s.guest.mem().read(screen, kScreenBytes);
    const auto fresh = [&] { s.guest.mem().write(screen, plant); };
    const auto grabAt = [&](int x, int y, int w, int h) { s.grab(at(x, y, w, h)); };
    // Buttons are whole rectangles: drawn anywhere, here at the top left.
    const auto arrowImage = [&](bool up, Look look) {
        fresh();
        arrowButton(c, 0, 0, up, look);
        grabAt(0, 0, kArrowWidth, kArrowHeight);
    };
    const auto machineImage = [&](bool start, Look look) {
        fresh();
        const ButtonImages& b = kButtonImages[start ? kStartButton : kStopButton];
        machineButton(c, b.x, b.y, start, look);
        grabAt(b.x, b.y, kStartWidth, kStartHeight);
    };
    arrowImage(true, Look::Pressed);            // 1
    arrowImage(false, Look::Pressed);           // 2
    arrowImage(true, Look::Released);           // 3
    arrowImage(false, Look::Released);          // 4
    machineImage(true, Look::Pressed);          // 5
    machineImage(false, Look::Pressed);         // 6
    machineImage(true, Look::Released);         // 7
    machineImage(false, Look::Released);        // 8
    // 9: the stream from the inlet into the sight glass, down to the level
    // under which it is shown.
    fresh();
    const int streamBottom = kTankBottom - int(kStreamBelowLevel);
    for (int y = kTankTop; y <= streamBottom; ++y) {
        const int spread = y > streamBottom - 3 ? 3 : 1;
        c.line(80 - spread + 1, y, 81 + spread - 1, y, kProduct);
        c.pixel(80 - spread, y, shade(kGlass, 12));
    }
    grabAt(kStreamX, kStreamY, 16, streamBottom - kStreamY + 1);
    for (int phase = 1; phase <= 3; ++phase) {  // 10-12
        fresh();
        wheel(c, phase);
        grabAt(kWheelX, kWheelY, 16, 16);
    }
    for (int phase = 1; phase <= 3; ++phase) {  // 13-15
        fresh();
        // Phase 1 stands as the picture; each later phase is one step (4
        // pixels) on, phases running 1, 3, 2.
        bottleTrain(c, phase == 1 ? 0 : phase == 3 ? kStripShift : 2 * kStripShift, 0);
        grabAt(kNextBottleX, kNextBottleY, kBottlePitch, kStripBottom - kStripTop + 1);
    }
    for (int level = 1; level <= 10; ++level) {  // 16-25
        fresh();
        c.box(at(kFilledX, kFilledY, 8, 16), kNozzleAir);
        bottle(c, kFilledX, kFilledY, level);
        grabAt(kFilledX, kFilledY, 8, 16);
    }
    fresh();  // 26: the empty bottle under the nozzle
    c.box(at(kFilledX, kFilledY, 8, 16), kNozzleAir);
    bottle(c, kFilledX, kFilledY, 0);
    grabAt(kFilledX, kFilledY, 8, 16);
    for (int variant = 0; variant < 3; ++variant)  // 27-44
        for (int burner = 1; burner <= 6; ++burner) {
            flame(c, burner, variant);
            grabAt(kFlameX, kFlameY, 40, 20);
        }
    flame(c, 0, 0);  // 45
    grabAt(kFlameX, kFlameY, 40, 20);
    for (bool second : {false, true}) {  // 46-47
        belt(c, second);
        grabAt(kBeltX, kBeltY, kStripRight + kStripShift - kBeltX + 1, 5);
    }
    arrowImage(true, Look::Disabled);     // 48
    arrowImage(false, Look::Disabled);    // 49
    machineImage(true, Look::Disabled);   // 50
    machineImage(false, Look::Disabled);  // 51
    for (Look look : {Look::Pressed, Look::Released}) {  // 52-53
        fresh();
        fillButton(c, 0, 0, look);
        grabAt(0, 0, kFillWidth, kFillHeight);
    }
}

}  // namespace

std::vector<ArtFile> rows() {
    return {{"CONTROL.PIC", ArtKind::Picture, kMode320x200x256, drawControlPicture},
            {"CONTROL2.IMG", ArtKind::ImageSet, kMode320x200x256, drawControlImages}};
}

}  // namespace vt::artwork::process_art
