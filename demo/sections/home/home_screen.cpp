/*
 * Draws the home control's screens, clocks and period text onto the framework's graphics and its
 * overlay image set. MainScreen and TimerScreen paint a whole picture, then the buttons, lights
 * and title on top of it. Clock compares the hands it is asked for with the positions in drawn_
 * for that clock. It erases only the hands that moved before redrawing, unless forced. Period
 * erases its old text before writing the new one, so the caller must keep the string it passed.
 */
#include "demo/sections/home/home_screen.h"

#include "demo/framework/styled_text.h"

namespace vt::vtshow::home {

// Every overlay image comes from the one set loaded as kImageSet; at is the image's top-left
// place.
void HomeScreen::Put(int image, Place at) { fw_.images.PutSetImage(at.x, at.y, kImageSet, image, 0); }

void HomeScreen::MainScreen(const LightTimers& timers, int today, int32_t t) {
    fw_.ShowPicture("HOMEBCK1.PIC");
    // Days are numbered from 1, so only day today is lit.
    for (int d = 1; d <= kDays; ++d) Weekday(d, d == today);
    Lights(timers);
    HalfButtons(kWallClock, HalfOf(t));
    Title();
}

void HomeScreen::TimerScreen(int light, const std::array<bool, kDays>& days) {
    fw_.ShowPicture("HOMEBCK2.PIC");
    Weekdays(days);
    Title();
    DrawStyledText(fw_.graph, kLightCaptionCentre, kLightCaptionY, LightCaption(light), LightCaptionStyle(kCaptionColour));
}

void HomeScreen::Title() {
    DrawStyledText(fw_.graph, kTitleCentre, kTitleY, fw_.settings.CompanyName + " Home Control",
                   HomeTitleStyle(kTextColour));
}

void HomeScreen::Lights(const LightTimers& timers) {
    // Lights are numbered from 1, while their timers are indexed from 0.
    for (int n = 1; n <= kLights; ++n) Light(n, timers[size_t(n - 1)].lightOn);
}

void HomeScreen::Light(int n, bool on) { Put(on ? kLightOn : kLightOff, kLightPlaces[size_t(n - 1)]); }

void HomeScreen::Weekday(int d, bool lit) {
    // The image number is the base plus the day, so day 3 lit is kDayLitBase + 3.
    Put((lit ? kDayLitBase : kDayPlainBase) + d, {kWeekdayX[size_t(d - 1)], kWeekdayY});
}

void HomeScreen::Weekdays(const std::array<bool, kDays>& lit) {
    for (int d = 1; d <= kDays; ++d) Weekday(d, lit[size_t(d - 1)]);
}

void HomeScreen::HalfButtons(int c, int h) {
    const ClockPlace& clock = kClocks[size_t(c - 1)];
    if (h == 0) {
        Put(kPmUnlit, clock.pm);
        Put(kAmLit, clock.am);
    } else {
        Put(kAmUnlit, clock.am);
        Put(kPmLit, clock.pm);
    }
}

void HomeScreen::HandAt(int c, Hand hand, int mark, int colour) {
    graphics::Graph& g = fw_.graph;
    g.setLineStyle(graphics::SolidLn, 0, graphics::kNormWidth);
    g.setColor(colour);
    g.setFillStyle(graphics::SolidFill, colour);
    const auto corners = HandTriangle(kClocks[size_t(c - 1)].centre, hand, mark);
    const std::array<graphics::Point, 3> points{{{corners[0].x, corners[0].y},
                                                 {corners[1].x, corners[1].y},
                                                 {corners[2].x, corners[2].y}}};
    g.fillPoly(points);
}

void HomeScreen::Clock(int c, int32_t t, Hand highlight, bool forced) {
    const HandPositions now = HandsAt(t);
    HandPositions& last = drawn_[size_t(c - 1)];
    // The second call leaves the buttons showing the current half, whichever half was drawn
    // before.
    if (now.half() != last.half() || forced) {
        HalfButtons(c, last.half());
        HalfButtons(c, now.half());
    }
    const bool seconds = kClocks[size_t(c - 1)].seconds;
    const bool moved = now.minute != last.minute || now.hourPosition != last.hourPosition ||
                       (seconds && now.second != last.second);
    if (!moved && !forced) return;
    // Moved hands are erased by filling their old triangles in the face colour.
    if (seconds && now.second != last.second) HandAt(c, Hand::Second, last.second, kFaceColour);
    if (now.minute != last.minute) HandAt(c, Hand::Minute, last.minute, kFaceColour);
    if (now.hourPosition != last.hourPosition) HandAt(c, Hand::Hour, last.hourMark(), kFaceColour);
    // Hour and minute are redrawn every time this runs, even when they have not moved, because an
    // erased hand may have covered part of them.
    HandAt(c, Hand::Hour, now.hourMark(), highlight == Hand::Hour ? kHighlightColour : kHourHandColour);
    HandAt(c, Hand::Minute, now.minute, highlight == Hand::Minute ? kHighlightColour : kMinuteHandColour);
    if (seconds) HandAt(c, Hand::Second, now.second, kSecondHandColour);
    // This records what is now on screen, so the next call erases from here.
    last = now;
}

void HomeScreen::Period(std::string& shown, int32_t on, int32_t off) {
    // The old text is overdrawn in kPeriodColour before the new text is written in the text
    // colour.
    DrawStyledText(fw_.graph, kPeriodPlace.x, kPeriodPlace.y, shown, HomeTextStyle(kPeriodColour));
    shown = PeriodText(on, off);
    DrawStyledText(fw_.graph, kPeriodPlace.x, kPeriodPlace.y, shown, HomeTextStyle(kTextColour));
}

}  // namespace vt::vtshow::home
