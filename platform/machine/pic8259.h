// Intel 8259A programmable interrupt controller, and the master/slave pair of
// an AT (slave cascaded on the master's IR2).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/hw/pic.h"
#include "platform/machine/ports.h"

namespace vt {

class Pic8259 : public IoDevice {
public:
    // Edge-triggered request line: a rising edge sets the IRR bit.
    void setLine(int ir, bool level);
    bool line(int ir) const { return lines_ & (1u << ir); }

    // Highest-priority unmasked request that outranks everything in service,
    // if any (the INT output).
    std::optional<int> pendingRequest() const;
    bool intOutput() const { return pendingRequest().has_value(); }
    // INTA cycle: moves the request into service and returns its IR number.
    int acknowledge(int ir);

    uint8_t vectorBase() const { return icw2_ & 0xF8; }
    uint8_t irr() const { return irr_; }
    uint8_t isr() const { return isr_; }
    uint8_t imr() const { return imr_; }
    bool autoEoi() const { return icw4_ & 0x02; }

    // Port 0 (command/ICW1/OCW2/OCW3) and port 1 (data/ICW2-4/OCW1), relative.
    uint8_t readPort(int a0);
    void writePort(int a0, uint8_t v);

    uint8_t in8(uint16_t port) override { return readPort(port & 1); }
    void out8(uint16_t port, uint8_t v) override { writePort(port & 1, v); }

    // Set-up as the BIOS leaves it: edge-triggered, given base, 8086 mode.
    void initialise(uint8_t base, bool slave);

private:
    int priorityOf(int ir) const { return (ir - lowestPriority_ - 1) & 7; }  // 0 = highest
    void nonSpecificEoi();

    uint8_t irr_ = 0, isr_ = 0, imr_ = 0xFF;
    uint8_t lines_ = 0;
    uint8_t icw1_ = 0, icw2_ = 0, icw3_ = 0, icw4_ = 0;
    int initStep_ = 0;  // 0 = operational; 2..4 = next ICW expected
    bool readIsr_ = false;
    int lowestPriority_ = 7;
    bool rotateOnAutoEoi_ = false;
    bool specialMask_ = false;
};

// The two controllers of an AT, IRQ 0-7 on the master and 8-15 on the slave.
class PicPair {
public:
    Pic8259 master, slave;

    void initialise() {
        master.initialise(pic::kMasterVectorBase, false);
        slave.initialise(pic::kSlaveVectorBase, true);
        master.writePort(1, 0x00);  // BIOS leaves everything unmasked but unused lines
        slave.writePort(1, 0x00);
    }
    void attach(PortBus& bus) {
        bus.claim(pic::kMasterCommand, 2, &master);
        bus.claim(pic::kSlaveCommand, 2, &slave);
    }

    void setIrq(int irq, bool level);
    void raise(int irq) { setIrq(irq, true); }
    void lower(int irq) { setIrq(irq, false); }

    bool pending() { syncCascade(); return master.intOutput(); }
    // Runs the INTA sequence and returns the interrupt vector, or nothing
    // when no request is pending.
    std::optional<uint8_t> acknowledge();

private:
    void syncCascade() { master.setLine(pic::kCascadeLine, slave.intOutput()); }
};

}  // namespace vt
