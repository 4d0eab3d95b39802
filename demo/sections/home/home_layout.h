// The home control as geometry: the two driver windows (the main screen's
// 20 zones, the timer screen's 17), the three clocks (centre, AM and PM
// buttons), where every image of HOMEOVLY.IMG goes and how big it is, the
// period display and the colours the section draws with. The section, the
// artwork generator (which draws HOMEBCK1.PIC, HOMEBCK2.PIC and the images
// to fit, and checks that every zone lies on its drawn control) and the
// tests read these tables, so a control's picture and the zone a touch
// finds are one place.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "demo/framework/styled_text.h"
#include "demo/framework/graphics_state.h"
#include "demo/framework/zone_windows.h"

namespace vt::vtshow::home {

// ---- Zone kinds (byte 10) and values (byte 11) -------------------------------

// The main screen.
enum MainKind : uint8_t {
    kEditTimerKind = 1,  // value: the light 1-4
    kSwitchKind = 2,     // value: the light 1-4
    kWeekdayKind = 3,    // value: the day 1 (Sunday) - 7 (Saturday)
    kClockKind = 4,      // value: kDragHands, kAmButton or kPmButton
    kExitKind = 5,
};
enum ClockValue : uint8_t { kDragHands = 1, kAmButton = 2, kPmButton = 3 };

// The timer screen.
enum TimerKind : uint8_t {
    kTimerDragKind = 1,   // value: the clock 1 (on) or 2 (off)
    kToggleDayKind = 2,   // value: the day 1-7
    kTimerHalfKind = 3,   // value v: clock v / 2 + 1, half v % 2
    kTimerEndKind = 4,    // value: kOk or kCancel
};
enum EndValue : uint8_t { kOk = 1, kCancel = 2 };

inline constexpr std::array<uint8_t, 4> kWindowBytes{0x12, 0, 0, 0};

// In the order the driver searches them.
inline constexpr std::array<TouchZone, 20> kMainZones{{
    {0, 232, 0, 97, kEditTimerKind, 1},
    {0, 232, 98, 178, kEditTimerKind, 2},
    {0, 232, 179, 255, kEditTimerKind, 3},
    {0, 232, 256, 334, kEditTimerKind, 4},
    {233, 336, 256, 334, kSwitchKind, 4},
    {233, 336, 179, 255, kSwitchKind, 3},
    {233, 336, 97, 178, kSwitchKind, 2},
    {233, 336, 0, 96, kSwitchKind, 1},
    {337, 405, 0, 75, kClockKind, kAmButton},
    {553, 639, 0, 75, kClockKind, kPmButton},
    {337, 639, 76, 346, kClockKind, kDragHands},
    {406, 552, 0, 75, kClockKind, kDragHands},
    {112, 182, 401, 479, kWeekdayKind, 2},
    {183, 258, 401, 479, kWeekdayKind, 3},
    {259, 355, 401, 479, kWeekdayKind, 4},
    {356, 440, 401, 479, kWeekdayKind, 5},
    {441, 516, 401, 479, kWeekdayKind, 6},
    {517, 639, 401, 479, kWeekdayKind, 7},
    {0, 180, 347, 392, kExitKind, 0},
    {0, 111, 401, 479, kWeekdayKind, 1},
}};

inline constexpr std::array<TouchZone, 17> kTimerZones{{
    {0, 164, 347, 397, kTimerEndKind, kOk},
    {475, 639, 347, 397, kTimerEndKind, kCancel},
    {0, 111, 400, 479, kToggleDayKind, 1},
    {112, 183, 400, 479, kToggleDayKind, 2},
    {184, 258, 400, 479, kToggleDayKind, 3},
    {259, 354, 400, 479, kToggleDayKind, 4},
    {355, 441, 400, 479, kToggleDayKind, 5},
    {442, 514, 400, 479, kToggleDayKind, 6},
    {515, 639, 400, 479, kToggleDayKind, 7},
    {0, 92, 0, 72, kTimerHalfKind, 0},
    {234, 320, 0, 72, kTimerHalfKind, 1},
    {321, 406, 0, 71, kTimerHalfKind, 2},
    {552, 639, 0, 71, kTimerHalfKind, 3},
    {0, 320, 73, 342, kTimerDragKind, 1},
    {93, 233, 0, 72, kTimerDragKind, 1},
    {407, 551, 0, 71, kTimerDragKind, 2},
    {321, 639, 72, 342, kTimerDragKind, 2},
}};

inline constexpr WindowSpec kMainWindow[] = {
    {.range = kPixels640x480, .zones = kMainZones, .word0 = 1, .bytes08 = kWindowBytes}};
inline constexpr WindowSpec kTimerWindow[] = {
    {.range = kPixels640x480, .zones = kTimerZones, .word0 = 1, .bytes08 = kWindowBytes}};

// ---- Places -----------------------------------------------------------------

struct Place {
    int16_t x, y;
};

// Clock 1 the timer's on time, 2 its off time, 3 the wall clock (the same
// place as 2, on the other screen).
struct ClockPlace {
    Place centre, am, pm;
    bool seconds;  // a seconds hand
};
inline constexpr int kClockCount = 3;
inline constexpr int kOnClock = 1, kOffClock = 2, kWallClock = 3;
inline constexpr std::array<ClockPlace, kClockCount> kClocks{{
    {{163, 185}, {40, 45}, {250, 45}, false},
    {{478, 185}, {355, 44}, {565, 44}, false},
    {{478, 185}, {355, 44}, {565, 44}, true},
}};
inline constexpr int kFaceRadius = 110;

inline constexpr int kLights = 4;
inline constexpr std::array<Place, kLights> kLightPlaces{{{250, 40}, {250, 120}, {250, 200}, {250, 278}}};

inline constexpr int kDays = 7;
inline constexpr int16_t kWeekdayY = 422;
inline constexpr std::array<int16_t, kDays> kWeekdayX{45, 116, 185, 264, 359, 447, 520};
inline constexpr std::array<std::string_view, kDays> kDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

inline constexpr Place kOkPlace{25, 368}, kCancelPlace{505, 369};

// The period display: its text's top-left corner (and a pixel to the
// right), written over a plate of kPeriodColour.
inline constexpr Place kPeriodPlace{332, 342};

// The text of the period: the small stroked font at size 4, drawn again a
// pixel to the right.
inline TextStyle HomeTextStyle(int colour) {
    return {.font = graphics::SmallFont, .size = 4, .colour = colour, .doubledDx = 1};
}

// The title on both screens, the company's name and " Home Control": the
// small stroked font at twice its own size (drawn again a pixel to the
// right), centred on the screen by its width, its top at kTitleY.
inline constexpr int kTitleCentre = 320, kTitleY = 1;
inline TextStyle HomeTitleStyle(int colour) {
    return {.font = graphics::SmallFont,
            .size = 0,
            .multX = 2,
            .multY = 2,
            .colour = colour,
            .horizontal = graphics::CenterText,
            .doubledDx = 1};
}

// The timer screen says whose timer it is: "Timer of light n: ROOM", centred
// on kLightCaptionCentre with its top at kLightCaptionY, on the wall between
// the period and the weekday row, in the small stroked font at 3/2.
inline constexpr std::array<std::string_view, kLights> kRoomNames{"Living room", "Kitchen", "Porch", "Garden"};
inline constexpr int kLightCaptionCentre = 320, kLightCaptionY = 360;
inline std::string LightCaption(int light) {
    return "Timer of light " + std::to_string(light) + ": " + std::string(kRoomNames[size_t(light - 1)]);
}
inline TextStyle LightCaptionStyle(int colour) {
    return {.font = graphics::SmallFont,
            .size = 0,
            .multX = 3,
            .divX = 2,
            .multY = 3,
            .divY = 2,
            .colour = colour,
            .horizontal = graphics::CenterText};
}

// ---- HOMEOVLY.IMG (image set 1) --------------------------------------------------

inline constexpr int kImageSet = 1;
enum Image : int {
    kAmLit = 1,
    kAmUnlit = 2,
    kPmLit = 3,
    kPmUnlit = 4,
    kLightOn = 5,
    kLightOff = 6,
    kOkPressed = 7,
    kOkReleased = 8,       // never put: OK as the picture shows it
    kCancelPressed = 9,
    kCancelReleased = 10,  // never put: cancel as the picture shows it
    kDayLitBase = 10,      // + d: day d highlighted (today, or set on the timer)
    kDayPlainBase = 17,    // + d: day d plain
};
inline constexpr int kImageCount = 24;

struct Size {
    int16_t width, height;
};
inline constexpr Size kHalfButtonSize{50, 26};
inline constexpr Size kLightSize{72, 54};
inline constexpr Size kEndButtonSize{118, 26};
inline constexpr Size kDaySize{64, 40};

constexpr Size ImageSize(int image) {
    if (image <= kPmUnlit) return kHalfButtonSize;
    if (image <= kLightOff) return kLightSize;
    if (image <= kCancelReleased) return kEndButtonSize;
    return kDaySize;
}

// ---- Colours --------------------------------------------------------------------

enum Colour : int {
    kTextColour = 0,      // the title and the period's digits
    kPeriodColour = 1,    // the period display's plate
    kCaptionColour = 11,  // the timer screen's caption: whose timer
    kSecondHandColour = 5,
    kMinuteHandColour = 9,
    kHourHandColour = 10,
    kHighlightColour = 12,  // the hand a finger holds
    kFaceColour = 15,       // the clock faces: a hand is erased in it
};

}  // namespace vt::vtshow::home
