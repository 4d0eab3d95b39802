/*
 * Switches the host terminal to raw input with an alternate screen and mouse reports, and restores
 * it on every way out. The constructor saves the settings and descriptors in file-scope variables
 * before installing handlers, so the handlers find them ready. restore undoes the mode, the screen
 * and the handlers once, guarded by active_. Signals are only flagged; the caller polls
 * signalReceived and takeResize, while read waits in poll on the input and an optional wake
 * descriptor.
 */
#include "platform/frontends/terminal/raw_terminal.h"

#include <algorithm>
#include <climits>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <stdexcept>

namespace vt {
namespace {

// Alternate screen, no auto-wrap (a full last column must not scroll),
// mouse button and drag reports with SGR coordinates.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1006h";
// Undoes kEnter in reverse order, and also resets the style, shows the cursor and turns auto-wrap
// back on.
constexpr char kLeave[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// State the signal handlers need: plain data, set up before they are installed.
struct termios g_saved;
int g_inFd = -1, g_outFd = -1;
// Written by handlers and read by the main loop, which is why these are volatile sig_atomic_t.
volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_resized = 0;
// One saved action per entry of kTerminatingSignals, in the same order, put back by restore.
struct sigaction g_previous[3];
struct sigaction g_previousWinch;

void restoreFromHandler() {
    tcsetattr(g_inFd, TCSADRAIN, &g_saved);
    ssize_t ignored = ::write(g_outFd, kLeave, sizeof kLeave - 1);
    (void)ignored;
}

// The first terminating signal is only recorded. A second one, coming before the loop has restored
// the terminal, restores it here and resets the default action. It then raises the signal again so
// the process ends by it.
void onTerminatingSignal(int sig) {
    if (g_signal == 0) {
        g_signal = sig;  // the main loop notices and leaves cleanly
        return;
    }
    // The loop did not get there: put the terminal right and die of the signal.
    restoreFromHandler();
    signal(sig, SIG_DFL);
    raise(sig);
}

void onResize(int) { g_resized = 1; }

void install(int sig, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, previous);
}

// Loops over partial writes and retries interrupted ones. A zero-byte write or any other error
// returns false with the rest unsent.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

RawTerminal::RawTerminal(int inputFd, int outputFd) : in_(inputFd), out_(outputFd) {
    // g_saved must hold the original settings before any handler is installed, because the
    // handlers restore from it.
    if (!isatty(in_) || tcgetattr(in_, &g_saved) != 0)
        throw std::runtime_error("the terminal front end needs a terminal on its input");
    g_inFd = in_;
    g_outFd = out_;
    g_signal = 0;
    g_resized = 0;
    for (size_t i = 0; i < std::size(kTerminatingSignals); ++i)
        install(kTerminatingSignals[i], onTerminatingSignal, &g_previous[i]);
    install(SIGWINCH, onResize, &g_previousWinch);

    struct termios raw = g_saved;
    // Turns off CR/NL translation, the stripping of the eighth bit and XON/XOFF flow control, so
    // each typed byte arrives unchanged.
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    // With output processing off, a newline is no longer sent as CR LF, so all positioning uses
    // explicit cursor moves.
    raw.c_oflag &= ~tcflag_t(OPOST);
    // With ISIG off, Ctrl+C and Ctrl+Z raise no signals; with ICANON off, bytes arrive without
    // waiting for Enter.
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 0;  // reads return what is there
    raw.c_cc[VTIME] = 0;
    // Set before tcsetattr, so the restore() on failure still goes through and puts back the
    // handlers already installed.
    active_ = true;
    // TCSAFLUSH discards any input typed before raw mode began.
    if (tcsetattr(in_, TCSAFLUSH, &raw) != 0) {
        restore();
        throw std::runtime_error("cannot put the terminal into raw mode");
    }
    writeAll(out_, kEnter);
}

RawTerminal::~RawTerminal() { restore(); }

void RawTerminal::restore() {
    if (!active_) return;
    active_ = false;
    // TCSADRAIN waits for queued output to be sent before the settings change.
    tcsetattr(in_, TCSADRAIN, &g_saved);
    writeAll(out_, kLeave);
    for (size_t i = 0; i < std::size(kTerminatingSignals); ++i)
        sigaction(kTerminatingSignals[i], &g_previous[i], nullptr);
    sigaction(SIGWINCH, &g_previousWinch, nullptr);
}

std::pair<int, int> RawTerminal::size() const {
    struct winsize ws {};
    // The output descriptor is asked first, then the input. A failing ioctl or a zero size on both
    // falls back to 80x25.
    if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) return {ws.ws_col, ws.ws_row};
    if (ioctl(in_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) return {ws.ws_col, ws.ws_row};
    return {80, 25};
}

bool RawTerminal::write(std::string_view bytes) { return writeAll(out_, bytes); }

std::string RawTerminal::read(std::chrono::milliseconds wait, bool& closed, int wakeFd) {
    closed = false;
    struct pollfd fds[2] = {{in_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // poll takes an int timeout, so the wait is clamped to 0..INT_MAX milliseconds. Without a wake
    // descriptor, only the first entry is polled.
    long long ms = std::clamp<long long>(wait.count(), 0, INT_MAX);
    int ready = poll(fds, wakeFd >= 0 ? 2 : 1, int(ms));
    const struct pollfd& p = fds[0];
    if (ready <= 0 || !p.revents) return "";  // nothing, a signal came, or woken
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        closed = true;
        return "";
    }
    std::string bytes;
    char buffer[512];
    // With VMIN and VTIME at 0, each read returns at once. A short read means the pending input is
    // used up, so reading stops there.
    for (;;) {
        ssize_t n = ::read(in_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, size_t(n));
        if (size_t(n) < sizeof buffer) break;
    }
    return bytes;
}

int RawTerminal::signalReceived() const { return g_signal; }

bool RawTerminal::takeResize() {
    // The flag is cleared when taken, so several SIGWINCH arriving between calls report as one
    // resize.
    if (!g_resized) return false;
    g_resized = 0;
    return true;
}

}  // namespace vt
