/*
 * Drives one UART port for a DOS program. OpenPort looks up the port and line, programs the rate
 * and framing, puts a receive routine on the line's vector, then unmasks the line and enables
 * interrupts on the UART. Each interrupt moves one byte from the data register into the ring in
 * the program's area, and ReadByte takes bytes out. ClosePort, or the destructor when the program
 * is left early, masks the line, silences the UART and puts the saved vector back.
 */
#include "lib/serial/serial_unit.h"

#include "lib/serial/baud_table.h"
#include "platform/hw/bios_data.h"
#include "platform/hw/pic.h"
#include "platform/hw/uart.h"

namespace vt::serial {

namespace {

// SendByte polls each status bit at most this many times, 32767 reads, before it drops the byte.
constexpr int kPollLimit = 0x7FFF;

}  // namespace

SerialUnit::SerialUnit(Guest& m, FarPtr area, Build build)
    : m_(m), area_(area), build_(build), buffer_(m.mem(), area + kBuffer) {}

SerialUnit::~SerialUnit() { releaseWithoutYielding(); }

bool SerialUnit::OpenPort(int portNumber, int irq, uint32_t rate, char parity, int dataBits, int stopBits) {
    // Closing first puts the old vector back, so the vector saved below is never the unit's own
    // routine.
    if (opened_) ClosePort();
    if (!locatePort(portNumber, irq)) return false;
    buffer_.reset();

    // Every refusal happens before the first port write, so a failed open leaves hardware and
    // vectors as they were.
    auto baud = findBaud(rate);
    if (!baud) return false;
    uint8_t lineControl = lineControlFor(parity, dataBits, stopBits);

    // With DLAB set, offsets 1 and 0 take the divisor. For 9600 that is 00h then 0Ch. Writing the
    // line control value clears DLAB again.
    m_.out8(reg(uart::kLcr), uart::kLcrDlab);
    m_.out8(reg(uart::kIer), baud->divisorHigh);
    m_.out8(reg(uart::kRbrThr), baud->divisorLow);
    m_.out8(reg(uart::kLcr), lineControl);
    m_.out8(reg(uart::kIer), 0x00);

    FarPtr entry = area_ + kEntry;
    // Saving the current vector before replacing it lets ClosePort and the destructor restore it.
    m_.registerRoutine(entry, [this](Regs&) { receiveInterrupt(); });
    savedVector_ = dosGetVector(vector_);
    dosSetVector(vector_, entry);

    // Interrupts stay off from here on. DLAB is cleared a second time, and reading line status and
    // the data register drops any status or byte already pending before the line is unmasked.
    m_.cli();
    m_.out8(reg(uart::kLcr), uint8_t(m_.in8(reg(uart::kLcr)) & 0x7F));
    m_.in8(reg(uart::kLsr));
    m_.in8(reg(uart::kRbrThr));
    m_.out8(maskPort_, uint8_t(m_.in8(maskPort_) & ~maskBit_));
    m_.out8(reg(uart::kIer), uart::kIerReceivedData);
    // OUT2 in this value lets the UART's request reach the controller. DTR and RTS are raised with
    // it.
    m_.out8(reg(uart::kMcr), uint8_t(m_.in8(reg(uart::kMcr)) | uart::kMcrDtrRtsOut2));
    // The flag is set before sti, so a close or the destructor run after any interrupt sees an
    // open unit.
    opened_ = true;
    m_.sti();
    return true;
}

// Port number, base address, line, vector and mask bit for this build.
bool SerialUnit::locatePort(int portNumber, int irq) {
    // Word n-1 of the BIOS COM address table. A zero word means the port has no address.
    auto biosAddress = [this](int n) { return m_.mem().rd16(bda::at(uint16_t(bda::kComPorts + 2 * (n - 1)))); };
    if (build_ == Build::Vtscope) {
        // VTSCOPE falls back to COM1 when COM2 has no address. There is no such fallback for COM1.
        if (portNumber == 2 && biosAddress(2) == 0) portNumber = 1;
        if (portNumber != 1 && portNumber != 2) return false;
    } else if (portNumber < 1 || portNumber > 4) {
        return false;
    }
    uint16_t base = biosAddress(portNumber);
    if (base == 0) return false;
    // Derived line: 3F8h gives 3+1 = 4 and 2F8h gives 2+1 = 3. An address of 1F00h gives 32, which
    // the check below refuses.
    if (build_ == Build::Vtscope || irq == 0) irq = (base >> 8) + 1;
    // A line outside the two controllers (an odd address in the BIOS table)
    // would program the wrong mask bit and vector: refuse it.
    int lastLine = build_ == Build::Vtscope ? 7 : 15;
    if (irq < 1 || irq > lastLine) return false;

    portNumber_ = portNumber;
    base_ = base;
    irq_ = irq;
    vector_ = pic::vectorOf(irq);
    maskPort_ = pic::maskPortOf(irq);
    maskBit_ = pic::maskBitOf(irq);
    return true;
}

uint8_t SerialUnit::lineControlFor(char parity, int dataBits, int stopBits) const {
    uint8_t value = 0x00;
    // Even parity sets 18h (parity enable plus even select) and odd sets 08h. Any other character
    // gives no parity.
    if (parity == 'E' || parity == 'e') value = 0x18;
    else if (parity == 'O' || parity == 'o') value = 0x08;
    // 7 data bits give 02h, and any other count gives 8 bits (03h). For example, 'E', 7, 1 gives
    // 1Ah.
    value |= dataBits == 7 ? 0x02 : 0x03;
    if (stopBits == 2) value |= 0x04;
    return value;
}

// One received byte per interrupt.
void SerialUnit::receiveInterrupt() {
    // Reading the data register is what drops the UART's request. Interrupts are off again before
    // the end-of-interrupt goes out.
    m_.sti();
    buffer_.store(m_.in8(reg(uart::kRbrThr)));
    m_.cli();
    endOfInterrupt();
}

void SerialUnit::endOfInterrupt() {
    // A line on the slave controller needs an EOI there first, then one on the master. VTSCOPE's
    // lines, 1 to 7, are all on the master.
    if (build_ == Build::Portspy && pic::onSlave(irq_)) m_.out8(pic::kSlaveCommand, pic::kEoi);
    m_.out8(pic::kMasterCommand, pic::kEoi);
}

void SerialUnit::ClosePort() {
    if (!opened_) return;
    m_.cli();
    // The line is masked before the UART is silenced. Clearing MCR also drops OUT2. The vector
    // goes back through DOS only after sti.
    m_.out8(maskPort_, uint8_t(m_.in8(maskPort_) | maskBit_));
    m_.out8(reg(uart::kIer), 0x00);
    m_.out8(reg(uart::kMcr), 0x00);
    m_.sti();
    dosSetVector(vector_, savedVector_);
    opened_ = false;
}

bool SerialUnit::ReadByte(uint8_t& byte) { return buffer_.take(byte); }

void SerialUnit::SendByte(uint8_t byte) {
    // Other builds drop the byte without touching the port.
    if (build_ != Build::Vtscope) return;
    // DTR, RTS and OUT2 are raised first, so the far side can answer with CTS.
    m_.out8(reg(uart::kMcr), uart::kMcrDtrRtsOut2);
    auto waitFor = [this](uint16_t offset, uint8_t bit) {
        for (int i = 0; i < kPollLimit; ++i)
            if (m_.in8(reg(offset)) & bit) return true;
        return false;
    };
    // The byte is dropped if CTS does not come or the transmitter does not empty within the poll
    // limit.
    if (!waitFor(uart::kMsr, uart::kMsrCts)) return;
    if (!waitFor(uart::kLsr, uart::kLsrThre)) return;
    m_.cli();
    m_.out8(reg(uart::kRbrThr), byte);
    m_.sti();
}

FarPtr SerialUnit::dosGetVector(uint8_t n) {
    Regs r;
    // DOS function 35h returns the vector in ES:BX, and function 25h below sets it from DS:DX.
    r.ax = uint16_t(0x3500 | n);
    m_.intr(0x21, r);
    return FarPtr(r.es, r.bx);
}

void SerialUnit::dosSetVector(uint8_t n, FarPtr to) {
    Regs r;
    r.ax = uint16_t(0x2500 | n);
    r.ds = to.seg;
    r.dx = to.off;
    m_.intr(0x21, r);
}

// The close sequence without yield points, so nothing can interrupt or halt
// it while the program's frame is being unwound.
void SerialUnit::releaseWithoutYielding() noexcept {
    // The flag is cleared before any write, so a later call does nothing. The vector is written
    // directly rather than through the DOS call.
    if (!opened_) return;
    opened_ = false;
    m_.out8WithoutYield(maskPort_, uint8_t(m_.in8WithoutYield(maskPort_) | maskBit_));
    m_.out8WithoutYield(reg(uart::kIer), 0x00);
    m_.out8WithoutYield(reg(uart::kMcr), 0x00);
    m_.setVector(vector_, savedVector_);
}

}  // namespace vt::serial
