// How the AT BIOS turns a key press into the (scan code, character) word it
// keeps in the keyboard buffer, and how the read functions hand words out.
//
// The buffer holds the enhanced keyboard's words. Keys an 83/84-key keyboard
// did not have are marked so the original functions (00h/01h) can leave them
// out: character F0h ("fill-in", e.g. Alt+[) or a scan code above 84h (F11,
// Ctrl+Up, ...). The grey cursor keys carry character E0h, which the
// original functions turn into 00h like their keypad twins.
#pragma once

#include <cstdint>
#include <optional>

namespace vt::kbd {

constexpr uint8_t kGreyKeyAscii = 0xE0;
constexpr uint8_t kFillInAscii = 0xF0;
constexpr uint8_t kLastStandardScan = 0x84;

// The shift keys and locks that choose a key's meaning.
struct ShiftState {
    bool shift = false, ctrl = false, alt = false;
    bool capsLock = false, numLock = false;
};

// The buffer word for the make code `make` (`grey`: it came after E0h) in
// `state`; nothing when that combination gives no key. Shift, lock and
// Alt+keypad digit keys are not translated here: the keyboard interrupt
// keeps them as state.
std::optional<uint16_t> keyWord(uint8_t make, bool grey, const ShiftState& state);

// The digit a numeric keypad key stands for in Alt+keypad entry, or -1.
int keypadDigitOf(uint8_t make);

// What functions 00h/01h return for a buffered word; nothing when they skip it.
std::optional<uint16_t> forStandardRead(uint16_t word);
// What functions 10h/11h return for a buffered word.
uint16_t forEnhancedRead(uint16_t word);

}  // namespace vt::kbd
