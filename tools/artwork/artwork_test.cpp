// VTSHOW's artwork files: their structure as the program reads them, the
// frames' places on the menu, the plate and the logo in the free middle of
// the top row with room for a company name, and the same bytes every time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "demo/framework/company_name.h"
#include "lib/picture/picture_header.h"
#include "platform/host/png_file.h"
#include "tools/artwork/menu_art.h"
#include "tools/artwork/art_pc.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/artwork_files.h"
#include "tools/artwork/menu_files.h"
#include "tools/artwork/palette.h"
#include "tools/artwork/zone_rects.h"

namespace vt::artwork {
namespace {

using namespace vtshow::menu;

std::vector<uint8_t> fileNamed(const char* name) {
    for (const vtshow::DataFile& f : vtshow::artworkFiles())
        if (std::strcmp(f.name, name) == 0) return {f.bytes.begin(), f.bytes.end()};
    ADD_FAILURE() << name << " is not among the artwork files";
    return {};
}

// Runs `body` on a PC with the graphics library open in 640x480x16; fails
// the test when it does not finish.
void onPc(const std::function<void(ArtScreen&)>& body) {
    ArtPc pc;
    ASSERT_EQ(pc.run(kMode640x480x16, body), "");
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
    onPc([&](ArtScreen& s) {
        graphics::Graph& g = s.graph;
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
        const auto zone = std::find_if(kZones.begin(), kZones.end(), [&](const TouchZone& z) { return z.value == t + 1; });
        ASSERT_NE(zone, kZones.end()) << "tile " << t;
        const Block& first = blocks[size_t(tile.firstImage - 1)];
        for (int k = 0; k < kFramesPerTile; ++k) {
            const Block& b = blocks[size_t(tile.firstImage + k - 1)];
            EXPECT_EQ(b.width, first.width) << "tile " << t << " frame " << k;
            EXPECT_EQ(b.height, first.height) << "tile " << t << " frame " << k;
            EXPECT_TRUE(zone->holds(tile.x, tile.y, tile.x + b.width - 1, tile.y + b.height - 1))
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
    onPc([&](ArtScreen& s) {
        graphics::Graph& g = s.graph;
        Guest& guest = s.guest;
        const auto screen = [&] {
            g.setFillStyle(graphics::SolidFill, kTeal);
            g.bar(0, 0, 639, 479);
        };
        screen();
        putImage(s, plateX, plateY, plate.bytes);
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
    onPc([&](ArtScreen& s) {
        graphics::Graph& g = s.graph;
        for (size_t i = 0; i < saver.size(); ++i) {
            const Block& b = saver[i];
            g.setFillStyle(graphics::SolidFill, kWhite);
            g.bar(0, 0, 639, 479);
            putImage(s, 10, 10, b.bytes);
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
    const auto table = menuArtRows();
    const auto first = drawArtwork(table, error);
    ASSERT_TRUE(first) << error;
    const auto second = drawArtwork(table, error);
    ASSERT_TRUE(second) << error;
    ASSERT_EQ(first->size(), 3u);
    for (size_t i = 0; i < first->size(); ++i) {
        const DrawnFile& f = (*first)[i];
        EXPECT_EQ(f.bytes, (*second)[i].bytes) << f.name;
        EXPECT_EQ(f.bytes, fileNamed(f.name.c_str())) << f.name;
    }
}

// ---- The table's writers ------------------------------------------------------

std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    if (from + count > bytes.size()) return {};
    return {bytes.begin() + long(from), bytes.begin() + long(from + count)};
}

// The first 32 bytes of a picture's header: magic, version, mode, planes,
// cursor, CGA colour select and the 17 palette bytes.
std::vector<uint8_t> headerStart(uint8_t mode, uint8_t planes, uint8_t colourSelect,
                                 const std::vector<uint8_t>& palette) {
    std::vector<uint8_t> h{'V', 'T', 'P', 'I', 'C', 'T', 1, 0, mode, planes, 0, 0, 0, 0, colourSelect};
    h.insert(h.end(), palette.begin(), palette.end());
    h.resize(32, 0);
    return h;
}

// One run of the table's writers: a picture in each of the three modes and
// an image set under each block rule, each drawn from a row, checked byte
// for byte against headers worked out by hand.
TEST(ArtworkTest, OneTableWritesPicturesInThreeModesAndImageSetsOfBothRules) {
    const std::vector<ArtFile> table{
        {"CGA.PIC", ArtKind::Picture, kMode320x200x4,
         [](ArtScreen& s) {
             s.cga.CgaPalette(1);
             s.cga.CgaBackground(9);
             s.cga.CgaLine(0, 0, 3, 0, 2);  // four pixels of colour 2: one byte 10101010b
             s.cga.CgaLine(0, 1, 3, 1, 3);  // the first odd row, in the second bank
         }},
        {"EGA.PIC", ArtKind::Picture, kMode640x480x16,
         [](ArtScreen& s) {
             s.graph.setRgbPalette(1, 10, 20, 30);  // colour 1's DAC register
             s.graph.putPixel(0, 0, 1);
             s.graph.putPixel(9, 0, 12);
         }},
        {"VGA.PIC", ArtKind::Picture, kMode320x200x256,
         [](ArtScreen& s) {
             s.graph.setRgbPalette(1, 63, 0, 0);
             s.graph.setRgbPalette(200, 1, 2, 3);
             s.graph.putPixel(0, 0, 1);
             s.graph.putPixel(1, 0, 200);
         }},
        {"EGA.IMG", ArtKind::ImageSet, kMode640x480x16,
         [](ArtScreen& s) {
             s.graph.setFillStyle(graphics::SolidFill, 14);
             s.graph.bar(0, 0, 9, 3);
             s.grab({0, 0, 9, 3});
             s.grab({0, 0, 0, 0});
         }},
        {"VGA.IMG", ArtKind::ImageSet, kMode320x200x256,
         [](ArtScreen& s) {
             s.graph.setFillStyle(graphics::SolidFill, 200);
             s.graph.bar(0, 0, 11, 2);
             s.grab({0, 0, 11, 2});
         }},
    };
    std::string error;
    const auto files = drawArtwork(table, error);
    ASSERT_TRUE(files) << error;
    ASSERT_EQ(files->size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ((*files)[i].name, table[i].name);

    // Mode 4: palette 1 (bit 5) over background 9 in the colour select,
    // then both banks of the screen.
    const auto& cga = (*files)[0].bytes;
    ASSERT_EQ(cga.size(), 128u + 16192u);
    EXPECT_EQ(slice(cga, 0, 32), headerStart(4, 0, 0x29, {}));
    EXPECT_EQ(slice(cga, 32, 96), std::vector<uint8_t>(96, 0));
    EXPECT_EQ(slice(cga, 128, 2), (std::vector<uint8_t>{0xAA, 0x00}));
    EXPECT_EQ(slice(cga, 128 + 0x2000, 2), (std::vector<uint8_t>{0xFF, 0x00})) << "row 1 opens the second bank";

    // Mode 18: four planes, the palette registers as the mode sets them and
    // the overscan, the DAC colour of each (colour 1 as drawn, the others
    // the VGA's own), the paging bit clear.
    const auto& ega = (*files)[1].bytes;
    ASSERT_EQ(ega.size(), 128u + 4 * 38400u);
    const std::vector<uint8_t> palette{0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0};
    EXPECT_EQ(slice(ega, 0, 32), headerStart(18, 4, 0, palette));
    const std::vector<uint8_t> dac{0,  0,  0,  10, 20, 30, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42,
                                   0,  42, 42, 21, 0,  42, 42, 42, 21, 21, 21, 21, 21, 63, 21, 63,
                                   21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63};
    EXPECT_EQ(slice(ega, 38, 48), dac);
    EXPECT_EQ(ega[87], 0);
    // Pixel 0 in colour 1 (plane 0), pixel 9 in colour 12 (planes 2 and 3).
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(slice(ega, 128 + size_t(p) * 38400, 2),
                  (std::vector<uint8_t>{uint8_t(p == 0 ? 0x80 : 0), uint8_t(p >= 2 ? 0x40 : 0)}))
            << "plane " << p;

    // Mode 19: no palette in the header; the 256 DAC colours, then a byte a
    // pixel.
    const auto& vga = (*files)[2].bytes;
    ASSERT_EQ(vga.size(), 128u + 768u + 64000u);
    EXPECT_EQ(slice(vga, 0, 32), headerStart(19, 0, 0, {}));
    EXPECT_EQ(slice(vga, 38, 48), std::vector<uint8_t>(48, 0));
    EXPECT_EQ(slice(vga, 128 + 3, 3), (std::vector<uint8_t>{63, 0, 0}));
    EXPECT_EQ(slice(vga, 128 + 600, 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(slice(vga, 128 + 768, 3), (std::vector<uint8_t>{1, 200, 0}));

    // The 16-colour rule: a 10 x 4 block's header holds 9 and 3, and its
    // rows four planes of two bytes (colour 14: planes 1, 2 and 3); a single
    // pixel's holds 0 and 0.
    const auto& egaImages = (*files)[3].bytes;
    ASSERT_EQ(egaImages.size(), 1u + 38 + 10);
    EXPECT_EQ(egaImages[0], 2);
    EXPECT_EQ(slice(egaImages, 1, 14),
              (std::vector<uint8_t>{9, 0, 3, 0, 0, 0, 0x00, 0x00, 0xFF, 0xC0, 0xFF, 0xC0, 0xFF, 0xC0}));
    EXPECT_EQ(slice(egaImages, 39, 6), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0}));
    // The VGA256 rule: a 12 x 3 block's header holds 12 and 3, then a byte
    // a pixel.
    const auto& vgaImages = (*files)[4].bytes;
    ASSERT_EQ(vgaImages.size(), 1u + 6 + 36);
    EXPECT_EQ(vgaImages[0], 1);
    EXPECT_EQ(slice(vgaImages, 1, 6), (std::vector<uint8_t>{12, 0, 3, 0, 0, 0}));
    EXPECT_EQ(slice(vgaImages, 7, 36), std::vector<uint8_t>(36, 200));

    // Read back under their rules, and not under the other.
    const auto egaBlocks = imageBlocks(egaImages, BlockLayout::Planar16);
    ASSERT_TRUE(egaBlocks);
    EXPECT_EQ(egaBlocks->size(), 2u);
    EXPECT_FALSE(imageBlocks(egaImages, BlockLayout::Packed256));
    EXPECT_TRUE(imageBlocks(vgaImages, BlockLayout::Packed256));
    EXPECT_FALSE(imageBlocks(vgaImages, BlockLayout::Planar16));
}

// What the writers refuse: a block that is not of its screen's rule, no
// blocks or more than a file holds, and rows no screen takes.
TEST(ArtworkTest, WritersRefuseWhatTheProgramCouldNotRead) {
    std::string error;
    const std::vector<uint8_t> planar{9, 0, 3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                      17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    ASSERT_EQ(planar.size(), blockBytes(BlockLayout::Planar16, 9, 3));
    EXPECT_TRUE(imageFile({planar}, BlockLayout::Planar16, error));
    EXPECT_FALSE(imageFile({planar}, BlockLayout::Packed256, error));
    EXPECT_NE(error.find("image 1"), std::string::npos);
    EXPECT_FALSE(imageFile({}, BlockLayout::Planar16, error));
    EXPECT_FALSE(imageFile(std::vector<std::vector<uint8_t>>(101, planar), BlockLayout::Planar16, error));

    for (const ArtFile& row : {ArtFile{"CGA.IMG", ArtKind::ImageSet, kMode320x200x4, [](ArtScreen&) {}},
                               ArtFile{"EGA.PIC", ArtKind::Picture, 13, [](ArtScreen&) {}},
                               ArtFile{"NONE.IMG", ArtKind::ImageSet, kMode640x480x16, [](ArtScreen&) {}}}) {
        const std::vector<ArtFile> table{row};
        EXPECT_FALSE(drawArtwork(table, error)) << row.name;
        EXPECT_EQ(error.rfind(row.name + ": ", 0), 0u) << error;
    }
}

// vtpc's icon is the logo's emblem, whole, in the middle of a square of 48
// pixels (its 47 and a black row and column before them), at each size a
// whole multiple of that.
TEST(ArtworkTest, TheIconIsTheLogosEmblemWholeAndCentred) {
    const std::vector<DrawnFile> files{{"SCRNSAVE.IMG", fileNamed("SCRNSAVE.IMG")}};
    const auto dir = std::filesystem::temp_directory_path() / ("vticon-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<VideoFrame> icons;
    for (int size : {48, 96}) {
        const std::string path = (dir / ("vtpc-" + std::to_string(size) + ".png")).string();
        ASSERT_EQ(writeIcon(files, size, path), "");
        std::string error;
        auto icon = readPng(path, error);
        ASSERT_TRUE(icon) << error;
        ASSERT_EQ(icon->width, size);
        ASSERT_EQ(icon->height, size);
        icons.push_back(*icon);
    }
    EXPECT_NE(writeIcon(files, 64, (dir / "odd.png").string()), "") << "no whole multiple";
    std::filesystem::remove_all(dir);

    const VideoFrame& icon = icons[0];
    constexpr int kCentre = kEmblemRadius + 1, kBlack = int(VideoFrame::kOpaqueBlack);
    for (int i = 0; i < 48; ++i)
        for (auto [x, y] : {std::pair{i, 0}, {0, i}})
            ASSERT_EQ(int(icon.at(x, y)), kBlack) << "the margin at " << x << "," << y;
    // The gold rim reaches the square's edge in the middle of each side.
    const uint32_t rim = icon.at(kCentre, 1);
    EXPECT_NE(int(rim), kBlack);
    EXPECT_EQ(icon.at(kCentre, 47), rim);
    EXPECT_EQ(icon.at(1, kCentre), rim);
    EXPECT_EQ(icon.at(47, kCentre), rim);
    EXPECT_NE(icon.at(kCentre, kCentre), rim) << "the emblem's face inside the rim";
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) ASSERT_EQ(icons[1].at(x, y), icon.at(x / 2, y / 2)) << x << "," << y;
}

}  // namespace
}  // namespace vt::artwork
