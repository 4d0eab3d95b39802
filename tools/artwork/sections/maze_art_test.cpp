// The maze's artwork: the layout check finds each kind of fault on a small
// made-up maze, and the files are what the section reads (a mode 18
// picture whose colour numbers are its DAC registers, passing the check as
// stored; footprints on the path's colours, markers, the clock's plate).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "demo/sections/maze/maze_layout.h"
#include "lib/picture/picture_header.h"
#include "tools/artwork/sections/art_check_test_support.h"
#include "tools/artwork/sections/maze_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::maze_art {
namespace {

using vtshow::maze::IsPathColour;

constexpr int kWall = 6, kFloor = 15, kWater = 5;
constexpr Rect kPlate{11, 1, 88, 49};

// Hedge everywhere; a start room, a corridor down the left and along the
// bottom into the goal corner, the corridor crossing water in the first
// bridge zone; a short bridge over water in each of the other two.
struct Fixture {
    Screen16 s;
    Fixture() {
        s.fill(Rect{0, 0, 639, 479}, kWall);
        s.fill(Rect{20, 55, 60, 90}, kFloor);
        s.fill(Rect{26, 55, 46, 450}, kFloor);
        s.fill(Rect{26, 430, 600, 450}, kFloor);
        s.fill(Rect{10, 190, 20, 240}, kWater);
        s.fill(Rect{52, 190, 60, 240}, kWater);
        bridge(280, 300, 240, 300);
        bridge(585, 605, 340, 400);
    }
    // A deck from x1 to x2 (inclusive) running down, water beside it.
    void bridge(int x1, int x2, int y1, int y2) {
        s.fill(Rect{x1, y1, x2, y2}, kFloor);
        s.fill(Rect{x1 - 7, y1, x1 - 2, y2}, kWater);
        s.fill(Rect{x2 + 2, y1, x2 + 7, y2}, kWater);
    }
    std::vector<std::string> check(const Rect& plate = kPlate) const { return checkMazeLayout(s, plate); }
};

TEST(MazeArtCheckTest, FindsEachFault) {
    testing::expectEachFaultFound<Fixture>({
        {"a hedge 6 thick", [](Fixture& f) { f.s.fill(Rect{53, 300, 60, 400}, kFloor); },
         "runs of wall thinner than 9 pixels, the first at 47,300 across"},
        {"a corridor 3 wide", [](Fixture& f) { f.s.fill(Rect{100, 100, 102, 200}, kFloor); },
         "runs of path narrower than 5 pixels, the first at 100,100 across"},
        {"the way cut", [](Fixture& f) { f.s.fill(Rect{26, 300, 46, 310}, kWall); }, "no route"},
        {"a corridor too close to its hedges to walk", [](Fixture& f) { f.s.fill(Rect{26, 300, 46, 310}, kWall), f.s.fill(Rect{35, 300, 37, 310}, kFloor); },
         "no route"},
        {"no water under the second bridge", [](Fixture& f) { f.s.fill(Rect{270, 240, 310, 300}, kWall), f.s.fill(Rect{280, 240, 300, 300}, kFloor); },
         "no bridge in bridge zone 2"},
        {"a bridge where no zone is", [](Fixture& f) { f.bridge(400, 420, 100, 150); },
         "bridge pixels outside the bridge zones, the first at 400,100"},
        {"path under the clock's plate", [](Fixture& f) { f.s.fill(Rect{50, 20, 60, 30}, kFloor); },
         "the clock's plate covers 121 pixels of path"},
    });
    EXPECT_TRUE(testing::mentions(Fixture().check(Rect{11, 1, 60, 49}), "the clock's text is not on its plate"));
}

TEST(MazeArtFilesTest, ThePictureNamesItsOwnColoursAndPassesTheCheckAsStored) {
    const auto pic = testing::drawnFile("MAZE.PIC");
    ASSERT_GE(pic.size(), picture::kHeaderBytes);
    picture::PictureHeader h(std::span<const uint8_t, picture::kHeaderBytes>(pic.data(), picture::kHeaderBytes));
    EXPECT_TRUE(h.hasMagic());
    EXPECT_EQ(h.mode(), 18);
    // Colour number i is DAC register i: the registers the section cycles
    // are the water's, three blues apart.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(h.bytes()[picture::kPalette + size_t(i)], i) << "palette register " << i;
    const auto dac = [&](int i) { return std::vector<uint8_t>(&pic[picture::kDac + 3 * size_t(i)], &pic[picture::kDac + 3 * size_t(i) + 3]); };
    EXPECT_NE(dac(5), dac(13));
    EXPECT_NE(dac(13), dac(14));
    EXPECT_NE(dac(14), dac(5));
    const auto screen = pictureScreen16(pic);
    ASSERT_TRUE(screen);
    EXPECT_EQ(checkMazeLayout(*screen, kPlate), std::vector<std::string>{});
}

TEST(MazeArtFilesTest, TheImagesAreFootprintsOnThePathMarkersAndTheClocksPlate) {
    const auto images = images16(testing::drawnFile("MAZE.IMG"));
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), size_t(vtshow::maze::kMazeImageCount));
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE("direction " + std::to_string(d));
        const Image16& print = (*images)[size_t(vtshow::maze::kFootprintImage + d - 1)];
        const bool across = d == 1 || d == 3;
        EXPECT_EQ(print.width, across ? 7 : 5);
        EXPECT_EQ(print.height, across ? 5 : 7);
        // A footprint is walked over again: all of it path.
        for (uint8_t c : print.colour) EXPECT_TRUE(IsPathColour(c)) << "colour " << int(c);
        const Image16& marker = (*images)[size_t(vtshow::maze::kMarkerImage + d - 1)];
        EXPECT_EQ(marker.width, 11);
        EXPECT_EQ(marker.height, 11);
    }
    // The plate over the picture's own and black where the BIOS writes the
    // time.
    const Image16& plate = (*images)[size_t(vtshow::maze::kPlateImage - 1)];
    EXPECT_EQ(plate.width, kPlate.width());
    EXPECT_EQ(plate.height, kPlate.height());
    using namespace vtshow::maze;
    for (int y = (kClockRow - 1) * kCellHeight; y < kClockRow * kCellHeight; ++y)
        for (int x = (kClockColumn - 1) * kCellWidth; x < (kClockColumn - 1 + kClockCells) * kCellWidth; ++x)
            ASSERT_EQ(plate.at(x - kPlateX, y - kPlateY), 0) << x << "," << y;
}

}  // namespace
}  // namespace vt::artwork::maze_art
