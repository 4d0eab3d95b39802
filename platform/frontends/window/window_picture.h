// The picture in the window, drawn into the window's own surface: the frame
// scaled dot for dot (nearest) into the largest centred 4:3 rectangle, the
// rest black. A frame that differs from the one shown in a band of lines
// redraws and sends to the display only the window lines showing that band,
// so a blinking cursor costs a few lines rather than the whole window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/devices/video_frame.h"

namespace vt {

class WindowPicture {
public:
    explicit WindowPicture(SDL_Window* window) : window_(window) {}

    // Frame lines [first, end) changed since the frame shown before, which
    // had the same size.
    void update(const VideoFrame& frame, int first, int end);
    // The whole window again: after a new size of frame or window, or when
    // the window was uncovered.
    void repaint(const VideoFrame& frame);

private:
    // Scales frame lines [first, end) into the window surface; the window
    // lines drawn, or {0, 0} when there is nothing to draw on.
    std::pair<int, int> paint(SDL_Surface* surface, const VideoFrame& frame, int first, int end);

    SDL_Window* window_;
    std::vector<uint32_t> lines_;  // scaled lines in the frame's format, before the window's
};

// The frame lines [first, end) in which `a` and `b`, of the same size,
// differ: {0, 0} when they do not.
std::pair<int, int> changedLines(const VideoFrame& a, const VideoFrame& b);

}  // namespace vt
