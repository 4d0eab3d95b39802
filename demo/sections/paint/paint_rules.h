// The finger-paint section's rules as numbers: the table by which a paint
// mixes with what it meets, the brush's disc masks with their edge codes,
// the stroke widths, and how the broad brush sizes itself from the
// finger's speed. Nothing here touches the screen (paint_canvas.h does).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "demo/sections/paint/paint_palette.h"

namespace vt::vtshow::paint {

// The family that results when `paint` (1-5) meets a pixel of `family`
// (1-15); a paint over a mixture gives the pure paint.
int mix(int paint, int family);
// What a paint leaves on a pixel that holds `reference` (a register), on
// paper of `shade`: a reference among the interface's colours (0-15) counts
// as the paint itself.
inline uint8_t mixedColour(int paint, uint8_t reference, int shade) {
    const int family = reference > 15 ? reference / 16 : paint;
    return uint8_t(colourOf(mix(paint, family), shade));
}

// The eight directions, clockwise from up (y grows downwards).
struct Step {
    int dx, dy;
};
inline constexpr std::array<Step, 9> kDirections{{{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
enum Direction : int { kUp = 1, kRight = 3, kDown = 5, kLeft = 7 };

// The width of a broad stroke for brush size 0-15.
inline constexpr std::array<int, 16> kStrokeWidth{2, 4, 6, 7, 7, 8, 9, 9, 10, 11, 13, 14, 16, 17, 18, 19};

// ---- Brush masks ----------------------------------------------------------------
// A byte per offset: 0 leave the pixel, 9 paint it, 1-8 mix it with the
// pixel one step away in that direction (the edge of the disc).
inline constexpr uint8_t kLeave = 0, kPaint = 9;
inline constexpr int kMaxBrush = 15;
// The grid is indexed [dy + kMaskOrigin][dx + kMaskOrigin].
inline constexpr int kMaskOrigin = 7;
using Mask = std::array<std::array<uint8_t, 16>, 16>;
// The offsets a size uses: from -(size div 2) to size - (size div 2).
constexpr int maskLow(int size) { return -(size / 2); }
constexpr int maskHigh(int size) { return size - size / 2; }
// The disc of size 1-15 (size 1: the single edge byte 1 at its point).
const Mask& brushMask(int size);
inline uint8_t maskAt(const Mask& m, int dx, int dy) { return m[size_t(dy + kMaskOrigin)][size_t(dx + kMaskOrigin)]; }

// ---- The broad brush's size without pressure ------------------------------------------
// Starts each stroke at 3, grows by 0.2 a report while the finger moves
// slowly towards 15, shrinks by 1 a report when it moves fast (12 pixels or
// more between reports). Kept in tenths, so that five slow reports make
// exactly one size more.
class SpeedBrush {
public:
    void start() { tenths_ = 30; }
    // The distance from the last report, in pixels.
    void follow(double distance);
    int size() const { return tenths_ / 10; }

private:
    int tenths_ = 30;
};

// ---- A broad stroke between two reports ------------------------------------------------
// The way the finger went from the last point: up, right, down or left.
int motionDirection(int dx, int dy);
// The direction across the motion (two steps clockwise).
inline int crossDirection(int motion) { return (motion + 1) % 8 + 1; }
// True when the point lies within size / 2 of the last in both x and y, so
// a dab covers the way.
inline bool withinDab(int dx, int dy, int size) {
    return 2 * (dx < 0 ? -dx : dx) <= size && 2 * (dy < 0 ? -dy : dy) <= size;
}

}  // namespace vt::vtshow::paint
