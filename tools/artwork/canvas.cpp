/*
 * Wraps a graphics::Graph so that each shape is one call that sets its own fill style or colour
 * before drawing. Circles, discs and ellipses are built here from pixels and one-row bars, and
 * captions go through vtshow's styled text, which measures and draws from a TextStyle built by
 * style().
 */
#include "tools/artwork/canvas.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vt::artwork {

using namespace graphics;

void Canvas::box(const Rect& r, int colour) {
    g_.setFillStyle(SolidFill, colour);
    g_.bar(r.left, r.top, r.right, r.bottom);
}

void Canvas::frame(const Rect& r, int colour) {
    g_.setColor(colour);
    g_.rectangle(r.left, r.top, r.right, r.bottom);
}

void Canvas::line(int x1, int y1, int x2, int y2, int colour) {
    g_.setColor(colour);
    g_.line(x1, y1, x2, y2);
}

void Canvas::thickLine(int x1, int y1, int x2, int y2, int colour, int width) {
    // Offsets across the line's main direction.
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    for (int i = 0; i < width; ++i) {
        // d runs from -width/2 upwards, so width 4 gives offsets -2..1 and width 1 gives only 0.
        const int d = i - width / 2;
        if (steep) line(x1 + d, y1, x2 + d, y2, colour);
        else line(x1, y1 + d, x2, y2 + d, colour);
    }
}

void Canvas::polygon(std::initializer_list<Point> points, int fill, int outline) {
    g_.setFillStyle(SolidFill, fill);
    g_.setColor(outline < 0 ? fill : outline);
    // The first point is repeated at the end to close the shape before fillPoly, so the list must
    // not be empty.
    std::vector<Point> closed(points);
    closed.push_back(closed.front());
    g_.fillPoly(closed);
}

void Canvas::oval(int cx, int cy, int rx, int ry, int colour) {
    g_.setFillStyle(SolidFill, colour);
    for (int dy = -ry; dy <= ry; ++dy) {
        // Each row gets the half-width floor((rx+0.5)*sqrt(1-dy²/(ry+0.5)²)), which keeps the end
        // rows non-empty. For example, with rx=ry=2, dy=0 gives 2, dy=1 gives 2 and dy=2 gives 1.
        const double t = 1.0 - double(dy * dy) / (double(ry) + 0.5) / (double(ry) + 0.5);
        const int dx = int(std::floor((double(rx) + 0.5) * std::sqrt(std::max(t, 0.0))));
        g_.bar(cx - dx, cy + dy, cx + dx, cy + dy);
    }
}

void Canvas::disc(int cx, int cy, int r, int colour) { oval(cx, cy, r, r, colour); }

void Canvas::ring(int cx, int cy, int r, int colour) {
    // Midpoint circle: one octant mirrored eight ways.
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        for (auto [px, py] : {Point{x, y}, Point{y, x}, Point{-y, x}, Point{-x, y}, Point{-x, -y}, Point{-y, -x},
                              Point{y, -x}, Point{x, -y}})
            g_.putPixel(cx + px, cy + py, colour);
        ++y;
        // err is the midpoint decision value. For example, r=2 plots (2,0), then moves to (2,1)
        // while err goes from -1 to 2, then steps x to 1 and stops.
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

void Canvas::raised(const Rect& r, int face, int light, int dark, int depth) {
    // Each box overdraws the one before, so the order matters. For example, r {0,0,20,10} with
    // depth 2 leaves light at rows 1-2 and columns 1-2, dark at columns 18-19 and rows 8-9, and
    // the face over {3,3,17,7}.
    box(r, 0);
    const Rect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    box(in, dark);
    box(Rect{in.left, in.top, in.right - depth, in.bottom - depth}, light);
    box(Rect{in.left + depth, in.top + depth, in.right - depth, in.bottom - depth}, face);
}

void Canvas::sunken(const Rect& r, int face, int light, int dark, int depth) { raised(r, face, dark, light, depth); }

// A caption's style: the 8x8 font at size `mult`, or a stroked font at user
// size mult/div both ways; bold draws it again a pixel right.
vtshow::TextStyle Canvas::style(int font, int mult, int div, int colour, bool bold) {
    if (font == DefaultFont) return {.font = DefaultFont, .size = mult, .colour = colour, .doubledDx = bold ? 1 : 0};
    return {.font = font,
            .size = 0,
            .multX = mult,
            .divX = div,
            .multY = mult,
            .divY = div,
            .colour = colour,
            .doubledDx = bold ? 1 : 0};
}

int Canvas::textWidth(std::string_view s, int font, int mult, int div) {
    // The width is measured without the bold pixel; text() adds it.
    return vtshow::StyledTextWidth(g_, s, style(font, mult, div, 0, false));
}

void Canvas::textLeft(int x, int y, std::string_view s, int font, int mult, int div, int colour, bool bold) {
    vtshow::DrawStyledText(g_, x, y, s, style(font, mult, div, colour, bold));
}

void Canvas::text(int x, int y, std::string_view s, int font, int mult, int div, int colour, bool bold) {
    // The caption is centred on its full inked width. For example, a bold caption 40 wide starts
    // at x-20.
    textLeft(x - (textWidth(s, font, mult, div) + (bold ? 1 : 0)) / 2, y, s, font, mult, div, colour, bold);
}

}  // namespace vt::artwork
