/*
 * Shows queued reports through ports +0 to +2: reading port +1 releases the shown half, and the
 * next half or report appears kHalfGap later through after(). The request line rises while
 * something is shown and drops on release; showPending_ covers each gap so queueTouchReport can
 * refuse a touch until the earlier report is fully read.
 */
#include "platform/sim/card_two_port.h"

#include <algorithm>

namespace vt {

TwoPortCard::TwoPortCard(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, uint16_t portCount,
                         int irq, bool switchFault)
    : CardDevice(ctx, glass, options, base, portCount, irq, kReportPeriod), switchFault_(switchFault) {}

uint16_t TwoPortCard::units(int v) { return uint16_t(std::clamp(v, 0, 0xFFF)); }

// Sixteenths of z held to 1-15, so a touch never reads as a lift: z 255 gives 15, z 10 gives 1.
uint8_t TwoPortCard::pressureNibble(int z) { return uint8_t(std::clamp(z / 16, 1, 15)); }

uint8_t TwoPortCard::in8(uint16_t port) {
    int offset = port - base();
    switch (offset) {
    case 0: return dataHigh();
    case 1: {
        uint8_t v = dataLow();
        release();
        return v;
    }
    case 2: {
        uint8_t status = setupBits();
        if (shown_ != Shown::Nothing) status |= kReportReady;
        if (shown_ == Shown::FirstHalf) status |= kFirstHalf;
        if (shown_ == Shown::EightBit) status |= kEightBit;  // a reading shown whole, in any mode
        return status;
    }
    default: return extraPort(offset);
    }
}

uint8_t TwoPortCard::dataHigh() const {
    switch (shown_) {
    case Shown::FirstHalf:
    case Shown::EightBit: return uint8_t(current_.first >> 4);
    case Shown::SecondHalf: return uint8_t(current_.second >> 4);
    case Shown::Nothing: break;
    }
    return 0;
}

uint8_t TwoPortCard::dataLow() const {
    switch (shown_) {
    case Shown::FirstHalf: return uint8_t((current_.first & 0x0F) << 4);
    // Low nibble of the second value above Z: second 84Fh with Z 8 reads F8h.
    case Shown::SecondHalf: return uint8_t(((current_.second & 0x0F) << 4) | (current_.z & 0x0F));
    case Shown::EightBit: return uint8_t(current_.second >> 4);
    case Shown::Nothing: break;
    }
    return 0;
}

void TwoPortCard::queueReport(const TwoPortReport& r) {
    queue_.push_back(r);
    if (shown_ == Shown::Nothing && !showPending_) showNext();
}

bool TwoPortCard::queueTouchReport(const TwoPortReport& r) {
    // False while a report is shown, between halves or queued, so a stale touch never waits in
    // line behind the current one.
    if (shown_ != Shown::Nothing || showPending_ || !queue_.empty()) return false;
    queueReport(r);
    return true;
}

void TwoPortCard::showNext() {
    showPending_ = false;
    if (queue_.empty()) return;
    current_ = queue_.front();
    queue_.pop_front();
    shown_ = current_.eightBit ? Shown::EightBit : Shown::FirstHalf;
    driveInterrupt(true);
}

void TwoPortCard::release() {
    if (shown_ == Shown::Nothing) return;
    driveInterrupt(false);
    if (shown_ == Shown::FirstHalf) {
        // During the gap the status shows nothing ready, and showPending_ stops queueReport from
        // calling showNext ahead of the second half.
        shown_ = Shown::Nothing;
        showPending_ = true;
        after(kHalfGap, [this] {
            showPending_ = false;
            shown_ = Shown::SecondHalf;
            driveInterrupt(true);
        });
        return;
    }
    shown_ = Shown::Nothing;
    showPending_ = true;
    after(kHalfGap, [this] { showNext(); });
}

}  // namespace vt
