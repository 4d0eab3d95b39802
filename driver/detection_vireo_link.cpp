// Vireo packet transport for detection: serial with flow control and echo
// checking, or the eight ports of a bus card.
#include "driver/detection_vireo_link.h"

#include <optional>

#include "driver/detection_ticks.h"
#include "platform/hw/uart.h"

namespace vt::vtdrvr::detection {

namespace {

// Each serial frame is this byte, the eight packet bytes and the checksum: ten bytes in all.
constexpr uint8_t kLeadIn = 0x55;
// The sum starts at 0xFF and adds each packet byte modulo 256. For example, 'a' (0x61) followed by
// zeros gives 0xFF + 0x61 = 0x160, so 0x60.
constexpr uint8_t kChecksumStart = 0xAA + 0x55;
constexpr uint8_t kDtrOnly = 0x01, kDtrRts = 0x03;
// Bytes other than the lead-in that receiveSerial skips before giving up.
constexpr int kMaxSkipped = 500;
constexpr int kBusReplyPackets = 10;
constexpr uint8_t kBusBusy = 0x80;

uint8_t checksum(const VireoPacket& p) {
    uint8_t sum = kChecksumStart;
    for (uint8_t b : p) sum = uint8_t(sum + b);
    return sum;
}

}  // namespace

// The letter goes in byte 0 and the given bytes follow from byte 1. Unused bytes stay zero.
VireoPacket vireoCommand(char letter, std::initializer_list<uint8_t> bytes) {
    VireoPacket p{};
    p[0] = uint8_t(letter);
    size_t i = 1;
    for (uint8_t b : bytes) p[i++] = b;
    return p;
}

// A bus write has no time-out, so it always reports success.
bool VireoLink::send(const VireoPacket& p) {
    if (kind_ == Kind::Bus) {
        sendBus(p);
        return true;
    }
    return sendSerial(p);
}

bool VireoLink::receive(VireoPacket& p) { return kind_ == Kind::Bus ? receiveBus(p) : receiveSerial(p); }

// On a bus card, each of up to kBusReplyPackets packets has its own time-out. On the serial line,
// the clock is checked only after a packet that does not match.
bool VireoLink::waitReply(char letter, VireoPacket& p) {
    if (kind_ == Kind::Bus) {
        for (int i = 0; i < kBusReplyPackets; ++i) {
            if (!receiveBus(p)) return false;
            if (p[0] == uint8_t(letter)) return true;
        }
        return false;
    }
    // Other packets (touch reports) may keep arriving: give up after the
    // usual time-out, checked between packets.
    TickTimer timer(m_);
    while (receiveSerial(p)) {
        if (p[0] == uint8_t(letter)) return true;
        if (timer.elapsed() >= kWaitTicks) return false;
    }
    return false;
}

// Returns true as soon as one receive fails, meaning the line went quiet, and false if `limit`
// packets all arrived.
bool VireoLink::drain(int limit) {
    VireoPacket p{};
    for (int i = 0; i < limit; ++i) {
        if (!receive(p)) return true;
    }
    return false;
}

std::optional<uint8_t> VireoLink::readByte() {
    bool ready = waitTicks(m_, kWaitTicks, [&] { return (in(uart::kLsr) & uart::kLsrDataReady) != 0; });
    if (!ready) return std::nullopt;
    return in(uart::kRbrThr);
}

bool VireoLink::sendByte(uint8_t byte) {
    if (!waitTicks(m_, kWaitTicks, [&] { return (in(uart::kLsr) & uart::kLsrThre) != 0; })) return false;
    out(uart::kRbrThr, byte);
    return true;
}

// Waits up to kWaitTicks for CTS. In echo mode, RTS is raised during the frame and one byte is
// read back per byte sent. The first missing echo turns echo off for the rest of this link's life.
bool VireoLink::sendSerial(const VireoPacket& p) {
    if (!waitTicks(m_, kWaitTicks, [&] { return (in(uart::kMsr) & uart::kMsrCts) != 0; })) return false;
    if (echo_) out(uart::kMcr, kDtrRts);
    std::array<uint8_t, 10> frame{};
    frame[0] = kLeadIn;
    std::copy(p.begin(), p.end(), frame.begin() + 1);
    frame[9] = checksum(p);
    for (uint8_t byte : frame) {
        if (!sendByte(byte)) {
            out(uart::kMcr, kDtrOnly);
            return false;
        }
        if (echo_ && !readByte()) echo_ = false;
    }
    out(uart::kMcr, kDtrOnly);
    return true;
}

// RTS stays raised while searching. A frame with a bad checksum resumes the search for the next
// lead-in, and the skip count is not reset.
bool VireoLink::receiveSerial(VireoPacket& p) {
    out(uart::kMcr, kDtrRts);
    int skipped = 0;
    for (;;) {
        std::optional<uint8_t> b = readByte();
        if (!b) return false;
        if (*b != kLeadIn) {
            if (++skipped > kMaxSkipped) return false;
            continue;
        }
        VireoPacket data{};
        for (uint8_t& d : data) {
            std::optional<uint8_t> got = readByte();
            if (!got) return false;
            d = *got;
        }
        std::optional<uint8_t> sum = readByte();
        if (!sum) return false;
        if (*sum != checksum(data)) continue;  // search for the next lead-in
        p = data;
        out(uart::kMcr, kDtrOnly);
        return true;
    }
}

// Writes the packet to the eight consecutive ports from the base.
void VireoLink::sendBus(const VireoPacket& p) {
    for (int i = 0; i < 8; ++i) out(i, p[size_t(i)]);
}

bool VireoLink::receiveBus(VireoPacket& p) {
    if (!waitTicks(m_, kWaitTicks, [&] { return (in(0) & kBusBusy) == 0; })) return false;
    for (int i = 0; i < 8; ++i) p[size_t(i)] = in(i);
    // Waits until port 0 no longer shows the letter just read, so that a following call does not
    // take the same packet twice. A time-out here is ignored.
    waitTicks(m_, kWaitTicks, [&] { return in(0) != p[0]; });
    return true;
}

}  // namespace vt::vtdrvr::detection
