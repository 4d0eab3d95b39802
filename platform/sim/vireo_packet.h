// Vireo packets: eight data bytes, the first a letter naming the packet (an
// upper-case letter sets or reports, a lower-case letter queries). On a
// serial line a packet travels as the lead-in 55h, the eight bytes and a
// checksum; on a bus card the eight bytes sit in eight ports.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace vt::vireo {

constexpr uint8_t kLeadIn = 0x55;

// Data bytes 1 to 8; byte 1 (index 0) is the letter.
using Packet = std::array<uint8_t, 8>;
using Frame = std::array<uint8_t, 10>;

// A packet named `letter` whose bytes 2 onwards are `rest` (zeros after it).
Packet makePacket(char letter, std::initializer_list<uint8_t> rest = {});

// AAh + 55h + the eight data bytes, modulo 256.
uint8_t checksum(const Packet& p);

// Lead-in, data bytes, checksum.
Frame frame(const Packet& p);

// Collects packets from serial bytes: waits for the lead-in, takes eight data
// bytes and the checksum; a frame with a wrong checksum is dropped.
class FrameReader {
public:
    std::optional<Packet> feed(uint8_t byte);
    bool midFrame() const { return received_ > 0; }

private:
    Packet data_{};
    int received_ = 0;  // 0: waiting for the lead-in; 1..8 data bytes so far; 9 checksum next
};

}  // namespace vt::vireo
