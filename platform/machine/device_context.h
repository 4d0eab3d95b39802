// What a device model sees of the PC it is plugged into: the port space it
// claims its registers in, the clock its timers run on, the interrupt lines
// it drives and the memory it may read (an adapter showing its video
// memory). Devices are written against this rather than the whole machine,
// so a test can build one from a few parts without booting a PC.
#pragma once

#include <concepts>

#include "platform/machine/clock.h"
#include "platform/machine/memory.h"
#include "platform/machine/pic8259.h"
#include "platform/machine/ports.h"

namespace vt {

// One interrupt request line (0-15) into the 8259 pair.
class IrqLine {
public:
    IrqLine(PicPair& pic, int line) : pic_(&pic), line_(line) {}
    void set(bool level) { pic_->setIrq(line_, level); }
    void raise() { set(true); }
    void lower() { set(false); }
    int number() const { return line_; }

private:
    PicPair* pic_;
    int line_;
};

class DeviceContext {
public:
    DeviceContext(PortBus& ports, Scheduler& clock, PicPair& pic, Memory& mem)
        : ports_(&ports), clock_(&clock), pic_(&pic), mem_(&mem) {}
    // The parts of a whole machine (Machine, or anything with the same four).
    template <class Pc>
        requires requires(Pc& pc) {
            { pc.ports() } -> std::same_as<PortBus&>;
            { pc.clock() } -> std::same_as<Scheduler&>;
            { pc.pic() } -> std::same_as<PicPair&>;
            { pc.mem() } -> std::same_as<Memory&>;
        }
    DeviceContext(Pc& pc) : DeviceContext(pc.ports(), pc.clock(), pc.pic(), pc.mem()) {}

    PortBus& ports() const { return *ports_; }
    Scheduler& clock() const { return *clock_; }
    Nanos now() const { return clock_->now(); }
    IrqLine irq(int line) const { return IrqLine(*pic_, line); }
    Memory& mem() const { return *mem_; }

private:
    PortBus* ports_;
    Scheduler* clock_;
    PicPair* pic_;
    Memory* mem_;
};

// The parts of a PC a device needs, on their own: for testing a device
// model without a machine. The interrupt controllers are set up as the
// BIOS leaves them (IRQ 0-7 at vectors 08h, 8-15 at 70h, nothing masked).
struct DeviceBench {
    DeviceBench() {
        pic.attach(ports);
        pic.initialise();
    }
    // Lets `d` of virtual time pass, running the timers due.
    void advance(Nanos d) { clock.advanceTo(clock.now() + d); }

    PortBus ports;
    Scheduler clock;
    PicPair pic;
    Memory mem;
    DeviceContext context{ports, clock, pic, mem};
};

}  // namespace vt
