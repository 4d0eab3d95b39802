#include "driver/translation.h"

namespace vt::vtdrvr {

void AxisRecord::recompute(int16_t a, int16_t c, int16_t t, int16_t u) {
    calLow = a;
    calSpan = int32_t(c) - a;
    min = calSpan < 0 ? c : a;
    max = calSpan < 0 ? a : c;
    trLow = t;
    trSpan = int32_t(u) - t;
    // Half a translation unit in calibration units, so the division below
    // rounds to the nearest unit instead of truncating. C++ division truncates
    // toward zero like the signed divide the offset is defined by.
    if (trSpan != 0) bias = int16_t(calSpan / (2 * trSpan));
}

AxisValue AxisRecord::translate(int16_t v) const {
    if (calSpan == 0) return {trLow, 0};

    // The value is clamped once the rounding offset carries it out of the
    // range, but it only counts as out of range if the raw value is outside.
    // Computed in 32 bits so a value near the 16-bit limits cannot wrap.
    int32_t w = int32_t(v) + bias;
    uint8_t outside = 0;
    if (w < min) {
        if (w - bias < min) outside = kBelow;
        w = min;
    } else if (w > max) {
        if (w - bias > max) outside = kAbove;
        w = max;
    }
    // After clamping the distance from calLow is at most 65535 units; a
    // 64-bit product keeps wide ranges exact instead of wrapping.
    int64_t scaled = int64_t(w - calLow) * trSpan / calSpan;
    return {int16_t(scaled + trLow), outside};
}

void Translator::recompute(const RangeWords& cal, const RangeWords& tr) {
    axes_[size_t(Axis::X)].recompute(cal.XLow, cal.XHigh, tr.XLow, tr.XHigh);
    axes_[size_t(Axis::Y)].recompute(cal.YLow, cal.YHigh, tr.YLow, tr.YHigh);
    axes_[size_t(Axis::Z)].recompute(cal.ZLow, cal.ZHigh, tr.ZLow, tr.ZHigh);
}

int16_t Translator::translateAxis(Axis a, int16_t v) {
    AxisValue r = axis(a).translate(v);
    outOfRange_ |= uint8_t(r.outside << shiftOf(a));
    return r.value;
}

void Translator::translatePoint(int16_t& x, int16_t& y, int16_t& z, bool translateZ,
                                int16_t zHigh) {
    clearOutOfRange();
    x = translateAxis(Axis::X, x);
    y = translateAxis(Axis::Y, y);
    z = translateZ ? translateAxis(Axis::Z, z) : zHigh;
}

uint8_t Translator::rangeFlagsForCaller() const {
    uint8_t flags = outOfRange_;
    for (Axis a : {Axis::X, Axis::Y, Axis::Z}) {
        const uint8_t pair = uint8_t((AxisRecord::kBelow | AxisRecord::kAbove) << shiftOf(a));
        if (axis(a).reversed() && (flags & pair)) flags ^= pair;
    }
    return flags;
}

}  // namespace vt::vtdrvr
