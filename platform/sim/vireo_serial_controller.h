// A serial Vireo controller (7100, 7200, 7210, 7300, 7400, 7410).
//
// Flow control: the controller sends only while the PC raises RTS; replies
// wait in order until it does, and a touch report that cannot go out at once
// is skipped (the next one carries a fresher position). The end of a touch is
// a "T" packet with the untouch status, which waits for RTS like a reply.
// Echo: every byte received while RTS is raised is sent straight back; with
// RTS low nothing is echoed.
#pragma once

#include <deque>
#include <optional>

#include "platform/sim/serial_touch_controller.h"
#include "platform/sim/vireo_responder.h"

namespace vt {

class VireoSerialController : public SerialTouchController {
public:
    VireoSerialController(const vireo::Model& model, Glass& glass, const SimOptions& options);
    ~VireoSerialController() override;

    void connect(SerialPort& port) override;
    void receive(uint8_t byte, const LineFormat& format) override;
    void modemControlChanged(const ModemControl&) override { pump(); }
    void formatChanged(const LineFormat& format) override;

    // 96 reports a second at 9600 baud: the line is the limit.
    static constexpr Nanos kReportPeriod = 10 * kMillisecond;

private:
    void reportTouch(const SensorReading& r) override;
    void reportLift(const SensorReading& r) override;
    bool mayTransmit() const;
    void sendPacket(const vireo::Packet& p);
    void pump();

    vireo::Responder responder_;
    vireo::FrameReader reader_;
    std::deque<vireo::Packet> outbox_;
    std::optional<Timer> linePump_;  // waits for the line to be free
};

}  // namespace vt
