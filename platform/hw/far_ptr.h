// The processor's real-mode address: a segment and an offset, the linear
// address segment * 16 + offset wrapping at 1 MiB (the A20 line held low).
#pragma once

#include <cstdint>

namespace vt {

struct FarPtr {
    uint16_t off = 0;
    uint16_t seg = 0;

    constexpr FarPtr() = default;
    constexpr FarPtr(uint16_t segment, uint16_t offset) : off(offset), seg(segment) {}

    constexpr uint32_t linear() const { return ((uint32_t(seg) << 4) + off) & 0xFFFFF; }
    constexpr FarPtr operator+(uint16_t n) const { return FarPtr(seg, uint16_t(off + n)); }
    constexpr bool isNull() const { return seg == 0 && off == 0; }
    constexpr bool operator==(const FarPtr&) const = default;
    // Far pointers are stored as offset word then segment word.
    constexpr uint32_t packed() const { return (uint32_t(seg) << 16) | off; }
    static constexpr FarPtr fromPacked(uint32_t v) { return FarPtr(uint16_t(v >> 16), uint16_t(v)); }
};

}  // namespace vt
