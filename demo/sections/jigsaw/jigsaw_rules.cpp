/*
 * Pure functions for the jigsaw's rules, sharing no state: each takes the pieces or points it
 * needs and returns a result, so the caller keeps the pieces and passes them back in.
 */
#include "demo/sections/jigsaw/jigsaw_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vt::vtshow::jigsaw {

namespace {

constexpr int kSnapDistance = 7;          // closer than this in both directions
constexpr int kQuitCornerRight = 255;     // a piece's right edge kept at or left of this...
constexpr int kQuitCornerBottom = 169;    // ...while its bottom edge is below this
constexpr int kScreenRight = 318, kScreenBottom = 198, kScreenMin = 1;
constexpr long kDemonstrationStep = 20;

}  // namespace

Pieces StartingPieces() {
    Pieces pieces;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const PieceSpot& s = kPieceSpots[k];
        pieces[k] = {s.startX, s.startY, s.w, s.h, false};
    }
    return pieces;
}

int PickPiece(const Pieces& pieces, int x, int y, int lastPicked) {
    int picked = 0;
    // Pieces are numbered from 1 so that 0 can mean no hit. A later hit replaces the current pick
    // only while the pick equals lastPicked: with pieces 1-3 under the point and lastPicked 1, k=2
    // replaces 1 and k=3 leaves 2.
    for (int k = 1; k <= kPieceCount; ++k) {
        const Piece& p = pieces[size_t(k - 1)];
        const bool hit = !p.solved && x > p.x && x < p.x + p.w && y > p.y && y < p.y + p.h;
        if (hit && (picked == 0 || picked == lastPicked)) picked = k;
    }
    return picked;
}

bool NearHome(const Piece& p, const PieceSpot& s) {
    return std::abs(p.x - s.homeX) < kSnapDistance && std::abs(p.y - s.homeY) < kSnapDistance;
}

Point DragTo(const Piece& p, int x, int y, Point grab) {
    Point to{std::max(std::min(x + grab.x, kScreenRight - p.w), kScreenMin),
             std::max(std::min(y + grab.y, kScreenBottom - p.h), kScreenMin)};
    const int rightLimit = kQuitCornerRight - p.w, bottomLimit = kQuitCornerBottom - p.h;
    // This tests the piece's current y, not the new one. For a 40x30 piece at y 160, a touch at
    // (300,170) with grab (-10,-10) clamps to (278,160); the limits are 215 and 139, so x is held
    // at 215.
    if (to.x > rightLimit && p.y > bottomLimit) to.x = rightLimit;
    if (to.x > rightLimit && to.y > bottomLimit) to.y = bottomLimit;
    return to;
}

std::vector<Point> DemonstrationPath(Point from, Point to) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    const long distance = std::lround(std::sqrt(double(dx) * dx + double(dy) * dy));
    // Only whole 20-pixel steps of the rounded length count: 181 pixels gives 9 steps, and
    // anything under 20 gives 0, which jumps straight to `to`.
    const int steps = int(distance / kDemonstrationStep);
    if (steps == 0) return {to};
    std::vector<Point> path;
    for (int i = 1; i <= steps; ++i)
        path.push_back({int(std::lround(from.x + double(i) * dx / steps)), int(std::lround(from.y + double(i) * dy / steps))});
    return path;
}

}  // namespace vt::vtshow::jigsaw
