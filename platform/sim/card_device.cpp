#include "platform/sim/card_device.h"

namespace vt {

bool isBusInterruptLine(int irq) {
    return (irq >= 2 && irq <= 7) || (irq >= 9 && irq <= 12) || irq == 14 || irq == 15;
}

int busInterruptLine(int irq) { return irq == 2 ? 9 : irq; }

CardDevice::CardDevice(Machine& m, Glass& glass, const SimOptions& options, uint16_t base, uint16_t portCount,
                       int irq, Nanos reportPeriod)
    : m_(m), glass_(glass), options_(options), base_(base), portCount_(portCount), irq_(irq),
      reportPeriod_(reportPeriod) {
    m_.ports().claim(base_, portCount_, this);
}

CardDevice::~CardDevice() {
    reporter_.reset();
    driveInterrupt(false);
    for (Scheduler::EventId id : pending_) m_.clock().cancel(id);
    m_.ports().release(base_, portCount_, this);
}

void CardDevice::powerOn() {
    // A card is never faster than its report period, even when it keeps
    // reporting without pause.
    Nanos period = reportPeriod_;
    TouchReporter::Timing timing{period, [period] { return period; }};
    reporter_ = std::make_unique<TouchReporter>(
        m_.clock(), glass_, timing, [this](const Finger& f) { report(f); },
        [this](const Finger&) {
            if (!faults().silent) fingerLifted();
        });
    if (faults().continuous) reporter_->runContinuously();
}

void CardDevice::driveInterrupt(bool level) {
    requesting_ = level;
    bool high = level && isBusInterruptLine(irq_);
    if (high == lineHigh_) return;
    m_.pic().setIrq(busInterruptLine(irq_), high);
    lineHigh_ = high;
}

void CardDevice::setInterruptLine(int irq) {
    bool level = requesting_;
    driveInterrupt(false);
    irq_ = irq;
    driveInterrupt(level);
}

void CardDevice::after(Nanos delay, std::function<void()> fn) {
    auto id = std::make_shared<Scheduler::EventId>();
    *id = m_.clock().after(delay, [this, id, fn = std::move(fn)] {
        pending_.erase(*id);
        fn();
    });
    pending_.insert(*id);
}

void CardDevice::report(const Finger& f) {
    if (faults().silent) return;
    if (f.down)
        touchReading(options_.sensor.read(f, rng_));
    else
        idleReport();
}

}  // namespace vt
