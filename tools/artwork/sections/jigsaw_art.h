// The jigsaw's built-in artwork: a sunset at sea cut into sixteen
// interlocking pieces, laid out around an empty framed board (JIGSAW.PIC,
// mode 4 in CGA palette 1 at high intensity), and the 45x20 "WELL DONE"
// badge that flashes when the puzzle is complete (JIGSAW.BLK, a CGA block).
#pragma once

#include <vector>

#include "tools/artwork/art_table.h"

namespace vt::artwork::jigsaw_art {

// The cut: the piece (1-16) owning board pixel (x, y) with every piece at
// home, 0 off the board. Straight row lines and per-row column lines, each
// edge between two pieces bulging into a tab of one of them as deep as the
// pieces' rectangles allow.
int PieceAtHome(int x, int y);

// Where the picture shows the quit corner's caption: a framed "QUIT".
struct QuitLabel {
    int left, top, right, bottom;
};
inline constexpr QuitLabel kQuitLabel{264, 181, 311, 194};

std::vector<ArtFile> rows();

}  // namespace vt::artwork::jigsaw_art
