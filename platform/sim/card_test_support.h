// The driver's and installer's side of the bus cards, as the card tests use
// it: the reading the driver's interrupt routine makes of a card, its
// decoding table, and the installer's polled exchanges.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/hw/pic.h"
#include "platform/machine/machine.h"
#include "platform/sim/vireo_packet.h"

namespace vt::cardtest {

// Positions 0-9 as the driver collects a packet.
using PacketImage = std::array<uint8_t, 10>;

struct RawPoint {
    int x = 0, y = 0, z = 0;
    bool operator==(const RawPoint&) const = default;
};

inline RawPoint decode616(const PacketImage& b) { return {(b[1] * 256 + b[0]) >> 4, (b[3] * 256 + b[2]) >> 4, 0}; }
inline RawPoint decode731(const PacketImage& b) {
    RawPoint p = decode616(b);
    p.z = b[2] & 0x0F;
    return p;
}
inline RawPoint decodeVireo(const PacketImage& b) {
    return {b[5] * 256 + b[6], b[3] * 256 + b[4], (b[7] & 0x04) ? 0 : b[2]};
}

// The driver's interrupt routine for a bus card, hooked and unmasked: one
// reading per interrupt, complete packets collected, end of interrupt sent.
class DriverBusReading {
public:
    enum class Kind { TwoPort, EightPort };

    DriverBusReading(Machine& m, uint16_t base, int irq, Kind kind) : m_(m), base_(base), irq_(irq), kind_(kind) {
        FarPtr entry(0x3000, uint16_t(irq * 16));
        m.registerRoutine(entry, [this](Regs&) { interrupt(); });
        m.setVector(pic::vectorOf(irq), entry);
        uint16_t maskPort = irq < 8 ? 0x21 : 0xA1;
        m.out8(maskPort, uint8_t(m.in8(maskPort) & ~(1 << (irq % 8))));
    }

    std::vector<PacketImage> packets;
    int interrupts = 0;

private:
    void interrupt() {
        ++interrupts;
        if (kind_ == Kind::EightPort)
            eightPort();
        else
            twoPort();
        if (irq_ > 7) m_.out8(0xA0, 0x20);
        m_.out8(0x20, 0x20);
    }
    void eightPort() {
        for (int i = 0; i < 8; ++i) image_[size_t(8 - i)] = m_.in8(uint16_t(base_ + i));
        if (image_[8] == 0x54) packets.push_back(image_);
    }
    void twoPort() {
        uint8_t status = m_.in8(uint16_t(base_ + 2));
        if (status & 0x01) {
            image_[1] = m_.in8(base_), image_[0] = 0;
            image_[3] = m_.in8(uint16_t(base_ + 1)), image_[2] = 0;
            packets.push_back(image_);
        } else if (status & 0x40) {
            image_[1] = m_.in8(base_), image_[0] = m_.in8(uint16_t(base_ + 1));
        } else {
            image_[3] = m_.in8(base_), image_[2] = m_.in8(uint16_t(base_ + 1));
            packets.push_back(image_);
        }
    }

    Machine& m_;
    uint16_t base_;
    int irq_;
    Kind kind_;
    PacketImage image_{};
};

// Lets `d` of virtual time pass the way a running guest does, with a yield
// point every millisecond (a single long delay holds back an interrupt
// raised outside a device event until the next event is due).
inline void run(Machine& m, Nanos d) {
    for (Nanos end = m.now() + d; m.now() < end;) m.delay(std::min<Nanos>(kMillisecond, end - m.now()));
}

// The installer's polled view of a card. Time-outs are the two BIOS ticks
// the installer allows, counted here in virtual time.
constexpr Nanos kTwoTicks = 110 * kMillisecond;

// Waits up to `limit` for `ready`, polling the way the installer does.
template <typename Ready>
bool pollFor(Machine& m, Ready ready, Nanos limit = kTwoTicks) {
    Nanos end = m.now() + limit;
    while (m.now() < end)
        if (ready()) return true;
    return false;
}

struct TwoPortReport {
    int first = 0, second = 0, z = 0;
};

// The installer's two-port card report: a first and a second half.
inline std::optional<TwoPortReport> readTwoPortReport(Machine& m, uint16_t base) {
    TwoPortReport r;
    auto value = [&] { return m.in8(base) * 16 + (m.in8(uint16_t(base + 1)) >> 4); };
    for (;;) {
        uint8_t status = 0;
        if (!pollFor(m, [&] { return ((status = m.in8(uint16_t(base + 2))) & 0x80) != 0; })) return std::nullopt;
        if (status & 0x40) {
            r.first = value();
            if (!pollFor(m, [&] { return !(m.in8(uint16_t(base + 2)) & 0x40); })) return std::nullopt;
            continue;
        }
        r.second = m.in8(base) * 16;
        uint8_t low = m.in8(uint16_t(base + 1));
        r.second += low >> 4;
        r.z = low & 0x0F;
        pollFor(m, [&] { return (m.in8(uint16_t(base + 2)) & 0xC0) != 0x80; });
        return r;
    }
}

// Vireo bus send and receive as the installer does them.
inline void sendVireo(Machine& m, uint16_t base, const vireo::Packet& p) {
    for (int i = 0; i < 8; ++i) m.out8(uint16_t(base + i), p[size_t(i)]);
}

inline std::optional<vireo::Packet> receiveVireo(Machine& m, uint16_t base) {
    if (!pollFor(m, [&] { return !(m.in8(base) & 0x80); })) return std::nullopt;
    vireo::Packet p;
    for (int i = 0; i < 8; ++i) p[size_t(i)] = m.in8(uint16_t(base + i));
    pollFor(m, [&] { return m.in8(base) != p[0]; });
    return p;
}

// Up to ten packets until one named `letter`.
inline std::optional<vireo::Packet> waitForVireo(Machine& m, uint16_t base, char letter) {
    for (int i = 0; i < 10; ++i) {
        auto p = receiveVireo(m, base);
        if (!p) return std::nullopt;
        if (char((*p)[0]) == letter) return p;
    }
    return std::nullopt;
}

}  // namespace vt::cardtest
