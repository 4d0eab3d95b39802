/*
 * Opens a terminal device raw and non-blocking, keeps the settings it had so the destructor can
 * put them back, and applies the guest's line format, DTR/RTS, break and status reads to it. open
 * checks its steps in order (open, isatty and tcgetattr, then the raw tcsetattr), and each failure
 * closes the descriptor and fills `error`. The pty flag fixed at open decides which failures
 * report keeps silent.
 */
#include "platform/host/host_tty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host/termios_settings.h"

namespace vt {

namespace {

bool isPseudoTerminal(int fd) {
#ifdef __linux__
    struct stat st;
    // A failed fstat counts as no pty, so failures are still reported.
    if (fstat(fd, &st) != 0) return false;
    unsigned maj = major(st.st_rdev);
    // 136-143: Unix98 pty slaves (/dev/pts/N); 3: legacy BSD-style slaves.
    return (maj >= 136 && maj <= 143) || maj == 3;
#else
    // Elsewhere only the name is checked; a null ttyname counts as no pty.
    const char* name = ttyname(fd);
    return name && std::strncmp(name, "/dev/pts/", 9) == 0;
#endif
}

std::string describeOpenFailure(const std::string& path, int err) {
    std::string text = "cannot open " + path + ": " + std::strerror(err);
    if (err == EACCES) text += " (is your user in the group that owns it, e.g. dialout?)";
    return text;
}

bool modemIoctlUnsupported(int err) { return err == ENOTTY || err == EINVAL; }

}  // namespace

std::unique_ptr<HostTty> HostTty::open(const std::string& path, std::string& error) {
    // O_NOCTTY stops the device becoming the controlling terminal; O_NONBLOCK keeps open and later
    // I/O from waiting on the line.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = describeOpenFailure(path, errno);
        return nullptr;
    }
    termios original;
    // `original` is captured before raw mode is applied, so the destructor restores the device's
    // own settings.
    if (!isatty(fd) || tcgetattr(fd, &original) != 0) {
        ::close(fd);
        error = path + " is not a terminal device (a serial port or a pty)";
        return nullptr;
    }
    termios raw = original;
    makeRawLine(raw);
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        // errno is saved first because close may overwrite it.
        int err = errno;
        ::close(fd);
        error = "cannot put " + path + " into raw mode: " + std::strerror(err);
        return nullptr;
    }
    return std::unique_ptr<HostTty>(new HostTty(fd, path, original, isPseudoTerminal(fd)));
}

HostTty::HostTty(int fd, std::string path, const termios& original, bool pty)
    : fd_(fd), path_(std::move(path)), original_(original), pty_(pty) {}

HostTty::~HostTty() {
    // Puts back the settings from open, undoing raw mode and any later setFormat.
    tcsetattr(fd_, TCSANOW, &original_);
    ::close(fd_);
}

void HostTty::report(Problem kind, const std::string& what, int err) {
    // exchange sets the flag and returns its old value in one step, so only the first caller per
    // kind prints, even across threads; err 0 prints `what` alone.
    if (pty_ || reported_[size_t(kind)].exchange(true)) return;
    std::fprintf(stderr, "%s: %s%s%s\n", path_.c_str(), what.c_str(), err ? ": " : "", err ? std::strerror(err) : "");
}

void HostTty::setFormat(const LineFormat& format) {
    termios t;
    if (tcgetattr(fd_, &t) != 0) return report(Problem::Format, "cannot read the line settings", errno);
    // The format is still applied after this warning.
    if (!parityRepresentable(format.parity))
        report(Problem::Format, std::string("this host cannot send parity ") + format.parity + "; sending none", 0);
    applyLineFormat(t, format);
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
        char what[80];
        // snprintf truncates anything past 79 characters.
        std::snprintf(what, sizeof what, "cannot set %u baud %u%c%u", unsigned(format.baud), unsigned(format.dataBits),
                      format.parity, unsigned(format.stopBits));
        report(Problem::Format, what, errno);
    }
}

void HostTty::setModemControl(const ModemControl& control) {
    bool active = !control.loopback;
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    // The && short-circuits: a failed DTR call skips RTS and leaves its errno for the report.
    bool ok = ioctl(fd_, active && control.dtr ? TIOCMBIS : TIOCMBIC, &dtr) == 0 &&
              ioctl(fd_, active && control.rts ? TIOCMBIS : TIOCMBIC, &rts) == 0;
    if (!ok && !(pty_ && modemIoctlUnsupported(errno))) report(Problem::ModemControl, "cannot set DTR/RTS", errno);
}

void HostTty::setBreak(bool on) {
    if (ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) != 0 && !pty_) report(Problem::Break, "cannot change the break state", errno);
}

std::optional<ModemStatus> HostTty::readModemStatus() {
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) == 0) return modemStatusFromBits(bits);
    // Printed once, but every failed call returns nullopt.
    report(Problem::ModemStatus, "cannot read the modem lines (CTS, DSR, DCD shown high from now on)", errno);
    return std::nullopt;
}

// TCIOFLUSH drops both the unsent output and the unread input.
void HostTty::discardPending() { tcflush(fd_, TCIOFLUSH); }

}  // namespace vt
