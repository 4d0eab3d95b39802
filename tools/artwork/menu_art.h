// VTSHOW's main menu drawn with the graphics library: the picture (the
// background, fourteen bevelled tiles with a caption and a picture of their
// section, the exit sign and the title), each tile's three animation frames,
// the spare frames, the company's name plate and the maker's logo.
#pragma once

#include <vector>

#include "tools/artwork/canvas.h"

namespace vt::artwork {

// The whole menu picture, each tile showing its first frame.
void drawMenuPicture(Canvas& c);

// One animated image of MAINMEN2.IMG (1-48): where it goes and how it is
// drawn there, over the tile's face.
struct MenuFrame {
    int image;
    int tile;   // index into the menu's tile table
    Rect rect;  // where the frame is put
};
// Every frame image, the spare ones (4-9) included, in image order.
std::vector<MenuFrame> menuFrames();
void drawMenuFrame(Canvas& c, const MenuFrame& f);

// The maker's logo with its top-left corner at (x, y), over whatever is
// there; kLogoWidth x kLogoHeight pixels: a round emblem of radius
// kEmblemRadius centred kEmblemCentreY below the top, the name below it.
inline constexpr int kLogoWidth = 78, kLogoHeight = 62;
inline constexpr int kEmblemRadius = 23, kEmblemCentreY = 24;
void drawLogo(Canvas& c, int x, int y);

// A light plate for a company name: a gold rim around a pale face.
void drawNamePlate(Canvas& c, const Rect& r);

// The name plate's rectangle on the menu.
Rect menuPlateRect();

}  // namespace vt::artwork
