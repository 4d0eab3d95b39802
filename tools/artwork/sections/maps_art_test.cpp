// The map quiz's artwork: the layout check finds each kind of fault on a
// small made-up map, and the files are what the section reads (pictures of
// mode 19, MAPOVLY.IMG with the markers' sizes and the score's counts).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "demo/sections/maps/map_items.h"
#include "lib/picture/picture_header.h"
#include "tests/support/vga256_art_test_support.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/artwork_files.h"
#include "tools/artwork/sections/art_check_test_support.h"
#include "tools/artwork/sections/map_layout_check.h"

namespace vt::artwork::maps_art {
namespace {

using vtshow::maps::MapItem;
using vtshow::maps::QuizMap;

// Item 2 takes the next colour, kFirst + 1, so each item's pixels are told apart by colour alone.
constexpr int kFirst = 40;  // item 1's colour

// Two items side by side, each a filled rectangle under its zone, its
// marker (image 1, 5x5) on it; the quit zone in the bottom right corner.
constexpr std::array<MapItem, 2> kItems{{
    {"West", {40, 79, 60, 99}, 50, 70, 1},
    {"East", {80, 119, 60, 99}, 90, 70, 1},
}};

// A layout with no faults, matching kItems: each fault case below changes one thing in it.
struct Fixture {
    std::array<MapItem, 2> items = kItems;
    TouchZone quit{280, 319, 150, 180};
    MapPixels drawn;
    Fixture() {
        // West's zone covers columns 40-79 and East's 80-119, both over rows 60-99, so each item's
        // colour exactly fills its zone.
        for (int y = 60; y <= 99; ++y)
            for (int x = 40; x <= 119; ++x) drawn.colour[size_t(y * 320 + x)] = uint8_t(x < 80 ? kFirst : kFirst + 1);
    }
    std::vector<std::string> check() const {
        const QuizMap map{items, quit, 0, "TEST.PIC"};
        // The same drawn pixels go in as both pixel arguments.
        return checkMapLayout(map, kFirst, drawn, drawn);
    }
};

TEST(MapArtCheckTest, FindsEachFault) {
    // Each case gives a fault's name, a change to the fixture and text that the check's messages
    // are expected to contain.
    testing::expectEachFaultFound<Fixture>({
        {"a marker half off its item", [](Fixture& f) { f.items[0].markerX = 77; }, "West's marker has"},
        {"a marker outside its zone", [](Fixture& f) { f.items[1].markerY = 97; }, "East's marker is not inside"},
        {"zones overlapping", [](Fixture& f) { f.items[0].zone.x2 = 85; }, "West's zone overlaps East's"},
        {"a zone mostly over another item",
         [](Fixture& f) {
             // The zone spans columns 60-110 on rows 100-110, below both items.
             f.items[0].zone = {60, 110, 100, 110};
             f.items[0].markerX = 60;
             f.items[0].markerY = 100;
             // Only columns 60-65 (6 of 51) get West's colour and the other 45 get East's, so most
             // of West's zone holds East.
             for (int y = 100; y <= 110; ++y)
                 for (int x = 60; x <= 110; ++x) f.drawn.colour[size_t(y * 320 + x)] = uint8_t(x < 66 ? kFirst : kFirst + 1);
         },
         "West's zone holds more of East"},
        {"an item under the quit zone", [](Fixture& f) { f.drawn.colour[size_t(160 * 320 + 300)] = kFirst + 1; },
         "East lies under the quit zone at 300,160"},
        {"an item reaching past its zone",
         [](Fixture& f) {
             // Rows 100-103 lie just below West's zone, which ends at row 99, so exactly 4 pixels
             // stray and the first is 45,100.
             for (int y = 100; y <= 103; ++y) f.drawn.colour[size_t(y * 320 + 45)] = kFirst;
         },
         "West has 4 pixels outside its zone (the first at 45,100)"},
        {"an item drawn on its neighbour's side", [](Fixture& f) { f.items[1].zone.x1 = 81; },
         "East has 40 pixels outside its zone (the first at 80,60)"},
        {"a zone over the quit zone", [](Fixture& f) { f.items[1].zone = {80, 290, 60, 160}; },
         "East's zone overlaps the quit zone"},
        {"a pixel where the question goes", [](Fixture& f) { f.drawn.colour[size_t(10 * 320 + 100)] = 7; },
         "pixels drawn where the quiz writes text (72-311, 8-15)"},
        {"a pixel where the messages go", [](Fixture& f) { f.drawn.colour[size_t(190 * 320 + 200)] = 7; },
         "where the quiz writes text (120-295, 177-192)"},
    });
}

// On a missing name this records a non-fatal failure and returns no bytes, so the caller's size
// assertion fails instead of reading past the data.
std::vector<uint8_t> fileNamed(const char* name) {
    for (const vtshow::DataFile& f : vtshow::artworkFiles())
        if (std::strcmp(f.name, name) == 0) return {f.bytes.begin(), f.bytes.end()};
    ADD_FAILURE() << name << " is not among the artwork files";
    return {};
}

TEST(MapArtFilesTest, PicturesAreWholeMode19Pictures) {
    for (const char* name : {"MAPMENU.PIC", "USAMAP.PIC", "EUROMAP.PIC", "MAPSCORE.PIC"}) {
        SCOPED_TRACE(name);
        const auto pic = fileNamed(name);
        ASSERT_GE(pic.size(), picture::kHeaderBytes);
        picture::PictureHeader h(std::span<const uint8_t, picture::kHeaderBytes>(pic.data(), picture::kHeaderBytes));
        EXPECT_TRUE(h.hasMagic());
        EXPECT_EQ(h.mode(), 19);
        // The picture is the header, a 768-byte palette (256 colours of 3 bytes) and one byte per
        // pixel of the 320 x 200 screen.
        EXPECT_EQ(pic.size(), picture::kHeaderBytes + 768 + 64000);
    }
}

// Each map fills the sea window at its card's top, 144 by 90 pixels: no
// band of the card's own colour above or below the map.
TEST(MapArtFilesTest, TheMenuMapsFillTheirWindows) {
    const vtshow::testing::Mode19Picture menu = vtshow::testing::readMode19Picture("MAPMENU.PIC");
    ASSERT_EQ(menu.screen.bytes.size(), 64000u);
    // The two cards start at x 6 and 167. Each window spans x left+2 to left+145 (144 pixels) and
    // y 26 to 115 (90 pixels).
    for (const int left : {6, 167}) {
        SCOPED_TRACE(left);
        // Row 120 lies below the window, so this pixel takes the card's own colour.
        const uint8_t card = menu.screen.at(left + 2, 120);
        int showing = 0;
        for (int y = 26; y <= 115; ++y)
            for (int x = left + 2; x <= left + 145; ++x) showing += menu.screen.at(x, y) == card;
        EXPECT_EQ(showing, 0) << "pixels of the card's colour in the map's window";
    }
}

TEST(MapArtFilesTest, TheOverlayHoldsMarkersLitMarkersAndBothCounts) {
    const auto blocks = imageBlocks(fileNamed("MAPOVLY.IMG"), BlockLayout::Packed256);
    ASSERT_TRUE(blocks);
    // The 42 images are markers 1-10, lit markers 11-20, right counts 21-31 and wrong counts
    // 32-42, with 11 of each count for 0 to 10.
    ASSERT_EQ(blocks->size(), 42u);
    const auto size = [&](int image) {
        const auto& b = (*blocks)[size_t(image - 1)];
        // An image's first four bytes are its width and height, each a little-endian 16-bit value.
        return std::pair<int, int>{b[0] | b[1] << 8, b[2] | b[3] << 8};
    };
    for (int m = 1; m <= 10; ++m) {
        const auto want = vtshow::maps::kMarkerSizes[size_t(m - 1)];
        EXPECT_EQ(size(m), (std::pair{want.width, want.height})) << "marker " << m;
        EXPECT_EQ(size(m + 10), size(m)) << "lit marker " << m;
    }
    // The counts fit the score screen where the section puts them.
    for (int c = 0; c <= 10; ++c) {
        const auto [rw, rh] = size(21 + c);
        const auto [ww, wh] = size(32 + c);
        EXPECT_EQ(size(21 + c), size(21));
        EXPECT_EQ(size(32 + c), size(32));
        // The right count starts at x 76 and must end by 209, where the wrong count starts. The
        // wrong count must then end within the 320-pixel width, and both counts must stay within
        // the 200 rows.
        EXPECT_LE(76 + rw, 209) << "the right count clear of the wrong one";
        EXPECT_LE(81 + wh, 200);
        EXPECT_LE(209 + ww, 320);
        EXPECT_LE(72 + rh, 200);
    }
}

}  // namespace
}  // namespace vt::artwork::maps_art
