/*
 * Compares two same-sized frames tile by tile and returns rectangles covering every differing
 * pixel. Each row of tiles is scanned into horizontal runs of changed tiles, and then each run is
 * folded into a rectangle directly above it with the same x and width. Frames of different sizes
 * give one rectangle covering all of `next`, or none when `next` is empty.
 */
#include "platform/frontends/web/picture_changes.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

bool tileDiffers(const VideoFrame& a, const VideoFrame& b, int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row) {
        // Both frames share a width here, so one row offset indexes both.
        size_t at = size_t(row) * size_t(a.width) + size_t(x);
        if (std::memcmp(&a.pixels[at], &b.pixels[at], size_t(w) * sizeof(uint32_t)) != 0) return true;
    }
    return false;
}

}  // namespace

std::vector<ChangedRect> changedRects(const VideoFrame& shown, const VideoFrame& next) {
    std::vector<ChangedRect> rects;
    if (shown.width != next.width || shown.height != next.height) {
        if (next.width > 0 && next.height > 0) rects.push_back({0, 0, next.width, next.height});
        return rects;
    }
    // Runs of changed tiles along each row of tiles.
    std::vector<ChangedRect> runs;
    for (int y = 0; y < next.height; y += kChangeTileHeight) {
        int h = std::min(kChangeTileHeight, next.height - y);
        int runStart = -1;
        const int tiles = (next.width + kChangeTileWidth - 1) / kChangeTileWidth;
        // The extra step at t == tiles never counts as changed, so it closes a run that reaches
        // the right edge. With width 100: tiles = 4, the last tile is 4 pixels wide, and a run
        // closed at x = 128 is clipped to 100.
        for (int t = 0; t <= tiles; ++t) {
            int x = t * kChangeTileWidth;
            bool changed = t < tiles && tileDiffers(shown, next, x, y, std::min(kChangeTileWidth, next.width - x), h);
            if (changed && runStart < 0) runStart = x;
            if (!changed && runStart >= 0) {
                runs.push_back({runStart, y, std::min(x, next.width) - runStart, h});
                runStart = -1;
            }
        }
    }
    // A run directly below one of the same span extends it.
    for (const ChangedRect& run : runs) {
        // Runs come row by row, top to bottom, so a match ends exactly where this run starts. Runs
        // with a different span stay separate rectangles.
        auto above = std::find_if(rects.begin(), rects.end(), [&](const ChangedRect& r) {
            return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
        });
        if (above != rects.end()) above->h += run.h;
        else rects.push_back(run);
    }
    return rects;
}

}  // namespace vt
