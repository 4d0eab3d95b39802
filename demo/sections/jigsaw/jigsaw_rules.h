// The jigsaw's rules apart from the screen: which piece a touch picks, where
// a dragged piece goes (on the screen and out of the quit corner), when it
// snaps home, and the demonstration's path for the first piece.
#pragma once

#include <array>
#include <vector>

#include "demo/sections/jigsaw/jigsaw_layout.h"

namespace vt::vtshow::jigsaw {

struct Piece {
    int x = 0, y = 0, w = 0, h = 0;
    bool solved = false;
};
using Pieces = std::array<Piece, kPieceCount>;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The pieces at their starting rectangles, none solved.
Pieces StartingPieces();

// The piece (1-16) a touch at (x, y) picks, or 0: the lowest-numbered
// unsolved piece the point lies strictly inside, except that a first hit
// on `lastPicked` gives way to the next piece hit.
int PickPiece(const Pieces& pieces, int x, int y, int lastPicked);

// A piece within six pixels of its home in both directions snaps there.
bool NearHome(const Piece& piece, const PieceSpot& spot);

// Where a piece dragged with its corner `grab` away from the touch (x, y)
// goes: at least one pixel inside the screen's edges and never with its
// lower-right corner past x 255 and y 169 at once, so that it stays out of
// the quit corner (the x is held back when the piece is already low, else
// the y).
Point DragTo(const Piece& piece, int x, int y, Point grab);

// The demonstration's slide from `from` to `to` in steps of about 20
// pixels: after step i the piece is at from + i x step, rounded, so the
// last step lands on `to` exactly.
std::vector<Point> DemonstrationPath(Point from, Point to);

}  // namespace vt::vtshow::jigsaw
