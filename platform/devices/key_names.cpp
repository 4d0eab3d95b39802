/*
 * Maps key names and characters to set-1 key codes and turns chords into byte sequences.
 * chordByName lowercases a name and strips Alt, Ctrl and Shift prefixes in any order. It then
 * looks the rest up in the named-key table or, for a single printable character, in the US
 * typing-key table. chordForChar uses the same typing table, plus Ctrl combinations for control
 * bytes. The append functions write make and break bytes with the E0h prefix for extended keys,
 * and appendChord brackets the key with its modifiers.
 */
#include "platform/devices/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vt::kbd {

namespace {

struct NamedKey {
    std::string_view name;  // lower case
    KeyCode key;
};

// Looked up by exact match on the lowercased name; keypad entries share make codes with the grey
// keys and differ only in the extended flag, so kp8 and up are both 48h.
constexpr NamedKey kNamedKeys[] = {
    {"esc", {0x01, false}},        {"escape", {0x01, false}},    {"enter", {0x1C, false}},
    {"return", {0x1C, false}},     {"tab", {0x0F, false}},       {"space", {0x39, false}},
    {"backspace", {0x0E, false}},
    // The grey cursor block of the enhanced keyboard.
    {"up", {0x48, true}},          {"down", {0x50, true}},       {"left", {0x4B, true}},
    {"right", {0x4D, true}},       {"home", {0x47, true}},       {"end", {0x4F, true}},
    {"pgup", {0x49, true}},        {"pageup", {0x49, true}},     {"pgdn", {0x51, true}},
    {"pagedown", {0x51, true}},    {"ins", {0x52, true}},        {"insert", {0x52, true}},
    {"del", {0x53, true}},         {"delete", {0x53, true}},
    {"f1", {0x3B, false}},         {"f2", {0x3C, false}},        {"f3", {0x3D, false}},
    {"f4", {0x3E, false}},         {"f5", {0x3F, false}},        {"f6", {0x40, false}},
    {"f7", {0x41, false}},         {"f8", {0x42, false}},        {"f9", {0x43, false}},
    {"f10", {0x44, false}},        {"f11", {0x57, false}},       {"f12", {0x58, false}},
    // Modifiers and locks on their own.
    {"shift", {0x2A, false}},      {"rshift", {0x36, false}},    {"ctrl", {0x1D, false}},
    {"rctrl", {0x1D, true}},       {"alt", {0x38, false}},       {"ralt", {0x38, true}},
    {"capslock", {0x3A, false}},   {"numlock", {0x45, false}},   {"scrolllock", {0x46, false}},
    {"break", {0x46, true}},       {"prtsc", {0x37, true}},      {"sysrq", {0x54, false}},
    // The numeric keypad (cursor or digit keys depending on Num Lock).
    {"kp7", {0x47, false}},        {"kp8", {0x48, false}},       {"kp9", {0x49, false}},
    {"kp4", {0x4B, false}},        {"kp5", {0x4C, false}},       {"kp6", {0x4D, false}},
    {"kp1", {0x4F, false}},        {"kp2", {0x50, false}},       {"kp3", {0x51, false}},
    {"kp0", {0x52, false}},        {"kp.", {0x53, false}},       {"kp*", {0x37, false}},
    {"kp-", {0x4A, false}},        {"kp+", {0x4E, false}},       {"kpenter", {0x1C, true}},
    {"kp/", {0x35, true}},
};

// The typing keys of the US layout: what each types alone and with Shift.
struct TypingKey {
    uint8_t make;
    char plain, shifted;
};

constexpr TypingKey kTypingKeys[] = {
    {0x29, '`', '~'},  {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'},  {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('},
    {0x0B, '0', ')'},  {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'},
    {0x12, 'e', 'E'},  {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'},
    {0x17, 'i', 'I'},  {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x2B, '\\', '|'}, {0x1E, 'a', 'A'}, {0x1F, 's', 'S'},  {0x20, 'd', 'D'}, {0x21, 'f', 'F'},
    {0x22, 'g', 'G'},  {0x23, 'h', 'H'}, {0x24, 'j', 'J'},  {0x25, 'k', 'K'}, {0x26, 'l', 'L'},
    {0x27, ';', ':'},  {0x28, '\'', '"'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},  {0x30, 'b', 'B'}, {0x31, 'n', 'N'},  {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'},  {0x35, '/', '?'}, {0x39, ' ', ' '},
};

// Linear search that checks plain before shifted on each key, so space, listed as both, comes out
// unshifted; a shifted character such as '!' returns the '1' key with Shift.
std::optional<KeyChord> printableChord(char c) {
    for (const auto& k : kTypingKeys) {
        if (k.plain == c) return KeyChord{{k.make, false}};
        if (k.shifted == c) return KeyChord{{k.make, false}, true};
    }
    return std::nullopt;
}

KeyChord withCtrl(char plain) {
    // Dereferences without a check, so plain must be a plain character in kTypingKeys.
    KeyChord chord = *printableChord(plain);
    chord.ctrl = true;
    return chord;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter keeps tolower defined for bytes above 7Fh.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Strips `prefix` from the front of `rest` when something is left after it.
bool takePrefix(std::string& rest, std::string_view prefix) {
    // The strict size test leaves a bare prefix alone, so a name like "ctrl+" is looked up whole
    // and is found in neither table.
    if (rest.size() <= prefix.size() || rest.compare(0, prefix.size(), prefix) != 0) return false;
    rest.erase(0, prefix.size());
    return true;
}

}  // namespace

std::optional<KeyChord> chordForChar(uint8_t c) {
    switch (c) {
        case '\r': return KeyChord{{0x1C, false}};
        case 0x1B: return KeyChord{{0x01, false}};
        case '\t': return KeyChord{{0x0F, false}};
        case '\b': return KeyChord{{0x0E, false}};
        case 0x1C: return withCtrl('\\');
        case 0x1D: return withCtrl(']');
        case 0x1E: return withCtrl('6');
        case 0x1F: return withCtrl('-');
        // DEL is Ctrl+Backspace: the third field of the chord is ctrl.
        case 0x7F: return KeyChord{{0x0E, false}, false, true};
        default: break;
    }
    // Control bytes 1-26 are Ctrl with the matching letter, so 03h gives Ctrl+C.
    if (c >= 1 && c <= 26) return withCtrl(char('a' + c - 1));
    if (c >= 0x20 && c < 0x7F) return printableChord(char(c));
    return std::nullopt;
}

std::optional<KeyChord> chordByName(std::string_view name) {
    std::string rest = lower(name);
    bool shift = false, ctrl = false, alt = false;
    // Each modifier at most once: "Alt+Alt+X" is a typing mistake, not a key.
    bool repeated = false;
    auto modifier = [&](const char* prefix, bool& held) {
        if (!takePrefix(rest, prefix)) return false;
        repeated |= held;
        return held = true;
    };
    // Each pass tries all three prefixes and repeats while any was stripped, so "Shift+Ctrl+F1"
    // loses shift+ in the first pass and ctrl+ in the second; the loop also stops as soon as a
    // prefix repeats.
    for (bool more = true; more && !repeated;) {
        more = modifier("alt+", alt);
        more |= modifier("ctrl+", ctrl);
        more |= modifier("shift+", shift);
    }
    if (repeated) return std::nullopt;
    std::optional<KeyChord> chord;
    for (const auto& k : kNamedKeys) {
        // The whole remainder must match a name; "A", lowercased, falls through to the
        // single-character case below and gives the a key without Shift.
        if (k.name == rest) chord = KeyChord{k.key};
    }
    if (!chord && rest.size() == 1 && rest[0] >= 0x20 && rest[0] < 0x7F) chord = printableChord(rest[0]);
    if (!chord) return std::nullopt;
    // Modifiers from the name are ORed onto any the character already needed, so "Shift+!" is the
    // same chord as "!".
    chord->shift |= shift;
    chord->ctrl |= ctrl;
    chord->alt |= alt;
    return chord;
}

KeyCode keypadDigit(int digit) {
    // Indexed by the digit, matching the kp0-kp9 make codes in kNamedKeys; the modulo folds values
    // above 9 back into the table.
    static constexpr std::array<uint8_t, 10> kMakes{0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    return KeyCode{kMakes[size_t(digit % 10)], false};
}

void appendMake(std::vector<uint8_t>& out, KeyCode k) {
    if (k.extended) out.push_back(scan::kExtendedPrefix);
    out.push_back(k.make);
}

void appendBreak(std::vector<uint8_t>& out, KeyCode k) {
    if (k.extended) out.push_back(scan::kExtendedPrefix);
    // The prefix precedes the break as well: Up gives E0h 48h down and E0h C8h up.
    out.push_back(uint8_t(k.make | scan::kBreakBit));
}

void appendChord(std::vector<uint8_t>& out, const KeyChord& chord) {
    // Modifiers go down as Ctrl, Alt, Shift and come up in reverse order; Ctrl+Left gives 1Dh, E0h
    // 4Bh, E0h CBh, 9Dh.
    if (chord.ctrl) appendMake(out, scan::kLeftCtrl);
    if (chord.alt) appendMake(out, scan::kLeftAlt);
    if (chord.shift) appendMake(out, scan::kLeftShift);
    appendMake(out, chord.key);
    appendBreak(out, chord.key);
    if (chord.shift) appendBreak(out, scan::kLeftShift);
    if (chord.alt) appendBreak(out, scan::kLeftAlt);
    if (chord.ctrl) appendBreak(out, scan::kLeftCtrl);
}

}  // namespace vt::kbd
