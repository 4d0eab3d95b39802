// The showcase's middle row: the toggle buttons A and B, the momentary
// tone button, the number display with its pop-up keypad, the radio
// buttons, the slider and its level, the positioner with its arrows, and
// the three dials.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artwork/sections/showcase/busybox_kit.h"

namespace vt::artwork::busybox {

using namespace graphics;
using namespace vtshow::showcase;

namespace {

// These face rectangles are the same ones BB3 grabs, so each lit image lands on its resting face.
constexpr Rect kButtonAFace{kButtonAAt.x, kButtonAAt.y, 50, 292};
constexpr Rect kMomentaryFace{kMomentaryAt.x, kMomentaryAt.y, 131, 289};
// Button B's lamp is the image place. The labelled plate beneath it is kButtonBFace.
constexpr Rect kButtonBLamp{kButtonBAt.x, kButtonBAt.y, 182, 263};
constexpr Rect kButtonBFace{152, 268, 193, 297};
constexpr Rect kDisplayWindow{25, 328, 180, 375};
constexpr int kDigitWidth = 22, kDigitHeight = 40;
constexpr int kKeyWidth = 42, kKeyHeight = 39;
constexpr int kRadioWidth = 43, kRadioHeight = 27;
constexpr std::array<const char*, kRadioButtons> kStations{"Talk", "News", "Pop", "Rock", "Jazz"};
constexpr Rect kSliderTrack{285, 250, 290, 366};
constexpr int kKnobWidth = 34, kKnobHeight = 22;
constexpr Rect kTube{315, 239, 355, 375};  // the glass; inside 318-352 x 242-372
// A level slice is 35 pixels wide and 3 rows tall, matching the level image that BB3 grabs.
constexpr int kTubeInsideTop = 242, kTubeInsideBottom = 372, kSliceWidth = 35;
constexpr Rect kPad{kPadEdgeX, kPadTop, 459, kPadEdgeY + 1};
constexpr int kMarkerSize = 23;
constexpr double kPi = 3.14159265358979323846;

// Returns the control-kind zone carrying value, or kMainZones[0] when none does.
const vtshow::TouchZone& controlZone(int value) {
    for (const vtshow::TouchZone& z : kMainZones)
        if (z.kind == kControlKind && z.value == value) return z;
    return kMainZones[0];
}

// ---- Seven segments ------------------------------------------------------------

// Segments a-g of a digit, and which are lit for 0-9.
constexpr std::array<uint8_t, 10> kSegmentsLit{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// A segment lit is filled red; unlit, only its outline glows faintly.
void horizontalSegment(Canvas& c, int x1, int x2, int y, bool lit) {
    // A six-point hexagon five rows thick, pointed at x1 and x2, so neighbouring segments meet
    // without overlapping corners.
    c.polygon({{x1, y + 2}, {x1 + 2, y}, {x2 - 2, y}, {x2, y + 2}, {x2 - 2, y + 4}, {x1 + 2, y + 4}},
              lit ? kRed : kBlack, lit ? kRed : kMaroon);
}

void verticalSegment(Canvas& c, int x, int y1, int y2, bool lit) {
    c.polygon({{x + 2, y1}, {x + 4, y1 + 2}, {x + 4, y2 - 2}, {x + 2, y2}, {x, y2 - 2}, {x, y1 + 2}},
              lit ? kRed : kBlack, lit ? kRed : kMaroon);
}

// ---- Dials -------------------------------------------------------------------

// A mark from radius r1 to r2 in the direction a needle at `angle` points.
void radialMark(Canvas& c, At o, double angle, int r1, int r2, int colour) {
    // Sine drives x and cosine drives y, so angle 0 points straight down the screen and π/2 points
    // right.
    const double s = std::sin(angle), k = std::cos(angle);
    c.line(o.x + int(std::lround(r1 * s)), o.y + int(std::lround(r1 * k)), o.x + int(std::lround(r2 * s)),
           o.y + int(std::lround(r2 * k)), colour);
}

// The dial's plate is exactly its touch zone's rectangle.
void dialPlate(Canvas& c, int value) { c.raised(rectOf(controlZone(value)), kSilver, kWhite, kSlate, 2); }

}  // namespace

// ---- Buttons -------------------------------------------------------------------

// The power sign: a ring open at the top and a bar through the opening.
void powerSign(Canvas& c, int cx, int cy, int ink, int lens) {
    // The two rings make a 2-pixel circle. The lens-coloured box then cuts the gap at the top, and
    // the bar is drawn last, over the gap. With the order reversed, the box would erase the bar.
    c.ring(cx, cy, 8, ink);
    c.ring(cx, cy, 7, ink);
    c.box(cx - 3, cy - 9, cx + 3, cy - 3, lens);
    c.box(cx - 1, cy - 11, cx + 1, cy - 1, ink);
}

void drawButtonA(Canvas& c, bool on) {
    const Rect r = kButtonAFace;
    const Rect lens = inset(r, 5);
    const int lensColour = on ? kLightGreen : kGreen;
    // When on, the top-left edge goes black and the bottom-right white, inverting the released
    // bevel so the button looks sunk.
    if (on)
        c.raised(r, kSlate, kBlack, kWhite, 2);
    else
        c.raised(r, kSilver, kWhite, kSlate, 2);
    c.box(lens, lensColour);
    c.frame(lens, on ? kGreen : kBlack);
    const int d = on ? 1 : 0;
    powerSign(c, (lens.left + lens.right) / 2 + d, (lens.top + lens.bottom) / 2 + 1 + d, on ? kWhite : kSilver,
              lensColour);
    if (on) c.line(lens.left + 2, lens.top + 2, lens.right - 2, lens.top + 2, kWhite);
}

void drawMomentary(Canvas& c, bool pressed) {
    const Rect r = kMomentaryFace;
    c.box(r, kSlate);
    // Half the face's height is the radius of each rounded end, and the box joins the two end
    // centres.
    const int radius = r.height() / 2, cy = (r.top + r.bottom) / 2;
    const int face = pressed ? kMaroon : kRed;
    // A pill: its outline, then its face a pixel in.
    c.disc(r.left + radius, cy, radius, kBlack);
    c.disc(r.right - radius, cy, radius, kBlack);
    c.box(r.left + radius, r.top, r.right - radius, r.bottom, kBlack);
    c.disc(r.left + radius, cy, radius - 1, pressed ? kYellow : face);
    c.disc(r.right - radius, cy, radius - 1, pressed ? kYellow : face);
    c.box(r.left + radius, r.top + 1, r.right - radius, r.bottom - 1, pressed ? kYellow : face);
    c.disc(r.left + radius, cy, radius - 3, face);
    c.disc(r.right - radius, cy, radius - 3, face);
    c.box(r.left + radius, r.top + 3, r.right - radius, r.bottom - 3, face);
    if (!pressed) c.line(r.left + radius, r.top + 4, r.right - radius, r.top + 4, kRose);
    c.text((r.left + r.right) / 2 + (pressed ? 1 : 0), cy - 3 + (pressed ? 1 : 0), "HOLD", DefaultFont, 1, 1,
           pressed ? kYellow : kWhite);
}

void drawButtonB(Canvas& c, bool on) {
    const Rect r = kButtonBLamp;
    c.box(r, kSlate);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The lamp is a black disc of radius 9 with a coloured disc of 8 inside. Lit, a white ring
    // around a yellow core makes a hot centre. Unlit, a single red dot at the upper left gives a
    // glint.
    c.disc(cx, cy, 9, kBlack);
    c.disc(cx, cy, 8, on ? kYellow : kMaroon);
    if (on) {
        c.disc(cx, cy, 5, kWhite);
        c.disc(cx, cy, 3, kYellow);
    } else {
        c.disc(cx - 3, cy - 3, 1, kRed);
    }
}

// ---- Number display and keypad ---------------------------------------------------

void drawDisplay(Canvas& c) {
    housing(c, rectOf(controlZone(kNumberDisplay)));
    recess(c, kDisplayWindow, kBlack);
    // The cells of value 0 fill the window. Cell 0 is the rightmost digit, and each further cell
    // is kDigitStep to the left.
    const auto cells = DisplayCells(0);
    for (int i = 0; i < kDisplayDigits; ++i) drawDigit(c, {kDigitRightX - kDigitStep * i, kDigitY}, cells[size_t(i)]);
}

void drawDigit(Canvas& c, At at, int digit) {
    c.box(rectAt(at, kDigitWidth, kDigitHeight), kBlack);
    // Any digit outside 0 to 9, such as -1, lights no segment, which leaves a blank cell with only
    // faint outlines.
    const uint8_t lit = digit >= 0 && digit <= 9 ? kSegmentsLit[size_t(digit)] : 0;
    // Segment n is lit when bit n is set. Bits 0 to 6 are a to g, in the order the calls below
    // draw them.
    const auto colour = [&](int segment) { return (lit >> segment & 1) != 0; };
    const int x = at.x, y = at.y;
    horizontalSegment(c, x + 3, x + 18, y + 1, colour(0));     // a
    verticalSegment(c, x + 16, y + 3, y + 19, colour(1));      // b
    verticalSegment(c, x + 16, y + 20, y + 36, colour(2));     // c
    horizontalSegment(c, x + 3, x + 18, y + 34, colour(3));    // d
    verticalSegment(c, x + 1, y + 20, y + 36, colour(4));      // e
    verticalSegment(c, x + 1, y + 3, y + 19, colour(5));       // f
    horizontalSegment(c, x + 3, x + 18, y + 17, colour(6));    // g
}

void drawKeypad(Canvas& c) {
    const Rect r{kKeypadAt.x, kKeypadAt.y, kKeypadAt.x + kKeypadBounds.width - 1,
                 kKeypadAt.y + kKeypadBounds.height - 1};
    c.raised(r, kSlate, kSilver, kBlack, 3);
    // The loop draws only keys 0 to kBackspaceKey. The enter key has no entry in kKeyOffsets and
    // is drawn separately at offset 97,133.
    for (int key = 0; key <= kBackspaceKey; ++key) drawKey(c, key, false);
    // The enter key, where its zone is.
    const Rect enter{kKeypadAt.x + 97, kKeypadAt.y + 133, kKeypadAt.x + 97 + kKeyWidth - 1,
                     kKeypadAt.y + 133 + kKeyHeight - 1};
    c.raised(enter, kGreen, kLightGreen, kBlack, 2);
    c.text((enter.left + enter.right) / 2 + 1, enter.top + 12, "OK", DefaultFont, 2, 1, kWhite);
}

void drawKey(Canvas& c, int key, bool pressed) {
    const At o = kKeyOffsets[size_t(key)];
    const Rect r{kKeypadAt.x + o.x, kKeypadAt.y + o.y, kKeypadAt.x + o.x + kKeyWidth - 1,
                 kKeypadAt.y + o.y + kKeyHeight - 1};
    const bool backspace = key == kBackspaceKey;
    // A pressed key gets a light cyan face, a dark top-left and a white bottom-right. Its content
    // shifts one pixel right and down.
    if (pressed)
        c.raised(r, kLightCyan, kSlate, kWhite, 2);
    else
        c.raised(r, backspace ? kGold : kSilver, kWhite, kSlate, 2);
    const int d = pressed ? 1 : 0;
    const int cx = (r.left + r.right) / 2 + d, cy = (r.top + r.bottom) / 2 + d;
    // Backspace is drawn as a left-pointing triangle with a 7-row bar behind it, in place of a
    // digit.
    if (backspace) {
        c.polygon({{cx - 12, cy}, {cx - 4, cy - 7}, {cx - 4, cy + 7}}, kBlack);
        c.box(cx - 4, cy - 3, cx + 11, cy + 3, kBlack);
    } else {
        // A key numbered n shows the single digit n.
        const char digit[2] = {char('0' + key), 0};
        c.text(cx + 1, cy - 7, digit, DefaultFont, 2, 1, kNavy);
    }
}

// ---- Radio buttons -------------------------------------------------------------

void drawRadio(Canvas& c) {
    housing(c, Rect{208, 236, 256, 385});
    for (int b = 0; b < kRadioButtons; ++b) drawRadioButton(c, b, false);
}

void drawRadioButton(Canvas& c, int b, bool lit) {
    // Button 0 sits at the bottom, and each higher b moves up by kRadioStep.
    const Rect r = rectAt({kRadioX, kRadioBottomY - kRadioStep * b}, kRadioWidth, kRadioHeight);
    if (lit)
        c.raised(r, kYellow, kGold, kWhite, 2);
    else
        c.raised(r, kSilver, kWhite, kBlack, 2);
    c.text((r.left + r.right) / 2 + (lit ? 1 : 0), r.top + 10 + (lit ? 1 : 0), kStations[size_t(b)], DefaultFont, 1,
           1, lit ? kBlack : kNavy);
}

// ---- Slider and level ----------------------------------------------------------

void drawSlider(Canvas& c) {
    housing(c, rectOf(controlZone(kSlider)));
    recess(c, kSliderTrack, kBlack);
    // Ticks fall every kLevelMax/8 rows, starting 11 below the knob's top. Row 11 is the lower row
    // of the knob's red stripe, so each tick lines up with the stripe at that knob position.
    for (int y = kKnobTop + 11; y <= kKnobBottom + 11; y += kLevelMax / 8) {
        c.line(268, y, 270, y, kLightCyan);
        c.line(305, y, 307, y, kLightCyan);
    }
}

void drawKnob(Canvas& c, At at) {
    const Rect r = rectAt(at, kKnobWidth, kKnobHeight);
    c.raised(r, kSilver, kWhite, kSlate, 2);
    // Grip lines every third row, six columns long, sit near each end of the knob, with the red
    // stripe drawn last across them.
    for (int y = r.top + 5; y <= r.bottom - 5; y += 3) {
        c.line(r.left + 5, y, r.left + 11, y, kSlate);
        c.line(r.right - 11, y, r.right - 5, y, kSlate);
    }
    c.box(r.left + 3, r.top + 10, r.right - 3, r.top + 11, kRed);
}

void drawLevelTube(Canvas& c) {
    c.box(kTube, kBlack);
    c.frame(Rect{kTube.left + 1, kTube.top + 1, kTube.right - 1, kTube.bottom - 1}, kSilver);
    c.box(Rect{kTube.left + 2, kTube.top + 2, kTube.right - 2, kTube.bottom - 2}, kBlack);
    // Level 0: the empty tube down to the surface, the liquid below it.
    for (int y = kTubeInsideTop; y < kLevelBaseY; ++y) {
        c.box(kLevelX, y, kLevelX + kSliceWidth - 1, y, kBlack);
        c.pixel(kLevelX + 6, y, kSlate);
    }
    drawLevelSlice(c, {kLevelX, kLevelBaseY});
    for (int y = kLevelBaseY + 3; y <= kTubeInsideBottom; ++y) {
        c.box(kLevelX, y, kLevelX + kSliceWidth - 1, y, kBlue);
        c.pixel(kLevelX + 6, y, kLightCyan);
    }
    // These tube ticks use the same rows as the slider's ticks, so each level lines up with its
    // knob position.
    for (int y = kKnobTop + 11; y <= kKnobBottom + 11; y += kLevelMax / 8) c.line(311, y, 313, y, kLightCyan);
}

// Rows of the level's image: the empty tube, the surface, the liquid; each
// step moves it a pixel, so the rows below it stay liquid and those above
// it empty.
void drawLevelSlice(Canvas& c, At at) {
    const int x1 = at.x, x2 = at.x + kSliceWidth - 1;
    c.box(x1, at.y, x2, at.y, kBlack);
    c.pixel(x1 + 6, at.y, kSlate);
    c.box(x1, at.y + 1, x2, at.y + 1, kLightCyan);
    c.box(x1, at.y + 2, x2, at.y + 2, kBlue);
    c.pixel(x1 + 6, at.y + 2, kLightCyan);
}

// ---- Positioner ----------------------------------------------------------------

void drawPositioner(Canvas& c) {
    // The frame's bottom row is kPad.bottom itself, one row below the black pad.
    c.frame(Rect{kPad.left - 1, kPad.top - 1, kPad.right + 1, kPad.bottom}, kSilver);
    c.box(Rect{kPad.left, kPad.top, kPad.right, kPad.bottom - 1}, kBlack);
    // Every control value from kLeftArrow to kDownArrow gets a housing and a resting face.
    for (int arrow = kLeftArrow; arrow <= kDownArrow; ++arrow) {
        housing(c, rectOf(controlZone(arrow)));
        drawArrowFace(c, arrow, false);
    }
}

void drawArrowFace(Canvas& c, int arrow, bool pressed) {
    // Any arrow value other than left, right or up is treated as down.
    const auto place = [&]() -> Rect {
        switch (arrow) {
        case kLeftArrow: return rectAt(kLeftArrowAt, 39, 13);
        case kRightArrow: return rectAt(kRightArrowAt, 39, 13);
        case kUpArrow: return rectAt(kUpArrowAt, 19, 34);
        default: return rectAt(kDownArrowAt, 19, 34);
        }
    };
    const Rect r = place();
    if (pressed)
        c.raised(r, kBlue, kBlack, kSilver, 1);
    else
        c.raised(r, kSilver, kWhite, kSlate, 1);
    const int ink = pressed ? kYellow : kBlack;
    const int d = pressed ? 1 : 0;
    const int cx = (r.left + r.right) / 2 + d, cy = (r.top + r.bottom) / 2 + d;
    // An arrow head and its shaft, pointing the way the marker goes.
    const int dx = arrow == kLeftArrow ? -1 : arrow == kRightArrow ? 1 : 0;
    const int dy = arrow == kUpArrow ? -1 : arrow == kDownArrow ? 1 : 0;
    const int across = dx != 0 ? 4 : 5, head = dx != 0 ? 8 : 9;
    c.polygon({{cx + dx * head, cy + dy * head},
               {cx - dx * 2 - dy * across, cy - dy * 2 - dx * across},
               {cx - dx * 2 + dy * across, cy - dy * 2 + dx * across}},
              ink);
    const int x1 = cx - dx * 2, x2 = cx - dx * 9, y1 = cy - dy * 2, y2 = cy - dy * 9;
    c.box(dx != 0 ? Rect{std::min(x1, x2), cy - 1, std::max(x1, x2), cy + 1}
                  : Rect{cx - 1, std::min(y1, y2), cx + 1, std::max(y1, y2)},
          ink);
}

// The marker is a 23-pixel black square with a two-colour ring of radius 9 and 8 around
// kMarkerCentre. Crosshair arms run 3 to 6 pixels out, with a white centre pixel.
void drawMarker(Canvas& c, At at) {
    const Rect r = rectAt(at, kMarkerSize, kMarkerSize);
    c.box(r, kBlack);
    const int cx = at.x + kMarkerCentre, cy = at.y + kMarkerCentre;
    c.ring(cx, cy, 9, kLightGreen);
    c.ring(cx, cy, 8, kGreen);
    c.line(cx - 6, cy, cx - 3, cy, kLightGreen);
    c.line(cx + 3, cy, cx + 6, cy, kLightGreen);
    c.line(cx, cy - 6, cx, cy - 3, kLightGreen);
    c.line(cx, cy + 3, cx, cy + 6, kLightGreen);
    c.pixel(cx, cy, kWhite);
}

// ---- Dials -----------------------------------------------------------------------

void drawDials(Canvas& c) {
    // Dial 1: a slate knob on a scale of its detents.
    const Dial& d1 = kDials[0];
    dialPlate(c, kDial1);
    caption(c, d1.centre.x + 2, 233, "VOLUME", kNavy);
    // One tick per detent after the lowest, from DetentStep(low)+1 to DetentStep(high). The ticks
    // run from radius 27 to 31, just outside the black rim at radius 25.
    for (int step = DetentStep(d1.low) + 1; step <= DetentStep(d1.high); ++step)
        radialMark(c, d1.centre, DetentAngle(step), 27, 31, kBlack);
    c.disc(d1.centre.x, d1.centre.y, 25, kBlack);
    c.disc(d1.centre.x, d1.centre.y, 24, d1.face);
    c.disc(d1.centre.x, d1.centre.y, 7, kBlack);
    c.disc(d1.centre.x, d1.centre.y, 6, kSilver);
    // Dial 2: a ribbed knob in a gold ring the pointer runs round.
    const Dial& d2 = kDials[1];
    // Dial 2's plate is the zone valued one past kDial1.
    dialPlate(c, kDial1 + 1);
    c.disc(d2.centre.x, d2.centre.y, 29, kBlack);
    c.disc(d2.centre.x, d2.centre.y, 28, d2.face);
    c.disc(d2.centre.x, d2.centre.y, 15, kBlack);
    c.disc(d2.centre.x, d2.centre.y, 14, kSlate);
    // Twelve ribs, 30 degrees apart, run from radius 5 to 13 across the slate hub inside the gold
    // ring.
    for (int i = 0; i < 12; ++i) radialMark(c, d2.centre, kPi * i / 6, 5, 13, kBlack);
    c.disc(d2.centre.x, d2.centre.y, 4, kSilver);
    // Dial 3: a white face with a clock's twelve marks round it.
    const Dial& d3 = kDials[2];
    dialPlate(c, kDial3);
    // Marks where i is a multiple of 3 reach radius 29 instead of 27, so four of the twelve stand
    // out.
    for (int i = 0; i < 12; ++i) radialMark(c, d3.centre, kPi * i / 6, 24, i % 3 == 0 ? 29 : 27, kBlack);
    c.disc(d3.centre.x, d3.centre.y, 22, kBlack);
    c.disc(d3.centre.x, d3.centre.y, 21, d3.face);
    c.disc(d3.centre.x, d3.centre.y, 7, kBlack);
    c.disc(d3.centre.x, d3.centre.y, 6, kRed);
    // These captions are drawn after both dials, at row 371, below the plates.
    caption(c, d2.centre.x, 371, "BASS");
    caption(c, d3.centre.x, 371, "TUNE");
}

// ---- The row's housings and captions ------------------------------------------------

void drawMiddleRow(Canvas& c) {
    // Each control's housing is drawn before its face, so the face sits on top of it.
    housing(c, rectOf(controlZone(kButtonA)));
    drawButtonA(c, false);
    caption(c, 33, 300, "TOGGLE");
    housing(c, rectOf(controlZone(kMomentary)));
    caption(c, 103, 252, "TONE");
    drawMomentary(c, false);
    housing(c, rectOf(controlZone(kButtonB)));
    drawButtonB(c, false);
    // The labelled plate under the B lamp is separate from the lamp's image rectangle. Lighting
    // the lamp never touches it.
    c.raised(kButtonBFace, kSilver, kWhite, kSlate, 2);
    c.text(173, 279, "B", DefaultFont, 1, 1, kNavy);
    caption(c, 173, 302, "LAMP");
    drawDisplay(c);
    caption(c, 103, 390, "touch the display");
    drawRadio(c);
    caption(c, 232, 390, "RADIO");
    drawSlider(c);
    drawLevelTube(c);
    caption(c, 311, 390, "LEVEL");
    drawPositioner(c);
    caption(c, 412, 360, "POSITION");
    drawDials(c);
}

}  // namespace vt::artwork::busybox
