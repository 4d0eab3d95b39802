/*
 * Builds the three menu files as rows of the artwork table and renders PNG previews and an icon
 * from the bytes those rows produce. MAINMENU.PIC is the menu picture in the menu's own colours.
 * MAINMEN2.IMG first checks that every tile frame stays inside its rectangle, then grabs the
 * frames, the name plate and the logo in that order. SCRNSAVE.IMG grabs the logo, the plate and
 * the touch badge, each drawn alone on a cleared screen. The preview and icon writers reload those
 * bytes into a fresh ArtPc each, so what they show comes from the files rather than from the
 * drawing code.
 */
#include "tools/artwork/menu_files.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "demo/framework/company_name.h"
#include "lib/picture/picture_header.h"
#include "platform/host/png_file.h"
#include "tools/artwork/menu_art.h"
#include "tools/artwork/palette.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork {

using namespace graphics;
using namespace vtshow::menu;

namespace {

// Every screensaver grab is this many pixels wider on each side than the sprite it holds, so the
// saver rectangles below add 2 * kSaverBorder to each sprite size.
constexpr int kSaverBorder = 2;  // black pixels around a sprite: a step's trail

void setMenuColours(Graph& g) {
    // Only the 16 colour entries are set; the 17th register in kPaletteRegisters, the overscan, is
    // left as it is.
    for (size_t i = 0; i < kMenuColours.size(); ++i)
        g.setRgbPalette(kPaletteRegisters[i], kMenuColours[i].red, kMenuColours[i].green, kMenuColours[i].blue);
}

void setSaverGold(Graph& g) { g.setRgbPalette(kSaverGoldEntry, kSaverGold[0], kSaverGold[1], kSaverGold[2]); }

Rect saverLogoRect() {
    // Inclusive corners: a 78x62 logo plus the border on every side spans 82x66 pixels, from
    // kSaverLogoX to kSaverLogoX + 81.
    return {kSaverLogoX, kSaverLogoY, kSaverLogoX + kLogoWidth + 2 * kSaverBorder - 1,
            kSaverLogoY + kLogoHeight + 2 * kSaverBorder - 1};
}

constexpr int kBadgeWidth = 184, kBadgeHeight = 40;

Rect saverSecondRect() {
    return {kSaverSecondX, kSaverSecondY, kSaverSecondX + kBadgeWidth + 2 * kSaverBorder - 1,
            kSaverSecondY + kBadgeHeight + 2 * kSaverBorder - 1};
}

// Shrinks a rectangle by n pixels on every side; with n = 2 the bottom-right corner moves 2 up and
// 2 left.
Rect inset(const Rect& r, int n) { return {r.left + n, r.top + n, r.right - n, r.bottom - n}; }

// The screensaver's second sprite: a badge asking for a touch, a fingertip's
// ripples beside the words.
void drawTouchBadge(Canvas& c, const Rect& r) {
    // The 2-pixel gold rim is the part left after the navy face is boxed over inset(r, 2).
    c.box(r, kGold);
    c.box(inset(r, 2), kNavy);
    const int cx = r.left + 20, cy = (r.top + r.bottom) / 2;
    // The outer ring reaches r.left + 7, so it stays inside the rim.
    c.ring(cx, cy, 13, kGold);
    c.ring(cx, cy, 9, kLightCyan);
    c.disc(cx, cy, 5, kWhite);
    c.disc(cx, cy, 3, kGold);
    c.text(r.left + 110, cy - 7, "Touch the screen", SmallFont, 3, 2, kWhite, true);
}

void drawMainMenu(ArtScreen& s) {
    setMenuColours(s.graph);
    drawMenuPicture(s.canvas);
}

// Each frame drawn alone, on black and on white, changes nothing outside
// its place: the menu puts the frames there cut to that rectangle, so
// whatever the picture's first frame drew beyond it would stay on the tile
// once the next frame is up.
void checkFramesStayInPlace(ArtScreen& s) {
    // Problems from every frame are gathered so one exception can report them all.
    std::string problems;
    for (const MenuFrame& f : menuFrames())
        for (const int background : {0, 15}) {
            // Testing on both black and white catches any colour, since a pixel drawn in the
            // background's own colour cannot be seen against it.
            s.canvas.box(Rect{0, 0, 639, 479}, background);
            drawMenuFrame(s.canvas, f);
            const Screen16 drawn = screenOf(readPlanes(s.guest));
            int outside = 0;
            Rect reach = f.rect;
            for (int y = 0; y < Screen16::kHeight; ++y)
                for (int x = 0; x < Screen16::kWidth; ++x)
                    if (drawn.at(x, y) != background && !f.rect.contains(Rect{x, y, x, y})) {
                        ++outside;
                        reach = {std::min(reach.left, x), std::min(reach.top, y), std::max(reach.right, x),
                                 std::max(reach.bottom, y)};
                    }
            if (outside) {
                const auto range = [](int a, int b) { return std::to_string(a) + "-" + std::to_string(b); };
                problems += "\n  frame image " + std::to_string(f.image) + " draws " + std::to_string(outside) +
                            " pixels outside its place " + range(f.rect.left, f.rect.right) + ", " +
                            range(f.rect.top, f.rect.bottom) + ", reaching " + range(reach.left, reach.right) + ", " +
                            range(reach.top, reach.bottom);
                // One report per frame is enough, so the white pass is skipped once the black pass
                // has failed.
                break;
            }
        }
    if (!problems.empty()) throw std::runtime_error("MAINMEN2.IMG:" + problems);
}

// The tiles' frames over the picture's tiles, the plate and the logo over
// the picture's own background.
void drawMenuImages(ArtScreen& s) {
    // Runs before any drawing, so a faulty frame stops the file before anything is grabbed.
    checkFramesStayInPlace(s);
    drawMainMenu(s);
    // The screen holding only the picture, restored before the logo is drawn so that the frames
    // and plate painted in the meantime do not show behind it.
    const auto planes = readPlanes(s.guest);
    for (const MenuFrame& f : menuFrames()) {
        drawMenuFrame(s.canvas, f);
        // Grabs happen in image order, so block n - 1 holds image n; writeMenuPreviews relies on
        // that order.
        s.grab(f.rect);
    }
    drawNamePlate(s.canvas, menuPlateRect());
    s.grab(menuPlateRect());
    writePlanes(s.guest, planes);
    drawLogo(s.canvas, kLogoX, kLogoY);
    s.grab(Rect{kLogoX, kLogoY, kLogoX + kLogoWidth - 1, kLogoY + kLogoHeight - 1});
}

// The screensaver's sprites, each alone on black (the logo and the plate
// share a place) in the library's own colours.
void drawSaverImages(ArtScreen& s) {
    setSaverGold(s.graph);
    // Each sprite is drawn kSaverBorder pixels in from its grab rectangle, so the grab takes in
    // the black margin too.
    drawLogo(s.canvas, kSaverLogoX + kSaverBorder, kSaverLogoY + kSaverBorder);
    s.grab(saverLogoRect());
    // Clearing between grabs puts each sprite on plain black, since the logo and the plate share a
    // place.
    s.graph.clearDevice();
    drawNamePlate(s.canvas, inset(saverPlateRect(), kSaverBorder));
    s.grab(saverPlateRect());
    s.graph.clearDevice();
    drawTouchBadge(s.canvas, inset(saverSecondRect(), kSaverBorder));
    s.grab(saverSecondRect());
}

// Returns the first file with that name, or nullptr; the pointer is only good while `files` is
// alive.
const std::vector<uint8_t>* fileNamed(const std::vector<DrawnFile>& files, const std::string& name) {
    auto it = std::find_if(files.begin(), files.end(), [&](const DrawnFile& f) { return f.name == name; });
    return it == files.end() ? nullptr : &it->bytes;
}

}  // namespace

std::vector<ArtFile> menuArtRows() {
    return {{"MAINMENU.PIC", ArtKind::Picture, kMode640x480x16, drawMainMenu},
            {"MAINMEN2.IMG", ArtKind::ImageSet, kMode640x480x16, drawMenuImages},
            {"SCRNSAVE.IMG", ArtKind::ImageSet, kMode640x480x16, drawSaverImages}};
}

// Inclusive corners, so the plate is 260 pixels wide and 41 high.
Rect saverPlateRect() { return {kSaverPlateX, kSaverPlateY, kSaverPlateX + 259, kSaverPlateY + 40}; }

std::string writeMenuPreviews(const std::vector<DrawnFile>& files, const std::string& dir) {
    const auto* picture = fileNamed(files, "MAINMENU.PIC");
    const auto* menuFile = fileNamed(files, "MAINMEN2.IMG");
    const auto* saverFile = fileNamed(files, "SCRNSAVE.IMG");
    // All three files are needed, since every preview draws on the picture or the saver sprites.
    if (!picture || !menuFile || !saverFile) return "the menu's files are missing";
    const auto menuBlocks = imageBlocks(*menuFile, BlockLayout::Planar16);
    const auto saverBlocks = imageBlocks(*saverFile, BlockLayout::Planar16);
    if (!menuBlocks || !saverBlocks) return "the image files are malformed";
    std::array<std::vector<uint8_t>, 4> planes;
    // The picture's four bit planes follow its header, one after another, each kPlaneBytes long;
    // they are copied so the menu can be written straight into video memory.
    for (size_t p = 0; p < 4; ++p)
        planes[p].assign(picture->begin() + picture::kHeaderBytes + long(p * kPlaneBytes),
                         picture->begin() + picture::kHeaderBytes + long((p + 1) * kPlaneBytes));
    // Image numbers start at 1, so image n is block n - 1.
    const auto image = [&](int n) -> const std::vector<uint8_t>& { return (*menuBlocks)[size_t(n - 1)]; };

    // Each preview on a PC of its own, as the program would draw it.
    auto shoot = [&](const std::string& file, const std::function<void(ArtScreen&)>& draw) -> std::string {
        // A fresh PC for each preview, so one preview's palette and screen never leak into the
        // next.
        ArtPc pc;
        if (std::string e = pc.run(kMode640x480x16, draw); !e.empty()) return e;
        return writePng(pc.frame(), (std::filesystem::path(dir) / file).string());
    };
    auto menu = [&](ArtScreen& s) {
        setMenuColours(s.graph);
        writePlanes(s.guest, planes);
    };
    std::string e = shoot("menu.png", [&](ArtScreen& s) {
        menu(s);
        putImage(s, kLogoX, kLogoY, image(kLogoImage));
    });
    // The menu's quarters at twice the size, to judge the details.
    for (int q = 0; q < 4 && e.empty(); ++q) {
        ArtPc pc;
        e = pc.run(kMode640x480x16, [&](ArtScreen& s) {
            menu(s);
            putImage(s, kLogoX, kLogoY, image(kLogoImage));
        });
        const VideoFrame whole = pc.frame();
        VideoFrame zoomed;
        zoomed.resize(whole.width, whole.height);
        // Each output pixel reads the source at half its coordinates, offset to the chosen
        // quarter: for q = 3 on a 640x480 frame, output (10, 7) takes source (325, 243), so each
        // source pixel becomes a 2x2 block.
        for (int y = 0; y < zoomed.height; ++y)
            for (int x = 0; x < zoomed.width; ++x)
                zoomed.pixels[size_t(y * zoomed.width + x)] =
                    whole.at(q % 2 * whole.width / 2 + x / 2, q / 2 * whole.height / 2 + y / 2);
        // The frame is still taken when run fails, but it is written only when there was no error.
        if (e.empty())
            e = writePng(zoomed, (std::filesystem::path(dir) / ("menu-quarter" + std::to_string(q + 1) + ".png")).string());
    }
    if (e.empty())
        e = shoot("menu-name.png", [&](ArtScreen& s) {
            menu(s);
            putImage(s, kNamePlateX, kNamePlateY, image(kNamePlateImage));
            vtshow::DrawCompanyName(s.graph, "Northwind Traders", kNameY);
        });
    if (e.empty())
        e = shoot("menu-frames.png", [&](ArtScreen& s) {
            menu(s);
            putImage(s, kLogoX, kLogoY, image(kLogoImage));
            for (const Tile& t : kTiles)
                if (t.firstImage) putImage(s, t.x, t.y, image(t.firstImage + 1));
        });
    if (e.empty())
        e = shoot("screensaver.png", [&](ArtScreen& s) {
            setSaverGold(s.graph);
            // The sprites are moved off their places (logo 60 up, plate 20 down, badge 40 down),
            // and the name moves down 20 with the plate.
            putImage(s, kSaverLogoX, kSaverLogoY - 60, (*saverBlocks)[0]);
            putImage(s, kSaverPlateX, kSaverPlateY + 20, (*saverBlocks)[1]);
            vtshow::DrawCompanyName(s.graph, "Northwind Traders", kSaverNameY + 20);
            putImage(s, kSaverSecondX, kSaverSecondY + 40, (*saverBlocks)[2]);
        });
    return e;
}

std::string writeIcon(const std::vector<DrawnFile>& files, int size, const std::string& path) {
    const auto* saverFile = fileNamed(files, "SCRNSAVE.IMG");
    const auto saverBlocks = saverFile ? imageBlocks(*saverFile, BlockLayout::Planar16) : std::nullopt;
    if (!saverBlocks) return "SCRNSAVE.IMG is missing or malformed";
    // 48 with the present radius of 23.
    constexpr int kSide = 2 * kEmblemRadius + 2;  // the emblem and a black row and column before it
    if (size % kSide != 0) return "an icon of " + std::to_string(size) + " pixels is no multiple of " +
                                  std::to_string(kSide);
    ArtPc pc;
    if (std::string e = pc.run(kMode640x480x16,
                               [&](ArtScreen& s) {
                                   setSaverGold(s.graph);
                                   putImage(s, kSaverLogoX, kSaverLogoY, (*saverBlocks)[0]);
                               });
        !e.empty())
        return e;
    const VideoFrame screen = pc.frame();
    // One column and one row before the emblem: the logo sits kSaverBorder into its grab, the
    // emblem's centre is half the logo's width across and kEmblemCentreY down, and 23 + 1 is taken
    // off each.
    const int left = kSaverLogoX + kSaverBorder + kLogoWidth / 2 - kEmblemRadius - 1,
              top = kSaverLogoY + kSaverBorder + kEmblemCentreY - kEmblemRadius - 1, scale = size / kSide;
    VideoFrame icon;
    icon.resize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) icon.pixels[size_t(y * size + x)] = screen.at(left + x / scale, top + y / scale);
    return writePng(icon, path);
}

}  // namespace vt::artwork
