// The serial port unit of the diagnostics: programs an 8250/16450 UART,
// hooks the port's interrupt line with its own receive routine, collects
// every received byte in a 4096-byte ring and hands the bytes out one at a
// time. It reaches the hardware as a DOS program does: UART and 8259 ports,
// the BIOS table of COM port addresses, and DOS's vector calls.
//
// Two builds exist. PORTSPY's takes COM1 to COM4 and any line 1 to 15 on
// either interrupt controller; VTSCOPE's takes COM1 or COM2, derives the
// line from the address, uses the master controller only and can send.
#pragma once

#include <cstdint>

#include "lib/serial/receive_buffer.h"
#include "platform/machine/guest.h"

namespace vt::serial {

enum class Build { Portspy, Vtscope };

class SerialUnit {
public:
    // Machine memory the unit keeps in its program's block: the receive
    // routine's entry point, then the receive buffer.
    static constexpr uint16_t kEntry = 0;
    static constexpr uint16_t kBuffer = 16;
    static constexpr uint16_t kAreaBytes = kBuffer + ReceiveBuffer::kBytes;

    // `area`: kAreaBytes of the program's own data area.
    SerialUnit(Guest& m, FarPtr area, Build build);
    // A unit still open when its program is left early (a fault, a halt)
    // gives the line and the vector back here, so no vector is left
    // pointing into a freed block.
    ~SerialUnit();
    SerialUnit(const SerialUnit&) = delete;
    SerialUnit& operator=(const SerialUnit&) = delete;

    // Opens COM `portNumber` at `rate` with the parity character ('E', 'O',
    // anything else none), 7 or 8 data bits and 1 or 2 stop bits. `irq` 0
    // derives the line from the port's address (PORTSPY's build; VTSCOPE's
    // always derives it). False, with no hardware touched, for a port
    // without an address in the BIOS table, a port or line the build does
    // not take, or a rate missing from BaudTable.
    bool OpenPort(int portNumber, int irq, uint32_t rate, char parity, int dataBits, int stopBits);
    void ClosePort();
    // The oldest received byte; false when none is waiting.
    bool ReadByte(uint8_t& byte);
    // VTSCOPE's build: sends when CTS comes and the transmitter empties in
    // time, else drops the byte.
    void SendByte(uint8_t byte);
    // A byte arrived while the ring was full and was lost.
    bool Overflow() const { return buffer_.overflow(); }

    bool opened() const { return opened_; }
    int portNumber() const { return portNumber_; }
    uint16_t base() const { return base_; }
    int irq() const { return irq_; }
    uint8_t vector() const { return vector_; }

private:
    bool locatePort(int portNumber, int irq);
    uint8_t lineControlFor(char parity, int dataBits, int stopBits) const;
    void receiveInterrupt();
    void endOfInterrupt();
    FarPtr dosGetVector(uint8_t n);
    void dosSetVector(uint8_t n, FarPtr to);
    void releaseWithoutYielding() noexcept;
    uint16_t reg(uint16_t offset) const { return uint16_t(base_ + offset); }

    Guest& m_;
    FarPtr area_;
    Build build_;
    ReceiveBuffer buffer_;

    bool opened_ = false;
    int portNumber_ = 0;
    uint16_t base_ = 0;
    int irq_ = 0;
    uint8_t vector_ = 0;
    uint16_t maskPort_ = 0;
    uint8_t maskBit_ = 0;
    FarPtr savedVector_;
};

}  // namespace vt::serial
