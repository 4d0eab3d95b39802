/*
 * Builds and checks framed packets. makePacket fills the data bytes, checksum adds them to a fixed
 * start value, frame wraps them in a lead-in and a checksum, and FrameReader reassembles frames
 * one byte at a time.
 */
#include "platform/sim/vireo_packet.h"

#include <algorithm>

namespace vt::vireo {

Packet makePacket(char letter, std::initializer_list<uint8_t> rest) {
    Packet p{};
    p[0] = uint8_t(letter);
    // Any bytes after the seventh in rest are dropped.
    std::copy_n(rest.begin(), std::min(rest.size(), p.size() - 1), p.begin() + 1);
    return p;
}

uint8_t checksum(const Packet& p) {
    unsigned sum = 0xAA + kLeadIn;
    for (uint8_t b : p) sum += b;
    // The sum wraps modulo 256 through the uint8_t cast.
    return uint8_t(sum);
}

Frame frame(const Packet& p) {
    Frame f{};
    f[0] = kLeadIn;
    std::copy(p.begin(), p.end(), f.begin() + 1);
    f[9] = checksum(p);
    return f;
}

std::optional<Packet> FrameReader::feed(uint8_t byte) {
    if (received_ == 0) {
        // Bytes that arrive before a lead-in are ignored.
        if (byte == kLeadIn) received_ = 1;
        return std::nullopt;
    }
    if (received_ <= 8) {
        data_[size_t(received_ - 1)] = byte;
        ++received_;
        return std::nullopt;
    }
    // The reader resets after every checksum byte, good or bad. A 55h byte that arrives mid-frame
    // is taken as data.
    received_ = 0;
    if (byte != checksum(data_)) return std::nullopt;
    return data_;
}

}  // namespace vt::vireo
