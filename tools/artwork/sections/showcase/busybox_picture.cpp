/*
 * Sets the palette registers from the menu colours, then paints the picture: a surface fill first,
 * then the top, middle and bottom rows over it.
 */
#include "tools/artwork/sections/showcase/busybox_kit.h"

namespace vt::artwork::busybox {

void setColours(graphics::Graph& g) {
    for (size_t i = 0; i < kMenuColours.size(); ++i)
        g.setRgbPalette(kPaletteRegisters[i], kMenuColours[i].red, kMenuColours[i].green, kMenuColours[i].blue);
}

void drawTopRow(Canvas& c) {
    // Shape 0 matches none of shapes 1-4, so all four are drawn unlit.
    drawShapesPanel(c, 0);
    drawBlockTray(c);
    drawTargetBoard(c);
    drawMenuBar(c);
    drawDirectory(c);
    drawTitleBand(c);
}

void drawPicture(Canvas& c) {
    c.box(Rect{0, 0, 639, 479}, kSurface);
    drawTopRow(c);
    drawMiddleRow(c);
    drawBottomRow(c);
}

}  // namespace vt::artwork::busybox
