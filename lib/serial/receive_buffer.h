// The serial unit's receive ring in machine memory: 4096 bytes, a write
// index moved only by the receive interrupt routine, a read index moved only
// by the main line, and the overflow flag. Each index is one 16-bit store, so
// the two sides need no lock.
#pragma once

#include <cstdint>

#include "platform/machine/memory.h"

namespace vt::serial {

class ReceiveBuffer {
public:
    static constexpr uint16_t kSize = 4096;
    // Layout at the buffer's address: write index, read index, overflow
    // flag, one spare byte, then the ring.
    static constexpr uint16_t kWriteIndex = 0, kReadIndex = 2, kOverflow = 4, kRing = 6;
    static constexpr uint16_t kBytes = kRing + kSize;

    ReceiveBuffer(Memory& mem, FarPtr at) : mem_(mem), at_(at) {}

    // Empty, and the overflow flag cleared.
    void reset();
    // Interrupt side: one received byte. When the ring is full the byte is
    // lost (its slot is taken by the next arrival) and the flag is set.
    void store(uint8_t byte);
    // Main-line side: the oldest byte, or false when the ring is empty.
    bool take(uint8_t& byte);

    bool overflow() const { return mem_.rd8(at_ + kOverflow) != 0; }
    uint16_t writeIndex() const { return mem_.rd16(at_ + kWriteIndex); }
    uint16_t readIndex() const { return mem_.rd16(at_ + kReadIndex); }

private:
    static uint16_t next(uint16_t index) { return uint16_t((index + 1) % kSize); }

    Memory& mem_;
    FarPtr at_;
};

}  // namespace vt::serial
