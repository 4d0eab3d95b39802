// The glass: the touch-sensitive face of the visible screen, where a finger
// is down or not, in normalised coordinates (0,0 top left, 1,1 bottom right).
// Front ends and scripts put the finger on it; simulated controllers sample
// it at their report rate and turn positions into their own units through a
// SensorMapping.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace vt {

struct Finger {
    bool down = false;
    double x = 0, y = 0;  // clamped to [0, 1]
    int pressure = -1;    // -1: the sensor's default pressure
};

class Glass {
public:
    void touch(double x, double y, int pressure = -1);  // down, or moves while down
    void lift();
    const Finger& finger() const { return finger_; }
    // Called after every change (controllers start reporting at once). The
    // id lets a listener that dies before the glass take itself off.
    int onChange(std::function<void()> fn);
    void removeListener(int id);

private:
    void notify();

    Finger finger_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

// A point in controller units.
struct SensorReading {
    int x = 0, y = 0, z = 0;
};

// How a controller's sensor sees the glass. The default maps linearly with
// no noise: left edge X 705, right edge 3641, top Y 3412, bottom 841, so a
// calibration range of 705,3641,3412,841 fits it exactly.
struct SensorMapping {
    double xLeft = 705, xRight = 3641;   // units at the left and right edges
    double yTop = 3412, yBottom = 841;   // units at the top and bottom edges
    bool rotated = false;                // mounted at 90 degrees: glass x drives the sensor's y
    double noise = 0;                    // standard deviation in units
    int pressure = 128;                  // default pressure for models that measure it (1 to 255)
    int maxUnits = 4095;                 // readings are clamped to [0, maxUnits]

    SensorReading read(const Finger& f, std::mt19937& rng) const;
    bool operator==(const SensorMapping&) const = default;
};

}  // namespace vt
