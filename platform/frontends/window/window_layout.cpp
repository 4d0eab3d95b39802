/*
 * Works out where the picture sits in a window and how window and frame coordinates match.
 * fitPicture gives the centred 4:3 rectangle and glassAt maps a pointer into it. frameLineShown
 * and windowLinesShowing convert between frame lines and window lines under nearest-dot scaling,
 * the second inverting the first. The file also sizes a new window and builds its title.
 */
#include "platform/frontends/window/window_layout.h"

#include "platform/frontends/live/screen_grid.h"

#include <algorithm>

namespace vt {

PictureRect fitPicture(int winW, int winH) {
    if (winW <= 0 || winH <= 0) return {};
    PictureRect r;
    // Cross-multiplied in 64 bits so no division or overflow decides the case; a window no wider
    // than 4:3 keeps its width, e.g. 800x800 gives 800x600 at y = 100.
    if (int64_t(winW) * 3 <= int64_t(winH) * 4) {
        r.w = winW;
        r.h = int(int64_t(winW) * 3 / 4);
    } else {
        r.h = winH;
        r.w = int(int64_t(winH) * 4 / 3);
    }
    r.x = (winW - r.w) / 2;
    r.y = (winH - r.h) / 2;
    return r;
}

std::optional<std::pair<double, double>> glassAt(const PictureRect& picture, double x, double y, bool clamp) {
    if (picture.w <= 0 || picture.h <= 0) return std::nullopt;
    double gx = (x - picture.x) / picture.w, gy = (y - picture.y) / picture.h;
    bool inside = gx >= 0 && gx < 1 && gy >= 0 && gy < 1;
    if (!inside && !clamp) return std::nullopt;
    return std::make_pair(std::clamp(gx, 0.0, 1.0), std::clamp(gy, 0.0, 1.0));
}

int frameLineShown(int line, int frameSize, int pictureSize) {
    return pictureSize > 0 ? int(int64_t(line) * frameSize / pictureSize) : 0;
}

std::pair<int, int> windowLinesShowing(int frameFirst, int frameEnd, int frameSize, int pictureSize) {
    if (frameSize <= 0) return {0, 0};
    // Window line i shows frame line floor(i * frameSize / pictureSize): the
    // first one at or past frame line n is ceil(n * pictureSize / frameSize).
    auto firstShowing = [&](int n) { return int((int64_t(n) * pictureSize + frameSize - 1) / frameSize); };
    return {firstShowing(frameFirst), firstShowing(frameEnd)};
}

std::pair<int, int> initialWindowSize(int frameW, int frameH) {
    constexpr int kMinWidth = 640;
    int w = std::max(frameW, 1);
    // Rounds 640 up to a whole multiple of the frame width: 320 gives 640, 720 gives 720, and 1024
    // stays 1024.
    int width = w * std::max(1, (kMinWidth + w - 1) / w);
    return {width, width * 3 / 4};
}

std::string windowTitle(const VideoFrame& frame, const TextSnapshot& screen) {
    return "vtpc \u2014 " + modeName(frame, screen);
}

}  // namespace vt
