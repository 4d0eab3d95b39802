/*
 * Turns a video frame into a grid of half-block cells, then into the terminal bytes that show it.
 * halfBlockGrid picks the grid size for a terminal. downscaleToHalfBlocks averages the frame's
 * pixels into each cell's top and bottom half. PictureRenderer::render compares the result with
 * the picture it kept from its last call, so frames after the first send only the cells that
 * differ.
 */
#include "platform/frontends/terminal/picture_renderer.h"

#include <algorithm>
#include <cstdio>

namespace vt {

namespace {

constexpr const char* kUpperHalf = "\xE2\x96\x80";  // U+2580

// Builds a 24-bit SGR sequence: 38 selects the foreground and 48 the background, followed by the
// pixel's red, green and blue components.
std::string colour(bool foreground, uint32_t p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[%d;2;%u;%u;%um", foreground ? 38 : 48, VideoFrame::red(p),
                  VideoFrame::green(p), VideoFrame::blue(p));
    return buf;
}

// The average of the frame's pixels in [x0, x1) x [y0, y1).
uint32_t average(const VideoFrame& f, int x0, int x1, int y0, int y1) {
    uint64_t r = 0, g = 0, b = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = f.at(x, y);
            r += VideoFrame::red(p);
            g += VideoFrame::green(p);
            b += VideoFrame::blue(p);
        }
    // n is never zero for the spans downscaleToHalfBlocks passes, since each covers at least one
    // pixel in both directions. Adding n/2 rounds to nearest: 90 white and 90 black pixels in a
    // 180-pixel row give (22950 + 90) / 180 = 128.
    uint64_t n = uint64_t(x1 - x0) * uint64_t(y1 - y0);
    return VideoFrame::rgba(uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n));
}

}  // namespace

std::pair<int, int> halfBlockGrid(int termCols, int termRows) {
    // Sizes of zero or less count as 80x24. For 80x24 the 4:3 width is 24*2*4/3 = 64, which is
    // below 80.
    int cols = termCols > 0 ? termCols : 80, rows = termRows > 0 ? termRows : 24;
    // cols pixels wide, 2*rows pixels tall, at 4:3.
    int width = std::min(cols, rows * 2 * 4 / 3);
    // Rows are half the 4:3 pixel height, rounded up, then kept within the terminal: for 40x60 the
    // width is 40 and the rows are (30 + 1) / 2 = 15.
    int gridRows = std::clamp((width * 3 / 4 + 1) / 2, 1, rows);
    return {std::max(width, 1), gridRows};
}

HalfBlockPicture downscaleToHalfBlocks(const VideoFrame& frame, int cols, int rows) {
    HalfBlockPicture pic;
    if (frame.width <= 0 || frame.height <= 0 || cols <= 0 || rows <= 0) return pic;
    pic.cols = cols;
    pic.rows = rows;
    pic.cells.resize(size_t(cols) * size_t(rows));
    const int pixelRows = rows * 2;
    // Maps cell i of n onto the pixel range [a, b) of a dimension `size` pixels long. When cells
    // outnumber pixels, a and b can coincide, so a is kept below size and b at least a + 1. With
    // size 2 and n 4, cell 1 gets [0, 1) and cell 3 gets [1, 2).
    auto span = [](int i, int n, int size) {
        int a = int(int64_t(i) * size / n), b = int(int64_t(i + 1) * size / n);
        return std::make_pair(std::min(a, size - 1), std::max(b, std::min(a, size - 1) + 1));
    };
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            auto [x0, x1] = span(col, cols, frame.width);
            // Each cell row stands for two pixel rows: the top half takes pixel row 2*row and the
            // bottom half 2*row + 1, out of the 2*rows that span the frame's height.
            auto [t0, t1] = span(row * 2, pixelRows, frame.height);
            auto [b0, b1] = span(row * 2 + 1, pixelRows, frame.height);
            pic.cells[size_t(row * cols + col)] = {average(frame, x0, x1, t0, t1), average(frame, x0, x1, b0, b1)};
        }
    return pic;
}

std::string PictureRenderer::render(const HalfBlockPicture& picture) {
    // A size change makes the kept picture useless for comparison, so the whole grid is drawn
    // after a clear.
    bool full = !previous_ || previous_->cols != picture.cols || previous_->rows != picture.rows;
    std::string out;
    if (full) out = "\x1b[0m\x1b[2J";
    for (int row = 0; row < picture.rows; ++row) {
        bool placed = false;  // the cursor stands where the next cell goes
        for (int col = 0; col < picture.cols; ++col) {
            const HalfBlock& cell = picture.at(col, row);
            if (!full && previous_->at(col, row) == cell) {
                placed = false;
                continue;
            }
            // At the start of a row, or after a skipped cell, the cursor is not where this cell
            // goes, so an absolute move is sent. A run of changed cells relies instead on the
            // cursor advancing after each character.
            if (!placed) out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
            placed = true;
            out += colour(false, cell.bottom);
            // A cell whose halves match is drawn as a space in the background colour, sparing the
            // foreground code and the three-byte glyph.
            if (cell.top == cell.bottom) {
                out += ' ';
            } else {
                out += colour(true, cell.top);
                out += kUpperHalf;
            }
        }
    }
    previous_ = picture;
    // The cursor hiding and style reset wrap only non-empty output. A full redraw always has
    // output because of the clear.
    if (!full && out.empty()) return "";
    return "\x1b[?25l" + out + "\x1b[0m";
}

}  // namespace vt
