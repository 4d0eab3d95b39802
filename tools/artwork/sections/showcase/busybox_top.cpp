// The showcase's top row: the four shapes, the blocks and their targets,
// the two menus with the submenu, the directory list, and the title band
// under them.
#include <array>
#include <cmath>
#include <vector>

#include "tools/artwork/sections/showcase/busybox_kit.h"

namespace vt::artwork::busybox {

using namespace graphics;
using namespace vtshow::showcase;

namespace {

// ---- Shapes ------------------------------------------------------------------

constexpr Rect kShapesArea{kShapeLightAt.x, kShapeLightAt.y, 242, 198};
// Shape painting is clipped to this: two pixels in from the area's left edge, and from y 30 down
// whatever the area's top is.
constexpr Rect kShapesClip{kShapesArea.left + 2, 30, kShapesArea.right, kShapesArea.bottom};

// face is the shape's plain colour and lit its bright one; drawShapesPanel uses both in each look.
struct ShapeColours {
    int face, lit;
};
constexpr std::array<ShapeColours, 4> kShapeColours{{{kBlue, kLightCyan}, {kGreen, kLightGreen},
                                                    {kRed, kRose}, {kGold, kYellow}}};

// A shape may own several main-window zones; this gathers every one of the shape kind with this
// value, and gives an empty vector when there is none.
std::vector<Rect> shapeRects(int shape) {
    std::vector<Rect> rects;
    for (const vtshow::TouchZone& z : kMainZones)
        if (z.kind == kShapeKind && z.value == shape) rects.push_back(rectOf(z));
    return rects;
}

// ---- Blocks ------------------------------------------------------------------

constexpr Rect kTray{272, 5, 423, 58};
constexpr Rect kBoard{268, 62, 426, 186};
// Side of a tray block in pixels; drawBlockTray centres a 28 x 28 block on each supply zone.
constexpr int kSupplyBlock = 28;
// Face colour by block number 1-4, read at index block - 1.
constexpr std::array<int, 4> kBlockColours{kRed, kBlue, kGreen, kGold};

// The block's sign: a disc, a square, a triangle or a diamond, filled or
// only outlined.
void blockSign(Canvas& c, int block, int cx, int cy, int r, int colour, bool filled) {
    // Block 1 is a disc, 2 a square and 3 a triangle; any other number, 4 included, falls through
    // to the diamond.
    switch (block) {
    case 1:
        if (filled)
            c.disc(cx, cy, r, colour);
        else
            c.ring(cx, cy, r, colour);
        break;
    case 2:
        // The square spans cx - r + 1 to cx + r - 1: with r = 7, columns cx - 6 to cx + 6.
        if (filled)
            c.box(cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1, colour);
        else
            c.frame(Rect{cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1}, colour);
        break;
    case 3:
        if (filled) {
            // Apex at the top centre, base on row cy + r - 1, the square's bottom row.
            c.polygon({{cx, cy - r}, {cx + r, cy + r - 1}, {cx - r, cy + r - 1}}, colour);
        } else {
            c.line(cx, cy - r, cx + r, cy + r - 1, colour);
            c.line(cx + r, cy + r - 1, cx - r, cy + r - 1, colour);
            c.line(cx - r, cy + r - 1, cx, cy - r, colour);
        }
        break;
    default:
        if (filled) {
            // Corners r pixels from the centre in each of the four directions.
            c.polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, colour);
        } else {
            c.line(cx, cy - r, cx + r, cy, colour);
            c.line(cx + r, cy, cx, cy + r, colour);
            c.line(cx, cy + r, cx - r, cy, colour);
            c.line(cx - r, cy, cx, cy - r, colour);
        }
        break;
    }
}

// A socket: a recess as large as the target's zones can reach, its block's
// sign drawn in the bottom.
void socket(Canvas& c, const Target& t) {
    // The hole spans x + 2 to x + 29 and y + 4 to y + 27 from the target's image position, so its
    // centre comes out at (x + 15, y + 15).
    const Rect hole{t.image.x + 2, t.image.y + 4, t.image.x + 29, t.image.y + 27};
    recess(c, hole, kBlack);
    // An outline, radius 7, in the block's colour; t.block must be 1-4 to index kBlockColours.
    blockSign(c, t.block, (hole.left + hole.right) / 2, (hole.top + hole.bottom) / 2, 7,
              kBlockColours[size_t(t.block - 1)], false);
}

// ---- Menus -------------------------------------------------------------------

constexpr Rect kMenuBar{452, 0, 639, 41};
// Each caption runs from its title's position to a fixed right edge, 545 or 631, down to row 38.
constexpr Rect kTitle1Caption{kTitle1At.x, kTitle1At.y, 545, 38};
constexpr Rect kTitle2Caption{kTitle2At.x, kTitle2At.y, 631, 38};

// at, right and bottom bound the menu's raised frame; itemAt and itemRight place the item bands
// (see itemRect); items holds item k's caption at index k - 1.
struct MenuLook {
    At at;        // the menu's top left
    int right, bottom;
    At itemAt;    // item k at (x, y + 17 k)
    int itemRight;
    std::array<const char*, kMenuItems> items;
};
// Indexed by menu number - 1: the two pull-down menus, then the submenu third.
constexpr std::array<MenuLook, 3> kMenus{{
    {kMenu1At, 555, 129, kMenu1ItemAt, 552, {"New", "Open...", "Save", "Print...", "Close"}},
    {kMenu2At, 637, 129, kMenu2ItemAt, 634, {"Colours", "Sounds", "Speed", "Sizes", "More"}},
    {kSubmenuAt, 637, 200, kSubmenuItemAt, 634, {"Help", "Tips", "About", "Credits", "Version"}},
}};

Rect itemRect(const MenuLook& m, int item) {
    // Item bands are one step tall and tile without gaps; item 1 starts one step below itemAt, not
    // at it.
    const int top = m.itemAt.y + kMenuItemStep * item;
    return {m.itemAt.x, top, m.itemRight, top + kMenuItemStep - 1};
}

// A small arrow pointing right: the item opens a submenu.
void submenuArrow(Canvas& c, int x, int cy, int colour) { c.polygon({{x, cy - 4}, {x + 4, cy}, {x, cy + 4}}, colour); }

// ---- Directory -----------------------------------------------------------------

constexpr Rect kScrollHousing{454, 48, 488, 198};
constexpr Rect kScrollGroove{460, 53, 484, 196};
constexpr Rect kListFrame{489, 47, 639, 198};
constexpr int kThumbWidth = 19, kThumbHeight = 14;

}  // namespace

// lit picks the shape drawn lit, 1-4; any other value draws all four unlit.
void drawShapesPanel(Canvas& c, int lit) {
    c.box(kShapesArea, kSurface);
    caption(c, 132, 11, "Touch a shape", kLightCyan);
    for (int shape = 1; shape <= 4; ++shape) {
        const ShapeColours colours = kShapeColours[size_t(shape - 1)];
        const std::vector<Rect> rects = shapeRects(shape);
        // The lit look puts the bright colour and white where the unlit one has the plain face and
        // black, and ends in 3 instead of 2.
        const ShapeLook look = shape == lit ? ShapeLook{colours.lit, kWhite, colours.face, kWhite, 3}
                                            : ShapeLook{colours.face, colours.lit, kBlack, kBlack, 2};
        paintShape(c, rects, kShapesClip, look);
    }
}

void drawBlockTray(Canvas& c) {
    housing(c, kTray);
    for (const vtshow::TouchZone& z : kMainZones) {
        // Only drag zones valued below kFirstTarget are supply blocks; the rest are targets on the
        // board.
        if (z.kind != kDragKind || z.value >= kFirstTarget) continue;
        const int cx = (z.x1 + z.x2) / 2, cy = (z.y1 + z.y2) / 2;
        // The recess runs cx - 16 to cx + 15, two pixels round the 28-pixel block at cx - 14 to cx
        // + 13; the zone's value is the block number.
        recess(c, Rect{cx - kSupplyBlock / 2 - 2, cy - kSupplyBlock / 2 - 2, cx + kSupplyBlock / 2 + 1,
                       cy + kSupplyBlock / 2 + 1},
               kBlack);
        drawBlock(c, z.value, Rect{cx - kSupplyBlock / 2, cy - kSupplyBlock / 2, cx + kSupplyBlock / 2 - 1,
                                   cy + kSupplyBlock / 2 - 1},
                  false);
    }
}

// The sign is a filled white one, its radius a quarter of the rect's width; a lifted block gets a
// yellow frame over its edge.
void drawBlock(Canvas& c, int block, const Rect& r, bool lifted) {
    const int face = kBlockColours[size_t(block - 1)];
    c.raised(r, face, kWhite, kBlack, 2);
    blockSign(c, block, (r.left + r.right) / 2, (r.top + r.bottom) / 2, r.width() / 4, kWhite, true);
    if (lifted) c.frame(r, kYellow);
}

void drawTargetBoard(Canvas& c) {
    housing(c, kBoard);
    for (const Target& t : kTargets) socket(c, t);
}

void drawSeatedBlock(Canvas& c, int block, At at) {
    // 28 pixels each way at at + 2, the socket hole's columns but two rows further up and down.
    drawBlock(c, block, Rect{at.x + 2, at.y + 2, at.x + 29, at.y + 29}, false);
}

void drawMenuBar(Canvas& c) {
    c.raised(kMenuBar, kSilver, kWhite, kSlate, 2);
    // A two-pixel groove, slate then white, between the two titles.
    c.line(550, 3, 550, 38, kSlate);
    c.line(551, 3, 551, 38, kWhite);
    // A page and a set of sliders above the two titles.
    const int px = 517, sx = 595;
    // A white 12 x 16 sheet framed black, with text lines at y 9, 12 and 15.
    c.box(px - 6, 5, px + 5, 20, kWhite);
    c.frame(Rect{px - 6, 5, px + 5, 20}, kBlack);
    for (int y = 9; y <= 17; y += 3) c.line(px - 3, y, px + 2, y, kSlate);
    // Three 19-pixel tracks at y 7, 12 and 17, each knob set 5 pixels further right than the one
    // above.
    for (int i = 0; i < 3; ++i) {
        const int y = 7 + 5 * i;
        c.line(sx - 9, y, sx + 9, y, kBlack);
        c.box(sx - 6 + 5 * i, y - 2, sx - 4 + 5 * i, y + 2, kBlue);
    }
    // The pull-down sign.
    c.polygon({{461, 27}, {477, 27}, {469, 35}}, kNavy);
    // Both titles start unlit; a lit one is painted later by another drawTitleCaption call.
    drawTitleCaption(c, 1, false);
    drawTitleCaption(c, 2, false);
}

void drawTitleCaption(Canvas& c, int title, bool lit) {
    const Rect r = title == 1 ? kTitle1Caption : kTitle2Caption;
    c.box(r, lit ? kBlue : kSilver);
    if (lit) c.frame(r, kNavy);
    // Title 1 reads File; any other value reads Options.
    smallCaption(c, (r.left + r.right) / 2, r.top + 1, title == 1 ? "File" : "Options", 3, 2, lit ? kWhite : kNavy);
}

void drawMenu(Canvas& c, int menu) {
    const MenuLook& m = kMenus[size_t(menu - 1)];
    const Rect r{m.at.x, m.at.y, m.right, m.bottom};
    c.raised(r, kSilver, kWhite, kSlate, 1);
    // The frame goes down first so each item band is painted over it.
    for (int item = 1; item <= kMenuItems; ++item) drawMenuItem(c, menu, item, false);
}

// Repaints just one item's band, so a drawn menu can switch an item between lit and unlit; item
// runs 1 to kMenuItems.
void drawMenuItem(Canvas& c, int menu, int item, bool lit) {
    const MenuLook& m = kMenus[size_t(menu - 1)];
    const Rect r = itemRect(m, item);
    c.box(r, lit ? kBlue : kSilver);
    const int ink = lit ? kWhite : kBlack;
    c.textLeft(r.left + 6, r.top + 5, m.items[size_t(item - 1)], DefaultFont, 1, 1, ink);
    // Only the last item of menu 2 gets the arrow, marking the item that opens the submenu.
    if (menu == 2 && item == kMenuItems) submenuArrow(c, r.right - 12, r.top + 8, ink);
}

void drawDirectory(Canvas& c) {
    housing(c, kScrollHousing);
    recess(c, kScrollGroove, kBlack);
    // Ribs every 6 rows from 4 below the groove's top, stopping more than 2 short of its bottom.
    for (int y = kScrollGroove.top + 4; y < kScrollGroove.bottom - 2; y += 6)
        c.line(kScrollGroove.left + 4, y, kScrollGroove.right - 4, y, kSlate);
    c.box(kListFrame, kBlack);
    c.box(Rect{kListFrame.left + 1, kListFrame.top + 1, kListFrame.right - 1, kListFrame.bottom - 1}, kWhite);
    // Separators lie between rows, so there are kListRows - 1 of them, each 11 pixels below its
    // row's text line.
    for (int row = 1; row < kListRows; ++row) {
        const int y = kListTextY + kListRowStep * row + 11;
        c.line(kListFrame.left + 3, y, kListFrame.right - 3, y, kSilver);
    }
}

void drawThumb(Canvas& c, At at) {
    const Rect r = rectAt(at, kThumbWidth, kThumbHeight);
    c.raised(r, kSilver, kWhite, kSlate, 1);
    // Slate ridges on every other row, 4 in from top and bottom and 5 from the sides.
    for (int y = r.top + 4; y <= r.bottom - 4; y += 2) c.line(r.left + 5, y, r.right - 5, y, kSlate);
}

void drawTitleBand(Canvas& c) {
    // Full width, rows 201-227; gold rules go on its top and bottom rows.
    const Rect band{0, 201, 639, 227};
    c.box(band, kBlack);
    c.line(band.left, band.top, band.right, band.top, kGold);
    c.line(band.left, band.bottom, band.right, band.bottom, kGold);
    c.text(320, 204, "Touch-Zone Showcase", GothicFont, 2, 3, kYellow);
    caption(c, 96, 210, "drag \xFA slide \xFA turn", kLightCyan);
    caption(c, 544, 210, "press \xFA hold \xFA choose", kLightCyan);
}

}  // namespace vt::artwork::busybox
