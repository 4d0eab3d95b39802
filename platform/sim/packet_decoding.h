// Test helper: turns the bytes a controller sent back into raw points the way
// the driver collects and decodes each family's packets, so the controller
// tests check encodings against the driver's decoding table rather than
// against the encoder.
#pragma once

#include <cstdint>
#include <vector>

namespace vt::decoding {

struct RawPoint {
    int x, y, z;
    bool untouch = false;  // Vireo untouch status
    bool operator==(const RawPoint&) const = default;
};

enum class Family { Vireo, F615, F630, F730 };

struct Decoded {
    std::vector<RawPoint> points;
    int syncErrors = 0;  // bad checksums, bad start bytes, restarted packets
};

inline Decoded decode(Family family, const std::vector<uint8_t>& bytes) {
    Decoded out;
    uint8_t b[10] = {};
    // countdown fills b from the top down, so b[start] holds the first byte kept and b[0] the
    // last: six bytes for F730, four for F615, a header byte then b[1] and b[0] for F630, and for
    // a Vireo frame 55h, then b[8] down to b[1], then the checksum.
    const int start = family == Family::Vireo ? 9 : family == Family::F730 ? 5 : 3;
    int countdown = start;
    uint8_t sum = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t byte = bytes[i];
        bool complete = false;
        switch (family) {
        case Family::Vireo:
            if (countdown == 9) {
                // The checksum starts at FFh and adds b[8]..b[1] modulo 256: for 54h 01h 10h 02h
                // 20h 03h 05h 00h the bytes sum to 8Fh, and adding FFh gives 8Eh.
                if (byte == 0x55) sum = 0xFF, countdown = 8;
            } else if (countdown > 0) {
                b[countdown--] = byte;
                sum = uint8_t(sum + byte);
            } else {
                countdown = 9;
                if (byte != sum) ++out.syncErrors;
                // A checksum byte that fails and is 55h is taken as the start of the next frame.
                if (byte == sum && b[8] == 0x54) complete = true;
                else if (byte == 0x55) sum = 0xFF, countdown = 8;
            }
            break;
        case Family::F630:
            if (countdown == 3) {
                if (byte == 0x01 || byte == 0x81) countdown = 1;
                else ++out.syncErrors;
            } else {
                b[countdown--] = byte;
                if (countdown < 0) countdown = 3, complete = true;
            }
            break;
        case Family::F615:
        case Family::F730:
            // A byte with both top bits set marks a packet start; met in mid-packet, it counts an
            // error and the packet restarts with that byte.
            if ((byte & 0xC0) == 0xC0 && countdown != start) {
                ++out.syncErrors;
                countdown = start;
            }
            b[countdown--] = byte;
            if (countdown < 0) countdown = start, complete = true;
            break;
        }
        if (!complete) continue;
        switch (family) {
        case Family::Vireo: {
            bool untouch = b[7] & 0x04;
            out.points.push_back({b[5] * 256 + b[6], b[3] * 256 + b[4], untouch ? 0 : b[2], untouch});
            break;
        }
        case Family::F615:
            // Six-bit fields: C5h 8Ah 43h 21h gives x = 5*64 + 0Ah = 14Ah and y = 3*64 + 21h =
            // E1h.
            out.points.push_back({(b[3] & 0x3F) * 64 + (b[2] & 0x3F), (b[1] & 0x3F) * 64 + b[0], 0});
            break;
        case Family::F630: out.points.push_back({b[1] * 16, b[0] * 16, 0}); break;
        case Family::F730:
            out.points.push_back({(b[5] & 0x3F) * 64 + (b[4] & 0x3F), (b[3] & 0x3F) * 64 + b[2], b[0]});
            break;
        }
    }
    return out;
}

}  // namespace vt::decoding
