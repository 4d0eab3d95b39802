// Whether the home control's pictures fit its layout (home_layout.h). The
// build runs it on each picture it has just drawn and fails on a problem;
// the artwork test runs it on the files VTSHOW carries.
//
//   - Every zone lies on a drawn control: at most a quarter of it, and not
//     its middle, is the bare wall.
//   - Every drawn control lies in the zones: outside them there is only the
//     bare wall and what the screen writes or shows without a zone (the
//     title band, the hints on the main screen, the period's line and the
//     texts round it on the timer screen).
//   - Every image the section puts on the screen lies inside the zone that
//     answers for it: the AM/PM buttons, the lamps, the weekday buttons,
//     OK and cancel.
//   - Each clock's face is plain face colour as far as the hands reach,
//     all of it in that clock's drag zones.
//   - The timer screen's period plate is plain, holds the text written at
//     its place, and lies in no zone but the off clock's.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "demo/sections/home/home_layout.h"
#include "tools/artwork/sections/home_colours.h"
#include "tools/artwork/sections/screen16.h"
#include "tools/artwork/zone_rects.h"

namespace vt::artwork::home_art {

namespace check_detail {

using namespace vtshow::home;

inline const TouchZone* zoneOf(std::span<const TouchZone> zones, int kind, int value) {
    for (const TouchZone& z : zones)
        if (z.kind == kind && z.value == value) return &z;
    return nullptr;
}

inline void zonesOnControls(const Screen16& s, std::span<const TouchZone> zones, std::vector<std::string>& problems) {
    for (size_t i = 0; i < zones.size(); ++i) {
        const TouchZone& z = zones[i];
        int wall = 0, all = 0;
        for (int y = z.y1; y <= z.y2; ++y)
            for (int x = z.x1; x <= z.x2; ++x, ++all) wall += s.at(x, y) == kWall;
        const bool middle = s.at((z.x1 + z.x2) / 2, (z.y1 + z.y2) / 2) == kWall;
        if (4 * wall > all || middle)
            problems.push_back("zone " + std::to_string(i + 1) + " (" + where(z) + ") is off its control: " +
                               std::to_string(100 * wall / all) + "% bare wall" + (middle ? ", its middle too" : ""));
    }
}

// Whatever is drawn outside every zone, beyond the places `unzoned` allows.
inline void drawnOutsideZones(const Screen16& s, std::span<const TouchZone> zones, std::span<const Rect> unzoned,
                              std::vector<std::string>& problems) {
    int drawn = 0;
    Rect reach{Screen16::kWidth, Screen16::kHeight, -1, -1};
    for (int y = 0; y < Screen16::kHeight; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) {
            if (s.at(x, y) == kWall) continue;
            const auto holds = [&](const Rect& r) { return r.contains(Rect{x, y, x, y}); };
            const auto zoned = [&](const TouchZone& z) { return z.contains(x, y); };
            if (std::any_of(zones.begin(), zones.end(), zoned) || std::any_of(unzoned.begin(), unzoned.end(), holds))
                continue;
            ++drawn;
            reach = {std::min(reach.left, x), std::min(reach.top, y), std::max(reach.right, x), std::max(reach.bottom, y)};
        }
    if (drawn)
        problems.push_back(std::to_string(drawn) + " pixels drawn outside every zone, within " +
                           std::to_string(reach.left) + "-" + std::to_string(reach.right) + ", " +
                           std::to_string(reach.top) + "-" + std::to_string(reach.bottom));
}

inline void imageInZone(const char* what, Place at, Size size, const TouchZone* zone, std::vector<std::string>& problems) {
    const Rect r{at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
    if (!zone || !holds(*zone, r))
        problems.push_back(std::string(what) + " at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                           " is not inside its zone" + (zone ? " " + where(*zone) : std::string()));
}

inline void weekdays(std::span<const TouchZone> zones, int kind, std::vector<std::string>& problems) {
    for (int d = 1; d <= kDays; ++d)
        imageInZone(("the " + std::string(kDayNames[size_t(d - 1)]) + " button").c_str(),
                    {kWeekdayX[size_t(d - 1)], kWeekdayY}, kDaySize, zoneOf(zones, kind, d), problems);
}

inline void face(const Screen16& s, const char* name, Place centre, std::span<const TouchZone> zones, int dragKind,
                 int dragValue, std::vector<std::string>& problems) {
    int notFace = 0, outside = 0;
    for (int dy = -kHandReach; dy <= kHandReach; ++dy)
        for (int dx = -kHandReach; dx <= kHandReach; ++dx) {
            if (dx * dx + dy * dy > kHandReach * kHandReach) continue;
            const int x = centre.x + dx, y = centre.y + dy;
            notFace += s.at(x, y) != kFaceColour;
            bool dragged = false;
            for (const TouchZone& z : zones) dragged |= z.kind == dragKind && z.value == dragValue && z.contains(x, y);
            outside += !dragged;
        }
    if (notFace) problems.push_back(std::string(name) + "'s face has " + std::to_string(notFace) + " pixels the hands would wipe");
    if (outside) problems.push_back(std::string(name) + "'s hands reach " + std::to_string(outside) + " pixels outside its drag zones");
}

}  // namespace check_detail

inline std::vector<std::string> mainScreenProblems(const Screen16& s) {
    using namespace check_detail;
    std::vector<std::string> problems;
    zonesOnControls(s, kMainZones, problems);
    drawnOutsideZones(s, kMainZones, kMainUnzoned, problems);
    const ClockPlace& wall = kClocks[kWallClock - 1];
    imageInZone("AM", wall.am, kHalfButtonSize, zoneOf(kMainZones, kClockKind, kAmButton), problems);
    imageInZone("PM", wall.pm, kHalfButtonSize, zoneOf(kMainZones, kClockKind, kPmButton), problems);
    for (int n = 1; n <= kLights; ++n)
        imageInZone(("lamp " + std::to_string(n)).c_str(), kLightPlaces[size_t(n - 1)], kLightSize,
                    zoneOf(kMainZones, kSwitchKind, n), problems);
    weekdays(kMainZones, kWeekdayKind, problems);
    face(s, "the wall clock", wall.centre, kMainZones, kClockKind, kDragHands, problems);
    return problems;
}

inline std::vector<std::string> timerScreenProblems(const Screen16& s) {
    using namespace check_detail;
    std::vector<std::string> problems;
    zonesOnControls(s, kTimerZones, problems);
    drawnOutsideZones(s, kTimerZones, kTimerUnzoned, problems);
    for (int c = kOnClock; c <= kOffClock; ++c) {
        const ClockPlace& clock = kClocks[size_t(c - 1)];
        const int half = 2 * (c - 1);
        imageInZone("AM", clock.am, kHalfButtonSize, zoneOf(kTimerZones, kTimerHalfKind, half), problems);
        imageInZone("PM", clock.pm, kHalfButtonSize, zoneOf(kTimerZones, kTimerHalfKind, half + 1), problems);
        face(s, c == kOnClock ? "the on clock" : "the off clock", clock.centre, kTimerZones, kTimerDragKind, c, problems);
    }
    imageInZone("OK", kOkPlace, kEndButtonSize, zoneOf(kTimerZones, kTimerEndKind, kOk), problems);
    imageInZone("cancel", kCancelPlace, kEndButtonSize, zoneOf(kTimerZones, kTimerEndKind, kCancel), problems);
    weekdays(kTimerZones, kToggleDayKind, problems);
    // The period's plate.
    int notPlate = 0;
    for (int y = kPeriodPlate.top; y <= kPeriodPlate.bottom; ++y)
        for (int x = kPeriodPlate.left; x <= kPeriodPlate.right; ++x) {
            notPlate += s.at(x, y) != kPeriodColour;
            for (const TouchZone& z : kTimerZones)
                if (z.contains(x, y) && !(z.kind == kTimerDragKind && z.value == kOffClock)) {
                    problems.push_back("the period's plate lies in zone " + where(z));
                    return problems;
                }
        }
    if (notPlate) problems.push_back("the period's plate has " + std::to_string(notPlate) + " pixels not of its colour");
    return problems;
}

}  // namespace vt::artwork::home_art
