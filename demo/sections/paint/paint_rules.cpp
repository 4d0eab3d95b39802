#include "demo/sections/paint/paint_rules.h"

#include <algorithm>
#include <cmath>

namespace vt::vtshow::paint {

namespace {

// mix(c, l) for paints 1-5 over families 1-5; over a mixture (6-15) a
// paint stays itself.
constexpr std::array<std::array<int, 5>, 5> kMix{{
    {1, 6, 7, 8, 9},
    {6, 2, 10, 11, 12},
    {7, 10, 3, 13, 14},
    {8, 11, 13, 4, 15},
    {9, 12, 14, 15, 5},
}};

// The eight directions by angle, clockwise from up, for an offset from a
// disc's centre: which edge a pixel lies on.
int edgeCode(double vx, double vy) {
    // atan2 with y growing downwards: 0 is up, a quarter turn is right.
    double a = std::atan2(vx, -vy) * 180 / 3.14159265358979;
    if (a < 0) a += 360;
    const int sector = int(std::floor((a + 22.5) / 45)) % 8;  // 0 up, 1 up-right, ...
    // The edge codes the discs use: up 7, up-right 6, right 5, down-right
    // 4, down 3, down-left 2, left 1, up-left 8.
    constexpr std::array<uint8_t, 8> kCodes{7, 6, 5, 4, 3, 2, 1, 8};
    return kCodes[size_t(sector)];
}

Mask discMask(int size) {
    Mask m{};
    if (size == 1) {
        m[kMaskOrigin][kMaskOrigin] = 1;
        return m;
    }
    // The disc's centre and radius in offsets: a size s covers s + 1
    // pixels across.
    const double centre = (maskLow(size) + maskHigh(size)) / 2.0;
    const double radius = (size + 1) / 2.0 - 0.25;
    const auto inside = [&](int dx, int dy) {
        if (dx < maskLow(size) || dx > maskHigh(size) || dy < maskLow(size) || dy > maskHigh(size)) return false;
        return (dx - centre) * (dx - centre) + (dy - centre) * (dy - centre) <= radius * radius;
    };
    for (int dy = maskLow(size); dy <= maskHigh(size); ++dy)
        for (int dx = maskLow(size); dx <= maskHigh(size); ++dx) {
            if (!inside(dx, dy)) continue;
            const bool edge = !inside(dx - 1, dy) || !inside(dx + 1, dy) || !inside(dx, dy - 1) || !inside(dx, dy + 1);
            m[size_t(dy + kMaskOrigin)][size_t(dx + kMaskOrigin)] =
                edge ? uint8_t(edgeCode(dx - centre, dy - centre)) : kPaint;
        }
    return m;
}

}  // namespace

int mix(int paint, int family) {
    if (paint < 1 || paint > 5 || family < 1 || family > 15) return paint;
    return family > 5 ? paint : kMix[size_t(paint - 1)][size_t(family - 1)];
}

const Mask& brushMask(int size) {
    static const std::array<Mask, kMaxBrush + 1> masks = [] {
        std::array<Mask, kMaxBrush + 1> all{};
        for (int s = 1; s <= kMaxBrush; ++s) all[size_t(s)] = discMask(s);
        return all;
    }();
    return masks[size_t(std::clamp(size, 1, kMaxBrush))];
}

void SpeedBrush::follow(double distance) {
    const int target = 10 * (15 - std::min(int(std::trunc(distance)), 12));
    if (target > tenths_) tenths_ += 2;
    else if (target < tenths_) tenths_ -= 10;
}

int motionDirection(int dx, int dy) {
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (-dy >= adx) return kUp;
    if (ady < dx) return kRight;
    if (dy >= adx) return kDown;
    return kLeft;
}

}  // namespace vt::vtshow::paint
