// The keyboard part of the BIOS.
//
// INT 09h (IRQ 1) takes each byte from the keyboard controller, keeps the
// shift and lock state in the data area (40:17h, 40:18h, 40:96h) and puts
// the (scan code, character) word of every key press into the keyboard
// buffer, beeping when the buffer is full. INT 16h hands the words out:
// 00h/01h the way an 83/84-key keyboard's BIOS did, 10h/11h with the
// enhanced keyboard's extra keys; see keyboard_translation.h for the rule.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/bios/keyboard_buffer.h"
#include "platform/devices/keyboard.h"
#include "platform/machine/machine.h"

namespace vt {

class KeyboardBios {
public:
    // The BIOS reaches the controller through its ports only, as on a PC.
    KeyboardBios(Machine& m, Keyboard& controller);

    // Buffer 001Eh..003Eh, empty; shift state cleared; vectors 09h and 16h
    // to the routines below; IRQ 1 unmasked.
    void install();

    static constexpr FarPtr kInt09{0xF000, 0xE987};
    static constexpr FarPtr kInt16{0xF000, 0xE82E};

    // The tone for a key that does not fit in the buffer.
    static constexpr uint16_t kFullBeepDivisor = 678;  // 1760 Hz
    static constexpr Nanos kFullBeepTime = kSecond / 16;

private:
    enum class Read { Standard, Enhanced };

    // INT 09h
    void keyboardInterrupt();
    void process(uint8_t code);
    bool shiftOrLockKey(uint8_t make, bool released, bool grey);
    void lockKey(uint8_t toggleBit, uint8_t heldBit, bool released);
    void modifierKey(uint8_t leftBit, uint8_t rightBit, uint8_t shiftBit, bool released, bool grey);
    void altReleased();
    void keyPressed(uint8_t make, bool grey);
    void ctrlBreak();
    void store(uint16_t word);
    void beep();

    // INT 16h
    void services(Regs& r);
    uint16_t readKey(Read how);
    std::optional<uint16_t> nextKey(Read how, bool remove);
    uint8_t extendedShiftFlags();

    uint8_t flags(uint16_t off) const;
    void setFlags(uint16_t off, uint8_t bits, bool on);

    Machine& m_;
    KeyboardBuffer buffer_;
    bool beepPending_ = false;
};

}  // namespace vt
