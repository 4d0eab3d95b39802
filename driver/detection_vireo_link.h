// Vireo command packets on a serial line (lead-in, eight data bytes,
// checksum, with CTS/RTS flow control and echo) or on a bus card's eight
// ports.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/machine/guest.h"

namespace vt::vtdrvr::detection {

using VireoPacket = std::array<uint8_t, 8>;

// A command: the letter and the bytes after it, the rest zero.
VireoPacket vireoCommand(char letter, std::initializer_list<uint8_t> bytes = {});

class VireoLink {
public:
    enum class Kind { Serial, Bus };
    VireoLink(Guest& m, Kind kind, uint16_t base) : m_(m), kind_(kind), base_(base) {}

    Kind kind() const { return kind_; }
    bool send(const VireoPacket& p);
    bool receive(VireoPacket& p);
    // Receives until a packet with `letter` arrives (true, in `p`) or giving up.
    bool waitReply(char letter, VireoPacket& p);
    bool waitReply(char letter) {
        VireoPacket ignored{};
        return waitReply(letter, ignored);
    }
    // Serial: one byte with the transmitter wait (the wake-up bytes).
    bool sendByte(uint8_t byte);
    // Receives until nothing more comes; false when `limit` packets came.
    bool drain(int limit);

private:
    uint8_t in(int offset) { return m_.in8(uint16_t(base_ + offset)); }
    void out(int offset, uint8_t v) { m_.out8(uint16_t(base_ + offset), v); }
    std::optional<uint8_t> readByte();

    bool sendSerial(const VireoPacket& p);
    bool receiveSerial(VireoPacket& p);
    void sendBus(const VireoPacket& p);
    bool receiveBus(VireoPacket& p);

    Guest& m_;
    Kind kind_;
    uint16_t base_;
    bool echo_ = true;  // off for the rest of the run at the first missing echo
};

}  // namespace vt::vtdrvr::detection
