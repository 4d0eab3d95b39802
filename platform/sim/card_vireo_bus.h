// A Vireo controller on a bus card (the PC-bus 7601 and 7201; the Micro
// Channel 7702 and 7202 add their POS registers): eight ports hold one
// packet each way.
//
// Reading ports +0 to +7 gives the packet in the card's output register;
// port +0 shows the packet's letter with bit 7 clear while the packet is
// unread and bit 7 set once port +7 has been read (busy: nothing new yet).
// The card requests an interrupt while an unread packet waits. Writing
// ports +0 to +7 hands the card a command; it acts on it when port +7 is
// written, and its replies follow one after another in the output register.
//
// Commands are answered as every Vireo controller answers them; on the bus
// a "P" written back sets the interrupt line from its byte 4 (0: the card
// uses none), and "Q" with 01h in byte 2 quiets the card (no touch reports,
// no interrupts) until a "Q" with 02h. A touch ends with a "T" packet whose
// status has the untouch bit 2.
#pragma once

#include <deque>

#include "platform/sim/card_device.h"
#include "platform/sim/vireo_responder.h"

namespace vt {

class VireoBusCard : public CardDevice {
public:
    static constexpr uint16_t kPortCount = 8;
    static constexpr uint8_t kBusy = 0x80;                     // port +0: nothing unread
    static constexpr Nanos kReportPeriod = 10 * kMillisecond;  // 100 touch packets a second
    static constexpr Nanos kPacketGap = 100 * kMicrosecond;    // between two packets in the register

    VireoBusCard(const DeviceContext& ctx, Glass& glass, const SimOptions& options, int model, uint16_t base, int irq);

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    bool quiet() const { return quiet_; }

protected:
    // The card now uses `irq` (after a "P" command).
    virtual void interruptLineChanged(int irq) {}

    void touchReading(const SensorReading& r) override;
    void fingerLifted() override;
    void idleReport() override;

private:
    void execute(const vireo::Packet& command);
    void send(const vireo::Packet& p);
    void sendTouchReport(const vireo::Packet& p);
    void showNext();
    void consume();
    void updateRequest() { driveInterrupt(unread_ && !quiet_); }

    vireo::Responder responder_;
    vireo::Packet command_{};
    vireo::Packet shown_;
    bool unread_ = false;
    bool showPending_ = false;
    bool quiet_ = false;
    std::deque<vireo::Packet> outbox_;
    SensorReading last_;
};

}  // namespace vt
