/*
 * Converts between glass positions, fractions of the screen from 0 to 1, and the numbered points
 * of a text or graphics grid, each point standing for the centre of its cell or pixel.
 * screenGridOf picks the grid from the session's current picture, and modeName labels that
 * picture.
 */
#include "platform/frontends/live/screen_grid.h"

#include <algorithm>
#include <cmath>

namespace vt {

std::pair<double, double> ScreenGrid::glassAt(long x, long y) const {
    // Cells count from 1, so cell x's centre is x - 0.5 units across: cell 1 of 80 columns is at
    // 0.5 / 80 = 0.00625.
    if (cells) return {(double(x) - 0.5) / columns, (double(y) - 0.5) / rows};
    return {(double(x) + 0.5) / columns, (double(y) + 0.5) / rows};
}

std::pair<long, long> ScreenGrid::pointAt(double gx, double gy) const {
    long first = cells ? 1 : 0;
    auto along = [first](double g, int count) {
        // The clamp keeps a position off the glass on the edge points.
        long i = long(std::floor(std::clamp(g, 0.0, 1.0) * count));
        // A position of exactly 1.0 gives count itself, so it is held to the last point: with 80
        // cells, 80 becomes 79, then 80 after adding first.
        return std::min<long>(i, count - 1) + first;
    };
    return {along(gx, columns), along(gy, rows)};
}

ScreenGrid screenGridOf(const Session& session) {
    // The picture the adapter shows says whether cells or pixels are meant,
    // and its native size gives the pixels of any graphics mode.
    VideoFrame frame;
    session.frame(frame);
    if (frame.text || frame.width <= 0 || frame.height <= 0) {
        TextSnapshot screen = session.screen();
        // At least one column and row, so glassAt and pointAt never divide by zero.
        return {true, std::max(1, screen.cols), std::max(1, screen.rows)};
    }
    return {false, frame.width, frame.height};
}

std::string modeName(const VideoFrame& frame, const TextSnapshot& screen) {
    if (frame.text) return std::to_string(screen.cols) + "x" + std::to_string(screen.rows) + " text";
    return std::to_string(frame.width) + "x" + std::to_string(frame.height) + " graphics";
}

}  // namespace vt
