// Where the picture sits in the window and what the pointer touches: the
// PC's monitor is 4:3 whatever the mode's pixel grid (720x400 text,
// 640x350, 640x200, Hercules' 720x348 are all stretched to fill it), so the
// picture is the largest 4:3 rectangle centred in the window, with bars on
// the sides that are not glass.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/devices/text_snapshot.h"
#include "platform/devices/video_frame.h"

namespace vt {

struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PictureRect&) const = default;
};

// The largest 4:3 rectangle centred in a window of `winW` x `winH`.
PictureRect fitPicture(int winW, int winH);

// The glass position (0..1) under window point (x, y), or nullopt off the
// picture; with `clamp` a point off the picture is pulled to its edge (a
// finger dragged past the bezel stays on the glass).
std::optional<std::pair<double, double>> glassAt(const PictureRect& picture, double x, double y, bool clamp);

// Nearest-dot scaling of a frame's `frameSize` lines (or columns) onto the
// picture's `pictureSize`: the frame line that window line `line` of the
// picture shows, and the window lines [first, end) that show frame lines
// [frameFirst, frameEnd).
int frameLineShown(int line, int frameSize, int pictureSize);
std::pair<int, int> windowLinesShowing(int frameFirst, int frameEnd, int frameSize, int pictureSize);

// A 4:3 window at least 640 pixels wide for a picture of that size, a whole
// multiple of its width where that fits (320x200 opens at 640x480).
std::pair<int, int> initialWindowSize(int frameW, int frameH);

// "vtpc — 80x25 text", "vtpc — 640x480 graphics".
std::string windowTitle(const VideoFrame& frame, const TextSnapshot& screen);

}  // namespace vt
