// Small drawing helpers for the artwork over the graphics library: filled
// and outlined shapes in one call each, discs and rings (the library has no
// circles), bevelled panels and captions in the stroked fonts.
#pragma once

#include <initializer_list>
#include <string_view>

#include "demo/framework/menu_layout.h"
#include "demo/framework/styled_text.h"
#include "lib/graphics/graph.h"

namespace vt::artwork {

using vtshow::menu::Rect;
using graphics::Point;

class Canvas {
public:
    explicit Canvas(graphics::Graph& g) : g_(g) {}
    graphics::Graph& graph() { return g_; }

    void box(const Rect& r, int colour);
    void box(int left, int top, int right, int bottom, int colour) { box(Rect{left, top, right, bottom}, colour); }
    void frame(const Rect& r, int colour);
    void line(int x1, int y1, int x2, int y2, int colour);
    // A line `width` pixels across, drawn as parallel lines.
    void thickLine(int x1, int y1, int x2, int y2, int colour, int width);
    void pixel(int x, int y, int colour) { g_.putPixel(x, y, colour); }
    // A filled polygon; `outline` -1 outlines it in its own colour.
    void polygon(std::initializer_list<Point> points, int fill, int outline = -1);
    void disc(int cx, int cy, int r, int colour);
    // An ellipse with half-axes rx and ry.
    void oval(int cx, int cy, int rx, int ry, int colour);
    void ring(int cx, int cy, int r, int colour);

    // A raised panel: face, a light top-left edge and a dark bottom-right
    // edge `depth` pixels wide, and a black outline.
    void raised(const Rect& r, int face, int light, int dark, int depth = 2);
    // A pressed panel: the edges the other way round.
    void sunken(const Rect& r, int face, int light, int dark, int depth = 1);

    // Text in a stroked font (or the 8x8 font for graphics::DefaultFont)
    // at user size mult/div, centred on x with its top at y; `bold` draws it
    // again one pixel right.
    void text(int x, int y, std::string_view s, int font, int mult, int div, int colour, bool bold = false);
    // The same with its left edge at x.
    void textLeft(int x, int y, std::string_view s, int font, int mult, int div, int colour, bool bold = false);
    int textWidth(std::string_view s, int font, int mult, int div);

private:
    static vtshow::TextStyle style(int font, int mult, int div, int colour, bool bold);

    graphics::Graph& g_;
};

}  // namespace vt::artwork
