#include "tools/artwork/artwork.h"

#include <cstring>
#include <filesystem>

#include "demo/framework/company_name.h"
#include "lib/picture/picture_header.h"
#include "platform/host/png_file.h"
#include "tools/artwork/art_pc.h"
#include "tools/artwork/menu_art.h"
#include "tools/artwork/palette.h"

namespace vt::artwork {

using namespace graphics;
using namespace vtshow::menu;

namespace {

constexpr uint8_t kMode640x480x16 = 18;
constexpr int kSaverBorder = 2;  // black pixels around a sprite: a step's trail

void setMenuColours(Graph& g) {
    for (size_t i = 0; i < kMenuColours.size(); ++i)
        g.setRgbPalette(kPaletteRegisters[i], kMenuColours[i].red, kMenuColours[i].green, kMenuColours[i].blue);
}

void setSaverGold(Graph& g) { g.setRgbPalette(kSaverGoldEntry, kSaverGold[0], kSaverGold[1], kSaverGold[2]); }

std::vector<uint8_t> pictureFile(const std::array<std::vector<uint8_t>, 4>& planes) {
    picture::PictureHeader h;
    auto& b = h.bytes();
    std::memcpy(&b[picture::kMagic], "VTPICT", 6);
    h.setWord(picture::kVersion, 1);
    b[picture::kMode] = kMode640x480x16;
    b[picture::kPlanes] = 4;
    std::memcpy(&b[picture::kPalette], kPaletteRegisters.data(), picture::kPaletteBytes);
    for (size_t i = 0; i < kMenuColours.size(); ++i) {
        b[picture::kDac + 3 * i] = kMenuColours[i].red;
        b[picture::kDac + 3 * i + 1] = kMenuColours[i].green;
        b[picture::kDac + 3 * i + 2] = kMenuColours[i].blue;
    }
    // Bit 0 of the paging byte clear: each colour goes to the DAC register
    // its palette register names, as the BIOS's own mode 12h has them.
    b[picture::kDacPaging] = 0;
    std::vector<uint8_t> file(b.begin(), b.end());
    for (const auto& plane : planes) file.insert(file.end(), plane.begin(), plane.end());
    return file;
}

std::vector<uint8_t> grab(Graph& g, Guest& guest, const Rect& r) {
    return grabImage(g, guest, r.left, r.top, r.right, r.bottom);
}

Rect saverLogoRect() {
    return {kSaverLogoX, kSaverLogoY, kSaverLogoX + kLogoWidth + 2 * kSaverBorder - 1,
            kSaverLogoY + kLogoHeight + 2 * kSaverBorder - 1};
}

constexpr int kBadgeWidth = 184, kBadgeHeight = 40;

Rect saverSecondRect() {
    return {kSaverSecondX, kSaverSecondY, kSaverSecondX + kBadgeWidth + 2 * kSaverBorder - 1,
            kSaverSecondY + kBadgeHeight + 2 * kSaverBorder - 1};
}

Rect inset(const Rect& r, int n) { return {r.left + n, r.top + n, r.right - n, r.bottom - n}; }

// The screensaver's second sprite: a badge asking for a touch, a fingertip's
// ripples beside the words.
void drawTouchBadge(Canvas& c, const Rect& r) {
    c.box(r, kGold);
    c.box(inset(r, 2), kNavy);
    const int cx = r.left + 20, cy = (r.top + r.bottom) / 2;
    c.ring(cx, cy, 13, kGold);
    c.ring(cx, cy, 9, kLightCyan);
    c.disc(cx, cy, 5, kWhite);
    c.disc(cx, cy, 3, kGold);
    c.text(r.left + 110, cy - 7, "Touch the screen", SmallFont, 3, 2, kWhite, true);
}

}  // namespace

uint32_t blockBytes(uint16_t w, uint16_t h) { return 6u + (uint32_t(h) + 1) * 4u * ((uint32_t(w) + 8) / 8); }

std::vector<uint8_t> imageFile(const std::vector<std::vector<uint8_t>>& blocks) {
    std::vector<uint8_t> file{uint8_t(blocks.size())};
    for (const auto& b : blocks) file.insert(file.end(), b.begin(), b.end());
    return file;
}

std::optional<std::vector<std::vector<uint8_t>>> imageBlocks(const std::vector<uint8_t>& file) {
    if (file.empty()) return std::nullopt;
    std::vector<std::vector<uint8_t>> blocks;
    size_t at = 1;
    for (int i = 0; i < file[0]; ++i) {
        if (at + 6 > file.size()) return std::nullopt;
        const uint32_t n = blockBytes(uint16_t(file[at] | file[at + 1] << 8), uint16_t(file[at + 2] | file[at + 3] << 8));
        if (at + n > file.size()) return std::nullopt;
        blocks.emplace_back(file.begin() + long(at), file.begin() + long(at + n));
        at += n;
    }
    if (at != file.size()) return std::nullopt;
    return blocks;
}

Rect saverPlateRect() { return {kSaverPlateX, kSaverPlateY, kSaverPlateX + 259, kSaverPlateY + 40}; }

std::optional<Artwork> drawArtwork(std::string& error) {
    ArtPc pc;
    Artwork art;
    error = pc.run([&](Graph& g, Guest& guest) {
        Canvas c(g);
        setMenuColours(g);
        drawMenuPicture(c);
        const auto planes = readPlanes(guest);
        art.mainMenuPicture = pictureFile(planes);

        std::vector<std::vector<uint8_t>> blocks;
        for (const MenuFrame& f : menuFrames()) {
            drawMenuFrame(c, f);
            blocks.push_back(grab(g, guest, f.rect));
        }
        // The plate and the logo over the picture's own background.
        drawNamePlate(c, menuPlateRect());
        blocks.push_back(grab(g, guest, menuPlateRect()));
        writePlanes(guest, planes);
        drawLogo(c, kLogoX, kLogoY);
        blocks.push_back(grab(g, guest, Rect{kLogoX, kLogoY, kLogoX + kLogoWidth - 1, kLogoY + kLogoHeight - 1}));
        art.mainMenuImages = imageFile(blocks);

        // The screensaver's sprites, on black in the library's own colours.
        g.closeGraph();
        g.initGraph(kVga, kVgaHi);
        setSaverGold(g);
        // Each alone on black, since the logo and the plate share a place.
        std::vector<std::vector<uint8_t>> sprites;
        drawLogo(c, kSaverLogoX + kSaverBorder, kSaverLogoY + kSaverBorder);
        sprites.push_back(grab(g, guest, saverLogoRect()));
        g.clearDevice();
        drawNamePlate(c, inset(saverPlateRect(), kSaverBorder));
        sprites.push_back(grab(g, guest, saverPlateRect()));
        g.clearDevice();
        drawTouchBadge(c, inset(saverSecondRect(), kSaverBorder));
        sprites.push_back(grab(g, guest, saverSecondRect()));
        art.screensaverImages = imageFile(sprites);
    });
    if (!error.empty()) return std::nullopt;
    return art;
}

std::string writePreviews(const Artwork& art, const std::string& dir) {
    const auto menuBlocks = imageBlocks(art.mainMenuImages);
    const auto saverBlocks = imageBlocks(art.screensaverImages);
    if (!menuBlocks || !saverBlocks) return "the image files are malformed";
    std::array<std::vector<uint8_t>, 4> planes;
    for (size_t p = 0; p < 4; ++p)
        planes[p].assign(art.mainMenuPicture.begin() + picture::kHeaderBytes + long(p * kPlaneBytes),
                         art.mainMenuPicture.begin() + picture::kHeaderBytes + long((p + 1) * kPlaneBytes));
    const auto image = [&](int n) -> const std::vector<uint8_t>& { return (*menuBlocks)[size_t(n - 1)]; };

    // Each preview on a PC of its own, as the program would draw it.
    auto shoot = [&](const std::string& file, const std::function<void(Graph&, Guest&)>& draw) -> std::string {
        ArtPc pc;
        if (std::string e = pc.run(draw); !e.empty()) return e;
        return writePng(pc.frame(), (std::filesystem::path(dir) / file).string());
    };
    auto menu = [&](Graph& g, Guest& guest) {
        setMenuColours(g);
        writePlanes(guest, planes);
    };
    std::string e = shoot("menu.png", [&](Graph& g, Guest& guest) {
        menu(g, guest);
        putImage(g, guest, kLogoX, kLogoY, image(kLogoImage));
    });
    // The menu's quarters at twice the size, to judge the details.
    for (int q = 0; q < 4 && e.empty(); ++q) {
        ArtPc pc;
        e = pc.run([&](Graph& g, Guest& guest) {
            menu(g, guest);
            putImage(g, guest, kLogoX, kLogoY, image(kLogoImage));
        });
        const VideoFrame whole = pc.frame();
        VideoFrame zoomed;
        zoomed.resize(whole.width, whole.height);
        for (int y = 0; y < zoomed.height; ++y)
            for (int x = 0; x < zoomed.width; ++x)
                zoomed.pixels[size_t(y * zoomed.width + x)] =
                    whole.at(q % 2 * whole.width / 2 + x / 2, q / 2 * whole.height / 2 + y / 2);
        if (e.empty())
            e = writePng(zoomed, (std::filesystem::path(dir) / ("menu-quarter" + std::to_string(q + 1) + ".png")).string());
    }
    if (e.empty())
        e = shoot("menu-name.png", [&](Graph& g, Guest& guest) {
            menu(g, guest);
            putImage(g, guest, kNamePlateX, kNamePlateY, image(kNamePlateImage));
            vtshow::DrawCompanyName(g, "Northwind Traders", kNameY);
        });
    if (e.empty())
        e = shoot("menu-frames.png", [&](Graph& g, Guest& guest) {
            menu(g, guest);
            putImage(g, guest, kLogoX, kLogoY, image(kLogoImage));
            for (const Tile& t : kTiles)
                if (t.firstImage) putImage(g, guest, t.x, t.y, image(t.firstImage + 1));
        });
    if (e.empty())
        e = shoot("screensaver.png", [&](Graph& g, Guest& guest) {
            setSaverGold(g);
            putImage(g, guest, kSaverLogoX, kSaverLogoY - 60, (*saverBlocks)[0]);
            putImage(g, guest, kSaverPlateX, kSaverPlateY + 20, (*saverBlocks)[1]);
            vtshow::DrawCompanyName(g, "Northwind Traders", kSaverNameY + 20);
            putImage(g, guest, kSaverSecondX, kSaverSecondY + 40, (*saverBlocks)[2]);
        });
    return e;
}

}  // namespace vt::artwork
