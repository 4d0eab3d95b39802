// The jigsaw's rules: which piece a touch picks where pieces overlap, the
// six-pixel snap, where a dragged piece may go, and the demonstration's path.
#include "demo/sections/jigsaw/jigsaw_rules.h"

#include <gtest/gtest.h>

namespace vt::vtshow::jigsaw {
namespace {

TEST(JigsawPicking, TheLowestHitPieceUnlessItWasPickedLast) {
    // Pieces 1-3 overlap around (50, 50); piece 4 is elsewhere and solved.
    Pieces pieces{};
    pieces[0] = {40, 40, 20, 20, false};
    pieces[1] = {45, 45, 20, 20, false};
    pieces[2] = {30, 30, 30, 30, false};
    pieces[3] = {100, 100, 20, 20, true};
    struct Case {
        const char* what;
        int x, y, lastPicked, picked;
    };
    const Case cases[] = {
        {"the lowest of three", 50, 50, 0, 1},
        {"the last picked gives way to the next", 50, 50, 1, 2},
        {"a later last picked changes nothing", 50, 50, 2, 1},
        {"only one under the finger, picked last", 35, 35, 3, 3},
        {"the edge is not inside", 40, 50, 0, 3},
        {"a solved piece is never picked", 110, 110, 0, 0},
        {"nothing there", 200, 10, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PickPiece(pieces, c.x, c.y, c.lastPicked), c.picked) << c.what;
    // The starting layout: every piece is found at its middle.
    const Pieces start = StartingPieces();
    for (int k = 1; k <= kPieceCount; ++k) {
        const PieceSpot& s = kPieceSpots[size_t(k - 1)];
        EXPECT_EQ(PickPiece(start, s.startX + s.w / 2, s.startY + s.h / 2, 0), k);
    }
}

TEST(JigsawSnap, WithinSixPixelsOfHomeInBothDirections) {
    const PieceSpot& s = kPieceSpots[1];
    struct Case {
        int dx, dy;
        bool snaps;
    };
    const Case cases[] = {{0, 0, true},  {6, 6, true},   {-6, -6, true}, {6, -6, true},
                          {7, 0, false}, {0, -7, false}, {7, 7, false},  {-7, 6, false}};
    for (const Case& c : cases) {
        const Piece p{s.homeX + c.dx, s.homeY + c.dy, s.w, s.h, false};
        EXPECT_EQ(NearHome(p, s), c.snaps) << c.dx << "," << c.dy;
    }
}

TEST(JigsawDrag, PiecesStayOnTheScreenAndOutOfTheQuitCorner) {
    // A 40 x 30 piece grabbed 10 pixels right and below its corner.
    constexpr Point grab{-10, -10};
    struct Case {
        const char* what;
        int pieceY;  // where the piece is before this move
        int x, y;
        Point to;
    };
    const Case cases[] = {
        {"anywhere in the open", 50, 100, 80, {90, 70}},
        {"past the left and top edges", 50, 3, 5, {1, 1}},
        {"past the right edge, high up", 50, 400, 40, {278, 30}},
        {"past the bottom edge, on the left", 50, 60, 300, {50, 168}},
        {"a low piece is held left of the corner", 160, 300, 170, {215, 160}},
        {"a high piece coming down right is held above it", 100, 300, 175, {278, 139}},
        {"a low piece left of the corner moves freely", 160, 200, 190, {190, 168}},
        {"right of the corner line but above it", 100, 300, 120, {278, 110}},
    };
    for (const Case& c : cases) {
        const Piece p{100, c.pieceY, 40, 30, false};
        const Point to = DragTo(p, c.x, c.y, grab);
        EXPECT_EQ(to, c.to) << c.what << ": " << to.x << "," << to.y;
        EXPECT_FALSE(to.x + p.w > 255 && to.y + p.h > 169) << c.what;
    }
}

TEST(JigsawDemonstration, PieceOneLandsOnItsHomeInSteps) {
    const PieceSpot& s = kPieceSpots[0];
    const auto path = DemonstrationPath({s.startX, s.startY}, {s.homeX, s.homeY});
    // 181 pixels away: nine steps of (-19.67, 4.33), each rounded from the start.
    ASSERT_EQ(path.size(), 9u);
    EXPECT_EQ(path[0], (Point{248, 16}));
    EXPECT_EQ(path[1], (Point{229, 21}));
    EXPECT_EQ(path[4], (Point{170, 34}));
    EXPECT_EQ(path.back(), (Point{91, 51}));
    // Closer than one step: straight home.
    EXPECT_EQ(DemonstrationPath({100, 100}, {110, 95}), (std::vector<Point>{{110, 95}}));
}

}  // namespace
}  // namespace vt::vtshow::jigsaw
