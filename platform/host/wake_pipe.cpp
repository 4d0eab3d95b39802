#include "platform/host/wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vt {

WakePipe::WakePipe() {
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
}

WakePipe::~WakePipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void WakePipe::signal() {
    char one = 1;
    // A full pipe already wakes the reader; nothing else can go wrong here.
    [[maybe_unused]] ssize_t n = ::write(fds_[1], &one, 1);
}

void WakePipe::drain() {
    char buf[64];
    while (::read(fds_[0], buf, sizeof buf) > 0) {
    }
}

}  // namespace vt
