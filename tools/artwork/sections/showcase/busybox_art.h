// The touch-zone showcase's artwork: BUSYBOX.PIC, a dark console with every
// control mounted on it, and the images BB1.IMG to BB4.IMG of those
// controls lit, pressed, popped up or moved. Each control is drawn by one
// function, in its resting look for the picture and in its other looks for
// the images, always at the place the section puts it
// (demo/sections/showcase/showcase_layout.h), so an image grabbed from the
// screen fits its place exactly.
//
// The console's surface has a colour of its own that no control uses: the
// zone check (zone_check.h) counts on it to tell a control from the bare
// surface.
#pragma once

#include <functional>
#include <vector>

#include "demo/sections/showcase/showcase_layout.h"
#include "tools/artwork/art_pc.h"
#include "tools/artwork/palette.h"

namespace vt::artwork::busybox {

using vtshow::showcase::At;

inline constexpr int kSurface = kNavy;

// The picture's 16 colours (the menu's) into the DAC.
void setColours(graphics::Graph& g);
// The whole picture: the console, every control at rest, the captions.
void drawPicture(Canvas& c);

// ---- The controls, one function each ------------------------------------------------

// The three rows, each with its housings and captions.
void drawTopRow(Canvas& c);
void drawMiddleRow(Canvas& c);
void drawBottomRow(Canvas& c);

// Top row.
void drawShapesPanel(Canvas& c, int lit);  // lit: the shape 1-4 lit, 0 none
void drawBlockTray(Canvas& c);
void drawBlock(Canvas& c, int block, const Rect& r, bool lifted);
void drawTargetBoard(Canvas& c);
void drawSeatedBlock(Canvas& c, int block, At at);
void drawMenuBar(Canvas& c);
void drawTitleCaption(Canvas& c, int title, bool lit);
void drawMenu(Canvas& c, int menu);  // 1, 2, or 3 for the submenu
void drawMenuItem(Canvas& c, int menu, int item, bool lit);
void drawDirectory(Canvas& c);
void drawThumb(Canvas& c, At at);
void drawTitleBand(Canvas& c);

// Middle row.
void drawButtonA(Canvas& c, bool on);
void drawMomentary(Canvas& c, bool pressed);
void drawButtonB(Canvas& c, bool on);
void drawDisplay(Canvas& c);
void drawDigit(Canvas& c, At at, int digit);  // -1 blank
void drawKeypad(Canvas& c);
void drawKey(Canvas& c, int key, bool pressed);
void drawRadio(Canvas& c);
void drawRadioButton(Canvas& c, int b, bool lit);
void drawSlider(Canvas& c);
void drawKnob(Canvas& c, At at);
void drawLevelTube(Canvas& c);
void drawLevelSlice(Canvas& c, At at);
void drawPositioner(Canvas& c);
void drawArrowFace(Canvas& c, int arrow, bool pressed);
void drawMarker(Canvas& c, At at);
void drawDials(Canvas& c);

// Bottom row.
void drawToggleFace(Canvas& c, bool on);
void drawButtonFace(Canvas& c, At at, bool pressed);  // a face of the bottom row at its left edge
void drawLamp(Canvas& c, At at, bool on);
void drawCountdown(Canvas& c, At at, int tenths);
void drawNoPressure(Canvas& c);
void drawChoicePopup(Canvas& c);
void drawChoiceCaption(Canvas& c, int choice);
void drawChoiceLit(Canvas& c, int choice);
void drawNameplateAndQuit(Canvas& c);

// ---- Images --------------------------------------------------------------------

// Where each image of a set is drawn and grabbed: its place on the screen
// where the section puts it (one of its places, for an image put at
// several), or a single pixel for a number the section does not use.
struct ImagePlace {
    int set, image;
    Rect rect;
    std::function<void(Canvas&)> draw;  // the image's look, over the picture
};
const std::vector<ImagePlace>& imagePlaces();
// The images of `set`, drawn over the picture and grabbed in order.
void drawImageSet(ArtScreen& s, int set);

}  // namespace vt::artwork::busybox
