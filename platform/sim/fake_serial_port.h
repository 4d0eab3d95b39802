// Test double of a COM port's UART end, for the controller tests: records
// every byte a controller sends with the instant it has fully arrived, lets a
// test send bytes to the controller at the line's pace and drive RTS.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/devices/serial_line.h"

namespace vt {

struct ArrivedByte {
    Nanos at;       // the instant its stop bit is over
    uint8_t byte;
    uint8_t errors;  // forced line errors
};

class FakeSerialPort : public SerialPort {
public:
    explicit FakeSerialPort(uint32_t baud = 9600) { format_.baud = baud; }

    void plug(SerialDevice& device) {
        device_ = &device;
        device.connect(*this);
    }

    void transmit(uint8_t byte, uint8_t forcedErrors) override {
        inFreeAt_ = std::max(inFreeAt_, clock_.now()) + format_.byteTime();
        arrived.push_back({inFreeAt_, byte, forcedErrors});
    }
    void sendBreak(Nanos duration) override { breaks.push_back({clock_.now(), duration}); }
    void setModemStatus(const ModemStatus& s) override { status_ = s; }
    ModemStatus modemStatus() const override { return status_; }
    LineFormat format() const override { return format_; }
    ModemControl modemControl() const override { return control_; }
    Scheduler& clock() override { return clock_; }

    void setRts(bool rts) {
        control_.rts = rts;
        device_->modemControlChanged(control_);
    }

    // The PC sends bytes back to back; each reaches the device one frame later.
    void sendToDevice(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) {
            outFreeAt_ = std::max(outFreeAt_, clock_.now()) + format_.byteTime();
            clock_.at(outFreeAt_, [this, b] { device_->receive(b, format_); });
        }
    }

    void run(Nanos duration) { clock_.advanceTo(clock_.now() + duration); }

    // The bytes that have arrived at the PC so far (from `since` on).
    std::vector<uint8_t> received(Nanos since = 0) const {
        std::vector<uint8_t> out;
        for (const auto& a : arrived)
            if (a.at <= clock_.now() && a.at >= since) out.push_back(a.byte);
        return out;
    }

    struct Break {
        Nanos at, duration;
    };
    std::vector<ArrivedByte> arrived;
    std::vector<Break> breaks;

private:
    Scheduler clock_;
    LineFormat format_;
    ModemControl control_;
    ModemStatus status_;
    SerialDevice* device_ = nullptr;
    Nanos inFreeAt_ = 0, outFreeAt_ = 0;
};

}  // namespace vt
