// Turns the bytes a terminal in raw mode sends into PC input: UTF-8 text
// (as code page 437), control keys, the escape sequences of xterm, VT220
// and the Linux console for cursor, editing and function keys (with their
// Shift/Alt/Ctrl modifiers), Alt+key sent as an ESC prefix, and xterm mouse
// reports as a finger on the glass.
//
// A sequence may arrive split over several reads; the decoder keeps the
// incomplete part until the rest comes. A lone ESC cannot be told from the
// start of a sequence until the caller has waited a little: it then calls
// timeout(), which is what turns a pending ESC into the Esc key. The decoder
// itself never looks at a clock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/frontends/terminal/terminal_event.h"

namespace vt {

// The byte of the host escape key, Ctrl+] (GS, 1Dh): ends the session.
constexpr char kLeaveKeyByte = 0x1D;

class InputDecoder {
public:
    // The PC screen as drawn from the terminal's top left corner, in cells;
    // mouse positions are converted to glass coordinates relative to it.
    void setScreenSize(int cols, int rows);

    std::vector<TerminalEvent> feed(std::string_view bytes);
    // No further byte came within the escape wait.
    std::vector<TerminalEvent> timeout();
    // An incomplete sequence is waiting for more bytes (or for timeout()).
    bool waiting() const { return !pending_.empty(); }

private:
    class Parser;
    void decodePending(std::vector<TerminalEvent>& out);

    std::string pending_;
    int screenCols_ = 80, screenRows_ = 25;
    bool fingerDown_ = false;
};

}  // namespace vt
