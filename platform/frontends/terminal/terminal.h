// The terminal front end of vtpc: the virtual PC's text screen in an ANSI
// terminal (xterm, tmux, ssh), the keyboard as the PC keyboard and the
// mouse's left button as a finger on the glass. Ctrl+] leaves.
#pragma once

#include <chrono>

#include "platform/machine/clock.h"
#include "platform/pc/session.h"

namespace vt {

struct TerminalOptions {
    int inputFd = 0;   // must be a terminal
    int outputFd = 1;
    // Virtual time the machine runs between two looks at screen and keyboard.
    Nanos slice = 10 * kMillisecond;
    // How long a lone ESC waits for the rest of an escape sequence before it
    // counts as the Esc key.
    std::chrono::milliseconds escapeWait{40};
};

// Runs a booted session in the terminal until the shell ends, the user
// presses Ctrl+], or SIGINT/SIGTERM/SIGHUP arrive. The terminal is restored
// on every way out. Returns the last exit code the shell saw (0 if none),
// or 128 + the signal number. Throws std::runtime_error when the input is
// not a terminal.
int runTerminal(Session& session, const TerminalOptions& options = {});

}  // namespace vt
