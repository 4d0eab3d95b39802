// The host terminal as the front end needs it: raw input (no echo, no line
// editing, no signals from Ctrl+C/Ctrl+Z, so the PC gets those keys), the
// alternate screen, no automatic wrap, and xterm mouse reports (buttons,
// drags, SGR coordinates). The previous state comes back on every way out:
// the destructor (normal return and exceptions), and SIGINT, SIGTERM and
// SIGHUP, which are noted for the main loop to end cleanly; a second such
// signal restores the terminal from the handler and ends the process.
// SIGWINCH is noted so the screen can be redrawn at the new size.
//
// One RawTerminal may exist at a time.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

namespace vt {

class RawTerminal {
public:
    // Throws std::runtime_error when `inputFd` is not a terminal.
    RawTerminal(int inputFd, int outputFd);
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    // Puts the terminal back as it was; safe to call more than once.
    void restore();

    // Columns and rows; 80x25 when the terminal does not say.
    std::pair<int, int> size() const;

    // False once the terminal is gone (hung up, closed).
    bool write(std::string_view bytes);

    // Whatever input arrives within `wait` (returns at once when bytes are
    // there, a signal comes or `wakeFd`, when given, becomes readable). Sets
    // `closed` when the terminal hung up.
    std::string read(std::chrono::milliseconds wait, bool& closed, int wakeFd = -1);

    // The terminating signal received, 0 when none.
    int signalReceived() const;
    // True once after each change of the terminal's size.
    bool takeResize();

private:
    int in_, out_;
    bool active_ = false;
};

}  // namespace vt
