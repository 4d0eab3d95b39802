// The maze's fixed places on the 640x480 screen: its touch zones (the start
// area, the three bridges, the quit corner), where the clock's plate and
// text go, the corners that start the clock and finish a walk, and the
// images of MAZE.IMG. The section builds its driver window from these and
// the artwork generator draws the maze around them, checking the drawing
// against them.
#pragma once

#include <array>
#include <cstdint>

#include "demo/framework/touch_zone.h"

namespace vt::vtshow::maze {

// Zone kinds (byte 10 of each zone); a point in no zone has kind 0.
enum : uint8_t { kPathKind = 0, kStartKind = 1, kBridgeKind = 2, kQuitKind = 3 };

inline constexpr TouchZone kStartArea{0, 92, 0, 94, kStartKind};
inline constexpr TouchZone kQuitArea{562, 639, 410, 479, kQuitKind};
inline constexpr std::array<TouchZone, 3> kBridges{{
    {22, 63, 182, 247, kBridgeKind},
    {268, 310, 225, 313, kBridgeKind},
    {577, 618, 331, 409, kBridgeKind},
}};

// Points beyond these leave the start corner (the clock starts) or reach the
// goal corner (the walk is finished; a fresh touch there quits).
constexpr bool LeavesStartCorner(int x, int y) { return x > 75 || y > 100; }
constexpr bool InGoalCorner(int x, int y) { return x > 550 && y > 400; }

// Images of set 1: footprints for directions 0-3 (down, left, up, right),
// the interruption markers for the same directions, the clock's plate.
inline constexpr int kFootprintImage = 1;  // + direction
inline constexpr int kMarkerImage = 5;     // + direction
inline constexpr int kPlateImage = 9;
inline constexpr int kMazeImageCount = 9;
// The plate's top-left pixel, and the clock's text cell (1-based column and
// row of the 8x16 BIOS font): "9:59.9" at most, six cells.
inline constexpr int kPlateX = 11, kPlateY = 1;
inline constexpr int kClockColumn = 4, kClockRow = 2, kClockCells = 6;
inline constexpr int kCellWidth = 8, kCellHeight = 16;
// A marker's top-left pixel from the walk's position.
inline constexpr int kMarkerDx = -5, kMarkerDy = -2;

}  // namespace vt::vtshow::maze
