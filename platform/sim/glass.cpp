/*
 * Holds the finger's state and calls every registered listener after each change.
 * SensorMapping::read turns a finger into controller units, with optional Gaussian noise drawn
 * from the caller's generator.
 */
#include "platform/sim/glass.h"

#include <algorithm>
#include <cmath>

namespace vt {

void Glass::touch(double x, double y, int pressure) {
    // Coordinates are clamped on the glass, so (−2, 7) is stored as (0, 1).
    finger_ = Finger{true, std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0), pressure};
    notify();
}

// The finger keeps its last position, so an end-of-touch report can carry it.
void Glass::lift() {
    finger_.down = false;
    notify();
}

int Glass::onChange(std::function<void()> fn) {
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void Glass::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Glass::notify() {
    // The loop runs over a copy, so a listener that adds or removes listeners cannot disturb it.
    auto listeners = listeners_;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners) fn();
}

SensorReading SensorMapping::read(const Finger& f, std::mt19937& rng) const {
    double gx = rotated ? f.y : f.x;
    // When rotated, finger (1, 0) gives gx = 0 and gy = 0, so it reads 705, 3412.
    double gy = rotated ? 1.0 - f.x : f.y;
    double x = xLeft + (xRight - xLeft) * gx;
    double y = yTop + (yBottom - yTop) * gy;
    if (noise > 0) {
        std::normal_distribution<double> n(0.0, noise);
        x += n(rng);
        y += n(rng);
    }
    // The value is rounded to the nearest unit before clamping to 0..maxUnits.
    auto clampUnits = [&](double v) { return std::clamp(int(std::lround(v)), 0, maxUnits); };
    // A negative finger pressure falls back to the sensor's default.
    return SensorReading{clampUnits(x), clampUnits(y), f.pressure >= 0 ? f.pressure : pressure};
}

}  // namespace vt
