// VTSHOW's artwork files: their structure as the program reads them, the
// frames' places on the menu, the plate and the logo in the free middle of
// the top row with room for a company name, and the same bytes every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "demo/framework/company_name.h"
#include "lib/picture/picture_header.h"
#include "tools/artwork/art_pc.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/artwork_files.h"
#include "tools/artwork/palette.h"

namespace vt::artwork {
namespace {

using namespace vtshow::menu;

std::vector<uint8_t> fileNamed(const char* name) {
    for (const vtshow::DataFile& f : vtshow::artworkFiles())
        if (std::strcmp(f.name, name) == 0) return {f.bytes.begin(), f.bytes.end()};
    ADD_FAILURE() << name << " is not among the artwork files";
    return {};
}

// Runs `body` on a PC with the graphics library open; fails the test when
// it does not finish.
void onPc(const std::function<void(graphics::Graph&, Guest&)>& body) {
    ArtPc pc;
    ASSERT_EQ(pc.run(body), "");
}

struct Block {
    int width, height;  // pixels
    std::vector<uint8_t> bytes;
};

// The blocks of an image file, each sized as the program sizes it: the
// library's imageSize of (0, 0)-(word 0, word 1). Fails the test when the
// count byte and the blocks do not make up the file exactly.
std::vector<Block> readImageFile(const std::vector<uint8_t>& file) {
    std::vector<Block> blocks;
    if (file.empty()) {
        ADD_FAILURE() << "empty image file";
        return blocks;
    }
    onPc([&](graphics::Graph& g, Guest&) {
        size_t at = 1;
        for (int i = 0; i < file[0] && at + 6 <= file.size(); ++i) {
            const int w = file[at] | file[at + 1] << 8, h = file[at + 2] | file[at + 3] << 8;
            const size_t size = g.imageSize(0, 0, w, h);
            ASSERT_EQ(g.graphResult(), graphics::grOk) << "image " << i + 1;
            ASSERT_LE(at + size, file.size()) << "image " << i + 1;
            blocks.push_back({w + 1, h + 1, {file.begin() + long(at), file.begin() + long(at + size)}});
            at += size;
        }
        EXPECT_EQ(at, file.size());
    });
    EXPECT_EQ(blocks.size(), file[0]);
    return blocks;
}

TEST(ArtworkTest, MenuPictureIsAFullMode18PictureInTheMenuColours) {
    const auto pic = fileNamed("MAINMENU.PIC");
    ASSERT_GE(pic.size(), picture::kHeaderBytes);
    picture::PictureHeader h(std::span<const uint8_t, picture::kHeaderBytes>(pic.data(), picture::kHeaderBytes));
    EXPECT_TRUE(h.hasMagic());
    EXPECT_EQ(h.version(), 1);
    EXPECT_EQ(h.mode(), 18);
    EXPECT_EQ(h.planes(), 4);
    EXPECT_EQ(pic.size(), picture::kHeaderBytes + 4 * kPlaneBytes);
    EXPECT_EQ(picture::dataBytes(h, 4), std::optional<uint32_t>(4 * kPlaneBytes));
    for (size_t i = 0; i < picture::kPaletteBytes; ++i)
        EXPECT_EQ(h.bytes()[picture::kPalette + i], kPaletteRegisters[i]) << "palette register " << i;
    EXPECT_FALSE(h.dacPaged());
    for (size_t i = 0; i < kMenuColours.size(); ++i) {
        const uint8_t* rgb = &h.bytes()[picture::kDac + 3 * i];
        EXPECT_EQ((std::array<int, 3>{rgb[0], rgb[1], rgb[2]}),
                  (std::array<int, 3>{kMenuColours[i].red, kMenuColours[i].green, kMenuColours[i].blue}))
            << "colour " << i;
    }
    // The program writes the company's name in colour 0 and calls it black.
    EXPECT_EQ(h.bytes()[picture::kDac] + h.bytes()[picture::kDac + 1] + h.bytes()[picture::kDac + 2], 0);
}

TEST(ArtworkTest, ImageFilesHoldEveryImageTheProgramPuts) {
    const struct {
        const char* name;
        int count;
    } table[] = {{"MAINMEN2.IMG", kMenuImageCount}, {"SCRNSAVE.IMG", kSaverImageCount}};
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        const auto blocks = readImageFile(fileNamed(c.name));
        EXPECT_EQ(int(blocks.size()), c.count);
        for (const Block& b : blocks) EXPECT_EQ(b.bytes[4] | b.bytes[5] << 8, 0);
    }
}

TEST(ArtworkTest, EachTilesFramesShareASizeInsideItsZone) {
    const auto blocks = readImageFile(fileNamed("MAINMEN2.IMG"));
    ASSERT_EQ(int(blocks.size()), kMenuImageCount);
    int tiles = 0;
    for (size_t t = 0; t < kTiles.size(); ++t) {
        const Tile& tile = kTiles[t];
        if (tile.firstImage == 0) continue;
        ++tiles;
        const auto zone = std::find_if(kZones.begin(), kZones.end(), [&](const Zone& z) { return z.value == t + 1; });
        ASSERT_NE(zone, kZones.end()) << "tile " << t;
        const Block& first = blocks[size_t(tile.firstImage - 1)];
        for (int k = 0; k < kFramesPerTile; ++k) {
            const Block& b = blocks[size_t(tile.firstImage + k - 1)];
            EXPECT_EQ(b.width, first.width) << "tile " << t << " frame " << k;
            EXPECT_EQ(b.height, first.height) << "tile " << t << " frame " << k;
            EXPECT_TRUE(zone->rect.contains(Rect{tile.x, tile.y, tile.x + b.width - 1, tile.y + b.height - 1}))
                << "tile " << t << " frame " << k;
        }
    }
    EXPECT_EQ(tiles, kSectionZones);
}

TEST(ArtworkTest, LogoAndPlatesFitTheirPlaces) {
    const auto menu = readImageFile(fileNamed("MAINMEN2.IMG"));
    ASSERT_EQ(int(menu.size()), kMenuImageCount);
    const Block& logo = menu[kLogoImage - 1];
    const Block& plate = menu[kNamePlateImage - 1];
    EXPECT_TRUE(kFreeArea.contains(Rect{kLogoX, kLogoY, kLogoX + logo.width - 1, kLogoY + logo.height - 1}));
    EXPECT_EQ(2 * kLogoX + logo.width, 640) << "the logo is centred on x = 320";
    const Rect plateRect{kNamePlateX, kNamePlateY, kNamePlateX + plate.width - 1, kNamePlateY + plate.height - 1};
    EXPECT_TRUE(kFreeArea.contains(plateRect));
}

// Where a company name's pixels land on its plate, written as the program
// writes it: small stroked font at 2/1, colour 0, at (320 - 6 * length, y)
// and one pixel right. The plate is put on a screen of colour 3 first; the
// name is then drawn alone on a screen of colour 3 and its pixels are
// compared with the plate's.
struct NameOnPlate {
    int outside = 0;  // name pixels off the plate or on a dark part of it
    int pixels = 0;   // name pixels in all
};

// The colour numbers of the whole screen, read back plane by plane.
std::vector<int> screenColours(Guest& guest) {
    const auto planes = readPlanes(guest);
    std::vector<int> colours(640 * 480);
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t p = 0; p < 4; ++p)
            if (planes[p][i / 8] & (0x80 >> (i % 8))) colours[i] |= 1 << p;
    return colours;
}

NameOnPlate writeOnPlate(const Block& plate, int plateX, int plateY, int textY, const std::string& name) {
    NameOnPlate result;
    onPc([&](graphics::Graph& g, Guest& guest) {
        const auto screen = [&] {
            g.setFillStyle(graphics::SolidFill, kTeal);
            g.bar(0, 0, 639, 479);
        };
        screen();
        putImage(g, guest, plateX, plateY, plate.bytes);
        const auto under = screenColours(guest);
        screen();
        vtshow::DrawCompanyName(g, name, textY);
        const auto text = screenColours(guest);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != kBlack) continue;
            ++result.pixels;
            const int c = under[i];
            if (c != kSilver && c != kLightCyan && c != kYellow && c != kWhite) ++result.outside;
        }
    });
    return result;
}

TEST(ArtworkTest, LongestNamesFitOnTheirPlates) {
    const auto menu = readImageFile(fileNamed("MAINMEN2.IMG"));
    const auto saver = readImageFile(fileNamed("SCRNSAVE.IMG"));
    ASSERT_EQ(int(menu.size()), kMenuImageCount);
    ASSERT_EQ(int(saver.size()), kSaverImageCount);
    // Names of the longest length the program takes, in capitals, in small
    // letters with descenders, and mixed.
    const std::string names[] = {"VANTOR TOUCH SYSTE", "gypsy quay jiggery", "Northwind Traders,",
                                 "Contoso Industries"};
    for (const std::string& name : names) {
        ASSERT_EQ(int(name.size()), kMaxNameLength);
        const struct {
            const char* where;
            const Block& plate;
            int x, y, textY;
        } places[] = {{"menu", menu[kNamePlateImage - 1], kNamePlateX, kNamePlateY, kNameY},
                      {"screensaver", saver[kSaverPlateImage - 1], kSaverPlateX, kSaverPlateY, kSaverNameY}};
        for (const auto& p : places) {
            const NameOnPlate r = writeOnPlate(p.plate, p.x, p.y, p.textY, name);
            EXPECT_GT(r.pixels, 0) << name;
            EXPECT_EQ(r.outside, 0) << p.where << ": " << name;
        }
    }
}

TEST(ArtworkTest, SpritesHaveABlackBorderTheirStepsWipe) {
    const auto saver = readImageFile(fileNamed("SCRNSAVE.IMG"));
    ASSERT_EQ(int(saver.size()), kSaverImageCount);
    onPc([&](graphics::Graph& g, Guest& guest) {
        for (size_t i = 0; i < saver.size(); ++i) {
            const Block& b = saver[i];
            g.setFillStyle(graphics::SolidFill, kWhite);
            g.bar(0, 0, 639, 479);
            putImage(g, guest, 10, 10, b.bytes);
            int lit = 0, border = 0;
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) {
                    const bool edge = x < 2 || y < 2 || x >= b.width - 2 || y >= b.height - 2;
                    const int c = g.getPixel(10 + x, 10 + y);
                    if (edge && c != kBlack) ++border;
                    if (!edge && c != kBlack) ++lit;
                }
            EXPECT_EQ(border, 0) << "sprite " << i + 1;
            EXPECT_GT(lit, 0) << "sprite " << i + 1;
        }
    });
}

TEST(ArtworkTest, DrawingTwiceGivesTheLinkedBytes) {
    std::string error;
    const auto first = drawArtwork(error);
    ASSERT_TRUE(first) << error;
    const auto second = drawArtwork(error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(first->mainMenuPicture, second->mainMenuPicture);
    EXPECT_EQ(first->mainMenuImages, second->mainMenuImages);
    EXPECT_EQ(first->screensaverImages, second->screensaverImages);
    EXPECT_EQ(first->mainMenuPicture, fileNamed("MAINMENU.PIC"));
    EXPECT_EQ(first->mainMenuImages, fileNamed("MAINMEN2.IMG"));
    EXPECT_EQ(first->screensaverImages, fileNamed("SCRNSAVE.IMG"));
}

}  // namespace
}  // namespace vt::artwork
