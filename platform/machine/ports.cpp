/*
 * Routes each port to the one device that claims it; a 16-bit access goes whole to a device only
 * when it owns both bytes, and is otherwise split into two byte accesses.
 */
#include "platform/machine/ports.h"

namespace vt {

void PortBus::claim(uint16_t first, uint16_t count, IoDevice* dev) {
    // A 32-bit counter stops the range at port FFFFh without wrapping to 0.
    for (uint32_t p = first; p < uint32_t(first) + count && p < 0x10000; ++p) devices_[p] = dev;
}

void PortBus::release(uint16_t first, uint16_t count, IoDevice* dev) {
    // Only ports still held by dev are cleared, so a later claim by another device survives.
    for (uint32_t p = first; p < uint32_t(first) + count && p < 0x10000; ++p)
        if (devices_[p] == dev) devices_[p] = nullptr;
}

uint16_t PortBus::in16(uint16_t port) {
    IoDevice* d = devices_[port];
    // At port FFFFh the high byte comes from port 0.
    if (d && devices_[uint16_t(port + 1)] == d) return d->in16(port);
    return uint16_t(in8(port) | (in8(uint16_t(port + 1)) << 8));
}

void PortBus::out16(uint16_t port, uint16_t v) {
    IoDevice* d = devices_[port];
    if (d && devices_[uint16_t(port + 1)] == d) return d->out16(port, v);
    out8(port, uint8_t(v));
    out8(uint16_t(port + 1), uint8_t(v >> 8));
}

}  // namespace vt
