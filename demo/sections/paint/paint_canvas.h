// Finger paint laid straight into the 320x200 256-colour video memory:
// every painted pixel takes its shade from the paper image under it and
// its family from the paint (plain) or from the paint's mix with what it
// meets (mixed), only inside the painting area x 1-318, y 1-180. On it, a
// stroke turns the finger's reports into dabs of the brush's disc, thin
// mixed lines (the fine brush) and ribbons as wide as the broad brush
// between two reports.
#pragma once

#include <cstdint>

#include "demo/sections/paint/paint_layout.h"
#include "platform/machine/memory.h"

namespace vt::vtshow::paint {

class PaintCanvas {
public:
    // `paperPixels`: the first pixel of the paper image's rows (318 bytes a
    // row, values 16-31), which lies at (1, 1) on the screen.
    PaintCanvas(Memory& mem, FarPtr paperPixels) : mem_(mem), paper_(paperPixels) {}

    static bool inArea(int x, int y) { return x >= kAreaLeft && x <= kAreaRight && y >= kAreaTop && y <= kAreaBottom; }
    // The paper's shade under (x, y) in the area: 0-15.
    int shadeAt(int x, int y) const;
    uint8_t pixel(int x, int y) const { return mem_.rd8(screen(x, y)); }

    // Paint `paint` at (x, y): plain, or mixed with the pixel at (rx, ry).
    void plain(int x, int y, int paint);
    void mixed(int x, int y, int paint, int rx, int ry);
    // The brush's disc of `size` (1-15) at (x, y).
    void dab(int x, int y, int size, int paint);
    // The pixels from (x1, y1) up to but not including (x2, y2), along the
    // longer axis; mixed ones with the pixel itself.
    void line(int x1, int y1, int x2, int y2, int paint, bool mixedLine);

private:
    static FarPtr screen(int x, int y) { return FarPtr(0xA000, uint16_t(y * 320 + x)); }

    Memory& mem_;
    FarPtr paper_;
};

// One stroke of the finger on the paper, report by report.
class BrushStroke {
public:
    explicit BrushStroke(PaintCanvas& canvas) : canvas_(canvas) {}

    // A new stroke: its first report only dabs.
    void begin() { first_ = true; }
    // The report at (x, y) with brush size 0 (the fine brush: a mixed line
    // from the last report and a size-1 dab) or 1-15 (the broad brush: a
    // dab, and a ribbon from the last report when it lies further than the
    // dab reaches).
    void report(int x, int y, int size, int paint);

    bool first() const { return first_; }
    int lastX() const { return lastX_; }
    int lastY() const { return lastY_; }

private:
    void ribbon(int x, int y, int size, int paint);

    PaintCanvas& canvas_;
    bool first_ = true;
    int lastX_ = 0, lastY_ = 0, lastSize_ = 0;
};

}  // namespace vt::vtshow::paint
