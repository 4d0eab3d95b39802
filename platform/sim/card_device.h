// What every simulated touch card has in common: a block of I/O ports at its
// base address, one interrupt request line it can drive, and a sensor that
// samples the glass at the card's report rate while a finger is down (the
// shared report engine).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "platform/machine/device_context.h"
#include "platform/sim/bus_cards.h"
#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"
#include "platform/sim/touch_reporter.h"

namespace vt {

// Whether a card can be set to request `irq`: IRQ 2 to 7 on the 8-bit
// connector, 9 to 12, 14 and 15 on the 16-bit one.
bool isBusInterruptLine(int irq);
// The controller input a card's IRQ setting drives. On an AT the IRQ 2 pin
// of the bus is wired to IRQ 9 of the second controller.
int busInterruptLine(int irq);

class CardDevice : public BusCard, public IoDevice {
public:
    ~CardDevice() override;
    CardDevice(const CardDevice&) = delete;
    CardDevice& operator=(const CardDevice&) = delete;

    uint16_t base() const { return base_; }
    int interruptLine() const { return irq_; }  // 0: the card uses no line

protected:
    CardDevice(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, uint16_t portCount, int irq,
               Nanos reportPeriod);

    // Call once the derived card is fully built: from then on the card
    // samples the glass (all the time for a card that keeps reporting).
    void powerOn();

    // The card's request line follows `level`; changing the line first
    // drops the old one. Line 0, or one the bus does not have, is none.
    void driveInterrupt(bool level);
    void setInterruptLine(int irq);

    // Sampling hooks, called on the report-rate tick: a reading while the
    // finger is down, once when it has lifted, and on every tick of a card
    // that keeps reporting (fault) while nothing touches it.
    virtual void touchReading(const SensorReading& r) = 0;
    virtual void fingerLifted() = 0;
    virtual void idleReport() = 0;

    // Runs `fn` after `delay` of virtual time, unless the card is gone. A
    // card has one such step pending at a time: a new one replaces it.
    void after(Nanos delay, std::function<void()> fn);

    const ControllerFaults& faults() const { return options_.faults; }
    const SensorMapping& sensor() const { return options_.sensor; }

private:
    void report(const Finger& f);

    DeviceContext ctx_;
    Glass& glass_;
    SimOptions options_;
    uint16_t base_, portCount_;
    int irq_;
    bool requesting_ = false;  // the card has something to be read
    bool lineHigh_ = false;    // ... and its request line is up
    Nanos reportPeriod_;
    std::mt19937 rng_{7525};
    std::function<void()> step_;
    Timer stepTimer_;
    std::unique_ptr<TouchReporter> reporter_;
};

}  // namespace vt
