// The showcase's rules as tables: the finger's angle round a dial and the
// dials turned (limits, wrap, dead centre, detents), needles, the keypad
// and its display, radio buttons, slider, level, positioner, drag area and
// targets, the list's scroll bar, edge scrolling and thumb, the countdown,
// and the directory's names.
#include "demo/sections/showcase/showcase_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

#include "demo/sections/showcase/directory_list.h"

namespace vt::vtshow::showcase {
namespace {

// The tolerance is tight because the expected angles use the same rounded quarter-turn constants
// as the code rather than exact pi.
constexpr double kTolerance = 1e-9;
constexpr double kPi = std::numbers::pi;

TEST(ShowcaseDials, TouchAngleRunsClockwiseFromStraightUp) {
    struct Case {
        int dx, dy;
        double angle;
    } const cases[] = {
        {0, -10, 0.0},                           // up: dx = 0 counts as the right half
        {10, -10, 1.5708 - std::atan(1.0)},      // up and right
        {10, 0, 1.5708},                         // right
        {10, 10, 1.5708 + std::atan(1.0)},       // down and right
        {0, 10, 3.1416},                         // down
        {-10, 10, 4.7124 - std::atan(1.0)},      // down and left
        {-10, 0, 4.7124},                        // left
        {-10, -10, 4.7124 + std::atan(1.0)},     // up and left
        {-1, -100, 4.7124 + std::atan(100.0)},   // just left of up: nearly a full turn
        {30, -10, 1.5708 - std::atan(1.0 / 3)},
    };
    // Each failure names its dx, dy.
    for (const Case& c : cases) EXPECT_NEAR(TouchAngle(c.dx, c.dy), c.angle, kTolerance) << c.dx << "," << c.dy;
}

// Five pixels from the centre on both axes is still dead; six on either axis is not.
TEST(ShowcaseDials, DeadCentreIsFivePixelsEachWay) {
    EXPECT_TRUE(InDeadCentre(0, 0));
    EXPECT_TRUE(InDeadCentre(5, -5));
    EXPECT_TRUE(InDeadCentre(-5, 5));
    EXPECT_FALSE(InDeadCentre(6, 0));
    EXPECT_FALSE(InDeadCentre(0, -6));
}

TEST(ShowcaseDials, TurningFollowsTheFingerWithinTheLimits) {
    const Dial& dial1 = kDials[0];
    const Dial& dial2 = kDials[1];
    const Dial& dial3 = kDials[2];
    struct Case {
        const char* what;
        // Held by reference to the kDials entry under test.
        const Dial& dial;
        double angle, from, to, after;
    } const cases[] = {
        {"clockwise lowers the angle", dial1, 3.0, 1.0, 1.5, 2.5},
        {"anticlockwise raises it", dial1, 3.0, 1.5, 1.0, 3.5},
        {"dial 1 stops at 1.0", dial1, 1.2, 0.0, 1.0, 1.0},
        {"dial 1 stops at 5.35", dial1, 5.3, 1.0, 0.5, 5.35},
        {"dial 2 stops at 0.85", dial2, 1.0, 3.0, 3.5, 0.85},
        {"dial 2 stops at 5.41", dial2, 5.0, 3.0, 2.0, 5.41},
        {"a finger crossing straight up does not jump", dial1, 3.0, 6.2, 0.1, 3.0 - (0.1 - 6.2) - 6.2832},
        {"dial 3 wraps below 0", dial3, 0.2, 1.0, 1.5, 0.2 - 0.5 + 6.2832},
        {"dial 3 wraps past a full turn", dial3, 6.0, 1.5, 1.0, 6.5 - 6.2832},
        {"dial 3 turns freely through the bottom", dial3, 0.3, 2.0, 2.2, 0.1},
    };
    // In the crossing case, going from 6.2 to 0.1 gives 3.0 + 6.1 = 9.1, one turn over, so the
    // result is 2.8168: the finger's small clockwise move, not a jump of nearly a full turn.
    for (const Case& c : cases) EXPECT_NEAR(TurnDial(c.dial, c.angle, c.from, c.to), c.after, kTolerance) << c.what;
}

TEST(ShowcaseDials, Dial1DrawsItsDetents) {
    struct Case {
        double angle;
        int step;
    } const cases[] = {{5.35, 11}, {5.28, 11}, {5.279, 10}, {1.0, 2}, {0.96, 2}, {0.959, 1}, {3.14, 6}};
    // Each angle maps to the detent at or below it: 5.28 is still step 11 but 5.279 is step 10.
    // The detent's angle never exceeds the angle.
    for (const Case& c : cases) {
        EXPECT_EQ(DetentStep(c.angle), c.step) << c.angle;
        EXPECT_LE(DetentAngle(DetentStep(c.angle)), c.angle);
    }
    EXPECT_NEAR(DetentAngle(11), 5.28, kTolerance);
}

TEST(ShowcaseDials, NeedlesRunFromTheirInnerToTheirOuterRadius) {
    struct Case {
        int dial;
        double angle;
        Line line;
    } const cases[] = {
        {0, 0.0, {563, 282, 563, 295}},       // straight down
        {0, kPi / 2, {573, 272, 583, 272}},   // right
        {0, kPi, {563, 262, 563, 249}},       // up
        {1, kPi, {532, 313, 532, 306}},
        {2, kPi * 3 / 2, {589, 332, 582, 332}},  // left
        // Its start: the coordinates, not the offsets, truncated (563 - 8.06 is 554).
        {0, 5.35, {554, 277, 546, 285}},
    };
    // Compared as arrays, so a failure prints all four coordinates together.
    for (const Case& c : cases) {
        const Line l = Needle(kDials[size_t(c.dial)], c.angle);
        EXPECT_EQ((std::array{l.x1, l.y1, l.x2, l.y2}), (std::array{c.line.x1, c.line.y1, c.line.x2, c.line.y2}))
            << "dial " << c.dial + 1 << " at " << c.angle;
    }
}

TEST(ShowcaseKeypad, KeysBuildASixDigitNumber) {
    constexpr int B = kBackspaceKey;
    struct Case {
        const char* what;
        uint32_t before;
        std::vector<int> keys;
        uint32_t after;
    } const cases[] = {
        {"1 to 7: the seventh digit is refused", 42, {1, 2, 3, 4, 5, 6, 7}, 123456},
        {"the first key replaces the number", 987, {5}, 5},
        {"backspace on 5 gives 0", 0, {5, B}, 0},
        {"backspace first divides what was there", 1234, {B}, 123},
        {"backspace then digits append", 1234, {B, 9}, 1239},
        {"zeros first stay zero", 7, {0, 0, 3}, 3},
        {"a refused digit after 99999 is taken", 0, {9, 9, 9, 9, 9, 1}, 999991},
        {"backspace makes room again", 0, {1, 2, 3, 4, 5, 6, B, 9}, 123459},
    };
    // Mirrors the keypad loop: first is true for the first key only. With {9, 9, 9, 9, 9, 1},
    // 99999 is below 100000, so the 1 is appended to give 999991.
    for (const Case& c : cases) {
        uint32_t n = c.before;
        bool first = true;
        for (int key : c.keys) {
            n = KeypadEntry(n, key, first);
            first = false;
        }
        EXPECT_EQ(n, c.after) << c.what;
    }
}

TEST(ShowcaseKeypad, DisplayShowsDigitsFromTheRight) {
    struct Case {
        uint32_t number;
        std::array<int, kDisplayDigits> cells;
    } const cases[] = {
        {0, {0, -1, -1, -1, -1, -1}},
        {7, {7, -1, -1, -1, -1, -1}},
        {120, {0, 2, 1, -1, -1, -1}},
        {123456, {6, 5, 4, 3, 2, 1}},
        {999999, {9, 9, 9, 9, 9, 9}},
    };
    // Cell 0 is the rightmost digit and -1 is a blank cell; zero shows a single 0 rather than all
    // blanks.
    for (const Case& c : cases) EXPECT_EQ(DisplayCells(c.number), c.cells) << c.number;
}

TEST(ShowcaseControls, RadioButtonsLightOneAndTheLitOneClearsAll) {
    struct Case {
        int choice, b, after;
    } const cases[] = {{-1, 0, 0}, {-1, 4, 4}, {0, 3, 3}, {3, 3, -1}, {4, 4, -1}};
    // Touching the lit button gives -1; touching any other gives that button.
    for (const Case& c : cases) EXPECT_EQ(RadioAfterTouch(c.choice, c.b), c.after) << c.choice << "," << c.b;
}

TEST(ShowcaseControls, SliderKnobAndLevel) {
    struct Case {
        int y, knob, target;
    } const cases[] = {{100, 244, 107}, {244, 244, 107}, {300, 300, 51}, {351, 351, 0}, {400, 351, 0}};
    // Knob tops clamp to 244-351 and the target is 351 minus the top, so y 300 gives 51 and any y
    // past 351 gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(KnobTopFor(c.y), c.knob) << c.y;
        EXPECT_EQ(LevelTarget(KnobTopFor(c.y)), c.target) << c.y;
    }
    // The level moves one step per call, from either side, and stays put once it reaches the
    // target.
    EXPECT_EQ(LevelStep(0, 51), 1);
    EXPECT_EQ(LevelStep(51, 51), 51);
    EXPECT_EQ(LevelStep(60, 51), 59);
}

TEST(ShowcaseControls, PositionerPadAndArrowsStayOnThePad) {
    struct PadCase {
        int x, y;
        At marker;
    } const pads[] = {{364, 262, {364, 262}}, {374, 272, {364, 262}}, {375, 273, {364, 262}},
                      {400, 300, {389, 289}}, {459, 352, {437, 328}}, {448, 339, {437, 328}}};
    // Touches near the pad's top-left all give the corner (364, 262); (400, 300) shifts the marker
    // 11 each way; far touches stop at (437, 328).
    for (const PadCase& c : pads) {
        const At m = PadMarker(c.x, c.y);
        EXPECT_EQ((std::array{m.x, m.y}), (std::array{c.marker.x, c.marker.y})) << c.x << "," << c.y;
    }
    struct ArrowCase {
        At from;
        int arrow;
        At to;
    } const arrows[] = {
        {{400, 295}, kLeftArrow, {399, 295}}, {{364, 295}, kLeftArrow, {364, 295}},
        {{400, 295}, kRightArrow, {401, 295}}, {{437, 295}, kRightArrow, {437, 295}},
        {{400, 295}, kUpArrow, {400, 294}},   {{400, 262}, kUpArrow, {400, 262}},
        {{400, 295}, kDownArrow, {400, 296}}, {{400, 328}, kDownArrow, {400, 328}},
    };
    // Each arrow moves the marker one pixel from the middle and not at all from the edge it faces.
    for (const ArrowCase& c : arrows) {
        const At m = ArrowStep(c.from, c.arrow);
        EXPECT_EQ((std::array{m.x, m.y}), (std::array{c.to.x, c.to.y})) << "arrow " << c.arrow;
    }
}

TEST(ShowcaseControls, DraggedBlocksStayInTheirAreaAndTargetsTakeOneBlock) {
    struct Case {
        int x, y;
        At at;
    } const cases[] = {{300, 100, {300, 100}}, {100, 10, {280, 25}}, {639, 479, {405, 165}}};
    // Touches clamp into 280-405 across and 25-165 down.
    for (const Case& c : cases) {
        const At p = DragPoint(c.x, c.y);
        EXPECT_EQ((std::array{p.x, p.y}), (std::array{c.at.x, c.at.y}));
    }
    // Values just outside 10-21 have no target.
    EXPECT_EQ(TargetOf(9), nullptr);
    EXPECT_EQ(TargetOf(22), nullptr);
    ASSERT_NE(TargetOf(10), nullptr);
    EXPECT_EQ(TargetOf(10)->block, 3);
    EXPECT_EQ(TargetOf(21)->block, 1);
    // Three targets for each block.
    for (int block = 1; block <= 4; ++block) {
        int n = 0;
        // The bool adds as 0 or 1.
        for (const Target& t : kTargets) n += t.block == block;
        EXPECT_EQ(n, 3) << "block " << block;
    }
}

TEST(ShowcaseList, ScrollBarThroughTheEntriesThenThePage) {
    struct Case {
        int y;
        ListView view;
    } const cases[] = {
        {50, {1, 1}},   {76, {1, 1}},   {77, {1, 1}},  {79, {2, 1}},  {150, {37, 1}}, {157, {41, 1}},
        {158, {41, 1}}, {159, {41, 1}}, {161, {41, 2}}, {175, {41, 9}}, {197, {41, 9}},
    };
    // (y - 75) / 2 reaches 41 at y 157 and stays the first entry from there on; y 161 gives 43,
    // selecting row 2, and from y 175 the selection holds at 9. y 50 gives a negative value, which
    // is raised to 1.
    for (const Case& c : cases) {
        const ListView v = ScrollBarView(c.y);
        EXPECT_EQ(v, c.view) << "y " << c.y << ": " << v.first << "," << v.selected;
    }
}

TEST(ShowcaseList, EdgeScrollingByPressureOrDistance) {
    struct Case {
        const char* what;
        int y;
        bool pressure;
        int z;
        EdgeScroll scroll;
    } const cases[] = {
        {"level with the list", 100, false, 0, {0, 0}},
        {"level with the list, pressed hard", 60, true, 255, {0, 0}},
        {"level with the list at its bottom", 190, false, 0, {0, 0}},
        {"just above", 59, false, 0, {-1, 14}},
        {"at the top edge", 2, false, 0, {-1, 0}},
        {"just below", 191, false, 0, {+1, 16}},
        {"a little below", 193, false, 0, {+1, 15}},
        {"further below", 235, false, 0, {+1, 5}},
        {"far below", 300, false, 0, {+1, 0}},
        {"above, lightly", 40, true, 8, {-1, 14}},
        {"above, hard", 40, true, 200, {-1, 0}},
        {"below, medium", 250, true, 64, {+1, 7}},
    };
    for (const Case& c : cases) {
        const EdgeScroll s = EdgeScrollFor(c.y, c.pressure, c.z);
        // Just below, at 191: (191 - 195) / 4 truncates to -1, so 15 + 1 = 16; at 193 it truncates
        // to 0, giving 15. Far below, at 300, 15 - 26 is clamped to 0; pressure 200 gives 15 - 25,
        // also 0.
        EXPECT_EQ((std::array{s.direction, s.ticks}), (std::array{c.scroll.direction, c.scroll.ticks})) << c.what;
    }
    // The first entry stays between 1 and 41 whatever the direction.
    EXPECT_EQ(ScrollFirst(1, -1), 1);
    EXPECT_EQ(ScrollFirst(41, +1), 41);
    EXPECT_EQ(ScrollFirst(20, +1), 21);
    EXPECT_EQ(ScrollFirst(20, 0), 20);
}

TEST(ShowcaseList, ThumbRunsDownTheBar) {
    // Thumb tops for the first view, the last view and one in between.
    EXPECT_EQ(ThumbTop({1, 1}), 58);
    EXPECT_EQ(ThumbTop({41, 9}), 181);
    EXPECT_EQ(ThumbTop({20, 3}), 112);
}

TEST(ShowcaseList, FortyNineNamesInAlphabeticalOrder) {
    // Numbers outside 1 to kListEntries give an empty name.
    EXPECT_EQ(DirectoryEntry(0), "");
    EXPECT_EQ(DirectoryEntry(kListEntries + 1), "");
    int people = 0;
    for (int n = 1; n <= kListEntries; ++n) {
        const std::string_view name = DirectoryEntry(n);
        ASSERT_FALSE(name.empty()) << n;
        EXPECT_LE(int(name.size()), kDirectoryNameChars) << name;
        if (n > 1) {
            // Strictly increasing by string_view's character-by-character comparison, so no name
            // repeats.
            EXPECT_LT(DirectoryEntry(n - 1), name);
        }
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        // A ", " marks a person's name; the bounds require both people and other entries to number
        // more than ten.
        people += name.find(", ") != std::string_view::npos;
    }
    EXPECT_GT(people, 10);
    EXPECT_LT(people, kListEntries - 10);
}

TEST(ShowcaseTimedButton, CountdownShowsTenthsLeft) {
    // A count of 100 adds ten to kCountdownImage, and 1 through 9 add nothing, since count / 10
    // truncates to 0.
    EXPECT_EQ(CountdownImage(100), 20);
    EXPECT_EQ(CountdownImage(99), 19);
    EXPECT_EQ(CountdownImage(10), 11);
    EXPECT_EQ(CountdownImage(9), 10);
    EXPECT_EQ(CountdownImage(1), 10);
}

}  // namespace
}  // namespace vt::vtshow::showcase
