// The maze's rules: the candidate a touch gives, the clock's text, the
// on-path test, where footprints go, the straight walk's steps, and a walk
// on a small made-up maze (hops, long moves through and around a wall,
// footprint spacing, the clock's start and the goal).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/sections/maze/maze_layout.h"
#include "demo/sections/maze/maze_rules.h"

namespace vt::vtshow::maze {
namespace {

TEST(MazeRulesTest, ACoordinateMovedLessThanThreePixelsKeepsThePreviousOne) {
    const Point previous{100, 100};
    const struct {
        Point point;
        Point at;
        bool moved;
    } cases[] = {
        {{100, 100}, {100, 100}, false}, {{102, 98}, {100, 100}, false}, {{103, 100}, {103, 100}, true},
        {{97, 102}, {97, 100}, true},    {{101, 94}, {100, 94}, true},   {{140, 60}, {140, 60}, true},
        {{98, 103}, {100, 103}, true},
    };
    for (const auto& c : cases) {
        const Candidate got = CandidateFor(c.point, previous);
        EXPECT_EQ(got.at, c.at) << c.point.x << "," << c.point.y;
        EXPECT_EQ(got.moved, c.moved) << c.point.x << "," << c.point.y;
    }
}

TEST(MazeRulesTest, TheClockShowsMinutesSecondsAndTheTicksLastDigit) {
    const struct {
        uint32_t ticks;
        const char* text;
    } cases[] = {
        {0, "0: 0.0"},      {7, "0: 0.7"},        {18, "0: 0.8"},       {19, "0: 1.9"},     {182, "0:10.2"},
        {1091, "0:59.1"},   {1092, "1: 0.2"},     {1274, "1:10.4"},     {10919, "9:59.9"},  {10920, "9:59.9"},
        {65520, "9:59.9"},  {70000, "9:59.9"},    {1570000, "9:59.9"},  {5460, "5: 0.0"},   {10000, "9: 9.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClockText(c.ticks), c.text) << c.ticks << " ticks";
}

// A made-up maze: colour 6 everywhere (wall), with the path rectangles
// painted in colour 15.
struct Pixels : WalkEvents {
    std::vector<uint8_t> colour = std::vector<uint8_t>(640 * 480, 6);
    void path(int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) colour[size_t(y * 640 + x)] = 15;
    }
    int colourAt(int x, int y) override {
        return x < 0 || y < 0 || x >= 640 || y >= 480 ? 0 : colour[size_t(y * 640 + x)];
    }

    // What the walk did, in order.
    std::vector<std::string> events;
    void ClockStarted() override { events.push_back("clock"); }
    void FootstepSound(int kind, bool toggle) override {
        events.push_back("step " + std::to_string(kind) + (toggle ? " 300" : " 150"));
    }
    void PutFootprint(int image, Point at) override {
        events.push_back("print " + std::to_string(image) + " at " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    void Finished() override { events.push_back("finished"); }
};

TEST(MazeRulesTest, TheOnPathTestLooksTwoPixelsAcrossTheWayOfTravel) {
    Pixels p;
    p.path(100, 100, 104, 104);  // a 5x5 square of path
    // In the middle all four ways pass. Each other point has wall two
    // pixels off on one side only: travel that probes that side (sideways
    // travel looks above and below, up and down travel left and right)
    // fails, whichever of its two probes finds the wall; travel the other
    // way passes.
    for (const int d : {kDown, kLeft, kUp, kRight}) EXPECT_TRUE(OnPath(p, {102, 102}, d)) << "direction " << d;
    const struct {
        Point at;
        const char* wall;
        bool sideways;  // the wall is above or below
    } cases[] = {
        {{102, 101}, "above", true}, {{102, 103}, "below", true},
        {{101, 102}, "left", false}, {{103, 102}, "right", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("wall ") + c.wall);
        for (const int d : {kDown, kLeft, kUp, kRight}) {
            const bool probesTheWall = (d == kLeft || d == kRight) == c.sideways;
            EXPECT_EQ(OnPath(p, c.at, d), !probesTheWall) << "direction " << d;
        }
    }
    // Colours 0-4 and 15 are path, 5-14 walls.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(IsPathColour(c), c <= 4 || c == 15) << "colour " << c;
}

TEST(MazeRulesTest, AFootprintLiesBehindTheFingerToTheSideTheToggleSays) {
    const struct {
        Point at, previous;
        bool toggle;
        int direction;
        Point print;
    } cases[] = {
        {{100, 100}, {100, 90}, true, kDown, {102, 97}},   {{100, 100}, {100, 90}, false, kDown, {98, 97}},
        {{100, 100}, {100, 110}, true, kUp, {102, 103}},  {{100, 100}, {110, 100}, false, kLeft, {103, 98}},
        {{100, 100}, {90, 100}, true, kRight, {97, 102}}, {{100, 100}, {95, 95}, false, kDown, {98, 97}},
        {{100, 100}, {100, 100}, true, kUp, {102, 103}},  {{100, 100}, {94, 99}, true, kRight, {97, 102}},
    };
    for (const auto& c : cases) {
        const Footprint f = PlaceFootprint(c.at, c.previous, c.toggle);
        EXPECT_EQ(f.direction, c.direction) << c.previous.x << "," << c.previous.y;
        EXPECT_EQ(f.at, c.print) << c.previous.x << "," << c.previous.y;
    }
}

TEST(MazeRulesTest, AStraightWalkStepsThreePixelsAlongTheLine) {
    EXPECT_EQ(StraightWalkSteps({0, 0}, {8, 0}), (std::vector<Point>{{3, 0}, {6, 0}}));
    EXPECT_EQ(StraightWalkSteps({10, 10}, {10, 0}), (std::vector<Point>{{10, 7}, {10, 4}, {10, 1}}));
    // A diagonal: the minor axis keeps to the line, several pixels a step.
    EXPECT_EQ(StraightWalkSteps({0, 0}, {9, 9}), (std::vector<Point>{{3, 3}, {6, 6}, {9, 9}}));
    EXPECT_EQ(StraightWalkSteps({0, 0}, {-12, 4}), (std::vector<Point>{{-3, 1}, {-6, 2}, {-9, 3}, {-12, 4}}));
    EXPECT_EQ(StraightWalkSteps({0, 0}, {2, 2}), std::vector<Point>{});
}

// A corridor from (20, 100) to (300, 120) in the middle of the screen, a
// second one below it behind a 10-pixel wall, joined at their right ends.
struct Corridors : Pixels {
    Corridors() {
        path(20, 100, 300, 120);
        path(20, 131, 300, 151);
        path(280, 100, 300, 151);
    }
};

TEST(MazeRulesTest, HopsOfUpToEightPixelsAreCheckedWhereTheyLand) {
    Corridors m;
    MazeWalk walk(m);
    walk.Reset({50, 110});
    EXPECT_EQ(walk.Touch({51, 111}, 0), MazeWalk::Move::Stayed);
    EXPECT_EQ(walk.Touch({58, 118}, 0), MazeWalk::Move::Accepted);
    EXPECT_EQ(walk.current(), (Point{58, 118}));
    // Down into the wall: travelling down, the test looks at (56, 126) and
    // (60, 126), wall.
    EXPECT_EQ(walk.Touch({58, 126}, 0), MazeWalk::Move::Refused);
    EXPECT_EQ(walk.current(), (Point{58, 118}));
    // Back up the corridor.
    EXPECT_EQ(walk.Touch({58, 110}, 0), MazeWalk::Move::Accepted);
}

TEST(MazeRulesTest, ALongMoveIsWalkedAndFailsWhereItMeetsAWall) {
    {
        // Straight across the wall to the corridor below: refused, the
        // walk where it was.
        Corridors m;
        MazeWalk walk(m);
        walk.Reset({100, 110});
        EXPECT_EQ(walk.Touch({100, 140}, 0), MazeWalk::Move::Refused);
        EXPECT_EQ(walk.current(), (Point{100, 110}));
    }
    {
        // Along the corridor: accepted. Every third step of three pixels
        // is a footstep of the ordinary kind, printed when more than 12
        // pixels from the last print (the first, below row 100, starts the
        // clock); the move's own step, on a bridge, ends it.
        Corridors m;
        MazeWalk walk(m);
        walk.Reset({40, 110});
        EXPECT_EQ(walk.Touch({100, 110}, kBridgeKind), MazeWalk::Move::Accepted);
        EXPECT_EQ(walk.current(), (Point{100, 110}));
        EXPECT_EQ(walk.direction(), kRight);
        EXPECT_EQ(m.events, (std::vector<std::string>{"clock", "step 0 150", "print 4 at 46,112", "step 0 300",
                                                      "print 4 at 64,108", "step 0 150", "print 4 at 82,112",
                                                      "step 2 300", "print 4 at 97,108"}));
    }
}

TEST(MazeRulesTest, AFootprintWaitsForTheFingerToPassTwelvePixelsAndTheGoalFinishes) {
    Pixels m;
    m.path(500, 380, 620, 420);
    MazeWalk walk(m);
    walk.Reset({520, 390});
    // Right along the top in 6-pixel moves: the finger is 9 pixels from the
    // print of the move before (it lies 3 behind), 15 from the one before
    // that: a print every second move.
    std::vector<int> printsAt;
    for (int x = 526; x <= 562; x += 6) {
        const size_t before = m.events.size();
        ASSERT_EQ(walk.Touch({x, 390}, 0), MazeWalk::Move::Accepted);
        if (m.events.size() > before) printsAt.push_back(x);
    }
    EXPECT_EQ(printsAt, (std::vector<int>{526, 538, 550, 562}));
    EXPECT_FALSE(walk.finished());
    EXPECT_TRUE(walk.started()) << "x over 75";
    // Down into the goal corner: a walk of three steps, the print at y 402.
    EXPECT_EQ(walk.Touch({562, 396}, 0), MazeWalk::Move::Accepted);
    EXPECT_FALSE(walk.finished());
    EXPECT_EQ(walk.Touch({562, 405}, 0), MazeWalk::Move::Accepted);
    EXPECT_TRUE(walk.finished());
    EXPECT_EQ(m.events.back(), "finished");
}

TEST(MazeRulesTest, TheClockStartsOnTheFirstStepOutOfTheStartCorner) {
    Pixels m;
    m.path(10, 10, 200, 40);
    MazeWalk walk(m);
    walk.Reset({20, 25});
    ASSERT_EQ(walk.Touch({40, 25}, 0), MazeWalk::Move::Accepted);
    ASSERT_EQ(walk.Touch({60, 25}, 0), MazeWalk::Move::Accepted);
    EXPECT_FALSE(walk.started()) << "still in the corner";
    ASSERT_EQ(walk.Touch({80, 25}, 0), MazeWalk::Move::Accepted);
    EXPECT_TRUE(walk.started());
    // The step at x 80 leaves the corner.
    EXPECT_EQ(m.events[m.events.size() - 3], "clock");
    // A new run starts it again.
    walk.Reset({20, 25});
    EXPECT_FALSE(walk.started());
    EXPECT_EQ(walk.direction(), kDown);
}

}  // namespace
}  // namespace vt::vtshow::maze
