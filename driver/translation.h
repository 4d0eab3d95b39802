// Coordinate translation of VTDRVR: every reported point is mapped from the
// `CalibrationRange` (controller units at the edges of the usable screen) onto
// the `TranslationRange` (the application's units). A low value above its high
// value reverses an axis. The per-axis constants are prepared when a range
// changes, so translating a point costs one multiply and one divide per axis.
#pragma once

#include <array>
#include <cstdint>

#include "lib/driverinterface/driver_info.h"
#include "platform/machine/memory.h"

namespace vt::vtdrvr {

// Out-of-range bits of the last translated point: a below and an above bit
// per axis, in controller terms (see Translator::rangeFlagsForCaller).
inline constexpr uint8_t kXBelow = 0x01;
inline constexpr uint8_t kXAbove = 0x02;
inline constexpr uint8_t kYBelow = 0x04;
inline constexpr uint8_t kYAbove = 0x08;
inline constexpr uint8_t kZBelow = 0x10;
inline constexpr uint8_t kZAbove = 0x20;

// The translated value of one axis and whether the raw value lay outside the
// calibration range: 0, or 1 (below) or 2 (above) before shifting to the axis's pair.
struct AxisValue {
    int16_t value = 0;
    uint8_t outside = 0;
};

// The constants of one axis, prepared from its calibration low/high (a, c)
// and translation low/high (t, u).
struct AxisRecord {
    static constexpr uint8_t kBelow = 1;
    static constexpr uint8_t kAbove = 2;

    int16_t min = 0;      // smaller of the calibration low and high values
    int16_t max = 0;      // larger of the two
    int16_t bias = 0;     // rounding offset: calSpan / (2 * trSpan)
    int16_t calLow = 0;
    int16_t trLow = 0;
    int32_t calSpan = 0;  // calibration high - low
    int32_t trSpan = 0;   // translation high - low

    // A translation span of 0 keeps the previous bias.
    void recompute(int16_t a, int16_t c, int16_t t, int16_t u);
    AxisValue translate(int16_t v) const;
    bool reversed() const { return calSpan < 0; }
};

enum class Axis { X = 0, Y = 1, Z = 2 };

class Translator {
public:
    // Prepares the three axis records. The driver calls this from
    // `EnableDriver` and the range services, and only once both ranges have
    // been set; until then the records stay as they were.
    void recompute(const RangeWords& cal, const RangeWords& tr);

    // Translates a point in place and records its out-of-range bits. Z is
    // translated only when `translateZ` is true (the controller measures
    // pressure and `MODE_NO_PRESSURE` is clear); otherwise it becomes
    // `zHigh`, the translation range's ZHigh.
    void translatePoint(int16_t& x, int16_t& y, int16_t& z, bool translateZ, int16_t zHigh);

    // The bits of the last translated point, below/above in controller terms.
    uint8_t outOfRangeBits() const { return outOfRange_; }
    // What `GetRangeFlags` returns: on a reversed axis a set pair is inverted
    // so below and above refer to the translated output. The stored bits stay.
    uint8_t rangeFlagsForCaller() const;
    // `DisableDriver` forgets the bits.
    void clearOutOfRange() { outOfRange_ = 0; }

    const AxisRecord& axis(Axis a) const { return axes_[size_t(a)]; }

private:
    static constexpr int shiftOf(Axis a) { return 2 * int(a); }
    int16_t translateAxis(Axis a, int16_t v);

    std::array<AxisRecord, 3> axes_{};
    uint8_t outOfRange_ = 0;
};

}  // namespace vt::vtdrvr
