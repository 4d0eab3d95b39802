// The touch-zone showcase as geometry: its six driver windows (five
// pop-ups and the main screen) with every zone, where each image of
// BB1.IMG to BB4.IMG goes, the drag targets, the keypad's keys, the dials'
// centres and needles and the directory list's rows. The section, the
// artwork generator (which draws BUSYBOX.PIC and the image sets to fit, and
// checks that every zone lies on its drawn control) and the tests read these
// tables, so a control's picture and the zone a touch finds are one place.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "demo/framework/graphics_state.h"
#include "demo/framework/zone_windows.h"

namespace vt::vtshow::showcase {

// ---- Zone kinds (byte 10) and values (byte 11) -------------------------------

enum Kind : uint8_t {
    kShapeKind = 1,      // value: the shape 1-4
    kDragKind = 2,       // value: a block 1-4 or a target 10-21
    kTitleKind = 3,      // value: the menu 1 or 2
    kControlKind = 4,    // value: Control below
    kBottomKind = 5,     // value: Bottom below
    kListKind = 6,       // value: a row 1-9 or the scroll bar
    kQuitKind = 7,
    kChoiceKind = 10,    // the Low/Medium/High pop-up: 1-3
    kKeyKind = 11,       // the keypad: digits 0-9, backspace, enter
    kMenu1ItemKind = 12, // items 1-5 of the first menu
    kMenu2ItemKind = 13, // items 1-5 of the second, 6 opens the submenu
    kSubmenuItemKind = 14,
};

enum Control : uint8_t {
    kButtonA = 1,
    kMomentary = 2,
    kButtonB = 3,
    kNumberDisplay = 4,
    kRadioFirst = 5,  // radio button b = value - 5, 0 the bottom one
    kRadioLast = 9,
    kSlider = 10,
    kPad = 11,
    kLeftArrow = 12,
    kRightArrow = 13,
    kUpArrow = 14,
    kDownArrow = 15,
    kDial1 = 16,
    kDial3 = 18,
};

enum Bottom : uint8_t {
    kBottomToggle = 1,
    kBottomMomentary = 2,
    kPushOnOff = 3,
    kChoiceButton = 4,
    kTimedButton = 5,
    kPressureMeter = 6,
};

inline constexpr uint8_t kFirstTarget = 10, kLastTarget = 21;  // values of the drag targets
inline constexpr uint8_t kScrollBar = 10;                       // value of the list's scroll bar
inline constexpr uint8_t kBackspaceKey = 10, kEnterKey = 11;
inline constexpr uint8_t kSubmenuOpener = 6;  // the second menu's item that opens the submenu

// ---- Windows ---------------------------------------------------------------

enum Window : int {
    kSubmenuWindow = 0,
    kMenu2Window = 1,
    kMenu1Window = 2,
    kKeypadWindow = 3,
    kChoiceWindow = 4,
    kMainWindow = 5,
};
inline constexpr int kWindowCount = 6;

inline constexpr std::array<uint8_t, 4> kWindowBytes{0x12, 0, 0, 0};

// A pop-up window's rectangle on the screen.
inline constexpr vtdrvr::WindowBounds kSubmenuBounds{551, 89, 94, 114};
inline constexpr vtdrvr::WindowBounds kMenu2Bounds{530, 19, 109, 114};
inline constexpr vtdrvr::WindowBounds kMenu1Bounds{465, 19, 94, 114};
inline constexpr vtdrvr::WindowBounds kKeypadBounds{200, 200, 150, 182};
inline constexpr vtdrvr::WindowBounds kChoiceBounds{154, 404, 188, 96};

// Zones of the pop-ups, relative to their origins.
inline constexpr TouchZone kSubmenuZones[] = {
    {0, 93, 0, 38, kSubmenuItemKind, 1},   {0, 93, 39, 55, kSubmenuItemKind, 2}, {0, 93, 56, 72, kSubmenuItemKind, 3},
    {0, 93, 73, 89, kSubmenuItemKind, 4},  {0, 93, 90, 113, kSubmenuItemKind, 5},
};
inline constexpr TouchZone kMenu2Zones[] = {
    {0, 108, 0, 38, kMenu2ItemKind, 1},  {0, 108, 39, 55, kMenu2ItemKind, 2},   {0, 108, 56, 72, kMenu2ItemKind, 3},
    {0, 108, 73, 89, kMenu2ItemKind, 4}, {0, 63, 90, 113, kMenu2ItemKind, 5},   {64, 108, 90, 113, kMenu2ItemKind, 6},
};
inline constexpr TouchZone kMenu1Zones[] = {
    {0, 93, 0, 38, kMenu1ItemKind, 1},  {0, 93, 39, 54, kMenu1ItemKind, 2}, {0, 93, 55, 72, kMenu1ItemKind, 3},
    {0, 93, 73, 89, kMenu1ItemKind, 4}, {0, 93, 90, 113, kMenu1ItemKind, 5},
};
inline constexpr TouchZone kKeypadZones[] = {
    {0, 51, 0, 49, kKeyKind, 1},     {52, 97, 0, 49, kKeyKind, 2},     {98, 149, 0, 49, kKeyKind, 3},
    {0, 51, 50, 91, kKeyKind, 4},    {52, 97, 50, 91, kKeyKind, 5},    {98, 149, 50, 91, kKeyKind, 6},
    {0, 51, 92, 133, kKeyKind, 7},   {52, 97, 92, 133, kKeyKind, 8},   {98, 149, 92, 133, kKeyKind, 9},
    {0, 51, 134, 181, kKeyKind, 0},  {52, 97, 134, 181, kKeyKind, kBackspaceKey},
    {98, 149, 134, 181, kKeyKind, kEnterKey},
};
inline constexpr TouchZone kChoiceZones[] = {
    {0, 65, 0, 95, kChoiceKind, 1}, {66, 124, 0, 95, kChoiceKind, 2}, {125, 187, 0, 95, kChoiceKind, 3}};

// The main screen's zones, absolute, in the order the driver searches them.
inline constexpr TouchZone kMainZones[] = {
    // The four shapes, each a few rectangles.
    {0, 109, 33, 83, kShapeKind, 1},
    {47, 122, 84, 99, kShapeKind, 1},
    {150, 242, 33, 51, kShapeKind, 2},
    {114, 240, 52, 70, kShapeKind, 2},
    {113, 203, 71, 83, kShapeKind, 2},
    {131, 203, 84, 92, kShapeKind, 2},
    {4, 45, 88, 190, kShapeKind, 3},
    {46, 75, 121, 190, kShapeKind, 3},
    {76, 109, 109, 198, kShapeKind, 3},
    {110, 134, 107, 140, kShapeKind, 3},
    {112, 241, 160, 189, kShapeKind, 4},
    {127, 217, 141, 159, kShapeKind, 4},
    {148, 211, 121, 140, kShapeKind, 4},
    {175, 227, 96, 120, kShapeKind, 4},
    // The blocks to drag.
    {276, 312, 11, 54, kDragKind, 1},
    {313, 346, 11, 54, kDragKind, 2},
    {347, 381, 11, 54, kDragKind, 3},
    {382, 419, 11, 54, kDragKind, 4},
    // The menu titles.
    {452, 550, 0, 41, kTitleKind, 1},
    {551, 639, 0, 41, kTitleKind, 2},
    // The list's first and last rows.
    {490, 639, 50, 70, kListKind, 1},
    {490, 639, 176, 195, kListKind, 9},
    // The controls of the middle row.
    {5, 61, 239, 316, kControlKind, kButtonA},
    {145, 201, 239, 316, kControlKind, kButtonB},
    {64, 142, 248, 307, kControlKind, kMomentary},
    {13, 193, 323, 383, kControlKind, kNumberDisplay},
    {208, 256, 355, 385, kControlKind, 5},
    {208, 256, 326, 354, kControlKind, 6},
    {208, 256, 297, 325, kControlKind, 7},
    {208, 256, 268, 296, kControlKind, 8},
    {208, 256, 236, 267, kControlKind, 9},
    {265, 310, 239, 374, kControlKind, kSlider},
    {364, 459, 262, 352, kControlKind, kPad},
    {364, 408, 239, 261, kControlKind, kLeftArrow},
    {416, 460, 239, 261, kControlKind, kRightArrow},
    {460, 482, 262, 301, kControlKind, kUpArrow},
    {460, 482, 314, 353, kControlKind, kDownArrow},
    {526, 605, 230, 297, kControlKind, 16},
    {494, 564, 300, 367, kControlKind, 17},
    {566, 636, 300, 367, kControlKind, 18},
    // The bottom buttons.
    {0, 57, 404, 479, kBottomKind, kBottomToggle},
    {58, 127, 404, 479, kBottomKind, kBottomMomentary},
    {135, 204, 404, 479, kBottomKind, kPushOnOff},
    {212, 281, 406, 479, kBottomKind, kChoiceButton},
    {289, 358, 404, 479, kBottomKind, kTimedButton},
    {363, 432, 404, 479, kBottomKind, kPressureMeter},
    {553, 639, 405, 479, kQuitKind, 0},
    // The drag targets.
    {286, 308, 77, 96, kDragKind, 10},
    {323, 345, 75, 94, kDragKind, 11},
    {360, 382, 75, 94, kDragKind, 12},
    {394, 416, 75, 94, kDragKind, 13},
    {394, 416, 114, 133, kDragKind, 17},
    {358, 380, 112, 131, kDragKind, 16},
    {323, 345, 115, 134, kDragKind, 15},
    {285, 307, 113, 132, kDragKind, 14},
    {285, 307, 152, 171, kDragKind, 18},
    {324, 346, 153, 172, kDragKind, 19},
    {359, 381, 153, 172, kDragKind, 20},
    {394, 416, 152, 171, kDragKind, 21},
    // The list's middle rows and its scroll bar.
    {490, 639, 71, 85, kListKind, 2},
    {490, 639, 86, 100, kListKind, 3},
    {490, 639, 101, 115, kListKind, 4},
    {490, 639, 116, 130, kListKind, 5},
    {490, 639, 131, 145, kListKind, 6},
    {490, 639, 146, 160, kListKind, 7},
    {490, 639, 161, 175, kListKind, 8},
    {454, 489, 50, 197, kListKind, kScrollBar},
};

// The list in index order: the pop-ups bounded and hidden until shown.
inline constexpr WindowSpec kPopup(std::span<const TouchZone> zones, vtdrvr::WindowBounds bounds) {
    return {.range = kPixels640x480,
            .zones = zones,
            .bounded = true,
            .disabled = true,
            .bounds = bounds,
            .word0 = 1,
            .bytes08 = kWindowBytes};
}
inline constexpr WindowSpec kWindows[kWindowCount] = {
    kPopup(kSubmenuZones, kSubmenuBounds),
    kPopup(kMenu2Zones, kMenu2Bounds),
    kPopup(kMenu1Zones, kMenu1Bounds),
    kPopup(kKeypadZones, kKeypadBounds),
    kPopup(kChoiceZones, kChoiceBounds),
    {.range = kPixels640x480, .zones = kMainZones, .word0 = 1, .bytes08 = kWindowBytes},
};

// The translation range set last: pixels counted from 1, pressure 1-255.
inline constexpr vtdrvr::RangeWords kTouchRange{1, 640, 1, 480, 1, 255};

// ---- Images ----------------------------------------------------------------

struct At {
    int x, y;
};

// The image sets the section loads, by set number.
inline constexpr int kShapeSet = 1, kMenuSet = 2, kPanelSet = 3, kBottomSet = 4;
inline constexpr const char* kImageFiles[] = {"BB1.IMG", "BB2.IMG", "BB3.IMG", "BB4.IMG"};
inline constexpr const char kPictureFile[] = "BUSYBOX.PIC";
// How many images each file holds (every number up to the highest, unused
// ones included).
inline constexpr int kImageCounts[] = {12, 21, 39, 31};

// BB1: the lit shapes (image = shape), the dragged blocks (block + 4) and
// the blocks seated on a target (block + 8).
inline constexpr At kShapeLightAt{22, 7};
inline constexpr int kDraggedBlockImage = 4, kSeatedBlockImage = 8;  // + block
// A dragged block's image is put this far up and left of the finger, which
// is kept inside kDragArea.
inline constexpr int kBlockGrip = 10;
inline constexpr int kDragLeft = 280, kDragRight = 405, kDragTop = 25, kDragBottom = 165;

struct Target {
    uint8_t value;  // the zone's value
    At image;       // where the seated block goes
    uint8_t block;  // the block it takes
};
inline constexpr std::array<Target, 12> kTargets{{
    {10, {282, 69}, 3},  {11, {320, 69}, 2},  {12, {355, 69}, 3},  {13, {390, 69}, 4},
    {14, {283, 108}, 1}, {15, {317, 107}, 4}, {16, {356, 108}, 1}, {17, {391, 108}, 2},
    {18, {283, 146}, 2}, {19, {320, 146}, 3}, {20, {352, 146}, 4}, {21, {391, 147}, 1},
}};

// BB2: the menus, the scroll thumb, the items lit and the titles lit.
inline constexpr int kMenu1Image = 1, kMenu2Image = 2, kSubmenuImage = 3, kThumbImage = 4;
inline constexpr At kMenu1At{470, 39}, kMenu2At{535, 39}, kSubmenuAt{556, 109};
inline constexpr int kMenu1ItemImage = 4, kMenu2ItemImage = 9, kSubmenuItemImage = 14;  // + item
inline constexpr int kMenuItems = 5;
inline constexpr int kMenuItemStep = 17;
// Item k lit at (x, y0 + 17 k).
inline constexpr At kMenu1ItemAt{473, 25}, kMenu2ItemAt{538, 25}, kSubmenuItemAt{559, 95};
// The second menu's last item lit while its submenu is open.
inline constexpr int kSubmenuOpenImage = 14;
inline constexpr At kSubmenuOpenAt{538, 110};
inline constexpr int kTitle1Image = 20, kTitle2Image = 21;
inline constexpr At kTitle1At{490, 25}, kTitle2At{560, 25};

// BB3: the keypad's keys pressed (key + 1), the keypad, the radio buttons
// lit (14 + b), the positioner's marker, the level, the slider's knob, the
// three buttons lit, the display's digits (26 + digit; 25 blank) and the
// arrows pressed.
inline constexpr int kKeyImage = 1;  // + key
inline constexpr int kKeypadImage = 13;
inline constexpr At kKeypadAt{200, 200};
// Where each key's pressed image goes, from the keypad's origin (key 0-10).
inline constexpr std::array<At, 11> kKeyOffsets{{
    {7, 133}, {7, 7}, {52, 7}, {97, 7}, {7, 49}, {52, 49}, {97, 49}, {7, 91}, {52, 91}, {97, 91}, {52, 133},
}};
inline constexpr int kRadioImage = 14;  // + b
inline constexpr int kRadioButtons = 5;
inline constexpr int kRadioX = 211, kRadioBottomY = 355, kRadioStep = 29;  // button b at y 355 - 29 b
inline constexpr int kMarkerImage = 19, kLevelImage = 20, kKnobImage = 21;
inline constexpr int kButtonAImage = 22, kMomentaryImage = 23, kButtonBImage = 24;
inline constexpr At kButtonAAt{16, 251}, kMomentaryAt{75, 263}, kButtonBAt{164, 245};
inline constexpr int kBlankDigitImage = 25, kDigitImage = 26;  // + digit
inline constexpr int kDisplayDigits = 6;
inline constexpr int kDigitRightX = 154, kDigitStep = 25, kDigitY = 332;
// The display's six cells from the right: a digit 0-9, or -1 blank. The
// number shows without leading zeros, 0 as one digit.
inline std::array<int, kDisplayDigits> DisplayCells(uint32_t number) {
    std::array<int, kDisplayDigits> cells;
    cells.fill(-1);
    int i = 0;
    do {
        cells[size_t(i++)] = int(number % 10);
        number /= 10;
    } while (number != 0 && i < kDisplayDigits);
    return cells;
}
inline constexpr int kLeftArrowImage = 36, kRightArrowImage = 37, kUpArrowImage = 38, kDownArrowImage = 39;
inline constexpr At kLeftArrowAt{367, 246}, kRightArrowAt{420, 246}, kUpArrowAt{462, 265}, kDownArrowAt{462, 317};

// The slider's knob and the level it drives: the knob's top at y 244-351,
// the level 0-107 pixels, its image at (318, 351 - level).
inline constexpr int kKnobX = 271, kKnobTop = 244, kKnobBottom = 351;
inline constexpr int kLevelX = 318, kLevelBaseY = 351, kLevelMax = kKnobBottom - kKnobTop;

// The positioner: the marker's top-left corner inside 364-437 x 262-328;
// its guide lines run from its left edge to x 364 and from its bottom edge
// to y 351.
inline constexpr int kPadLeft = 364, kPadTop = 262, kPadRight = 437, kPadBottom = 328;
inline constexpr int kPadEdgeX = 364, kPadEdgeY = 351;
inline constexpr int kMarkerCentre = 11, kMarkerBottom = 23;
inline constexpr At kMarkerStart{400, 295};

// BB4: the bottom buttons. Faces: button 1 on, a button released, a button
// pressed, the pressure meter covered, a lamp on and off; the timed
// button's countdown (10 + tenths of a second left); the Low/Medium/High
// pop-up, the choice button's captions (25 + choice) and the choices lit
// (28 + choice).
inline constexpr int kToggleOnImage = 1, kReleasedImage = 2, kPressedImage = 3, kNoPressureImage = 4;
inline constexpr int kLampOnImage = 5, kLampOffImage = 6;
inline constexpr int kCountdownImage = 10;  // + tenths
inline constexpr int kChoicePopupImage = 25, kChoiceCaptionImage = 25, kChoiceLitImage = 28;  // + choice
inline constexpr At kToggleOnAt{8, 409};
inline constexpr At kMomentaryPressedAt{63, 408}, kMomentaryLampAt{70, 415};
inline constexpr At kPushPressedAt{140, 408}, kPushReleasedAt{141, 408};
inline constexpr At kPushLampOnPressedAt{147, 416}, kPushLampOffPressedAt{147, 415};
inline constexpr At kPushLampOffReleasedAt{147, 413}, kPushLampOnReleasedAt{147, 414};
inline constexpr At kChoicePopupAt{154, 404}, kChoiceCaptionAt{218, 409};
inline constexpr std::array<At, 3> kChoiceLitAt{{{159, 409}, {218, 409}, {277, 409}}};
inline constexpr At kTimedPressedAt{293, 408}, kTimedReleasedAt{294, 408};
inline constexpr At kTimedLampPressedAt{300, 414}, kTimedLampReleasedAt{300, 413};
inline constexpr At kCountdownAt{309, 415};
inline constexpr At kPressurePressedAt{368, 408}, kPressureTextAt{375, 415};

// ---- Dials -----------------------------------------------------------------

// A needle at angle v runs from (cx + a sin v, cy + b cos v) to
// (cx + c sin v, cy + d cos v), three pixels thick.
struct Dial {
    At centre;
    int a, b, c, d;
    int colour, face;  // drawn in, erased in
    double start;      // the angle on entry, radians
    bool limited;      // held within low-high, or turning freely
    double low, high;
};
inline constexpr std::array<Dial, 3> kDials{{
    {{563, 272}, 10, 10, 20, 23, 15, 8, 5.35, true, 1.0, 5.35},
    {{532, 332}, 17, 19, 23, 26, 12, 5, 5.41, true, 0.85, 5.41},
    {{599, 332}, 10, 10, 17, 20, 12, 15, 3.14, false, 0.0, 0.0},
}};
inline constexpr double kDetent = 0.48;  // dial 1's steps
inline constexpr int kDeadCentre = 5;    // pixels around a centre that turn nothing

// Dial 1's detents: the step an angle falls in, and the angle its needle
// is drawn at.
inline int DetentStep(double angle) { return int(std::floor(angle / kDetent)); }
inline double DetentAngle(int step) { return step * kDetent; }

// ---- Directory list ----------------------------------------------------------

inline constexpr int kListRows = 9;
inline constexpr int kListEntries = 49;
inline constexpr int kListLastFirst = kListEntries - kListRows + 1;  // 41
inline constexpr int kListTextX = 500, kListTextY = 45, kListRowStep = 15;  // row r at y 45 + 15 r
inline constexpr int kThumbX = 463, kThumbY = 53;
inline constexpr double kThumbStep = 2.57;  // per unit of first + selected
// Edge scrolling: above this the list scrolls up, below the other down.
inline constexpr int kListAboveY = 60, kListBelowY = 190;

struct ListView {
    int first = 1;     // the entry in the top row, 1-41
    int selected = 1;  // the lit row, 1-9
    bool operator==(const ListView&) const = default;
};
// The scroll thumb's top.
inline int ThumbTop(const ListView& view) { return int((view.selected + view.first) * kThumbStep) + kThumbY; }

// ---- Captions the section writes -----------------------------------------------

// The company name in the small stroked font at size 6, centred on x 547
// (5 pixels a character), at y 408, doubled a pixel to the left.
inline constexpr int kCompanyNameCentreX = 547, kCompanyNameCharStep = 5, kCompanyNameY = 408;

}  // namespace vt::vtshow::showcase
