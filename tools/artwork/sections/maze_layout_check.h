// The maze's picture checked against the section's rules and places: a
// route of points on the path (passing the on-path test whichever way the
// walk travels) from the start area to the goal corner; corridors at least
// 5 pixels wide and walls at least 9 thick, so that no hop of 8 pixels (the
// longest move checked at its end only) crosses a wall; bridges (path with
// water on both sides) exactly in the bridge zones and one in each; the
// clock's plate only over walls and around the clock's text. The artwork
// generator runs it on the picture it draws and stops on a problem.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "demo/sections/maze/maze_layout.h"
#include "demo/sections/maze/maze_rules.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::maze_art {

using vtshow::maze::Point;

inline constexpr int kMinCorridor = 5, kMinWall = 9;
// How far beyond the ends of a run of path water makes it a bridge.
inline constexpr int kBridgeReach = 8;

inline bool isPath(const Screen16& s, int x, int y) {
    // Off the screen the library reads colour 0.
    return vtshow::maze::IsPathColour(Screen16::inside(x, y) ? s.at(x, y) : 0);
}

// The decoration's colours: the ones the section cycles, the water.
inline bool isWater(int c) { return c == 5 || c == 13 || c == 14; }

// On the path whichever way the walk travels.
inline bool safeSpot(const Screen16& s, int x, int y) {
    return isPath(s, x - 2, y) && isPath(s, x + 2, y) && isPath(s, x, y - 2) && isPath(s, x, y + 2);
}

// Safe spots from one in the start area, before the clock's corner, to one
// in the goal corner, each next to the one before; empty when there is
// none. With a `clearance`, only through spots with no wall that near (a
// box around them): the middle of the corridors, where a finger goes.
inline std::vector<Point> findRoute(const Screen16& s, int clearance = 0) {
    using vtshow::maze::kStartArea;
    constexpr int W = Screen16::kWidth, H = Screen16::kHeight;
    // Walls above and left of each pixel, to count a box's walls at once.
    std::vector<int> walls(size_t((W + 1) * (H + 1)));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            walls[size_t((y + 1) * (W + 1) + x + 1)] = !isPath(s, x, y) + walls[size_t(y * (W + 1) + x + 1)] +
                                                      walls[size_t((y + 1) * (W + 1) + x)] - walls[size_t(y * (W + 1) + x)];
    const auto clear = [&](int x, int y) {
        if (clearance == 0) return true;
        const int x1 = std::max(x - clearance, 0), y1 = std::max(y - clearance, 0);
        const int x2 = std::min(x + clearance, W - 1) + 1, y2 = std::min(y + clearance, H - 1) + 1;
        return walls[size_t(y2 * (W + 1) + x2)] - walls[size_t(y1 * (W + 1) + x2)] - walls[size_t(y2 * (W + 1) + x1)] +
                   walls[size_t(y1 * (W + 1) + x1)] ==
               0;
    };
    const auto usable = [&](int x, int y) { return safeSpot(s, x, y) && clear(x, y); };
    std::vector<int> from(size_t(W * H), -2);  // -2 unseen, -1 a start
    std::deque<int> queue;
    for (int y = kStartArea.y1; y <= kStartArea.y2; ++y)
        for (int x = kStartArea.x1; x <= kStartArea.x2; ++x)
            if (!vtshow::maze::LeavesStartCorner(x, y) && usable(x, y)) {
                from[size_t(y * W + x)] = -1;
                queue.push_back(y * W + x);
            }
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        const int x = at % W, y = at / W;
        if (vtshow::maze::InGoalCorner(x, y)) {
            std::vector<Point> route;
            for (int p = at; p >= 0; p = from[size_t(p)]) route.insert(route.begin(), Point{p % W, p / W});
            return route;
        }
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (!Screen16::inside(nx, ny) || from[size_t(ny * W + nx)] != -2 || !usable(nx, ny)) continue;
            from[size_t(ny * W + nx)] = at;
            queue.push_back(ny * W + nx);
        }
    }
    return {};
}

// Path pixels on a bridge: a run of path along a row (a bridge running up
// and down) or a column (across) with water within kBridgeReach beyond both
// its ends. One byte a pixel, row by row.
inline std::vector<uint8_t> bridgePixels(const Screen16& s) {
    constexpr int W = Screen16::kWidth, H = Screen16::kHeight;
    std::vector<uint8_t> bridge(size_t(W * H));
    const auto waterFrom = [&](int x, int y, int dx, int dy) {
        for (int i = 1; i <= kBridgeReach; ++i)
            if (Screen16::inside(x + i * dx, y + i * dy) && isWater(s.at(x + i * dx, y + i * dy))) return true;
        return false;
    };
    // Along lines of `length` pixels, xy(line, i) the i-th, (dx, dy) the step.
    const auto runs = [&](int lines, int length, int dx, int dy, auto xy) {
        for (int line = 0; line < lines; ++line)
            for (int i = 0; i < length;) {
                const auto [x, y] = xy(line, i);
                if (!isPath(s, x, y)) {
                    ++i;
                    continue;
                }
                int end = i;
                while (end + 1 < length && isPath(s, xy(line, end + 1).first, xy(line, end + 1).second)) ++end;
                const auto [x1, y1] = xy(line, i);
                const auto [x2, y2] = xy(line, end);
                if (waterFrom(x1, y1, -dx, -dy) && waterFrom(x2, y2, dx, dy))
                    for (int k = i; k <= end; ++k) {
                        const auto [bx, by] = xy(line, k);
                        bridge[size_t(by * W + bx)] = 1;
                    }
                i = end + 1;
            }
    };
    runs(H, W, 1, 0, [](int line, int i) { return std::pair{i, line}; });
    runs(W, H, 0, 1, [](int line, int i) { return std::pair{line, i}; });
    return bridge;
}

inline std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Runs along each row and column: a run of path between walls narrower than
// kMinCorridor, or of wall between path thinner than kMinWall (runs that
// reach the screen's edge are not between two of anything).
inline void checkRuns(const Screen16& s, std::vector<std::string>& problems) {
    int narrow = 0, thin = 0;
    std::string firstNarrow, firstThin;
    const auto scan = [&](int length, auto pixel, auto where) {
        int start = 0;
        for (int i = 1; i <= length; ++i) {
            if (i < length && pixel(i) == pixel(start)) continue;
            const bool between = start > 0 && i < length;
            const int run = i - start;
            if (between && pixel(start) && run < kMinCorridor && !narrow++) firstNarrow = where(start);
            if (between && !pixel(start) && run < kMinWall && !thin++) firstThin = where(start);
            start = i;
        }
    };
    for (int y = 0; y < Screen16::kHeight; ++y)
        scan(Screen16::kWidth, [&](int x) { return isPath(s, x, y); }, [&](int x) { return at(x, y) + " across"; });
    for (int x = 0; x < Screen16::kWidth; ++x)
        scan(Screen16::kHeight, [&](int y) { return isPath(s, x, y); }, [&](int y) { return at(x, y) + " down"; });
    if (narrow)
        problems.push_back(std::to_string(narrow) + " runs of path narrower than " + std::to_string(kMinCorridor) +
                           " pixels, the first at " + firstNarrow);
    if (thin)
        problems.push_back(std::to_string(thin) + " runs of wall thinner than " + std::to_string(kMinWall) +
                           " pixels, the first at " + firstThin);
}

// `plate`: the clock's plate as image 9 covers it (inclusive). Returns one
// line per problem.
inline std::vector<std::string> checkMazeLayout(const Screen16& s, const vtshow::menu::Rect& plate) {
    using namespace vtshow::maze;
    std::vector<std::string> problems;
    checkRuns(s, problems);

    if (findRoute(s).empty()) problems.push_back("no route on the path from the start area to the goal corner");

    const std::vector<uint8_t> bridge = bridgePixels(s);
    std::array<int, kBridges.size()> inZone{};
    int stray = 0;
    std::string firstStray;
    for (int y = 0; y < Screen16::kHeight; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) {
            if (!bridge[size_t(y * Screen16::kWidth + x)]) continue;
            bool zoned = false;
            for (size_t b = 0; b < kBridges.size(); ++b)
                if (kBridges[b].contains(x, y)) {
                    ++inZone[b];
                    zoned = true;
                }
            if (!zoned && !stray++) firstStray = at(x, y);
        }
    for (size_t b = 0; b < kBridges.size(); ++b)
        if (!inZone[b]) problems.push_back("no bridge in bridge zone " + std::to_string(b + 1));
    if (stray) problems.push_back(std::to_string(stray) + " bridge pixels outside the bridge zones, the first at " + firstStray);

    int plateOnPath = 0;
    for (int y = plate.top; y <= plate.bottom; ++y)
        for (int x = plate.left; x <= plate.right; ++x) plateOnPath += isPath(s, x, y);
    if (plateOnPath) problems.push_back("the clock's plate covers " + std::to_string(plateOnPath) + " pixels of path");
    const vtshow::menu::Rect text{(kClockColumn - 1) * kCellWidth, (kClockRow - 1) * kCellHeight,
                                  (kClockColumn - 1 + kClockCells) * kCellWidth - 1, kClockRow * kCellHeight - 1};
    if (!plate.contains(text)) problems.push_back("the clock's text is not on its plate");

    return problems;
}

}  // namespace vt::artwork::maze_art
