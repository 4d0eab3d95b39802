/*
 * Holds what every simulated card shares: its port claim for its lifetime, a touch reporter that
 * calls back into the card on each report and lift, its interrupt line, and one pending delayed
 * step. Derived cards call powerOn themselves, so the reporter's callbacks reach their overrides.
 */
#include "platform/sim/card_device.h"

#include <utility>

namespace vt {

bool isBusInterruptLine(int irq) {
    return (irq >= 2 && irq <= 7) || (irq >= 9 && irq <= 12) || irq == 14 || irq == 15;
}

int busInterruptLine(int irq) { return irq == 2 ? 9 : irq; }

// The step timer takes step_ out before running it, so a step may call after() to set the next
// one.
CardDevice::CardDevice(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, uint16_t portCount,
                       int irq, Nanos reportPeriod)
    : ctx_(ctx),
      glass_(glass),
      options_(options),
      base_(base),
      portCount_(portCount),
      irq_(irq),
      reportPeriod_(reportPeriod),
      stepTimer_(ctx.clock(), [this] { std::exchange(step_, nullptr)(); }) {
    ctx_.ports().claim(base_, portCount_, this);
}

CardDevice::~CardDevice() {
    // The reporter is dropped first so that no callback reaches a card being torn down.
    reporter_.reset();
    driveInterrupt(false);
    ctx_.ports().release(base_, portCount_, this);
}

void CardDevice::powerOn() {
    // A card is never faster than its report period, even when it keeps
    // reporting without pause.
    Nanos period = reportPeriod_;
    // Both the first and the repeated report use the same fixed period.
    TouchReporter::Timing timing{period, [period] { return period; }};
    reporter_ = std::make_unique<TouchReporter>(
        ctx_.clock(), glass_, timing, [this](const Finger& f) { report(f); },
        [this](const Finger&) {
            if (!faults().silent) fingerLifted();
        });
    if (faults().continuous) reporter_->runContinuously();
}

void CardDevice::driveInterrupt(bool level) {
    requesting_ = level;
    // With irq 0 or a non-bus line the line never goes high, but requesting_ still records the
    // request. Only changes are passed to the line.
    bool high = level && isBusInterruptLine(irq_);
    if (high == lineHigh_) return;
    ctx_.irq(busInterruptLine(irq_)).set(high);
    lineHigh_ = high;
}

void CardDevice::setInterruptLine(int irq) {
    // A pending request moves to the new line: it is dropped on the old line and raised again on
    // the new one.
    bool level = requesting_;
    driveInterrupt(false);
    irq_ = irq;
    driveInterrupt(level);
}

// Only one step is pending at a time; a second call replaces the first's function and rearms the
// timer.
void CardDevice::after(Nanos delay, std::function<void()> fn) {
    step_ = std::move(fn);
    stepTimer_.armAfter(delay);
}

void CardDevice::report(const Finger& f) {
    if (faults().silent) return;
    // When no finger is down, the card's idleReport decides whether anything is sent.
    if (f.down)
        touchReading(options_.sensor.read(f, rng_));
    else
        idleReport();
}

}  // namespace vt
