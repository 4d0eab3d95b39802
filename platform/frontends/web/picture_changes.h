// Where a picture changed since the last one a front end sent: rectangles
// that cover every pixel that differs, found tile by tile, so that a page is
// sent the few small regions an animation touches rather than the frame.
#pragma once

#include <vector>

#include "platform/devices/video_frame.h"

namespace vt {

struct ChangedRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ChangedRect&) const = default;
};

// The rectangles of `next` that differ from `shown` (same size), each a
// whole number of tiles clipped to the picture, merged along rows and then
// down columns of equal span. Empty when nothing differs.
std::vector<ChangedRect> changedRects(const VideoFrame& shown, const VideoFrame& next);

constexpr int kChangeTileWidth = 32, kChangeTileHeight = 16;

}  // namespace vt
