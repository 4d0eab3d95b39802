// TAPSTER's key queue in its resident segment: 25 keys (character in the low
// byte, scan code in the high byte; 0 is a separator), a count, a read
// position and a release flag. Keys are put in while the queue is held back
// and handed to the program's keyboard reads once released; a key beyond the
// 25th is dropped.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine/guest.h"

namespace vt::tapster {

class KeyQueue {
public:
    KeyQueue(Memory& mem, uint16_t segment) : mem_(mem), seg_(segment) {}

    // Drops every key and the release flag.
    void clear();
    // False when the queue is full and the key was dropped.
    bool push(uint16_t key);
    void release();

    uint16_t count() const;
    void setCount(uint16_t n);
    bool released() const;
    bool releasedWithKeys() const { return released() && count() != 0; }

    // The key at the read position (only while count() > 0).
    uint16_t front() const;
    // Takes the key at the read position; the release flag is cleared when
    // the last key is taken.
    uint16_t take();
    // Puts a separator and `key` in place of whatever was queued (count 2,
    // the release flag as it was).
    void replaceWithSeparatorAnd(uint16_t key);

private:
    FarPtr at(uint16_t off) const { return FarPtr(seg_, off); }
    uint16_t readPosition() const;

    Memory& mem_;
    uint16_t seg_;
};

}  // namespace vt::tapster
