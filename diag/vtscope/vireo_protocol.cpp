/*
 * Frames 8-byte Vireo packets with a 55h lead-in and a checksum, sends them once CTS is up, and
 * receives them by hunting for the lead-in. waitFor adds a letter filter and a time limit on top
 * of receive. detect and runCommand chain send/waitFor exchanges, most replies being followed by
 * an 'A' acknowledgement. runCommand fills the AcqRecord: commands 1 to 4 read a data set, 5 reads
 * the identification and diagnostics, and 6 clears q.
 */
#include "diag/vtscope/vireo_protocol.h"

#include <algorithm>

#include "lib/biosclock/elapsed_ticks.h"
#include "platform/hw/uart.h"

namespace vt::vtscope {

namespace {

constexpr uint8_t kLeadIn = 0x55;
constexpr int kMaxSkipped = 500;
constexpr uint32_t kReplyTicks = 270;
constexpr int kAcknowledgeTries = 25;
constexpr int kWakeUpZeros = 10;

// The lead-in is counted although it is sent on its own, and the sum wraps to a byte. For 'a'
// (61h) followed by seven zeros: AAh+55h=FFh, plus 61h gives 160h, so the checksum is 60h.
uint8_t checksum(const VireoPacket& p) {
    unsigned sum = 0xAA + kLeadIn;
    for (uint8_t b : p) sum += b;
    return uint8_t(sum);
}

}  // namespace

VireoPacket vireoPacket(char letter, std::initializer_list<uint8_t> rest) {
    VireoPacket p{};
    p[0] = uint8_t(letter);
    // Bytes beyond seven are dropped, and missing bytes stay zero.
    std::copy_n(rest.begin(), std::min(rest.size(), p.size() - 1), p.begin() + 1);
    return p;
}

// Any unlisted value of byte 7 is taken as a T7200.
VireoType vireoTypeOf(uint8_t idByte7) {
    switch (idByte7) {
    case 3: return VireoType::T7210;
    case 5: return VireoType::T7210B;
    case 6: return VireoType::T7100S;
    default: return VireoType::T7200;
    }
}

// Bytes 3 and 4 each give a digit ('0' plus the high nibble) and a letter ('A' plus the low
// nibble): 25h gives "2F". Bytes 5 to 7 give two digits each, for 13 characters in all.
std::string serialNumberText(const VireoPacket& reply) {
    std::string text = "ZIV";
    for (size_t i = 3; i <= 4; ++i) {
        text += char((reply[i] >> 4) + 0x30);
        text += char((reply[i] & 0x0F) + 0x41);
    }
    for (size_t i = 5; i <= 7; ++i) {
        text += char((reply[i] >> 4) | 0x30);
        text += char((reply[i] & 0x0F) | 0x30);
    }
    return text;
}

bool VireoLink::send(const VireoPacket& p) {
    if (!line_.waitForModemStatus(uart::kMsrCts)) return false;
    line_.send(kLeadIn);
    for (uint8_t b : p) line_.send(b);
    line_.send(checksum(p));
    return true;
}

// Frames with a wrong checksum count towards the bytes skipped, so a line
// of noise ends the receive as surely as a silent one.
std::optional<VireoPacket> VireoLink::receive() {
    // The count is kept across frames, so bytes skipped while hunting and bad frames share the 500
    // limit.
    int skipped = 0;
    for (;;) {
        for (;;) {
            auto b = line_.readByte();
            if (!b) return std::nullopt;
            if (*b == kLeadIn) break;
            if (++skipped > kMaxSkipped) return std::nullopt;
        }
        VireoPacket p;
        for (uint8_t& b : p) {
            auto got = line_.readByte();
            if (!got) return std::nullopt;
            b = *got;
        }
        auto sum = line_.readByte();
        if (!sum) return std::nullopt;
        if (*sum == checksum(p)) return p;
        // A bad frame adds 10: the lead-in, the eight bytes and the checksum.
        skipped += int(p.size()) + 2;
        if (skipped > kMaxSkipped) return std::nullopt;
    }
}

std::optional<VireoPacket> VireoLink::waitFor(char letter) {
    TickTimer timer(line_.guest());
    for (;;) {
        auto p = receive();
        if (!p) return std::nullopt;
        if (p->at(0) == uint8_t(letter)) return p;
        // Time is checked only after a packet with another letter. A steady stream of other
        // letters therefore ends a little after 270 ticks, about 15 seconds, while silence ends at
        // once through receive.
        if (timer.elapsed() > kReplyTicks) return std::nullopt;
    }
}

std::optional<VireoController> VireoLink::detect() {
    // Without DSR, nothing is sent at all.
    if (!(line_.modemStatus() & uart::kMsrDsr)) return std::nullopt;
    // These bytes go out raw, without a CTS wait or framing, before the first packet.
    line_.send(0x11);
    for (int i = 0; i < kWakeUpZeros; ++i) line_.send(0x00);
    if (!send(vireoPacket('a'))) return std::nullopt;
    bool acknowledged = false;
    // Up to 25 waits for the acknowledgement; each one ends when a receive fails or after 270
    // ticks of other packets.
    for (int i = 0; i < kAcknowledgeTries && !acknowledged; ++i) acknowledged = waitFor('A').has_value();
    if (!acknowledged) return std::nullopt;
    if (!send(vireoPacket('i'))) return std::nullopt;
    auto id = waitFor('I');
    if (!id || !waitFor('A')) return std::nullopt;

    VireoController c;
    c.type = vireoTypeOf(id->at(7));
    // Only a 7100S is asked for its serial number; other types keep an empty one.
    if (c.type == VireoType::T7100S) {
        if (!send(vireoPacket('u', {'N'}))) return std::nullopt;
        auto number = waitFor('U');
        if (!number || !waitFor('A')) return std::nullopt;
        c.serialNumber = serialNumberText(*number);
    }
    return c;
}

// Asks for the size of data set `set` and collects its packets. A
// controller that echoes what it receives sends the "uC" command back ahead
// of its data: that copy is not one of the set's packets.
bool VireoLink::dataSet(int set, std::array<VireoPacket, 255>& packets, int& count) {
    if (!send(vireoPacket('u', {'S', uint8_t(set)}))) return false;
    auto size = waitFor('U');
    if (!size || !waitFor('A')) return false;
    // Byte 3 of the size reply is at most 255, so the count always fits the 255-packet array.
    count = size->at(3);
    VireoPacket collect = vireoPacket('u', {'C', uint8_t(set)});
    if (!send(collect)) return false;
    bool echoSeen = false;
    // Only the first copy of the command is skipped; a later identical packet is kept as data.
    for (int k = 0; k < count;) {
        auto p = receive();
        if (!p) return false;
        if (*p == collect && !echoSeen) {
            echoSeen = true;
            continue;
        }
        packets[size_t(k++)] = *p;
    }
    return waitFor('A').has_value();
}

bool VireoLink::runCommand(int n, VireoType type, AcqRecord& r) {
    if (n <= 4) {
        std::array<VireoPacket, 255> packets{};
        int m = 0;
        if (!dataSet(n - 1, packets, m)) return false;
        // Bytes i of packet k (from 1); a packet the controller did not send reads 0.
        auto P = [&](int k, size_t i) -> uint16_t { return k <= m ? packets[size_t(k - 1)][i] : 0; };
        if (n == 1) {
            // The wide types split each gain level into a low byte in packet 1 and a high byte in
            // packet 2, which moves the later fields one packet on. With P(1,2)=10h and
            // P(2,2)=02h, xAgc is 0210h.
            bool wide = type == VireoType::T7210B || type == VireoType::T7100S;
            int k = wide ? 2 : 1;  // the first packet after the gain levels
            r.xAgc = uint16_t(P(1, 2) + (wide ? 256 * P(2, 2) : 0));
            r.yAgc = uint16_t(P(1, 4) + (wide ? 256 * P(2, 4) : 0));
            r.p[2] = P(k + 1, 2), r.p[3] = P(k + 1, 4);  // P5, P6
            r.p[4] = P(k + 2, 2), r.p[5] = P(k + 2, 4);  // P7, P8
            r.p[0] = P(k + 3, 2), r.p[1] = P(k + 3, 4);  // P3, P4
            r.p[6] = P(k + 4, 2);                        // P9
        } else if (n == 2) {
            for (int i = 0; i < 5; ++i) {
                // Each of five packets holds two little-endian counters, in bytes 2-3 and 4-5, so
                // packet 1 fills counters 0 and 1.
                r.counters[size_t(2 * i)] = uint16_t(P(i + 1, 2) + 256 * P(i + 1, 3));
                r.counters[size_t(2 * i + 1)] = uint16_t(P(i + 1, 4) + 256 * P(i + 1, 5));
            }
        } else {
            // Commands 3 and 4 fill waves 0 and 1, adding bytes 2 and 4 of every packet received.
            Wave& wave = r.waves[size_t(n - 3)];
            for (int k = 1; k <= m; ++k) wave.add(P(k, 2), P(k, 4));
        }
        return true;
    }
    if (n == 5) {
        if (!send(vireoPacket('i'))) return false;
        auto id = waitFor('I');
        if (!id) return false;
        // The acknowledgement is awaited, but a missing one does not fail the command.
        waitFor('A');
        r.romFirst = id->at(5);
        r.romSecond = id->at(4);
        if (!send(vireoPacket('d'))) return false;
        auto diagnostics = waitFor('D');
        if (!diagnostics) return false;
        waitFor('A');
        r.selfTestFlags = diagnostics->at(2);
        return true;
    }
    // Command 6 clears q; any higher command changes nothing and succeeds.
    if (n == 6) r.q.fill(0);
    return true;
}

}  // namespace vt::vtscope
