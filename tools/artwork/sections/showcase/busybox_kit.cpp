/*
 * Shared drawing helpers for the showcase artwork. housing, recess and the two caption calls each
 * wrap a single Canvas drawing style. paintShape takes a shape given as overlapping rectangles,
 * marks its pixels in a bitmap, picks each pixel's colour from its neighbours, and draws every row
 * as one-pixel-high boxes, one per run of a single colour.
 */
#include "tools/artwork/sections/showcase/busybox_kit.h"

#include <algorithm>
#include <vector>

namespace vt::artwork::busybox {

using namespace graphics;

// Face slate, light edge silver, dark edge black, two pixels wide. The lighter edge sits on the
// top and left, so the plate looks raised.
void housing(Canvas& c, const Rect& r) { c.raised(r, kSlate, kSilver, kBlack, 2); }

// The black fill leaves a one-pixel black rim on the top and left. The silver lines then cover the
// bottom row and right column, so the recess seems lit from below. The face fills only the inner
// rectangle.
void recess(Canvas& c, const Rect& r, int face) {
    c.box(r, kBlack);
    c.line(r.left + 1, r.bottom, r.right, r.bottom, kSilver);
    c.line(r.right, r.top + 1, r.right, r.bottom, kSilver);
    c.box(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, face);
}

void caption(Canvas& c, int x, int y, std::string_view text, int colour) {
    c.text(x, y, text, DefaultFont, 1, 1, colour);
}

void smallCaption(Canvas& c, int x, int y, std::string_view text, int mult, int div, int colour) {
    c.text(x, y, text, SmallFont, mult, div, colour, true);
}

void paintShape(Canvas& c, std::span<const Rect> rects, const Rect& clip, const ShapeLook& look) {
    // The box starts inverted, with left at the clip's right and top at its bottom, so the min/max
    // below can only grow it. If nothing raises it, it stays inverted and the check further down
    // returns.
    Rect box{clip.right, clip.bottom, clip.left, clip.top};
    for (const Rect& r : rects) {
        box.left = std::min(box.left, std::max(r.left, clip.left));
        box.top = std::min(box.top, std::max(r.top, clip.top));
        box.right = std::max(box.right, std::min(r.right, clip.right));
        box.bottom = std::max(box.bottom, std::min(r.bottom, clip.bottom));
    }
    if (box.left > box.right || box.top > box.bottom) return;
    const int w = box.width(), h = box.height();
    // One flag per pixel of the box, row-major. Overlapping rectangles simply set the same flag
    // twice.
    std::vector<bool> in(size_t(w * h), false);
    for (const Rect& r : rects)
        for (int y = std::max(r.top, clip.top); y <= std::min(r.bottom, clip.bottom); ++y)
            for (int x = std::max(r.left, clip.left); x <= std::min(r.right, clip.right); ++x)
                in[size_t((y - box.top) * w + x - box.left)] = true;
    const auto inside = [&](int x, int y) {
        return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom &&
               in[size_t((y - box.top) * w + x - box.left)];
    };
    const auto colourAt = [&](int x, int y) {
        // A pixel with any of its four neighbours outside is outline. Next, with edge 2, a pixel
        // that has a gap 2 or 3 pixels to its left or above is light. Then a gap 2 or 3 pixels to
        // its right or below makes it dark. Light is tested first, so it wins at corners.
        if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) return look.outline;
        for (int k = 2; k <= look.edge + 1; ++k)
            if (!inside(x - k, y) || !inside(x, y - k)) return look.light;
        for (int k = 2; k <= look.edge + 1; ++k)
            if (!inside(x + k, y) || !inside(x, y + k)) return look.dark;
        return look.face;
    };
    // Runs of one colour along each row, one bar each.
    for (int y = box.top; y <= box.bottom; ++y) {
        int runStart = -1, runColour = -1;
        // The loop runs one column past the box and gives that column colour -1. That forces the
        // last run of each row to be flushed. Outside pixels also get -1, so they are never drawn.
        for (int x = box.left; x <= box.right + 1; ++x) {
            const int colour = x <= box.right && inside(x, y) ? colourAt(x, y) : -1;
            if (colour != runColour) {
                if (runColour >= 0) c.box(runStart, y, x - 1, y, runColour);
                runStart = x;
                runColour = colour;
            }
        }
    }
}

}  // namespace vt::artwork::busybox
