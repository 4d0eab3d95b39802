// The serial cable between a COM port's UART and whatever hangs on it.
//
// The UART implements SerialPort (its end of the cable as the far side sees
// it); a far-side device (a simulated touch controller, a bridge to a host
// serial device, nothing) implements SerialDevice. Bytes take real time on
// the line: one frame (start bit, data bits, parity, stop bits) at the
// programmed rate, on the machine's one clock.
#pragma once

#include <cstdint>

#include "platform/machine/clock.h"

namespace vt {

struct LineFormat {
    uint32_t baud = 0;     // 0: divisor not programmed (or zero)
    uint8_t dataBits = 8;  // 5 to 8
    char parity = 'N';     // 'N', 'O', 'E', 'M' (mark), 'S' (space)
    uint8_t stopBits = 1;  // 1 or 2 (1.5 with 5 data bits counts as 2)

    int frameBits() const { return 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits; }
    // Time one character takes on the line; a stopped clock (baud 0) is
    // treated as the slowest rate a PC UART can run.
    Nanos byteTime() const { return Nanos(frameBits()) * kSecond / (baud ? baud : 2); }
    bool operator==(const LineFormat&) const = default;
};

struct ModemControl {
    bool dtr = false, rts = false, out1 = false, out2 = false, loopback = false;
    bool operator==(const ModemControl&) const = default;
};

struct ModemStatus {
    bool cts = false, dsr = false, ri = false, dcd = false;
    bool operator==(const ModemStatus&) const = default;
};

// Errors a far side can force on a byte it sends (fault injection); the
// UART reports them in its line status register with the byte.
namespace line_error {
constexpr uint8_t kParity = 0x04;
constexpr uint8_t kFraming = 0x08;
}  // namespace line_error

// The PC's end of the cable, as the far side sees it.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Starts sending a byte towards the PC. It arrives in the receiver one
    // frame time after the line is free; bytes queue behind each other.
    virtual void transmit(uint8_t byte, uint8_t forcedErrors = 0) = 0;
    // Holds the line in the break state (space) for `duration`.
    virtual void sendBreak(Nanos duration) = 0;
    virtual void setModemStatus(const ModemStatus& status) = 0;
    virtual ModemStatus modemStatus() const = 0;
    virtual LineFormat format() const = 0;
    virtual ModemControl modemControl() const = 0;
    virtual Scheduler& clock() = 0;
};

// What hangs on a COM port.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Called once when the device is plugged into a port.
    virtual void connect(SerialPort& port) { port_ = &port; }
    // A byte sent by the PC has fully arrived (one frame time after the UART
    // started shifting it out); `format` is the framing it was sent with.
    virtual void receive(uint8_t byte, const LineFormat& format) = 0;
    virtual void modemControlChanged(const ModemControl&) {}
    virtual void formatChanged(const LineFormat&) {}
    virtual void breakChanged(bool on) {}

protected:
    SerialPort* port_ = nullptr;
};

}  // namespace vt
