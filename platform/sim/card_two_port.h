// The two-port reporting logic shared by the 616 and 731 cards.
//
// Port map (offsets from the base address):
//   +0  data, high byte of the 12-bit value (8-bit readings: the X byte)
//   +1  data, low nibble of the value in bits 7-4, the Z nibble in bits 3-0
//       of a second half (8-bit readings: the Y byte); reading this port
//       releases the half that is shown
//   +2  status (bits below)
//
// A report is a pair of 12-bit values. In 12-bit mode it is shown in two
// halves, first the X half (status bits 7 and 6 set), then the Y half with
// the Z nibble (bit 7 set, bit 6 clear); a touch report in 8-bit mode as one
// reading of the top eight bits with status bits 7 and 0 set. Reports that
// are not touches (mode announcements, identification) always come in
// halves. The card requests an interrupt while a half is
// shown and drops the request when the half is released.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/sim/card_device.h"

namespace vt {

struct TwoPortReport {
    uint16_t first = 0, second = 0;  // 12-bit values
    uint8_t z = 0;                   // nibble shown with the second half
    bool eightBit = false;           // shown as one 8-bit reading
};

class TwoPortCard : public CardDevice {
public:
    static constexpr uint8_t kReportReady = 0x80;  // a half (or 8-bit reading) is shown
    static constexpr uint8_t kFirstHalf = 0x40;    // the shown half is the first
    static constexpr uint8_t kSwitchFault = 0x02;  // the mode switches are in no valid setting
    static constexpr uint8_t kEightBit = 0x01;     // readings are 8-bit

    static constexpr Nanos kReportPeriod = 20 * kMillisecond;  // 50 reports a second
    static constexpr Nanos kHalfGap = 200 * kMicrosecond;      // conversion time between halves

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t, uint8_t) override {}

protected:
    TwoPortCard(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, uint16_t portCount, int irq,
                bool switchFault);

    // Status bits that describe the card's set-up (8-bit, switches, mode).
    virtual uint8_t setupBits() const = 0;
    // Port +3 and above, for cards that have them.
    virtual uint8_t extraPort(int offset) { return 0xFF; }

    // Queues a report; a touch report is dropped while the card is still
    // showing or holding an earlier one (the driver has not read it yet).
    void queueReport(const TwoPortReport& r);
    bool queueTouchReport(const TwoPortReport& r);
    void discardQueuedReports() { queue_.clear(); }
    bool switchFault() const { return switchFault_; }

    // The 12-bit units of a reading, and the pressure nibble of a touch
    // (1-15: zero Z means the finger has lifted).
    static uint16_t units(int v);
    static uint8_t pressureNibble(int z);

private:
    enum class Shown { Nothing, FirstHalf, SecondHalf, EightBit };

    void showNext();
    void release();
    uint8_t dataHigh() const;
    uint8_t dataLow() const;

    bool switchFault_;
    std::deque<TwoPortReport> queue_;
    TwoPortReport current_;
    Shown shown_ = Shown::Nothing;
    bool showPending_ = false;
};

}  // namespace vt
