// The 630: three-byte packets, a start byte (81h) then X and Y in 8-bit
// units (a sixteenth of the sensor's 12-bit range). It ends a touch by
// falling silent and does not echo.
//
// Commands come as three bytes, each acknowledged with 01h: the attention
// byte 01h, a command, its parameter. C1h sets the line rate code; C5h
// answers with the revision text line after the parameter's acknowledgement.
#pragma once

#include <array>
#include <string>

#include "platform/sim/serial_touch_controller.h"

namespace vt {

class Controller630 : public SerialTouchController {
public:
    Controller630(Glass& glass, const SimOptions& options);
    void receive(uint8_t byte, const LineFormat& format) override;

    static constexpr Nanos kReportPeriod = 20 * kMillisecond;  // 50 reports a second
    static constexpr uint8_t kStart = 0x81;
    static constexpr uint8_t kAttention = 0x01;
    static constexpr uint8_t kAcknowledge = 0x01;
    static constexpr uint8_t kWrongAcknowledge = 0x02;  // what a faulty controller answers
    static constexpr uint8_t kSetRate = 0xC1;
    static constexpr uint8_t kReportRevision = 0xC5;
    static constexpr char kRevisionText[] = "REV 1.3\r\n";

    static std::array<uint8_t, 3> packet(int x, int y);
    uint8_t rateCode() const { return rateCode_; }

private:
    enum class Expect { Attention, Command, Parameter };
    void reportTouch(const SensorReading& r) override;
    void acknowledge();

    Expect expect_ = Expect::Attention;
    uint8_t command_ = 0;
    uint8_t rateCode_ = 0xA6;
};

}  // namespace vt
