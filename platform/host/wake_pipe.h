// A self-pipe that wakes a thread blocked in poll(): signal() from any
// thread makes readFd() readable until drain() is called.
#pragma once

namespace vt {

class WakePipe {
public:
    WakePipe();  // throws std::system_error when no pipe can be made
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    int readFd() const { return fds_[0]; }
    void signal();
    void drain();

private:
    int fds_[2];
};

}  // namespace vt
