// The I/O port space. Each port is claimed by at most one device; a port
// nobody claims reads FFh and ignores writes, like an empty ISA bus.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vt {

class IoDevice {
public:
    virtual ~IoDevice() = default;
    virtual uint8_t in8(uint16_t port) = 0;
    virtual void out8(uint16_t port, uint8_t value) = 0;
    // 16-bit accesses default to two byte accesses, low port first.
    virtual uint16_t in16(uint16_t port) { return uint16_t(in8(port) | (in8(uint16_t(port + 1)) << 8)); }
    virtual void out16(uint16_t port, uint16_t value) {
        out8(port, uint8_t(value));
        out8(uint16_t(port + 1), uint8_t(value >> 8));
    }
};

class PortBus {
public:
    PortBus() { devices_.fill(nullptr); }

    // Claims [first, first + count); a later claim of the same port replaces
    // the earlier one.
    void claim(uint16_t first, uint16_t count, IoDevice* dev);
    void release(uint16_t first, uint16_t count, IoDevice* dev);
    IoDevice* owner(uint16_t port) const { return devices_[port]; }

    uint8_t in8(uint16_t port) { return devices_[port] ? devices_[port]->in8(port) : 0xFF; }
    void out8(uint16_t port, uint8_t v) {
        if (devices_[port]) devices_[port]->out8(port, v);
    }
    uint16_t in16(uint16_t port);
    void out16(uint16_t port, uint16_t v);

private:
    std::array<IoDevice*, 0x10000> devices_;
};

}  // namespace vt
