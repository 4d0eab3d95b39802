// Graphics modes on an ANSI terminal: the picture downscaled to a grid of
// half-block characters (U+2580, the upper half in the foreground colour,
// the lower half in the background colour), so each character cell shows
// two pixels one above the other in 24-bit colour. The grid keeps the
// monitor's 4:3 (a terminal cell is about twice as tall as wide, so a half
// cell is about square) and sits at the terminal's top left corner. Like
// the text renderer it sends only the cells that changed since the last
// frame it drew.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices/video_frame.h"

namespace vt {

struct HalfBlock {
    uint32_t top = VideoFrame::kOpaqueBlack, bottom = VideoFrame::kOpaqueBlack;  // RGBA
    bool operator==(const HalfBlock&) const = default;
};

struct HalfBlockPicture {
    int cols = 0, rows = 0;
    std::vector<HalfBlock> cells;  // row by row
    const HalfBlock& at(int col, int row) const { return cells[size_t(row * cols + col)]; }
    bool operator==(const HalfBlockPicture&) const = default;
};

// The largest 4:3 grid of cells (columns, rows) that fits a terminal of that
// size; an unknown size (-1) counts as 80x24.
std::pair<int, int> halfBlockGrid(int termCols, int termRows);

// The frame scaled to `cols` x `rows` cells (cols x 2*rows pixels), each
// pixel the average of the frame's pixels it covers.
HalfBlockPicture downscaleToHalfBlocks(const VideoFrame& frame, int cols, int rows);

class PictureRenderer {
public:
    // Forget what the terminal shows (after text was drawn over it).
    void invalidate() { previous_.reset(); }
    // The bytes that bring the terminal from the previous picture to
    // `picture`: the whole grid after a clear the first time or when the
    // grid changed size, else only the changed cells; "" when none changed.
    std::string render(const HalfBlockPicture& picture);

private:
    std::optional<HalfBlockPicture> previous_;
};

}  // namespace vt
