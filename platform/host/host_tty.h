// A host terminal device (a serial port or a pty) opened for the bridge:
// raw, non-blocking, its original settings put back when it is closed.
//
// Setting failures are reported once per kind on stderr for a real device
// and ignored for a pty, which has no line to set (no rate, no modem lines,
// no break) and may refuse some of it.
#pragma once

#include <termios.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices/serial_line.h"

namespace vt {

class HostTty {
public:
    // nullptr with `error` set when `path` cannot be opened or is no terminal.
    static std::unique_ptr<HostTty> open(const std::string& path, std::string& error);
    ~HostTty();
    HostTty(const HostTty&) = delete;
    HostTty& operator=(const HostTty&) = delete;

    int fd() const { return fd_; }
    bool isPty() const { return pty_; }
    const std::string& path() const { return path_; }

    void setFormat(const LineFormat& format);
    // DTR and RTS follow the guest; in loopback the 8250 holds its outputs
    // inactive, so the far side sees both low.
    void setModemControl(const ModemControl& control);
    void setBreak(bool on);
    // The device's CTS/DSR/RI/DCD, or nothing when it has no modem lines
    // to read (a pty, an adapter without them).
    std::optional<ModemStatus> readModemStatus();
    // Drops whatever is still waiting to go out or to be read, so closing
    // does not wait for a stalled or slow line.
    void discardPending();

    enum class Problem { Format, ModemControl, Break, ModemStatus, Write, Read, Overflow, Count };
    // Prints `what` with the current errno text once per kind of problem,
    // for real devices only.
    void report(Problem kind, const std::string& what, int err);

private:
    HostTty(int fd, std::string path, const termios& original, bool pty);

    int fd_;
    std::string path_;
    termios original_;
    bool pty_;
    std::array<std::atomic<bool>, size_t(Problem::Count)> reported_{};
};

}  // namespace vt
