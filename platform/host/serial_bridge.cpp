// The host serial bridge: a COM port's far side that is a terminal device on
// the host.
//
// Threads: the guest side calls the SerialDevice hooks (bytes from the PC,
// line settings, modem control, break) and they go straight to the device,
// none of them blocking. Bytes from the PC leave one frame time apart on the
// wall clock, at the rate the guest programmed, however fast the machine
// hands them over (after it caught up on virtual time the UART gives up
// several at once): a byte whose turn has not come waits. One host thread
// waits in poll() for bytes from the device, for the turn or for room to
// write what waits, and every few milliseconds reads the modem lines; it
// never touches machine state, it posts work that runs on the guest side at
// its next yield point.
// The machine also polls the device itself before virtual time catches up
// with the wall clock (the thread may not have had the processor while the
// host was loaded); one mutex around reading and posting keeps the bytes in
// order whichever side takes them.
#include "platform/host/serial_bridge.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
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

using WallClock = std::chrono::steady_clock;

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
    // What the bytes waiting to go out wait for.
    enum class Sending { Nothing, Turn, Room };
    void run();
    void readIncoming();
    void pollLine();
    int drainDevice();
    Sending sendDue();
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
    struct Outgoing {
        uint8_t byte;
        Nanos frame;  // its time on the line
    };
    std::deque<Outgoing> outgoing_;
    WallClock::time_point lineFreeAt_{};  // when the last byte written has left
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

void HostSerialBridge::receive(uint8_t byte, const LineFormat& format) {
    if (hungUp_) return;
    std::lock_guard lk(outgoingMx_);
    if (outgoing_.size() >= kMaxPendingOutput)
        return tty_->report(HostTty::Problem::Overflow, "the device takes no output; bytes from the PC are dropped", 0);
    bool waiting = !outgoing_.empty();
    outgoing_.push_back({byte, format.byteTime()});
    // A free line takes the byte at once; otherwise the device thread sends
    // it in its turn.
    if (!waiting && sendDue() != Sending::Nothing) wake_.signal();
}

// Writes the waiting bytes whose turn has come, each once the one before has
// had its frame time on the line; with outgoingMx_ held. What the rest wait
// for: their turn, or room on the device.
HostSerialBridge::Sending HostSerialBridge::sendDue() {
    while (!outgoing_.empty()) {
        const WallClock::time_point now = WallClock::now();
        if (now < lineFreeAt_) return Sending::Turn;
        ssize_t n = ::write(tty_->fd(), &outgoing_.front().byte, 1);
        if (n == 1) {
            lineFreeAt_ = now + std::chrono::nanoseconds(outgoing_.front().frame);
            outgoing_.pop_front();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Sending::Room;
        } else {
            tty_->report(HostTty::Problem::Write, "cannot write", n < 0 ? errno : 0);
            outgoing_.clear();
        }
    }
    return Sending::Nothing;
}

void HostSerialBridge::run() {
    using std::chrono::nanoseconds;
    while (!stopping_) {
        bool gone = hungUp_;
        Sending sending;
        WallClock::time_point turn;
        {
            std::lock_guard lk(outgoingMx_);
            sending = gone ? Sending::Nothing : sendDue();
            turn = lineFreeAt_;
        }
        // Wake for the next byte's turn, and every few milliseconds to read
        // the modem lines.
        std::optional<nanoseconds> wait;
        if (sending == Sending::Turn) wait = std::max(nanoseconds(0), nanoseconds(turn - WallClock::now()));
        if (modemLines_ && !gone) wait = std::min(wait.value_or(nanoseconds::max()), nanoseconds(kModemPollMillis * kMillisecond));
        timespec timeout{};
        if (wait) {
            timeout.tv_sec = time_t(wait->count() / int64_t(kSecond));
            timeout.tv_nsec = long(wait->count() % int64_t(kSecond));
        }
        pollfd fds[2] = {{wake_.readFd(), POLLIN, 0},
                         {gone ? -1 : tty_->fd(), short(POLLIN | (sending == Sending::Room ? POLLOUT : 0)), 0}};
        int n = ::ppoll(fds, 2, wait ? &timeout : nullptr, nullptr);
        if (n < 0 && errno != EINTR) return tty_->report(HostTty::Problem::Read, "waiting for the device failed", errno);
        if (fds[0].revents) wake_.drain();
        if (stopping_) return;
        short events = n > 0 ? fds[1].revents : 0;
        if (events & (POLLIN | POLLHUP | POLLERR)) readIncoming();
        if ((events & (POLLHUP | POLLERR)) && !hungUp_) hangUp(0);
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
