/*
 * Keeps the keyboard ring entirely in data-area memory: start, end, head and tail are read on each
 * call, so INT 09h, INT 16h and programs see one shared state. push writes at the tail and peek
 * and dropHead read at the head. A ring is full when the next tail would reach the head.
 */
#include "platform/bios/keyboard_buffer.h"

#include "platform/hw/bios_data.h"

namespace vt {

void KeyboardBuffer::reset(uint16_t start, uint16_t end) {
    mem_.wr16(bda::at(bda::kKbdStart), start);
    mem_.wr16(bda::at(bda::kKbdEnd), end);
    mem_.wr16(bda::at(bda::kKbdHead), start);
    mem_.wr16(bda::at(bda::kKbdTail), start);
}

// The pending words stay in memory but become unreachable once the head meets the tail.
void KeyboardBuffer::clear() { mem_.wr16(bda::at(bda::kKbdHead), tail()); }

uint16_t KeyboardBuffer::head() const { return mem_.rd16(bda::at(bda::kKbdHead)); }
uint16_t KeyboardBuffer::tail() const { return mem_.rd16(bda::at(bda::kKbdTail)); }

// Start and end are reread on each call, so a ring moved in memory is followed. With 1Eh..3Eh,
// after(3Ch) gives 3Eh, which is at the end and so wraps to 1Eh.
uint16_t KeyboardBuffer::after(uint16_t slot) const {
    uint16_t next = uint16_t(slot + 2);
    return next >= mem_.rd16(bda::at(bda::kKbdEnd)) ? mem_.rd16(bda::at(bda::kKbdStart)) : next;
}

std::optional<uint16_t> KeyboardBuffer::peek() const {
    if (empty()) return std::nullopt;
    return mem_.rd16(bda::at(head()));
}

void KeyboardBuffer::dropHead() {
    if (!empty()) mem_.wr16(bda::at(bda::kKbdHead), after(head()));
}

// The word is written before the tail moves, so a reader never sees a slot that has not been
// filled.
bool KeyboardBuffer::push(uint16_t word) {
    uint16_t slot = tail();
    uint16_t next = after(slot);
    if (next == head()) return false;
    mem_.wr16(bda::at(slot), word);
    mem_.wr16(bda::at(bda::kKbdTail), next);
    return true;
}

}  // namespace vt
