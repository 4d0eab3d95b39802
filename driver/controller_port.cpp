// The hardware side of attaching to the controller: the IRQ vector and mask
// bit, the UART of a serial controller, the standard port that shares a bus
// card's line, and the end of interrupt.
#include "driver/resident_driver.h"

#include "platform/hw/bios_data.h"
#include "platform/hw/pic.h"
#include "platform/hw/uart.h"

namespace vt::vtdrvr {

namespace {

// Line control value for 8 data bits, no parity and 1 stop bit, written once the divisor latch is
// loaded.
constexpr uint8_t kEightNoneOne = 0x03;
// Interrupt-enable bit of a parallel port's control register, cleared by silenceSharedPort when
// the card shares an LPT line.
constexpr uint8_t kLptIrqEnable = 0x10;
// Offset of a parallel port's control register from its base, so LPT1 at 378h has its control at
// 37Ah.
constexpr uint16_t kLptControl = 2;

}  // namespace

uint8_t ResidentDriver::irqVector() const {
    // Each of the three IRQ helpers reads the line number again from the driver info record in the
    // driver's data segment, so a changed record takes effect on the next call.
    return pic::vectorOf(m_.mem().rd16(FarPtr(ds_, layout::kDriverInfo + info::kIrq)));
}

uint16_t ResidentDriver::maskPort() const {
    return pic::maskPortOf(m_.mem().rd16(FarPtr(ds_, layout::kDriverInfo + info::kIrq)));
}

uint8_t ResidentDriver::maskBit() const {
    return pic::maskBitOf(m_.mem().rd16(FarPtr(ds_, layout::kDriverInfo + info::kIrq)));
}

// Read-modify-write of the PIC mask register: only this line's bit is set or cleared, and every
// other line keeps its state.
void ResidentDriver::setIrqMasked(bool masked) {
    uint8_t mask = m_.in8(maskPort());
    m_.out8(maskPort(), masked ? uint8_t(mask | maskBit()) : uint8_t(mask & ~maskBit()));
}

void ResidentDriver::callHook(uint16_t hookOffset) {
    Regs r;
    r.ds = ds_;
    // The hook is a far pointer held at hookOffset in the hooks record; only DS is set, to the
    // driver's segment, before the far call.
    m_.farCall(RecordView(m_.mem(), hooks_).far(hookOffset), r);
}

// A port module handles attach itself through its enable hook. Otherwise the old vector is saved
// before it is replaced so detach can put it back. The mask state is read only after the port is
// set up, then the line is left masked.
void ResidentDriver::attachController() {
    if (portModule()) {
        callHook(port_hooks::kEnable);
        return;
    }
    savedVector_ = m_.vector(irqVector());
    m_.setVector(irqVector(), FarPtr(ds_, layout::kControllerInterrupt));
    if (serialPort())
        prepareSerialPort();
    else
        silenceSharedPort();
    irqWasMasked_ = (m_.in8(maskPort()) & maskBit()) != 0;
    setIrqMasked(true);
}

// Undoes attach in reverse: mask state first, then the port, and the saved vector last.
void ResidentDriver::detachController() {
    if (portModule()) {
        callHook(port_hooks::kDisable);
        return;
    }
    setIrqMasked(irqWasMasked_);
    uint16_t base = info().u16(info::kBasePort);
    if (serialPort()) {
        // Zero in IER and MCR stops every UART interrupt source and drops DTR, RTS and OUT2.
        m_.out8(uint16_t(base + uart::kIer), 0x00);
        m_.out8(uint16_t(base + uart::kMcr), 0x00);
    } else {
        restoreSharedPort();
    }
    m_.setVector(irqVector(), savedVector_);
}

void ResidentDriver::prepareSerialPort() {
    uint16_t base = info().u16(info::kBasePort);
    auto reg = [base](int offset) { return uint16_t(base + offset); };
    // With DLAB set, the IER and RBR/THR offsets reach the divisor latch high and low bytes. If
    // kBaudClock / rate is 12, then 00h goes high and 0Ch goes low.
    uint16_t divisor = uint16_t(uart::kBaudClock / info().u16(info::kBaudRate));
    m_.out8(reg(uart::kLcr), uart::kLcrDlab);
    m_.out8(reg(uart::kIer), uint8_t(divisor >> 8));
    m_.out8(reg(uart::kRbrThr), uint8_t(divisor));
    m_.out8(reg(uart::kLcr), kEightNoneOne);
    m_.out8(reg(uart::kIer), 0x00);
    // Reading LSR and then RBR clears any stale line status and received byte before the
    // received-data interrupt is enabled.
    m_.in8(reg(uart::kLsr));
    m_.in8(reg(uart::kRbrThr));
    m_.out8(reg(uart::kIer), uart::kIerReceivedData);
    uint8_t mcr = m_.in8(reg(uart::kMcr));
    // Other MCR bits are kept. OUT2 gates the UART interrupt onto the PC's line.
    m_.out8(reg(uart::kMcr), uint8_t(mcr | uart::kMcrDtr | uart::kMcrRts | uart::kMcrOut2));
}

// A card on line 3, 4, 5 or 7 shares it with COM2, COM1, LPT2 or LPT1: that
// port's interrupt output is switched off while the driver is enabled.
void ResidentDriver::silenceSharedPort() {
    // Zero means no shared port was touched, which makes restoreSharedPort do nothing. A serial or
    // Micro Channel install keeps it zero.
    sharedPort_ = 0;
    if (model_.connection == Connection::Bus) {
        struct Sharing {
            uint16_t irq, biosOffset, controlOffset;
            uint8_t bit;
        };
        constexpr Sharing kSharing[] = {
            {3, bda::kComPorts + 2, uart::kMcr, uart::kMcrOut2},
            {4, bda::kComPorts, uart::kMcr, uart::kMcrOut2},
            {5, bda::kLptPorts + 2, kLptControl, kLptIrqEnable},
            {7, bda::kLptPorts, kLptControl, kLptIrqEnable},
        };
        for (const Sharing& s : kSharing) {
            // Only the row whose line matches the configured IRQ acts. A zero BIOS entry means
            // that port is not installed, so nothing is silenced. Example: IRQ 7 with LPT1 at 378h
            // clears bit 10h of 37Ah.
            if (s.irq != info().u16(info::kIrq)) continue;
            uint16_t portBase = m_.mem().rd16(bda::at(s.biosOffset));
            if (portBase == 0) break;
            sharedPort_ = uint16_t(portBase + s.controlOffset);
            sharedBit_ = s.bit;
            uint8_t value = m_.in8(sharedPort_);
            // The bit's earlier state is recorded so restoreSharedPort can return it exactly.
            sharedBitWasSet_ = (value & s.bit) != 0;
            m_.out8(sharedPort_, uint8_t(value & ~s.bit));
        }
    }
    uint16_t base = info().u16(info::kBasePort);
    // Both reads of the card's first two ports discard their values.
    m_.in8(base);
    m_.in8(uint16_t(base + 1));
}

void ResidentDriver::restoreSharedPort() {
    if (sharedPort_ == 0) return;
    uint8_t value = m_.in8(sharedPort_);
    // Only the shared bit is put back as found; the port's other bits stay as they read now.
    m_.out8(sharedPort_, sharedBitWasSet_ ? uint8_t(value | sharedBit_) : uint8_t(value & ~sharedBit_));
}

void ResidentDriver::endOfInterrupt() {
    m_.cli();
    // A line on the slave PIC needs an EOI there and then on the master, because the slave
    // cascades through the master.
    if (pic::onSlave(info().u16(info::kIrq))) m_.out8(pic::kSlaveCommand, pic::kEoi);
    m_.out8(pic::kMasterCommand, pic::kEoi);
}

}  // namespace vt::vtdrvr
