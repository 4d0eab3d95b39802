#include "platform/sim/card_vireo_bus.h"

namespace vt {

namespace {

constexpr uint8_t kQuietReports = 0x01;   // "Q" byte 2: stop reporting and interrupting
constexpr uint8_t kResumeReports = 0x02;  // "Q" byte 2: report again

const vireo::Model& modelFor(int number) {
    static const vireo::Model unknown{0, '0', false, 0, 0, 0};
    const vireo::Model* model = vireo::findModel(number);
    return model ? *model : unknown;
}

}  // namespace

VireoBusCard::VireoBusCard(const DeviceContext& ctx, Glass& glass, const SimOptions& options, int model, uint16_t base, int irq)
    : CardDevice(ctx, glass, options, base, kPortCount, irq, kReportPeriod), responder_(modelFor(model), options),
      shown_(vireo::makePacket('A')) {
    responder_.setIrq(uint8_t(irq));
    powerOn();
}

uint8_t VireoBusCard::in8(uint16_t port) {
    int offset = port - base();
    uint8_t v = shown_[size_t(offset)];
    if (offset == 0 && !unread_) v |= kBusy;
    if (offset == 7) consume();
    return v;
}

void VireoBusCard::out8(uint16_t port, uint8_t value) {
    int offset = port - base();
    command_[size_t(offset)] = value;
    if (offset == 7) execute(command_);
}

void VireoBusCard::execute(const vireo::Packet& command) {
    if (faults().silent) return;
    for (const vireo::Packet& reply : responder_.replyTo(command)) send(reply);
    switch (command[0]) {
    case 'P':
        setInterruptLine(responder_.irq());
        interruptLineChanged(responder_.irq());
        break;
    case 'Q':
        if (command[1] == kQuietReports) quiet_ = true;
        if (command[1] == kResumeReports) quiet_ = false;
        updateRequest();
        break;
    default: break;
    }
}

void VireoBusCard::send(const vireo::Packet& p) {
    outbox_.push_back(p);
    if (!unread_ && !showPending_) showNext();
}

// Touch packets are not queued behind one the driver has not read yet: the
// card reports the finger as it is now, not as it was.
void VireoBusCard::sendTouchReport(const vireo::Packet& p) {
    if (quiet_ || unread_ || showPending_ || !outbox_.empty()) return;
    send(p);
}

void VireoBusCard::showNext() {
    showPending_ = false;
    if (outbox_.empty()) return;
    shown_ = outbox_.front();
    outbox_.pop_front();
    unread_ = true;
    updateRequest();
}

void VireoBusCard::consume() {
    if (!unread_) return;
    unread_ = false;
    updateRequest();
    showPending_ = true;
    after(kPacketGap, [this] { showNext(); });
}

void VireoBusCard::touchReading(const SensorReading& r) {
    last_ = r;
    sendTouchReport(responder_.touchReport(r));
}

void VireoBusCard::fingerLifted() {
    if (!quiet_) send(responder_.untouchReport(last_));
}

// A card that keeps transmitting repeats the end of the last touch.
void VireoBusCard::idleReport() { sendTouchReport(responder_.untouchReport(last_)); }

}  // namespace vt
