/*
 * Each call reads or writes the queue's fields directly in the resident segment, so it always sees
 * the state the interrupt handlers left and nothing is cached here. push writes at slot count
 * while take reads at the read position and counts down, so the read position only advances. clear
 * and replaceWithSeparatorAnd both restart reading at slot 0.
 */
#include "tapster/key_queue.h"

#include "tapster/resident_layout.h"

namespace vt::tapster {

void KeyQueue::release() { mem_.wr8(at(layout::kKeyRelease), 1); }
uint16_t KeyQueue::count() const { return mem_.rd16(at(layout::kKeyCount)); }
void KeyQueue::setCount(uint16_t n) { mem_.wr16(at(layout::kKeyCount), n); }
bool KeyQueue::released() const { return mem_.rd8(at(layout::kKeyRelease)) != 0; }

uint16_t KeyQueue::readPosition() const { return mem_.rd16(at(layout::kKeyReadPosition)); }

void KeyQueue::clear() {
    mem_.wr16(at(layout::kKeyCount), 0);
    mem_.wr16(at(layout::kKeyReadPosition), 0);
    mem_.wr8(at(layout::kKeyRelease), 0);
}

bool KeyQueue::push(uint16_t key) {
    uint16_t n = count();
    // With 25 keys queued, push returns false and the queue is left unchanged.
    if (n >= layout::kKeyQueueKeys) return false;
    mem_.wr16(at(uint16_t(layout::kKeyQueue + 2 * n)), key);
    setCount(uint16_t(n + 1));
    return true;
}

// The read position counts the keys taken; a queue is read only after it was
// filled from position 0, so position + count never passes the 25 slots.
uint16_t KeyQueue::front() const {
    uint16_t pos = readPosition();
    if (pos >= layout::kKeyQueueKeys) return 0;
    return mem_.rd16(at(uint16_t(layout::kKeyQueue + 2 * pos)));
}

uint16_t KeyQueue::take() {
    uint16_t key = front();
    mem_.wr16(at(layout::kKeyReadPosition), uint16_t(readPosition() + 1));
    uint16_t n = uint16_t(count() - 1);
    setCount(n);
    // Clearing the flag on the last key holds back the next fill until something releases it
    // again.
    if (n == 0) mem_.wr8(at(layout::kKeyRelease), 0);
    return key;
}

void KeyQueue::replaceWithSeparatorAnd(uint16_t key) {
    // Slot 0 gets the separator and slot 1 the key, and reading restarts at 0, so the separator is
    // taken first.
    mem_.wr16(at(layout::kKeyQueue), 0);
    mem_.wr16(at(uint16_t(layout::kKeyQueue + 2)), key);
    mem_.wr16(at(layout::kKeyReadPosition), 0);
    setCount(2);
}

}  // namespace vt::tapster
