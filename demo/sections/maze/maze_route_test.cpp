// The maze as the build drew it (MAZE.PIC and MAZE.IMG) under the walk's
// own rules: a finger keeping 6 pixels from the hedges all the way from the
// start to the goal, whether it reports every 4 pixels or every 12 (moves
// of more than 8 are walked in steps), never meets a refusal though its footprints are
// drawn behind it, crosses the bridges (slowly, with their footsteps),
// starts the clock and reaches the goal.
#include <gtest/gtest.h>

#include <cstring>

#include "demo/sections/maze/maze_layout.h"
#include "demo/sections/maze/maze_rules.h"
#include "tools/artwork/artwork_files.h"
#include "tools/artwork/sections/maze_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::vtshow::maze {
namespace {

using artwork::Image16;
using artwork::Screen16;

std::span<const uint8_t> fileNamed(const char* name) {
    for (const DataFile& f : artworkFiles())
        if (std::strcmp(f.name, name) == 0) return f.bytes;
    ADD_FAILURE() << name << " is not among the artwork files";
    return {};
}

// The screen the walk reads, with the footprints it puts.
struct DrawnMaze : WalkEvents {
    Screen16 screen;
    std::vector<Image16> images;
    int bridgeSteps = 0;
    bool clock = false;

    int colourAt(int x, int y) override { return Screen16::inside(x, y) ? screen.at(x, y) : 0; }
    void ClockStarted() override { clock = true; }
    void FootstepSound(int kind, bool) override { bridgeSteps += kind == kBridgeKind; }
    void PutFootprint(int image, Point at) override { artwork::put(screen, at.x, at.y, images[size_t(image - 1)]); }
    void Finished() override {}
};

// The zone kind the driver reports at a point.
int kindAt(Point p) {
    if (kStartArea.contains(p.x, p.y)) return kStartKind;
    if (kQuitArea.contains(p.x, p.y)) return kQuitKind;
    for (const TouchZone& b : kBridges)
        if (b.contains(p.x, p.y)) return kBridgeKind;
    return kPathKind;
}

TEST(MazeRouteTest, AFingerFollowingTheRouteReachesTheGoalAcrossTheBridges) {
    const auto picture = artwork::pictureScreen16(fileNamed("MAZE.PIC"));
    const auto images = artwork::images16(fileNamed("MAZE.IMG"));
    ASSERT_TRUE(picture && images);
    const std::vector<Point> route = artwork::maze_art::findRoute(*picture, 6);
    ASSERT_FALSE(route.empty());
    for (size_t every : {4u, 12u}) {
        SCOPED_TRACE("a report every " + std::to_string(every) + " pixels");
        DrawnMaze maze;
        maze.screen = *picture;
        maze.images = *images;
        MazeWalk walk(maze);
        ASSERT_TRUE(OnPath(maze, route.front(), kDown)) << "the start touch";
        walk.Reset(route.front());
        // The route ends on entering the goal corner; the finger goes on down
        // the landing until the walk is finished (a print lies 3 pixels
        // behind it).
        std::vector<Point> points;
        for (size_t i = every; i < route.size(); i += every) points.push_back(route[i]);
        for (int dy = 0; dy <= 12; dy += 4) points.push_back({route.back().x, route.back().y + dy});
        for (const Point& p : points) {
            ASSERT_NE(walk.Touch(p, kindAt(p)), MazeWalk::Move::Refused) << "at " << p.x << "," << p.y;
            if (walk.finished()) break;
        }
        EXPECT_TRUE(walk.finished());
        EXPECT_TRUE(maze.clock);
        // Slowly, a bridge's own footsteps on each of the three (fast, the
        // prints of the walked steps between reports take their place).
        if (every == 4) {
            EXPECT_GE(maze.bridgeSteps, 3);
        }
    }
}

}  // namespace
}  // namespace vt::vtshow::maze
