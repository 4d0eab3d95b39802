// Test helpers for the host serial bridge: a pty pair standing in for a
// serial cable to a host device, and a double of the UART's end of the
// line that delivers bytes one frame time apart on the machine's clock.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/serial_line.h"
#include "platform/machine/machine.h"

namespace vt::test {

// The master side is the "controller" end the test drives; the bridge opens
// the slave by name. The test keeps a slave descriptor of its own to read
// the line settings the bridge puts there.
class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slavePath_ = ptsname(master_);
        slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() {
        closeMaster();
        if (slave_ >= 0) ::close(slave_);
    }
    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }
    int slave() const { return slave_; }
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    bool writeMaster(const std::vector<uint8_t>& bytes) {
        return ::write(master_, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    // Reads from the master until `count` bytes came or `timeout` of wall
    // time passed without them.
    std::vector<uint8_t> readMaster(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
        std::vector<uint8_t> got;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (got.size() < count) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{master_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
            uint8_t buf[256];
            ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - got.size()));
            if (n <= 0) break;
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// The UART's end of the line as the far side sees it. The guest side calls
// program/setControl/send; bytes coming from the far side are recorded with
// the virtual time they finished arriving.
class LineDouble : public SerialPort {
public:
    struct Arrival {
        uint8_t byte;
        Nanos at;
    };

    explicit LineDouble(Machine& m) : m_(m) {}
    void plug(SerialDevice& device) {
        device_ = &device;
        device.connect(*this);
    }

    void program(const LineFormat& format) {
        format_ = format;
        device_->formatChanged(format);
    }
    void setControl(const ModemControl& control) {
        control_ = control;
        device_->modemControlChanged(control);
    }
    void send(uint8_t byte) {
        txFree_ = std::max(m_.now(), txFree_) + format_.byteTime();
        m_.clock().at(txFree_, [this, byte] { device_->receive(byte, format_); });
    }

    void transmit(uint8_t byte, uint8_t) override {
        rxFree_ = std::max(m_.now(), rxFree_) + format_.byteTime();
        m_.clock().at(rxFree_, [this, byte] { arrivals.push_back({byte, m_.now()}); });
    }
    void sendBreak(Nanos) override {}  // the bridge passes no breaks in
    void setModemStatus(const ModemStatus& s) override { status = s; }
    ModemStatus modemStatus() const override { return status; }
    LineFormat format() const override { return format_; }
    ModemControl modemControl() const override { return control_; }
    Scheduler& clock() override { return m_.clock(); }

    std::vector<Arrival> arrivals;
    ModemStatus status;

private:
    Machine& m_;
    SerialDevice* device_ = nullptr;
    LineFormat format_{9600, 8, 'N', 1};
    ModemControl control_;
    Nanos txFree_ = 0, rxFree_ = 0;
};

// A realtime machine whose guest does nothing but wait for events, run in
// short slices so work posted from the host side is taken promptly.
class IdleGuest {
public:
    explicit IdleGuest(Machine& m) : m_(m) {
        m_.setClockMode(ClockMode::Realtime);
        m_.startGuest([this] {
            for (;;) m_.idle();
        });
    }
    // Runs the guest on `work` at its next yield point.
    void onGuest(std::function<void()> work) {
        m_.post(std::move(work));
        m_.runFor(kSlice);
    }
    // Runs until `done` holds or `limit` of virtual (here: wall) time passed.
    bool runUntil(const std::function<bool()>& done, Nanos limit = 3 * kSecond) {
        Nanos end = m_.now() + limit;
        while (!done()) {
            if (m_.now() >= end) return false;
            m_.runFor(kSlice);
        }
        return true;
    }
    void runFor(Nanos d) {
        Nanos end = m_.now() + d;
        while (m_.now() < end) m_.runFor(kSlice);
    }

private:
    static constexpr Nanos kSlice = 2 * kMillisecond;
    Machine& m_;
};

}  // namespace vt::test
