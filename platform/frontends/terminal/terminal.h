// The terminal front end of vtpc: the virtual PC's text screen in an ANSI
// terminal (xterm, tmux, ssh), the keyboard as the PC keyboard and the
// mouse's left button as a finger on the glass. Ctrl+] leaves.
#pragma once

#include <chrono>

#include "platform/frontends/live/live_run.h"
#include "platform/machine/clock.h"
#include "platform/pc/session.h"

namespace vt {

struct TerminalOptions {
    int inputFd = 0;   // must be a terminal
    int outputFd = 1;
    // How the machine runs: the longest slice between two looks at screen
    // and keyboard, the first command, a recording.
    LiveOptions live = {};
    // How long a lone ESC waits for the rest of an escape sequence before it
    // counts as the Esc key.
    std::chrono::milliseconds escapeWait{40};
};

// Runs a booted session in the terminal until the shell ends, the user
// presses Ctrl+], or SIGINT/SIGTERM/SIGHUP arrive. The terminal is restored
// on every way out. Returns the last exit code the shell saw (0 if none),
// or 128 + the signal number. A recording is finished on the way out. Throws std::runtime_error when the input is
// not a terminal.
int runTerminal(Session& session, const TerminalOptions& options = {});

}  // namespace vt
