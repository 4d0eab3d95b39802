#include "platform/sim/vireo_serial_controller.h"

namespace vt {

VireoSerialController::VireoSerialController(const vireo::Model& model, Glass& glass, const SimOptions& options)
    : SerialTouchController(glass, options, {kReportPeriod, int(sizeof(vireo::Frame))}),
      responder_(model, options) {}

VireoSerialController::~VireoSerialController() = default;

void VireoSerialController::connect(SerialPort& port) {
    linePump_.emplace(port.clock(), [this] { pump(); });
    SerialTouchController::connect(port);
}

// A controller that floods the line or babbles without pause ignores the
// PC's flow control.
bool VireoSerialController::mayTransmit() const {
    return port_->modemControl().rts || faults().overrun || faults().continuous;
}

void VireoSerialController::receive(uint8_t byte, const LineFormat&) {
    if (silent()) return;
    if (port_->modemControl().rts) send(std::span(&byte, 1));
    if (auto command = reader_.feed(byte)) {
        for (const vireo::Packet& reply : responder_.replyTo(*command)) outbox_.push_back(reply);
        pump();
    }
}

// A reply waiting for the line goes out when the line, at its new rate, is
// free.
void VireoSerialController::formatChanged(const LineFormat& format) {
    SerialTouchController::formatChanged(format);
    if (linePump_) linePump_->cancel();
    pump();
}

void VireoSerialController::reportTouch(const SensorReading& r) {
    if (!mayTransmit() || !outbox_.empty() || lineBusy()) return;
    sendPacket(responder_.touchReport(r));
}

void VireoSerialController::reportLift(const SensorReading& r) {
    outbox_.push_back(responder_.untouchReport(r));
    pump();
}

void VireoSerialController::sendPacket(const vireo::Packet& p) {
    vireo::Frame f = vireo::frame(p);
    if (faults().badChecksums) f[9] = uint8_t(f[9] + 1);
    send(f);
}

// Sends the next waiting packet once the line is free and RTS is up; a
// change of RTS calls again.
void VireoSerialController::pump() {
    if (!linePump_ || linePump_->armed() || outbox_.empty() || !mayTransmit()) return;
    if (lineBusy()) {
        linePump_->arm(lineFreeAt());
        return;
    }
    vireo::Packet next = outbox_.front();
    outbox_.pop_front();
    sendPacket(next);
    pump();
}

}  // namespace vt
