/*
 * Names keys from the parts of a terminal escape sequence. csiKeyName looks the key up by tilde
 * code or final letter, then puts the modifiers from the second parameter in front. The SS3, Linux
 * console and Alt-prefix forms each have their own lookup.
 */
#include "platform/frontends/terminal/key_sequences.h"

#include <cctype>

namespace vt {
namespace {

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
std::string modifierPrefix(int parameter) {
    // An absent parameter (0) and 1 both mean no modifier; 7 gives bits 6, which is "Ctrl+Alt+".
    if (parameter < 2) return "";
    int bits = parameter - 1;
    std::string prefix;
    if (bits & 4) prefix += "Ctrl+";
    // Meta is named Alt, so Alt and Meta together still give a single "Alt+".
    if (bits & (2 | 8)) prefix += "Alt+";
    if (bits & 1) prefix += "Shift+";
    return prefix;
}

// The key of a letter final: cursor keys, Home/End and xterm's F1-F4.
std::optional<std::string> letterKey(char final) {
    switch (final) {
        case 'A': return "Up";
        case 'B': return "Down";
        case 'C': return "Right";
        case 'D': return "Left";
        case 'H': return "Home";
        case 'F': return "End";
        case 'P': return "F1";
        case 'Q': return "F2";
        case 'R': return "F3";
        case 'S': return "F4";
        default: return std::nullopt;
    }
}

// The key of "CSI n ~" (VT220 editing keypad and function keys; 1/4 and
// 7/8 are Home/End on the Linux console and rxvt).
std::optional<std::string> tildeKey(int code) {
    switch (code) {
        case 1: case 7: return "Home";
        case 2: return "Ins";
        case 3: return "Del";
        case 4: case 8: return "End";
        case 5: return "PgUp";
        case 6: return "PgDn";
        case 11: return "F1";
        case 12: return "F2";
        case 13: return "F3";
        case 14: return "F4";
        case 15: return "F5";
        case 17: return "F6";
        case 18: return "F7";
        case 19: return "F8";
        case 20: return "F9";
        case 21: return "F10";
        case 23: return "F11";
        case 24: return "F12";
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> csiKeyName(const std::vector<int>& params, char final) {
    auto param = [&](size_t i) { return i < params.size() ? params[i] : 0; };
    // Shift+Tab ignores its parameters and takes no extra modifiers.
    if (final == 'Z') return "Shift+Tab";
    // A final byte that is neither '~' nor a known letter gives nullopt.
    std::optional<std::string> key = final == '~' ? tildeKey(param(0)) : letterKey(final);
    if (!key) return std::nullopt;
    // CSI 15;5~ gives tildeKey(15) = F5 and modifier 5 = Ctrl, so the result is "Ctrl+F5".
    return modifierPrefix(param(1)) + *key;
}

std::optional<std::string> ss3KeyName(char final) { return letterKey(final); }

std::optional<std::string> linuxConsoleKeyName(char final) {
    if (final < 'A' || final > 'E') return std::nullopt;
    // A is F1 through E for F5.
    return "F" + std::to_string(final - 'A' + 1);
}

std::optional<std::string> altKeyName(char byte) {
    unsigned char c = static_cast<unsigned char>(byte);
    // The byte is tested as unsigned char, and letters are upper-cased, so ESC x gives "Alt+X".
    if (std::isalnum(c)) return std::string("Alt+") + char(std::toupper(c));
    switch (c) {
        case 0x7F: case 0x08: return "Alt+Backspace";
        case '\r': return "Alt+Enter";
        case '\t': return "Alt+Tab";
        case ' ': return "Alt+Space";
        default: return std::nullopt;
    }
}

}  // namespace vt
