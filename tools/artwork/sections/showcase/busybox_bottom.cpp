// The showcase's bottom row: six buttons with gold faces in slate housings,
// their captions under them, the Low/Medium/High pop-up, the plate for the
// company's name and the QUIT button.
#include <array>
#include <string>

#include "tools/artwork/sections/showcase/busybox_kit.h"

namespace vt::artwork::busybox {

using namespace graphics;
using namespace vtshow::showcase;

namespace {

// A face of the row: 58 x 34 released. The pressed image is a pixel wider,
// its first column the housing's, since it goes a pixel further left.
constexpr int kFaceWidth = 58, kFaceHeight = 34;
// Runs from the toggle's ON image corner to the same right and bottom edges as BB4's toggle image.
// The resting face drawn here and the lit face grabbed later therefore cover the same pixels.
constexpr Rect kToggleFace{kToggleOnAt.x, kToggleOnAt.y, 49, 441};
// One face wide, reaching down to row 441. This is where drawChoiceCaption puts the chosen speed.
constexpr Rect kChoiceFace{kChoiceCaptionAt.x, kChoiceCaptionAt.y, kChoiceCaptionAt.x + kFaceWidth - 1, 441};
constexpr int kLampWidth = 9, kLampHeight = 7;
constexpr int kCountdownWidth = 36, kCountdownHeight = 14;
// 64 columns from the pressure meter's pressed place down to row 476. It is the same rectangle BB4
// grabs for the no-sensor image.
constexpr Rect kNoPressure{kPressurePressedAt.x, kPressurePressedAt.y, kPressurePressedAt.x + 63, 476};
constexpr Rect kChoicePopup{kChoicePopupAt.x, kChoicePopupAt.y, kChoicePopupAt.x + kChoiceBounds.width - 1, 479};
// Rows of the pop-up's three choice faces: 409 to 469 is 61 rows, the height of each lit-choice
// image.
constexpr int kChoiceTop = 409, kChoiceBottom = 469;
constexpr std::array<const char*, 3> kChoices{"Low", "Medium", "High"};
constexpr Rect kNameplate{437, 404, 639, 429};
constexpr Rect kQuit{553, 432, 639, 479};
constexpr Rect kGrille{437, 432, 549, 479};

// value matches a bottom-kind touch zone and so locates the housing. line2 may be empty, as for
// the toggle.
struct BottomButton {
    uint8_t value;
    const char* line1;
    const char* line2;
};
constexpr std::array<BottomButton, 6> kButtons{{
    {kBottomToggle, "TOGGLE", ""},
    {kBottomMomentary, "HOLD", "DOWN"},
    {kPushOnOff, "PUSH ON", "PUSH OFF"},
    {kChoiceButton, "CHOOSE", "SPEED"},
    {kTimedButton, "HOLD", "1 SECOND"},
    {kPressureMeter, "PRESS", "HARDER"},
}};

// Returns the rectangle of the first bottom-kind zone carrying value, or a default Rect when none
// does.
Rect zoneOf(uint8_t value) {
    for (const vtshow::TouchZone& z : kMainZones)
        if (z.kind == kBottomKind && z.value == value) return rectOf(z);
    return {};
}

// Released, lit from the top left; pressed, in the shadow of its rim.
void goldFace(Canvas& c, const Rect& r, bool pressed) {
    // Pressed, the brown moves to the top-left rim. A black line just inside the top and left then
    // deepens the shadow.
    if (pressed) {
        c.raised(r, kGold, kBrown, kGold, 3);
        c.line(r.left + 1, r.top + 1, r.right - 1, r.top + 1, kBlack);
        c.line(r.left + 1, r.top + 1, r.left + 1, r.bottom - 1, kBlack);
    } else {
        c.raised(r, kGold, kYellow, kBrown, 3);
    }
}

}  // namespace

void drawToggleFace(Canvas& c, bool on) {
    goldFace(c, kToggleFace, on);
    // When on, the lamp and the ON caption shift one pixel right and down, so the face reads as
    // pushed in.
    const int d = on ? 1 : 0;
    drawLamp(c, {kToggleFace.left + 6 + d, kToggleFace.top + 5 + d}, on);
    c.text((kToggleFace.left + kToggleFace.right) / 2 + d, kToggleFace.top + 17 + d, on ? "ON" : "OFF", DefaultFont,
           1, 1, kMaroon);
}

// For a pressed face, at is the left edge of the 59-wide image. Column at.x is repainted slate to
// restore the housing, and the face starts at at.x + 1. So a released face drawn at at.x + 1
// occupies the same columns.
void drawButtonFace(Canvas& c, At at, bool pressed) {
    if (pressed) {
        c.box(at.x, at.y, at.x, at.y + kFaceHeight - 1, kSlate);
        goldFace(c, rectAt({at.x + 1, at.y}, kFaceWidth, kFaceHeight), true);
    } else {
        goldFace(c, rectAt(at, kFaceWidth, kFaceHeight), false);
    }
}

// The 9x7 lamp has a black border around a 7x5 green fill. When lit, a white glint runs from
// left+2 to right-3, four pixels on the third row.
void drawLamp(Canvas& c, At at, bool on) {
    const Rect r = rectAt(at, kLampWidth, kLampHeight);
    c.box(r, kBlack);
    c.box(inset(r, 1), on ? kLightGreen : kGreen);
    if (on) c.line(r.left + 2, r.top + 2, r.right - 3, r.top + 2, kWhite);
}

void drawCountdown(Canvas& c, At at, int tenths) {
    const Rect r = rectAt(at, kCountdownWidth, kCountdownHeight);
    c.box(r, kBlack);
    // Splits tenths into whole seconds and tenths: 10 gives "1.0", 7 gives "0.7".
    const std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    c.text((r.left + r.right) / 2 + 1, r.top + 3, text, DefaultFont, 1, 1, kYellow);
}

void drawNoPressure(Canvas& c) {
    c.raised(kNoPressure, kSlate, kSilver, kBlack, 2);
    const int cx = (kNoPressure.left + kNoPressure.right) / 2;
    // Two black diagonals, each inset four pixels, cross out the face behind the "no pressure
    // sensor" words.
    c.line(kNoPressure.left + 4, kNoPressure.top + 4, kNoPressure.right - 4, kNoPressure.bottom - 4, kBlack);
    c.line(kNoPressure.right - 4, kNoPressure.top + 4, kNoPressure.left + 4, kNoPressure.bottom - 4, kBlack);
    smallCaption(c, cx + 1, kNoPressure.top + 14, "no", 1, 1, kSilver);
    smallCaption(c, cx + 1, kNoPressure.top + 27, "pressure", 1, 1, kSilver);
    smallCaption(c, cx + 1, kNoPressure.top + 40, "sensor", 1, 1, kSilver);
}

void drawChoicePopup(Canvas& c) {
    c.raised(kChoicePopup, kSilver, kWhite, kSlate, 2);
    // Each face uses the same rectangle drawChoiceLit fills, so a lit choice image replaces
    // exactly one face.
    for (int choice = 1; choice <= 3; ++choice) {
        const At at = kChoiceLitAt[size_t(choice - 1)];
        const Rect r{at.x, kChoiceTop, at.x + kFaceWidth - 1, kChoiceBottom};
        goldFace(c, r, false);
        c.text((r.left + r.right) / 2 + 1, r.top + 26, kChoices[size_t(choice - 1)], DefaultFont, 1, 1, kMaroon);
    }
    caption(c, (kChoicePopup.left + kChoicePopup.right) / 2, kChoiceBottom + 2, "slide to choose", kNavy);
}

// choice is 1 to 3 and indexes kChoices. drawBottomRow shows choice 2 at rest.
void drawChoiceCaption(Canvas& c, int choice) {
    goldFace(c, kChoiceFace, false);
    c.text((kChoiceFace.left + kChoiceFace.right) / 2 + 1, kChoiceFace.top + 13, kChoices[size_t(choice - 1)],
           DefaultFont, 1, 1, kMaroon);
}

void drawChoiceLit(Canvas& c, int choice) {
    const At at = kChoiceLitAt[size_t(choice - 1)];
    const Rect r{at.x, kChoiceTop, at.x + kFaceWidth - 1, kChoiceBottom};
    // The lit face takes a yellow fill, and its text sits one pixel right and down of the resting
    // text, as if pressed.
    c.raised(r, kYellow, kBrown, kWhite, 2);
    c.text((r.left + r.right) / 2 + 2, r.top + 27, kChoices[size_t(choice - 1)], DefaultFont, 1, 1, kBlack);
}

void drawNameplateAndQuit(Canvas& c) {
    c.box(kNameplate, kBlack);
    c.frame(inset(kNameplate, 1), kGold);
    housing(c, kGrille);
    // 2x2 black dots every 5 pixels, with alternate rows offset by 2. For example, y = 438 gives
    // 438/5 = 87, which is odd, so that row starts at x = 437 + 6 + 2 = 445.
    for (int y = kGrille.top + 6; y <= kGrille.bottom - 5; y += 5)
        for (int x = kGrille.left + 6 + (y / 5) % 2 * 2; x <= kGrille.right - 5; x += 5)
            c.box(x, y, x + 1, y + 1, kBlack);
    c.raised(kQuit, kRed, kRose, kMaroon, 3);
    c.text((kQuit.left + kQuit.right) / 2 + 1, kQuit.top + 13, "QUIT", SmallFont, 2, 1, kWhite, true);
}

void drawBottomRow(Canvas& c) {
    // Each housing is exactly its touch zone's rectangle. Both caption lines are centred one pixel
    // right of the zone's middle, at rows 448 and 460.
    for (const BottomButton& b : kButtons) {
        const Rect zone = zoneOf(b.value);
        housing(c, zone);
        const int cx = (zone.left + zone.right) / 2;
        caption(c, cx + 1, 448, b.line1);
        caption(c, cx + 1, 460, b.line2);
    }
    drawToggleFace(c, false);
    // The resting face is drawn one pixel right of the pressed place, where a pressed image puts
    // its face. The lamp at pressed.x + 7 therefore sits 6,5 into the face, as on the toggle.
    drawButtonFace(c, {kMomentaryPressedAt.x + 1, kMomentaryPressedAt.y}, false);
    drawLamp(c, {kMomentaryPressedAt.x + 7, kMomentaryPressedAt.y + 5}, false);
    drawButtonFace(c, kPushReleasedAt, false);
    drawLamp(c, kPushLampOffReleasedAt, false);
    drawChoiceCaption(c, 2);
    drawButtonFace(c, kTimedReleasedAt, false);
    drawLamp(c, kTimedLampReleasedAt, false);
    // Only the face is drawn here, without a lamp. The gauge sign below stands in its place.
    drawButtonFace(c, {kPressurePressedAt.x + 1, kPressurePressedAt.y}, false);
    // The pressure meter's sign: a gauge's arc and needle.
    const int gx = kPressurePressedAt.x + 30, gy = kPressurePressedAt.y + 26;
    // Seven 2x2 dots, each reaching up and left from its offset, trace an arc roughly 12 pixels
    // above and beside (gx, gy). The needle then runs from the centre to (+6, -8).
    for (int i = 0; i <= 6; ++i) {
        const int dx[] = {-12, -11, -7, 0, 7, 11, 12}, dy[] = {0, -6, -10, -12, -10, -6, 0};
        c.box(gx + dx[i] - 1, gy + dy[i] - 1, gx + dx[i], gy + dy[i], kMaroon);
    }
    c.line(gx, gy, gx + 6, gy - 8, kMaroon);
    drawNameplateAndQuit(c);
}

}  // namespace vt::artwork::busybox
