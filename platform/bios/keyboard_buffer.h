// The keyboard buffer in the BIOS data area: a ring of words between the
// start and end pointers (40:80h, 40:82h), read at the head (40:1Ah) and
// written at the tail (40:1Ch); all four are offsets in segment 40h. One
// slot always stays free, so the default 16 words hold 15 keys.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine/memory.h"

namespace vt {

class KeyboardBuffer {
public:
    explicit KeyboardBuffer(Memory& mem) : mem_(mem) {}

    // Empty ring over [start, end).
    void reset(uint16_t start, uint16_t end);
    // Empties the ring (head = tail), keeping its place.
    void clear();

    bool empty() const { return head() == tail(); }
    // The word at the head, left in place.
    std::optional<uint16_t> peek() const;
    void dropHead();
    // Stores at the tail; false (and nothing stored) when full.
    bool push(uint16_t word);

private:
    uint16_t head() const;
    uint16_t tail() const;
    uint16_t after(uint16_t slot) const;

    Memory& mem_;
};

}  // namespace vt
