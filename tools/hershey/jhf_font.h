// Reader of the Hershey fonts in the .jhf text form (Debian package
// hershey-fonts-data): one glyph a record, "NNNNNCCC" (number, pair count)
// then pairs of letters, each letter a coordinate offset from 'R'; the first
// pair is the glyph's left and right edge, " R" lifts the pen. A record may
// continue on the next lines.
#pragma once

#include <string>
#include <vector>

namespace vt::fonts {

struct JhfGlyph {
    int left = 0, right = 0;
    // Strokes: each a polyline of (x, y) points, y growing downward.
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

// The glyphs of the file in order; throws std::runtime_error on a malformed
// record.
std::vector<JhfGlyph> parseJhf(const std::string& text);

}  // namespace vt::fonts
