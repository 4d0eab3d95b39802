// Text: the 8x8 bitmap font of the video BIOS and the two stroked fonts.
#include <cmath>

#include "lib/graphics/graph.h"
#include "lib/graphics/graph_support.h"
#include "lib/graphics/stroke_font.h"

namespace vt::graphics {

namespace {

// How far the box starts before the point: along x by the horizontal
// justification (left 0), along y by the vertical one (top 0).
int xOffset(int justify, int extent) { return justify == LeftText ? 0 : justify == CenterText ? extent / 2 : extent; }
int yOffset(int justify, int extent) { return justify == TopText ? 0 : justify == CenterText ? extent / 2 : extent; }

std::string_view clipped(std::string_view text) { return text.substr(0, std::min<size_t>(text.size(), 255)); }

// Pixels per font unit at size 4, the fonts' natural size: the small font's
// capitals are 7 pixels high there, the gothic font's 21.
double naturalScale(const StrokeFont* f) { return f == &kSmallStrokeFont ? 1.0 / 3.0 : 1.0; }

const StrokeGlyph& glyphOf(const StrokeFont& f, char c) {
    uint8_t code = uint8_t(c);
    return f.glyphs[code >= 32 && code < 128 ? code - 32 : 0];
}

}  // namespace

// The 8x8 font comes from the video BIOS (INT 10h 1130h: the table of
// characters 0-127, then that of 128-255).
void Graph::loadFont() {
    auto& mem = g_.mem();
    for (int half = 0; half < 2; ++half) {
        Regs r;
        r.ax = 0x1130;
        r.bx = uint16_t((3 + half) << 8);
        g_.intr(kVideoInt, r);
        const FarPtr table(r.es, r.bp);
        for (uint16_t i = 0; i < 128 * 8; ++i) font8x8_[size_t(half * 128 * 8 + i)] = mem.rd8(table + i);
    }
}

void Graph::setTextStyle(int font, int direction, int size) {
    if (direction != HorizDir && direction != VertDir) {
        result_ = grError;
        return;
    }
    if (font < DefaultFont || font > GothicFont) {
        result_ = grInvalidFontNum;
        return;
    }
    // The library carries the small and the gothic stroked font; the others
    // report that they are missing and the bitmap font stays in use.
    font_ = font == SmallFont || font == GothicFont ? font : DefaultFont;
    if (font_ != font) result_ = grFontNotFound;
    direction_ = direction;
    charSize_ = std::clamp(size, font_ == DefaultFont ? 1 : 0, 10);
}

void Graph::setTextJustify(int horizontal, int vertical) {
    if (horizontal < LeftText || horizontal > RightText || vertical < BottomText || vertical > TopText) {
        result_ = grError;
        return;
    }
    hJustify_ = horizontal;
    vJustify_ = vertical;
}

void Graph::setTextSettings(const TextSettings& s) {
    setTextStyle(s.font, s.direction, s.size);
    setTextJustify(s.horizontal, s.vertical);
    setUserCharSize(s.userMultX, s.userDivX, s.userMultY, s.userDivY);
}

void Graph::setUserCharSize(int multX, int divX, int multY, int divY) {
    if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0 || multX > 100 || multY > 100) {
        result_ = grError;
        return;
    }
    userMultX_ = multX, userDivX_ = divX, userMultY_ = multY, userDivY_ = divY;
}

const StrokeFont* Graph::strokeFont() const {
    if (font_ == SmallFont) return &kSmallStrokeFont;
    if (font_ == GothicFont) return &kGothicStrokeFont;
    return nullptr;
}

double Graph::strokeScaleX() const {
    const double n = naturalScale(strokeFont());
    return charSize_ == 0 ? n * userMultX_ / userDivX_ : n * charSize_ / 4.0;
}

double Graph::strokeScaleY() const {
    const double n = naturalScale(strokeFont());
    return charSize_ == 0 ? n * userMultY_ / userDivY_ : n * charSize_ / 4.0;
}

int Graph::textWidth(std::string_view text) const {
    text = clipped(text);
    const StrokeFont* f = strokeFont();
    if (!f) return int(text.size()) * 8 * charSize_;
    int units = 0;
    for (char c : text) units += glyphOf(*f, c).right - glyphOf(*f, c).left;
    return int(std::lround(units * strokeScaleX()));
}

int Graph::textHeight(std::string_view) const {
    const StrokeFont* f = strokeFont();
    if (!f) return 8 * charSize_;
    return int(std::lround((f->baseline - f->top) * strokeScaleY()));
}

// Horizontal text: the box (width x height) is placed at the point by the
// justification (left/centre/right of x, top/centre/bottom of y; right and
// bottom end just before the point). Vertical text reads upward, letters
// turned a quarter anticlockwise; its box is height wide and width tall.
void Graph::drawText(int x, int y, std::string_view text) {
    const int s = charSize_, cell = 8 * s;
    const int along = textWidth(text), across = textHeight(text);
    const uint8_t colour = uint8_t(colour_);
    if (direction_ == HorizDir) {
        const int x0 = x - xOffset(hJustify_, along), y0 = y - yOffset(vJustify_, across);
        for (size_t i = 0; i < text.size(); ++i) {
            const int cx = x0 + int(i) * cell;
            if (cx > getMaxX() || cx + cell <= 0) continue;
            for (int row = 0; row < 8; ++row) {
                const uint8_t bits = font8x8_[size_t(uint8_t(text[i])) * 8 + size_t(row)];
                for (int col = 0; col < 8;) {
                    if (!(bits & (0x80 >> col))) {
                        ++col;
                        continue;
                    }
                    int end = col;
                    while (end + 1 < 8 && (bits & (0x80 >> (end + 1)))) ++end;
                    fillRect(cx + col * s, y0 + row * s, cx + (end + 1) * s - 1, y0 + (row + 1) * s - 1, colour);
                    col = end + 1;
                }
            }
        }
        return;
    }
    const int x0 = x - xOffset(hJustify_, across), yTop = y - yOffset(vJustify_, along);
    const int yBottom = yTop + along - 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const int charBottom = yBottom - int(i) * cell;
        if (charBottom < 0 || charBottom - cell >= getMaxY()) continue;
        for (int row = 0; row < 8; ++row) {
            const uint8_t bits = font8x8_[size_t(uint8_t(text[i])) * 8 + size_t(row)];
            for (int col = 0; col < 8; ++col)
                if (bits & (0x80 >> col))
                    fillRect(x0 + row * s, charBottom - (col + 1) * s + 1, x0 + (row + 1) * s - 1, charBottom - col * s, colour);
        }
    }
}

// Stroked text: each glyph's strokes as solid one-pixel lines in the current
// colour, the font's capitals filling the box's height (descenders below
// it), each character advancing by its width.
void Graph::drawStroked(int x, int y, std::string_view text) {
    const StrokeFont& f = *strokeFont();
    const double sx = strokeScaleX(), sy = strokeScaleY();
    const int along = textWidth(text), across = textHeight(text);
    const bool horizontal = direction_ == HorizDir;
    const int x0 = x - xOffset(hJustify_, horizontal ? along : across);
    const int yTop = y - yOffset(vJustify_, horizontal ? across : along);
    const int yBottom = yTop + along - 1;
    const uint16_t pattern = linePattern_;
    const int thickness = thickness_;
    const PutOp mode = writeMode_;
    linePattern_ = 0xFFFF, thickness_ = kNormWidth, writeMode_ = PutOp::Copy;
    auto place = [&](double advance, int uy) {
        const int a = int(std::lround(advance * sx)), b = int(std::lround((uy - f.top) * sy));
        return horizontal ? Point{x0 + a, yTop + b} : Point{x0 + b, yBottom - a};
    };
    int pen = 0;  // font units along the text
    for (char c : text) {
        const StrokeGlyph& g = glyphOf(f, c);
        bool down = false;
        Point last;
        for (uint16_t i = 0; i < g.count; ++i) {
            const int ux = f.points[(g.first + i) * 2], uy = f.points[(g.first + i) * 2 + 1];
            if (ux == StrokeFont::kPenUp) {
                down = false;
                continue;
            }
            const Point p = place(pen + ux - g.left, uy);
            if (down) styledLine(last.x, last.y, p.x, p.y);
            last = p;
            down = true;
        }
        pen += g.right - g.left;
    }
    linePattern_ = pattern, thickness_ = thickness, writeMode_ = mode;
}

void Graph::outTextXY(int x, int y, std::string_view text) {
    if (!ready()) return;
    Finish f{*surface_};
    if (strokeFont()) drawStroked(c16(x), c16(y), clipped(text));
    else drawText(c16(x), c16(y), clipped(text));
}

void Graph::outText(std::string_view text) {
    if (!ready()) return;
    outTextXY(cpX_, cpY_, text);
    if (direction_ == HorizDir && hJustify_ == LeftText) moveTo(cpX_ + textWidth(text), cpY_);
}

}  // namespace vt::graphics
