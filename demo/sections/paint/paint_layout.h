// The finger-paint screen as geometry: its ten touch zones, the frames that
// mark the chosen paint and brush, where the paper and the tool bar go and
// where the title is written. The section and the artwork generator
// (tools/artwork/sections/paint_art.cpp) read these tables, so the tool
// bar's buttons and the zones a touch finds are one place.
#pragma once

#include <array>
#include <cstdint>

#include "demo/framework/graphics_state.h"
#include "demo/framework/zone_windows.h"

namespace vt::vtshow::paint {

// Zone kinds (byte 10); the value (byte 11) is the paint or the brush.
enum Kind : uint8_t { kPaperKind = 0, kPaintKind = 1, kClearKind = 2, kQuitKind = 3, kBrushKind = 4 };
enum Brush : uint8_t { kFineBrush = 1, kBroadBrush = 2 };

inline constexpr std::array<TouchZone, 10> kZones{{
    {278, 319, 182, 199, kQuitKind, 0},
    {0, 319, 0, 180, kPaperKind, 0},
    {181, 223, 182, 199, kPaintKind, 1},
    {0, 32, 182, 199, kPaintKind, 2},
    {34, 60, 182, 199, kPaintKind, 3},
    {62, 86, 182, 199, kPaintKind, 4},
    {88, 114, 182, 199, kPaintKind, 5},
    {233, 277, 182, 199, kClearKind, 0},
    {119, 144, 182, 199, kBrushKind, kFineBrush},
    {145, 171, 182, 199, kBrushKind, kBroadBrush},
}};

inline constexpr WindowSpec kWindow[] = {{.range = kPixels320x200,
                                          .zones = kZones,
                                          .word0 = 1,
                                          .bytes08 = {0x13, 0, 0, 0}}};

// The painting area: no pixel outside it is ever painted. The paper image
// covers it.
inline constexpr int kAreaLeft = 1, kAreaTop = 1, kAreaRight = 318, kAreaBottom = 180;
inline constexpr int kPaperWidth = kAreaRight - kAreaLeft + 1, kPaperHeight = kAreaBottom - kAreaTop + 1;

// Image set 1, PAPER3.IMG: the paper at (1, 1), the tool bar at (1, 182).
inline constexpr int kPaperImage = 1, kToolBarImage = 2, kImageCount = 2;
inline constexpr int kPaperX = 1, kPaperY = 1, kToolBarX = 1, kToolBarY = 182;
inline constexpr int kToolBarWidth = 318, kToolBarHeight = 18;

// The title on the paper until the first touch: the company name centred
// on x 160 on row 80, "FINGER PAINT" at (112, 90), in black.
inline constexpr int kTitleCentreX = 160, kNameY = 80, kTitleX = 112, kTitleY = 90;

// The frames round the chosen paint and brush: drawn in colour 6, erased
// in 15 (white, what the tool bar holds under them).
inline constexpr int kFrameColour = 6, kFrameErased = 15;
struct Frame {
    int left, top, right, bottom;
};
constexpr Frame paintFrame(int paint) {
    return paint == 1 ? Frame{180, 182, 225, 198} : Frame{27 * paint - 45, 182, 27 * paint - 22, 198};
}
constexpr Frame brushFrame(int brush) { return {26 * brush + 93, 182, 26 * brush + 119, 198}; }

// The interface's colours (family 0) the tool bar is drawn on.
inline constexpr int kBlack = 0, kWhite = 15;

}  // namespace vt::vtshow::paint
