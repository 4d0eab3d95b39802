/*
 * Paints into the 320x200 video memory one pixel at a time, always inside the painting area.
 * PaintCanvas writes each pixel in the paint's family, either directly or mixed with a reference
 * pixel, and takes the shade from the paper image under it. Dabs and lines are built from those
 * single-pixel writes. BrushStroke remembers the previous report's point and size and turns each
 * new report into a dab, a fine mixed line or a broad ribbon. The ribbon reads that previous point
 * and size, so they are stored only after the drawing is done.
 */
#include "demo/sections/paint/paint_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "demo/sections/paint/paint_rules.h"
#include "lib/graphics/line_walk.h"

namespace vt::vtshow::paint {

// The paper's rows are kPaperWidth bytes wide and start at the area's top-left, so (1, 1) is
// offset 0 and (2, 3) is 2 * 318 + 1 = 637. The largest offset, 179 * 318 + 317 = 57239, still
// fits 16 bits. Callers check inArea first.
int PaintCanvas::shadeAt(int x, int y) const {
    const uint16_t at = uint16_t((y - kAreaTop) * kPaperWidth + (x - kAreaLeft));
    // Paper bytes are 16-31, so subtracting 16 leaves the shade; the mask keeps the result within
    // 0-15.
    return (mem_.rd8(paper_ + at) - 16) & 15;
}

void PaintCanvas::plain(int x, int y, int paint) {
    if (!inArea(x, y)) return;
    // colourOf gives 16 * paint + shade, for example paint 3 on shade 7 is register 55.
    mem_.wr8(screen(x, y), uint8_t(colourOf(paint, shadeAt(x, y))));
}

void PaintCanvas::mixed(int x, int y, int paint, int rx, int ry) {
    if (!inArea(x, y)) return;
    // The reference pixel is read before this pixel is written, and it may lie outside the area,
    // where it is only read.
    mem_.wr8(screen(x, y), mixedColour(paint, pixel(rx, ry), shadeAt(x, y)));
}

void PaintCanvas::dab(int x, int y, int size, int paint) {
    const Mask& mask = brushMask(size);
    // Offsets run from maskLow to maskHigh, so size 5 covers -2..3, six pixels across. Rows go top
    // to bottom and left to right, so a reference pixel met earlier in this order already holds
    // this dab's colour when it is read.
    for (int dy = maskLow(size); dy <= maskHigh(size); ++dy)
        for (int dx = maskLow(size); dx <= maskHigh(size); ++dx) {
            const uint8_t m = maskAt(mask, dx, dy);
            if (m == kPaint) {
                plain(x + dx, y + dy, paint);
            } else if (m != kLeave) {
                // An edge code picks the neighbour to mix with: code 7, which edgeCode gives to
                // the top of the disc, is kDirections[7] = (-1, 0), the pixel to the left.
                const Step step = kDirections[m];
                mixed(x + dx, y + dy, paint, x + dx + step.dx, y + dy + step.dy);
            }
        }
}

void PaintCanvas::line(int x1, int y1, int x2, int y2, int paint, bool mixedLine) {
    graphics::walkLine(x1, y1, x2, y2, false, [&](int, int x, int y) {
        // A mixed line uses each pixel as its own reference, so it blends with whatever it
        // crosses.
        if (mixedLine) mixed(x, y, paint, x, y);
        else plain(x, y, paint);
    });
}

void BrushStroke::report(int x, int y, int size, int paint) {
    const int dx = x - lastX_, dy = y - lastY_;
    // Size 5 moved by (2, -2) stays within the dab (4 <= 5 on both axes). The fine brush's size 0
    // dabs at size 1, and a fine brush held still only dabs, since withinDab(0, 0, 0) holds.
    if (first_ || withinDab(dx, dy, size)) {
        canvas_.dab(x, y, std::max(size, 1), paint);
    } else if (size == 0) {
        canvas_.line(lastX_, lastY_, x, y, paint, true);
        canvas_.dab(x, y, 1, paint);
    } else {
        canvas_.dab(x, y, size, paint);
        ribbon(x, y, size, paint);
    }
    first_ = false;
    // Updated only after drawing, because ribbon reads the previous point and size.
    lastX_ = x, lastY_ = y, lastSize_ = size;
}

// Lines side by side across the motion, from the last point's width to
// this one's: the outer two mix with what they cross, the inner ones paint.
void BrushStroke::ribbon(int x, int y, int size, int paint) {
    // abs makes the step point right or down. Moving right gives kDown, the step (0, 1), so the
    // lines lie stacked one above the other.
    const Step across = kDirections[size_t(crossDirection(motionDirection(x - lastX_, y - lastY_)))];
    const double ux = std::abs(across.dx), uy = std::abs(across.dy);
    // A fine report before this one leaves lastSize_ at 0; counting it as 1 keeps the ratio
    // finite. Size is at least 1 here because report handles size 0 itself.
    const int previous = std::max(lastSize_, 1);
    const double lastHalf = kStrokeWidth[size_t(previous)] / 2.0, half = kStrokeWidth[size_t(size)] / 2.0;
    // Example: the last report at (100, 50) with size 5, moving right: half 4, so the first line
    // starts at (101, 47).
    double ax = lastX_ - lastHalf * ux + 1, ay = lastY_ - lastHalf * uy + 1;
    double bx = x - half * ux + 1, by = y - half * uy + 1;
    // The a end steps one pixel per line and the b end steps by ratio, the larger size over the
    // smaller. After the swap with 3 then 6, a starts at this point and b advances 2 per line.
    double ratio = double(previous) / size;
    if (previous < size) {
        std::swap(ax, bx);
        std::swap(ay, by);
        ratio = double(size) / previous;
    }
    // Only the two outer lines mix. At size 1 or more there are at least 4 lines, so the two mixed
    // edges are always different lines.
    const int lines = kStrokeWidth[size_t(size)];
    for (int k = 1; k <= lines; ++k) {
        canvas_.line(int(std::trunc(ax)), int(std::trunc(ay)), int(std::trunc(bx)), int(std::trunc(by)), paint,
                     k == 1 || k == lines);
        ax += ux, ay += uy;
        bx += ux * ratio, by += uy * ratio;
    }
}

}  // namespace vt::vtshow::paint
