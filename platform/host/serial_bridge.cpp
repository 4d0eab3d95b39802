// The host serial bridge: a COM port's far side that is a terminal device on
// the host.
//
// Threads: the guest side calls the SerialDevice hooks (bytes from the PC,
// line settings, modem control, break) and they go straight to the device,
// none of them blocking. One host thread waits in poll() for bytes from the
// device, for room to write what the device could not take at once, and
// every few milliseconds reads the modem lines; it never touches machine
// state, it posts work that runs on the guest side at its next yield point.
// The machine also polls the device itself before virtual time catches up
// with the wall clock (the thread may not have had the processor while the
// host was loaded); one mutex around reading and posting keeps the bytes in
// order whichever side takes them.
#include "platform/host/serial_bridge.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/host/host_tty.h"
#include "platform/host/wake_pipe.h"

namespace vt {

namespace {

// Bytes from the PC held while the device cannot take them. The line drains
// at the rate the guest programmed, so this only fills when nothing reads
// the far end (a pty nobody listens on); then further bytes are dropped, as
// on a cable with nothing attached.
constexpr size_t kMaxPendingOutput = 4096;
constexpr int kModemPollMillis = 5;
// What the PC sees when the device has no modem lines to read (a pty): a
// peer that is there and ready, so programs that wait for handshake go on.
constexpr ModemStatus kNoModemLines{.cts = true, .dsr = true, .ri = false, .dcd = true};

// What posted work reaches: the UART while the bridge lives, nothing after,
// so work still queued in the machine when the bridge goes away is dropped.
struct PortLink {
    std::atomic<SerialPort*> port{nullptr};
};

class HostSerialBridge final : public SerialDevice {
public:
    HostSerialBridge(std::unique_ptr<HostTty> tty, Machine& m) : tty_(std::move(tty)), machine_(m) {
        inputPoll_ = machine_.addHostInputPoll([this] { pollLine(); });
    }
    ~HostSerialBridge() override;

    void connect(SerialPort& port) override;
    void receive(uint8_t byte, const LineFormat&) override;
    void modemControlChanged(const ModemControl& control) override { tty_->setModemControl(control); }
    void formatChanged(const LineFormat& format) override { tty_->setFormat(format); }
    void breakChanged(bool on) override { tty_->setBreak(on); }

private:
    void run();
    void readIncoming();
    void pollLine();
    int drainDevice();
    void flushOutgoing();
    void watchModemLines();
    void hangUp(int err);
    void handToGuest(std::function<void(SerialPort&)> work);

    std::unique_ptr<HostTty> tty_;
    Machine& machine_;
    std::shared_ptr<PortLink> link_ = std::make_shared<PortLink>();
    WakePipe wake_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> hungUp_{false};
    int inputPoll_ = -1;
    std::mutex readMx_;  // held while bytes are read and handed to the guest
    std::mutex outgoingMx_;
    std::vector<uint8_t> outgoing_;
    bool modemLines_ = false;  // the device thread's own after connect
    ModemStatus lastStatus_;
    std::thread thread_;
};

HostSerialBridge::~HostSerialBridge() {
    machine_.removeHostInputPoll(inputPoll_);
    stopping_ = true;
    wake_.signal();
    if (thread_.joinable()) thread_.join();
    link_->port = nullptr;
    // The PC is gone: nothing still queued in the kernel is worth waiting
    // for (closing a serial port otherwise waits for its output to drain).
    tty_->discardPending();
}

void HostSerialBridge::connect(SerialPort& port) {
    port_ = &port;
    link_->port = &port;
    tty_->setFormat(port.format());
    tty_->setModemControl(port.modemControl());
    std::optional<ModemStatus> status = tty_->readModemStatus();
    modemLines_ = status.has_value();
    lastStatus_ = status.value_or(kNoModemLines);
    port.setModemStatus(lastStatus_);
    thread_ = std::thread([this] { run(); });
}

void HostSerialBridge::receive(uint8_t byte, const LineFormat&) {
    if (hungUp_) return;
    std::lock_guard lk(outgoingMx_);
    if (outgoing_.empty()) {
        ssize_t n;
        do n = ::write(tty_->fd(), &byte, 1);
        while (n < 0 && errno == EINTR);
        if (n == 1) return;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return tty_->report(HostTty::Problem::Write, "cannot write", errno);
        outgoing_.push_back(byte);
        wake_.signal();  // the device thread now waits for room as well
        return;
    }
    if (outgoing_.size() >= kMaxPendingOutput)
        return tty_->report(HostTty::Problem::Overflow, "the device takes no output; bytes from the PC are dropped", 0);
    outgoing_.push_back(byte);
}

void HostSerialBridge::run() {
    while (!stopping_) {
        bool gone = hungUp_;
        bool pendingOutput;
        {
            std::lock_guard lk(outgoingMx_);
            pendingOutput = !outgoing_.empty();
        }
        pollfd fds[2] = {{wake_.readFd(), POLLIN, 0},
                         {gone ? -1 : tty_->fd(), short(POLLIN | (pendingOutput ? POLLOUT : 0)), 0}};
        int n = ::poll(fds, 2, modemLines_ && !gone ? kModemPollMillis : -1);
        if (n < 0 && errno != EINTR) return tty_->report(HostTty::Problem::Read, "waiting for the device failed", errno);
        if (fds[0].revents) wake_.drain();
        if (stopping_) return;
        short events = n > 0 ? fds[1].revents : 0;
        if (events & (POLLIN | POLLHUP | POLLERR)) readIncoming();
        if ((events & (POLLHUP | POLLERR)) && !hungUp_) hangUp(0);
        if (events & POLLOUT) flushOutgoing();
        if (modemLines_ && !hungUp_) watchModemLines();
    }
}

void HostSerialBridge::readIncoming() {
    int gone;
    {
        std::lock_guard lk(readMx_);
        gone = drainDevice();
    }
    if (gone >= 0) hangUp(gone);
}

// The machine's look at the line before it catches up with the wall clock;
// a hang-up is left to the device thread.
void HostSerialBridge::pollLine() {
    if (hungUp_ || stopping_ || !port_) return;
    std::lock_guard lk(readMx_);
    drainDevice();
}

// Hands everything waiting on the device to the guest: -1 once nothing
// more waits, or the error that ended the line (0 at its end).
int HostSerialBridge::drainDevice() {
    uint8_t buf[256];
    for (;;) {
        ssize_t n = ::read(tty_->fd(), buf, sizeof buf);
        if (n > 0) {
            handToGuest([bytes = std::vector<uint8_t>(buf, buf + n)](SerialPort& port) {
                for (uint8_t b : bytes) port.transmit(b);
            });
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
        return n < 0 ? errno : 0;
    }
}

void HostSerialBridge::flushOutgoing() {
    std::lock_guard lk(outgoingMx_);
    while (!outgoing_.empty()) {
        ssize_t n = ::write(tty_->fd(), outgoing_.data(), outgoing_.size());
        if (n > 0) {
            outgoing_.erase(outgoing_.begin(), outgoing_.begin() + n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            tty_->report(HostTty::Problem::Write, "cannot write", n < 0 ? errno : 0);
            outgoing_.clear();
        }
    }
}

void HostSerialBridge::watchModemLines() {
    std::optional<ModemStatus> status = tty_->readModemStatus();
    if (!status) {
        modemLines_ = false;
        status = kNoModemLines;
    }
    if (*status == lastStatus_) return;
    lastStatus_ = *status;
    handToGuest([s = *status](SerialPort& port) { port.setModemStatus(s); });
}

void HostSerialBridge::hangUp(int err) {
    hungUp_ = true;
    tty_->report(HostTty::Problem::Read, "the device hung up; the PC's port is left without a far side", err);
    std::lock_guard lk(outgoingMx_);
    outgoing_.clear();
}

void HostSerialBridge::handToGuest(std::function<void(SerialPort&)> work) {
    machine_.post([link = link_, work = std::move(work)] {
        if (SerialPort* port = link->port.load()) work(*port);
    });
}

}  // namespace

std::unique_ptr<SerialDevice> makeHostSerialBridge(const std::string& device, Machine& m, std::string& error) {
    std::unique_ptr<HostTty> tty = HostTty::open(device, error);
    if (!tty) return nullptr;
    try {
        return std::make_unique<HostSerialBridge>(std::move(tty), m);
    } catch (const std::system_error& e) {
        error = device + ": " + e.what();
        return nullptr;
    }
}

}  // namespace vt
