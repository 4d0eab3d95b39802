// A private X server for tests that open windows: Xvfb on a display number
// it picks itself (-displayfd), so parallel tests never collide, and no
// waiting on the clock: the server names its display once it accepts
// clients. Stopped and reaped on destruction.
#pragma once

#include <sys/types.h>

#include <string>

namespace vt::testing {

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Whether an Xvfb binary is on the PATH.
    static bool installed();
    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace vt::testing
