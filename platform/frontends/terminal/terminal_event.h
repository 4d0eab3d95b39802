// What a terminal's input means to the PC: typed characters, named keys,
// the finger on the glass, and the host's own "leave" key.
#pragma once

#include <string>
#include <variant>

namespace vt {

// Characters typed, already in code page 437 (for Session::typeText).
struct TypedText {
    std::string bytes;
    bool operator==(const TypedText&) const = default;
};

// A key in the session's naming: "Up", "Alt+X", "Ctrl+F5", "Shift+Tab".
struct KeyPress {
    std::string name;
    bool operator==(const KeyPress&) const = default;
};

// The finger on the glass, in normalised 0..1 coordinates.
struct FingerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    double x = 0, y = 0;
    bool operator==(const FingerEvent&) const = default;
};

// The host escape key: the user wants to leave the virtual PC.
struct LeaveRequest {
    bool operator==(const LeaveRequest&) const = default;
};

using TerminalEvent = std::variant<TypedText, KeyPress, FingerEvent, LeaveRequest>;

}  // namespace vt
