// The home control's artwork, 640x480 in 16 colours: HOMEBCK1.PIC (the
// main screen: four light panels with their switches, the wall clock in its
// housing, the exit button, the weekday row), HOMEBCK2.PIC (the timer
// screen: the on and off clocks, the period display, OK and cancel, the
// weekday toggles) and HOMEOVLY.IMG (AM/PM lit and unlit, a light on and
// off, OK and cancel pressed and released, each weekday lit and plain).
//
// Every control is a panel on its zones of the section's layout, with the
// bare wall between controls; each image is drawn and cut at the place the
// section puts it, exactly its size. Drawing a picture checks it against
// the layout (home_layout_check.h), so a control moved off its zone fails
// the build.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "demo/sections/home/home_layout.h"
#include "tools/artwork/art_table.h"
#include "tools/artwork/sections/home_colours.h"
#include "tools/artwork/sections/home_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::home_art {

using namespace graphics;
using namespace vtshow::home;
using vtshow::TouchZone;

namespace {

constexpr std::array<Rgb, 16> kColours{{
    {0, 0, 0},     {40, 52, 36},  {6, 9, 16},    {17, 23, 33},  {30, 38, 50},  {52, 6, 8},
    {3, 5, 9},     {58, 55, 45},  {34, 37, 42},  {8, 16, 40},   {12, 12, 17},  {63, 49, 14},
    {63, 30, 0},   {12, 42, 24},  {44, 33, 12},  {62, 61, 56},
}};

// The point at radius r towards minute mark `mark` (0 up) from the centre.
graphics::Point atMark(Place centre, double r, int mark) {
    const double a = mark * M_PI / 30;
    return {centre.x + int(std::lround(r * std::sin(a))), centre.y - int(std::lround(r * std::cos(a)))};
}

Rect rectAt(Place p, Size s) { return {p.x, p.y, p.x + s.width - 1, p.y + s.height - 1}; }

// A control's panel: raised steel with a black outline.
void panel(Canvas& c, const Rect& r) { c.raised(r, kPanel, kPanelLight, kShadow, 2); }

void caption(Canvas& c, int x, int y, std::string_view s, int colour, int size = 2) {
    c.text(x, y, s, SmallFont, size, 1, colour);
}

// ---- Pieces shared by both screens ---------------------------------------------------

void titleBand(Canvas& c) {
    c.box(Rect{0, 0, 639, kTitleBandBottom}, kCream);
    c.line(0, kTitleBandBottom + 1, 639, kTitleBandBottom + 1, kShadow);
}

// A clock face of radius kFaceRadius: brass rim, the plain face where the
// hands turn, the minute and hour marks outside the hands' reach.
void clockFace(Canvas& c, Place centre) {
    c.disc(centre.x, centre.y, kFaceRadius + 9, kShadow);
    c.disc(centre.x, centre.y, kFaceRadius + 7, kBrass);
    c.ring(centre.x, centre.y, kFaceRadius + 4, kShadow);
    c.disc(centre.x, centre.y, kFaceRadius, kFaceColour);
    c.ring(centre.x, centre.y, kFaceRadius, kShadow);
    for (int mark = 0; mark < 60; ++mark) {
        const bool hour = mark % 5 == 0;
        const auto outer = atMark(centre, kFaceRadius - 3, mark);
        const auto inner = atMark(centre, hour ? kFaceRadius - 14 : kFaceRadius - 7, mark);
        c.line(inner.x, inner.y, outer.x, outer.y, hour ? int(kTextColour) : kMuted);
        if (mark % 15 == 0) {
            const auto side = atMark(centre, kFaceRadius - 14, mark + 1);
            const auto side2 = atMark(centre, kFaceRadius - 14, mark - 1);
            c.polygon({{outer.x, outer.y}, {side.x, side.y}, {side2.x, side2.y}}, kTextColour);
        }
    }
}

// A frame round an AM/PM button's place, inside its zone.
void halfSocket(Canvas& c, Place at) {
    c.sunken(Rect{at.x - 4, at.y - 4, at.x + kHalfButtonSize.width + 3, at.y + kHalfButtonSize.height + 3}, kShadow,
             kPanelLight, kShadow, 1);
}

void halfButton(Canvas& c, Place at, bool am, bool lit) {
    const Rect r = rectAt(at, kHalfButtonSize);
    if (lit) {
        c.raised(r, kAmber, kCream, kBrass, 2);
    } else {
        c.sunken(r, kShadow, kPanelLight, kShadow, 1);
    }
    caption(c, at.x + kHalfButtonSize.width / 2, at.y + 5, am ? "AM" : "PM", lit ? int(kTextColour) : kMuted);
}

void dayButton(Canvas& c, int d, bool lit) {
    const Rect r = rectAt({kWeekdayX[size_t(d - 1)], kWeekdayY}, kDaySize);
    if (lit) c.raised(r, kAmber, kCream, kBrass, 2);
    else c.raised(r, kPanelLight, kCream, kShadow, 2);
    caption(c, (r.left + r.right) / 2, r.top + 11, kDayNames[size_t(d - 1)], lit ? int(kTextColour) : kCream);
}

// The weekday row: one groove between each two days' zones.
void weekdayRow(Canvas& c, std::span<const TouchZone> zones, int kind) {
    for (const TouchZone& z : zones)
        if (z.kind == kind) panel(c, Rect{z.x1 + 1, z.y1 + 1, z.x2 - 1, z.y2 - 1});
    for (int d = 1; d <= kDays; ++d) dayButton(c, d, false);
}

// ---- HOMEBCK1.PIC -----------------------------------------------------------------------

void lightImage(Canvas& c, Place at, bool on) {
    const Rect r = rectAt(at, kLightSize);
    c.sunken(r, kShadow, kPanelLight, kShadow, 1);
    const int cx = at.x + kLightSize.width / 2, cy = at.y + 22;
    if (on) {
        for (int mark = 0; mark < 60; mark += 5) {
            if (mark >= 25 && mark <= 35) continue;
            const auto a = atMark({int16_t(cx), int16_t(cy)}, 19, mark);
            const auto b = atMark({int16_t(cx), int16_t(cy)}, 24, mark);
            c.line(a.x, a.y, b.x, b.y, kAmber);
        }
        c.disc(cx, cy, 15, kBrass);
        c.disc(cx, cy, 14, kAmber);
        c.disc(cx - 4, cy - 5, 4, kCream);
    } else {
        c.disc(cx, cy, 15, kPanelLight);
        c.disc(cx, cy, 14, kMuted);
        c.disc(cx - 4, cy - 5, 3, kPanelLight);
    }
    c.box(Rect{cx - 7, cy + 14, cx + 7, cy + 26}, kBrass);
    for (int y = cy + 17; y <= cy + 25; y += 3) c.line(cx - 7, y, cx + 7, y, kShadow);
    c.box(Rect{cx - 3, cy + 27, cx + 3, cy + 29}, kShadow);
}

void lightRows(Canvas& c) {
    for (int n = 1; n <= kLights; ++n) {
        const TouchZone& edit = kMainZones[size_t(n - 1)];
        const Rect row{edit.x1 + 3, std::max<int>(edit.y1, kTitleBandBottom + 2) + 2, edit.x2 - 2, edit.y2 - 2};
        panel(c, row);
        const int mid = (row.top + row.bottom) / 2;
        // A small clock: the timer.
        c.disc(row.left + 26, mid, 17, kBrass);
        c.disc(row.left + 26, mid, 15, kFaceColour);
        c.line(row.left + 26, mid, row.left + 26, mid - 11, kTextColour);
        c.line(row.left + 26, mid, row.left + 33, mid + 4, kTextColour);
        c.textLeft(row.left + 54, mid - 22, "Light " + std::to_string(n), SmallFont, 2, 1, kCream, true);
        c.textLeft(row.left + 54, mid - 2, kRoomNames[size_t(n - 1)], SmallFont, 3, 2, kAmber);
        c.textLeft(row.left + 54, mid + 12, "touch to set its timer", SmallFont, 1, 1, kMuted);

        const TouchZone& sw = kMainZones[size_t(8 - n)];
        panel(c, Rect{sw.x1 + 2, std::max<int>(sw.y1, kTitleBandBottom + 2) + 2, sw.x2 - 3, sw.y2 - 2});
        lightImage(c, kLightPlaces[size_t(n - 1)], false);
    }
}

void clockHousing(Canvas& c, Place centre, Rect body, Rect top) {
    panel(c, body);
    c.box(Rect{top.left, top.top, top.right, body.top + 2}, kPanel);
    c.raised(top, kPanel, kPanelLight, kShadow, 2);
    c.box(Rect{top.left + 3, top.bottom - 1, top.right - 3, body.top + 3}, kPanel);
    clockFace(c, centre);
}

void mainPicture(Canvas& c) {
    c.box(Rect{0, 0, 639, 479}, kWall);
    titleBand(c);
    lightRows(c);
    // The wall clock in its housing, AM and PM in its top corners.
    clockHousing(c, kClocks[2].centre, Rect{340, 78, 636, 343}, Rect{409, kTitleBandBottom + 4, 549, 80});
    for (const TouchZone& z : {kMainZones[8], kMainZones[9]})
        panel(c, Rect{z.x1 + 3, kTitleBandBottom + 4, z.x2 - 3, z.y2 - 3});
    caption(c, kClocks[2].centre.x, kTitleBandBottom + 14, "Wall clock", kCream, 2);
    halfSocket(c, kClocks[2].am);
    halfSocket(c, kClocks[2].pm);
    halfButton(c, kClocks[2].am, true, false);
    halfButton(c, kClocks[2].pm, false, false);
    caption(c, 478, 318, "Drag the hands to set the time", kCream, 1);
    // Exit.
    const TouchZone& exit = kMainZones[18];
    c.raised(Rect{exit.x1 + 4, exit.y1 + 3, exit.x2 - 4, exit.y2 - 3}, kRed, kCream, kShadow, 2);
    caption(c, (exit.x1 + exit.x2) / 2, exit.y1 + 12, "EXIT", kCream, 2);
    // Hints on the bare wall.
    c.textLeft(kHints.left, kHints.top + 2, "Touch a lamp to switch it, a panel to set its timer.", SmallFont, 1, 1, kMuted);
    c.textLeft(kHints.left, kHints.top + 22, "Touch a day below to make it today.", SmallFont, 1, 1, kMuted);
    weekdayRow(c, kMainZones, kWeekdayKind);
}

// ---- HOMEBCK2.PIC -----------------------------------------------------------------------

void endButton(Canvas& c, Place at, std::string_view label, int face, bool pressed) {
    const Rect r = rectAt(at, kEndButtonSize);
    if (pressed) {
        c.sunken(r, kAmber, kCream, kShadow, 2);
        caption(c, at.x + kEndButtonSize.width / 2 + 1, at.y + 6, label, kTextColour);
    } else {
        c.raised(r, face, kCream, kShadow, 2);
        caption(c, at.x + kEndButtonSize.width / 2, at.y + 5, label, kCream);
    }
}

void endPanel(Canvas& c, const TouchZone& z, Place at, std::string_view label, int face) {
    c.raised(Rect{z.x1 + 4, z.y1 + 3, z.x2 - 4, z.y2 - 3}, kPanel, kPanelLight, kShadow, 2);
    endButton(c, at, label, face, false);
}

void timerPicture(Canvas& c) {
    c.box(Rect{0, 0, 639, 479}, kWall);
    titleBand(c);
    const int top = kTitleBandBottom + 4;
    clockHousing(c, kClocks[0].centre, Rect{3, 76, 317, 339}, Rect{96, top, 230, 79});
    clockHousing(c, kClocks[1].centre, Rect{324, 75, 636, 339}, Rect{410, top, 548, 78});
    for (const TouchZone& z : kTimerZones)
        if (z.kind == kTimerHalfKind) panel(c, Rect{z.x1 + 3, top, z.x2 - 3, z.y2 - 3});
    for (int clock = 0; clock < 2; ++clock) {
        halfSocket(c, kClocks[size_t(clock)].am);
        halfSocket(c, kClocks[size_t(clock)].pm);
        halfButton(c, kClocks[size_t(clock)].am, true, false);
        halfButton(c, kClocks[size_t(clock)].pm, false, false);
    }
    caption(c, kClocks[0].centre.x, top + 10, "Lights on", kAmber, 2);
    caption(c, kClocks[1].centre.x, top + 10, "Lights off", kCream, 2);
    caption(c, kClocks[0].centre.x, 318, "Drag the hands, AM or PM", kCream, 1);
    caption(c, kClocks[1].centre.x, 318, "Drag the hands, AM or PM", kCream, 1);
    // The period: the display's plate where the section writes it.
    c.textLeft(kPeriodPlate.left - 118, kPeriodPlate.top + 2, "Lights on for", SmallFont, 3, 2, kCream);
    c.textLeft(kPeriodPlate.right + 8, kPeriodPlate.top + 2, "h:m", SmallFont, 3, 2, kMuted);
    c.sunken(Rect{kPeriodPlate.left - 2, kPeriodPlate.top - 2, kPeriodPlate.right + 2, kPeriodPlate.bottom + 2},
             kPeriodColour, kPanelLight, kShadow, 1);
    c.box(kPeriodPlate, kPeriodColour);
    endPanel(c, kTimerZones[0], kOkPlace, "OK", kGreen);
    endPanel(c, kTimerZones[1], kCancelPlace, "CANCEL", kRed);
    weekdayRow(c, kTimerZones, kToggleDayKind);
    caption(c, 320, 384, "The days the timer works on:", kMuted, 1);
}

Screen16 screenOf(ArtScreen& s) { return artwork::screenOf(readPlanes(s.guest)); }

void checked(const char* file, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    std::string all = std::string(file) + " does not fit the home control's layout:";
    for (const std::string& p : problems) all += "\n  " + p;
    throw std::runtime_error(all);
}

// A text the section writes over the picture, at (x, y) in `style`: each of
// `texts` written in turn (and wiped again) changes only pixels `allowed`
// says it may, given the picture under them; otherwise a problem naming
// `what` and the first pixel.
std::vector<std::string> writtenOutside(ArtScreen& s, const std::string& what, const std::vector<std::string>& texts,
                                        int x, int y, const vtshow::TextStyle& style,
                                        const std::function<bool(int x, int y, const Screen16& under)>& allowed) {
    const Screen16 before = screenOf(s);
    std::vector<std::string> problems;
    for (const std::string& text : texts) {
        vtshow::DrawStyledText(s.graph, x, y, text, style);
        const Screen16 after = screenOf(s);
        for (int py = 0; py < Screen16::kHeight; ++py)
            for (int px = 0; px < Screen16::kWidth; ++px)
                if (after.at(px, py) != before.at(px, py) && !allowed(px, py, before)) {
                    problems.push_back(what + " \"" + text + "\" leaves its place at " + std::to_string(px) + "," +
                                       std::to_string(py));
                    py = Screen16::kHeight;
                    break;
                }
        writePlanes(s.guest, planesOf(before));
    }
    return problems;
}

// The title, with names from none to the longest, the widest and the
// deepest letters, stays in the title band.
std::vector<std::string> titleProblems(ArtScreen& s) {
    std::vector<std::string> titles;
    for (const char* name : {"", "Vantor", "MMMMMMMMMMMMMMMMMM", "Happy Grey Jupiter"})
        titles.push_back(std::string(name) + " Home Control");
    return writtenOutside(s, "the title", titles, kTitleCentre, kTitleY, HomeTitleStyle(kTextColour),
                          [](int, int y, const Screen16&) { return y <= kTitleBandBottom; });
}

// The period's texts stay on its plate; the caption naming the light lies on
// the bare wall, in no zone.
std::vector<std::string> timerTextProblems(ArtScreen& s) {
    std::vector<std::string> problems = titleProblems(s);
    for (const std::string& p :
         writtenOutside(s, "the period", {"00:00", "23:59", "08:48", "11:11"}, kPeriodPlace.x, kPeriodPlace.y,
                        HomeTextStyle(kTextColour),
                        [](int x, int y, const Screen16&) { return kPeriodPlate.contains(Rect{x, y, x, y}); }))
        problems.push_back(p);
    std::vector<std::string> captions;
    for (int n = 1; n <= kLights; ++n) captions.push_back(LightCaption(n));
    for (const std::string& p : writtenOutside(
             s, "the caption", captions, kLightCaptionCentre, kLightCaptionY, LightCaptionStyle(kCaptionColour),
             [](int x, int y, const Screen16& under) {
                 return under.at(x, y) == kWall &&
                        std::none_of(kTimerZones.begin(), kTimerZones.end(),
                                     [&](const TouchZone& z) { return z.contains(x, y); });
             }))
        problems.push_back(p);
    return problems;
}

// A picture drawn, then checked against the layout and with the texts the
// section writes on it.
void drawChecked(ArtScreen& s, const char* file, void (*picture)(Canvas&),
                 std::vector<std::string> (*layout)(const Screen16&), std::vector<std::string> (*texts)(ArtScreen&)) {
    setOwnColours(s.graph, kColours);
    picture(s.canvas);
    std::vector<std::string> problems = layout(screenOf(s));
    for (const std::string& p : texts(s)) problems.push_back(p);
    checked(file, problems);
}

void drawMain(ArtScreen& s) { drawChecked(s, "HOMEBCK1.PIC", mainPicture, mainScreenProblems, titleProblems); }
void drawTimer(ArtScreen& s) { drawChecked(s, "HOMEBCK2.PIC", timerPicture, timerScreenProblems, timerTextProblems); }

// ---- HOMEOVLY.IMG -------------------------------------------------------------------------

// Each image drawn over the screen it is put on, at its place, and cut
// there.
void drawImages(ArtScreen& s) {
    setOwnColours(s.graph, kColours);
    Canvas& c = s.canvas;
    mainPicture(c);
    const ClockPlace& wall = kClocks[2];
    const auto cut = [&](Place at, Size size) { s.grab(rectAt(at, size)); };
    halfButton(c, wall.am, true, true), cut(wall.am, kHalfButtonSize);
    halfButton(c, wall.am, true, false), cut(wall.am, kHalfButtonSize);
    halfButton(c, wall.pm, false, true), cut(wall.pm, kHalfButtonSize);
    halfButton(c, wall.pm, false, false), cut(wall.pm, kHalfButtonSize);
    lightImage(c, kLightPlaces[0], true), cut(kLightPlaces[0], kLightSize);
    lightImage(c, kLightPlaces[0], false), cut(kLightPlaces[0], kLightSize);
    timerPicture(c);
    endButton(c, kOkPlace, "OK", kGreen, true), cut(kOkPlace, kEndButtonSize);
    endButton(c, kOkPlace, "OK", kGreen, false), cut(kOkPlace, kEndButtonSize);
    endButton(c, kCancelPlace, "CANCEL", kRed, true), cut(kCancelPlace, kEndButtonSize);
    endButton(c, kCancelPlace, "CANCEL", kRed, false), cut(kCancelPlace, kEndButtonSize);
    for (int lit = 1; lit >= 0; --lit)
        for (int d = 1; d <= kDays; ++d) {
            const Place at{kWeekdayX[size_t(d - 1)], kWeekdayY};
            dayButton(c, d, lit);
            cut(at, kDaySize);
        }
    if (s.blocks.size() != size_t(kImageCount)) throw std::logic_error("HOMEOVLY.IMG: the image count is off");
}

}  // namespace

std::vector<ArtFile> rows() {
    return {{"HOMEBCK1.PIC", ArtKind::Picture, kMode640x480x16, drawMain},
            {"HOMEBCK2.PIC", ArtKind::Picture, kMode640x480x16, drawTimer},
            {"HOMEOVLY.IMG", ArtKind::ImageSet, kMode640x480x16, drawImages}};
}

}  // namespace vt::artwork::home_art
