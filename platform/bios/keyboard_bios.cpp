#include "platform/bios/keyboard_bios.h"

#include "platform/bios/keyboard_translation.h"
#include "platform/bios/speaker_beep.h"
#include "platform/hw/bios_data.h"
#include "platform/hw/pic.h"

namespace vt {

namespace {

constexpr uint16_t kAltKeypad = 0x19;  // data area: value typed with Alt on the keypad
constexpr uint16_t kBufferStart = 0x1E, kBufferEnd = 0x3E;

// 40:17h
constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40, kInsert = 0x80;
// 40:18h: keys held down
constexpr uint8_t kLeftCtrlHeld = 0x01, kLeftAltHeld = 0x02;
constexpr uint8_t kScrollHeld = 0x10, kNumHeld = 0x20, kCapsHeld = 0x40, kInsertHeld = 0x80;
// 40:96h
constexpr uint8_t kLastWasE1 = 0x01, kLastWasE0 = 0x02, kRightCtrlHeld = 0x04, kRightAltHeld = 0x08;
constexpr uint8_t kEnhancedKeyboard = 0x10;
// 40:97h
constexpr uint8_t kLedBits = 0x07, kAckReceived = 0x10, kResendReceived = 0x20;

// Bytes from the keyboard that are not keys.
constexpr uint8_t kAck = 0xFA, kResend = 0xFE, kOverrun = 0xFF, kOverrunOld = 0x00;
constexpr uint8_t kPrefixE0 = 0xE0, kPrefixE1 = 0xE1;

// Make codes the interrupt keeps as state.
constexpr uint8_t kCtrlKey = 0x1D, kLeftShiftKey = 0x2A, kRightShiftKey = 0x36, kAltKey = 0x38;
constexpr uint8_t kCapsKey = 0x3A, kNumKey = 0x45, kScrollKey = 0x46, kInsKey = 0x52, kDelKey = 0x53;
constexpr uint8_t kPrintScreenKey = 0x37;  // after E0h

constexpr uint8_t kDisableKeyboard = 0xAD, kEnableKeyboard = 0xAE;
constexpr uint8_t kKeyboardIntercept = 0x4F;  // INT 15h function

}  // namespace

KeyboardBios::KeyboardBios(Machine& m, Keyboard&) : m_(m), buffer_(m.mem()) {}

void KeyboardBios::install() {
    buffer_.reset(kBufferStart, kBufferEnd);
    Memory& mem = m_.mem();
    mem.wr8(bda::at(bda::kKbdFlags1), 0);
    mem.wr8(bda::at(bda::kKbdFlags2), 0);
    mem.wr8(bda::at(kAltKeypad), 0);
    mem.wr8(bda::at(bda::kKbdFlags3), kEnhancedKeyboard);
    mem.wr8(bda::at(bda::kKbdLeds), 0);
    m_.registerRoutine(kInt09, [this](Regs&) { keyboardInterrupt(); });
    m_.registerRoutine(kInt16, [this](Regs& r) { services(r); });
    m_.setVector(0x09, kInt09);
    m_.setVector(0x16, kInt16);
    m_.out8(0x21, uint8_t(m_.in8(0x21) & ~(1u << Keyboard::kIrq)));
}

uint8_t KeyboardBios::flags(uint16_t off) const { return m_.mem().rd8(bda::at(off)); }

void KeyboardBios::setFlags(uint16_t off, uint8_t bits, bool on) {
    uint8_t v = flags(off);
    m_.mem().wr8(bda::at(off), on ? uint8_t(v | bits) : uint8_t(v & ~bits));
}

// ---- INT 09h ------------------------------------------------------------

void KeyboardBios::keyboardInterrupt() {
    // Hold the keyboard while this byte is dealt with.
    m_.out8(Keyboard::kStatusPort, kDisableKeyboard);
    uint8_t code = m_.in8(Keyboard::kDataPort);

    // The system may look at, change or swallow the byte (INT 15h, AH=4Fh):
    // it clears CF to swallow it.
    Regs r;
    r.ax = uint16_t((kKeyboardIntercept << 8) | code);
    r.setCf(true);
    m_.intr(0x15, r);
    if (r.cf()) process(r.al());

    m_.out8(pic::kMasterCommand, pic::kEoi);
    if (beepPending_) {
        beepPending_ = false;
        beep();
    }
    m_.out8(Keyboard::kStatusPort, kEnableKeyboard);
}

void KeyboardBios::process(uint8_t code) {
    switch (code) {
        case kAck: setFlags(bda::kKbdLeds, kAckReceived, true); return;
        case kResend: setFlags(bda::kKbdLeds, kResendReceived, true); return;
        case kOverrun:
        case kOverrunOld: return;
        case kPrefixE0: setFlags(bda::kKbdFlags3, kLastWasE0, true); return;
        case kPrefixE1: setFlags(bda::kKbdFlags3, kLastWasE1, true); return;
        default: break;
    }
    uint8_t prefixes = flags(bda::kKbdFlags3);
    setFlags(bda::kKbdFlags3, kLastWasE0 | kLastWasE1, false);
    bool grey = prefixes & kLastWasE0;
    uint8_t make = code & 0x7F;
    bool released = code & 0x80;

    // Pause sends E1 1D 45 E1 9D C5; this machine does not hold on Pause.
    if (prefixes & kLastWasE1) {
        if (make == kCtrlKey) setFlags(bda::kKbdFlags3, kLastWasE1, true);
        return;
    }
    // The enhanced keyboard wraps grey keys in Shift presses of its own.
    if (grey && (make == kLeftShiftKey || make == kRightShiftKey)) return;
    if (shiftOrLockKey(make, released, grey) || released) return;
    keyPressed(make, grey);
}

// Shift, Ctrl, Alt, the three locks and Insert: true when the byte was
// only about them.
bool KeyboardBios::shiftOrLockKey(uint8_t make, bool released, bool grey) {
    uint8_t shift = flags(bda::kKbdFlags1);
    switch (make) {
        case kLeftShiftKey: setFlags(bda::kKbdFlags1, kLeftShift, !released); return true;
        case kRightShiftKey: setFlags(bda::kKbdFlags1, kRightShift, !released); return true;
        case kCtrlKey: modifierKey(kLeftCtrlHeld, kRightCtrlHeld, kCtrl, released, grey); return true;
        case kAltKey:
            modifierKey(kLeftAltHeld, kRightAltHeld, kAlt, released, grey);
            if (released) altReleased();
            return true;
        case kCapsKey: lockKey(kCapsLock, kCapsHeld, released); return true;
        case kNumKey:
            if (!(shift & kCtrl)) lockKey(kNumLock, kNumHeld, released);  // Ctrl+NumLock is Pause
            return true;
        case kScrollKey:
            if (grey || (shift & kCtrl)) return false;  // Break
            lockKey(kScrollLock, kScrollHeld, released);
            return true;
        case kInsKey: {
            bool digit = !grey && ((shift & kNumLock) != 0) != ((shift & (kLeftShift | kRightShift)) != 0);
            if (digit || (shift & (kCtrl | kAlt))) return false;
            if (released) {
                setFlags(bda::kKbdFlags2, kInsertHeld, false);
                return true;
            }
            if (flags(bda::kKbdFlags2) & kInsertHeld) return true;  // held down: no repeat
            setFlags(bda::kKbdFlags2, kInsertHeld, true);
            setFlags(bda::kKbdFlags1, kInsert, !(shift & kInsert));
            return false;  // and the key goes into the buffer as well
        }
        default: return false;
    }
}

void KeyboardBios::modifierKey(uint8_t leftBit, uint8_t rightBit, uint8_t shiftBit, bool released, bool grey) {
    if (grey)
        setFlags(bda::kKbdFlags3, rightBit, !released);
    else
        setFlags(bda::kKbdFlags2, leftBit, !released);
    bool anyHeld = (flags(bda::kKbdFlags2) & leftBit) || (flags(bda::kKbdFlags3) & rightBit);
    setFlags(bda::kKbdFlags1, shiftBit, anyHeld);
}

void KeyboardBios::lockKey(uint8_t toggleBit, uint8_t heldBit, bool released) {
    if (released) {
        setFlags(bda::kKbdFlags2, heldBit, false);
        return;
    }
    if (flags(bda::kKbdFlags2) & heldBit) return;  // held down: no repeat
    setFlags(bda::kKbdFlags2, heldBit, true);
    setFlags(bda::kKbdFlags1, toggleBit, !(flags(bda::kKbdFlags1) & toggleBit));
    // The LED bits follow the locks: Scroll, Num, Caps are bits 4-6 of 40:17h.
    uint8_t leds = uint8_t((flags(bda::kKbdFlags1) >> 4) & kLedBits);
    m_.mem().wr8(bda::at(bda::kKbdLeds), uint8_t((flags(bda::kKbdLeds) & ~kLedBits) | leds));
}

// Letting go of Alt ends an Alt+keypad entry: the number typed becomes the
// character, with scan code 0.
void KeyboardBios::altReleased() {
    uint8_t value = flags(kAltKeypad);
    m_.mem().wr8(bda::at(kAltKeypad), 0);
    if (value != 0) store(value);
}

void KeyboardBios::keyPressed(uint8_t make, bool grey) {
    uint8_t shift = flags(bda::kKbdFlags1);
    kbd::ShiftState state;
    state.shift = shift & (kLeftShift | kRightShift);
    state.ctrl = shift & kCtrl;
    state.alt = shift & kAlt;
    state.capsLock = shift & kCapsLock;
    state.numLock = shift & kNumLock;

    if (state.ctrl && state.alt && make == kDelKey) return;  // no reboot on this machine
    if (make == kScrollKey) {
        ctrlBreak();
        return;
    }
    if (grey && make == kPrintScreenKey) {
        Regs r;
        m_.intr(0x05, r);
        return;
    }
    if (state.alt && !grey && !state.ctrl) {
        if (int digit = kbd::keypadDigitOf(make); digit >= 0) {
            m_.mem().wr8(bda::at(kAltKeypad), uint8_t(flags(kAltKeypad) * 10 + digit));
            return;
        }
        m_.mem().wr8(bda::at(kAltKeypad), 0);  // any other key ends the entry
    }
    if (auto word = kbd::keyWord(make, grey, state)) store(*word);
}

// Ctrl+Break: the buffer is emptied, the break flag set, INT 1Bh told, and
// a zero word left for whoever reads next.
void KeyboardBios::ctrlBreak() {
    buffer_.clear();
    m_.mem().wr8(bda::at(bda::kBreakFlag), 0x80);
    Regs r;
    m_.intr(0x1B, r);
    store(0x0000);
}

void KeyboardBios::store(uint16_t word) {
    if (!buffer_.push(word)) beepPending_ = true;
}

void KeyboardBios::beep() { speakerBeep(m_, kFullBeepDivisor, kFullBeepTime); }

}  // namespace vt
