// The colours the adapters put on the wire: the 16 RGBI colours of the CGA
// (with the brown its monitor makes of dark yellow), the 64 colours of the
// EGA's rgbRGB outputs, the VGA DAC's 6-bit components widened to 8 bits,
// and the grey levels of the monochrome display.
#pragma once

#include <cstdint>

#include "platform/devices/video_frame.h"

namespace vt::palette {

inline constexpr uint32_t cga(uint8_t i) {
    i &= 0x0F;
    if (i == 6) return VideoFrame::rgba(0xAA, 0x55, 0x00);
    uint8_t lo = (i & 8) ? 0x55 : 0;
    auto c = [&](int bit) { return uint8_t(lo + ((i & bit) ? 0xAA : 0)); };
    return VideoFrame::rgba(c(4), c(2), c(1));
}

// EGA colour bits: 0 blue, 1 green, 2 red (2/3 intensity), 3 secondary
// blue, 4 secondary green, 5 secondary red (1/3).
inline constexpr uint32_t ega(uint8_t v) {
    auto c = [&](int primary, int secondary) {
        return uint8_t(((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55);
    };
    return VideoFrame::rgba(c(2, 5), c(1, 4), c(0, 3));
}

// A 6-bit DAC component as 8 bits (63 gives 255).
inline constexpr uint8_t dac6(uint8_t v) { return uint8_t(((v & 0x3F) << 2) | ((v & 0x3F) >> 4)); }

// The monochrome display: off, normal and intense.
inline constexpr uint32_t kMonoOff = VideoFrame::rgba(0, 0, 0);
inline constexpr uint32_t kMonoNormal = VideoFrame::rgba(0xAA, 0xAA, 0xAA);
inline constexpr uint32_t kMonoIntense = VideoFrame::rgba(0xFF, 0xFF, 0xFF);

}  // namespace vt::palette
