// The keys of a US 101-key keyboard as scan code set 1 sees them: names a
// host or a script uses ("Ctrl+Left", "F11", "Kp7"), the key behind each
// printable character, and the make/break byte sequences a key sends.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vt::kbd {

// One physical key: its set-1 make code, and whether the keyboard sends it
// behind an E0h prefix (the grey cursor block, right Ctrl/Alt, keypad Enter
// and slash).
struct KeyCode {
    uint8_t make = 0;
    bool extended = false;
};

namespace scan {
constexpr KeyCode kLeftShift{0x2A, false};
constexpr KeyCode kLeftCtrl{0x1D, false};
constexpr KeyCode kLeftAlt{0x38, false};
constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0;
}  // namespace scan

// A key together with the modifiers held around it.
struct KeyChord {
    KeyCode key;
    bool shift = false, ctrl = false, alt = false;
};

// "Esc", "Enter", "Up", "F12", "Kp7", "a", "!", ... with any combination of
// "Alt+", "Ctrl+" and "Shift+" prefixes, case-insensitive. Nothing for an
// unknown name.
std::optional<KeyChord> chordByName(std::string_view name);

// The key (and Shift/Ctrl) that types `c` on a US layout: printable ASCII,
// CR, Esc, Tab, Backspace and the control characters 01h-1Fh, 7Fh. Nothing
// for bytes no key produces (00h, 80h-FFh).
std::optional<KeyChord> chordForChar(uint8_t c);

// The numeric keypad key for a decimal digit (Alt+keypad entry).
KeyCode keypadDigit(int digit);

// Byte sequences as the keyboard sends them.
void appendMake(std::vector<uint8_t>& out, KeyCode k);
void appendBreak(std::vector<uint8_t>& out, KeyCode k);
// Modifiers down, key down and up, modifiers up in reverse order.
void appendChord(std::vector<uint8_t>& out, const KeyChord& chord);

}  // namespace vt::kbd
