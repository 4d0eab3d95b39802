// The painters behind VideoCard::renderFrame, one a picture path, written
// against the card's registers and memory as it exposes them. The text
// painter also tells the card which of its blink counters the picture shows,
// so the card's generation can move when a blink changes the screen.
#pragma once

#include <climits>

#include <array>
#include <cstdint>

#include "platform/devices/video.h"
#include "platform/devices/video_frame.h"
#include "platform/devices/video_timing.h"

namespace vt::render {

// The EGA/VGA's 16 colours as the attribute controller's palette puts them
// on the wire (through the VGA's DAC), and the overscan colour.
struct AttributeColours {
    std::array<uint32_t, 16> palette{};
    uint32_t overscan = VideoFrame::kOpaqueBlack;
};
AttributeColours attributeColours(const VideoCard& card);

// Text (video_render_text.cpp).
// Rows [firstRow, endRow) only when `out` already holds the whole text
// picture at its size (the rest is left as it is), else all of it.
void paintText(const VideoCard& card, BlinkPhase phase, VideoFrame& out, int firstRow = 0, int endRow = INT_MAX);

// What the blink counters change on the text screen shown: the cursor, and
// characters whose attribute blinks.
struct TextBlink {
    bool cursor = false, characters = false;
    int cursorRow = -1;  // the row the cursor is on, when it is shown
    int cellHeight = 16;
};
TextBlink textBlinkOf(const VideoCard& card);

}  // namespace vt::render
