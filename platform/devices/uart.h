// The COM port UART: the National 8250, 16450 and 16550A as a PC sees them
// at base..base+7, with the interrupt output gated by OUT2 onto an IRQ line.
//
//   +0  RBR (read) / THR (write)        DLL when LCR bit 7 (DLAB) is set
//   +1  IER                             DLM when DLAB is set
//   +2  IIR (read) / FCR (write, 16550A only)
//   +3  LCR    +4  MCR    +5  LSR    +6  MSR    +7  SCR (not on the 8250)
//
// Characters take one frame time on the line at 115200 / divisor baud, on
// the machine's clock. The far side (SerialDevice) is plugged in with
// attach(); with nothing attached the line is idle and every modem status
// input is low.
//
// Choices where the data sheets leave room:
// - A character that arrives while the receiver holds an unread one (or the
//   16550A's receive FIFO is full) sets OE and is lost; the held data stay.
// - Divisor 0 stops the baud clock: the transmitter keeps its character
//   until a divisor is programmed and characters arriving meanwhile are not
//   sampled (lost, no error bits).
// - A break on the line loads one 00h character with BI; a break shorter
//   than a frame is a 00h character with FE.
// - The 8250 has no scratch register: +7 reads FFh and ignores writes.
// - In loopback the MCR outputs are inactive at the pins, so OUT2 closes the
//   interrupt gate and the far side sees DTR, RTS, OUT1 and OUT2 low; the
//   UART's own interrupt logic keeps working.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/devices/serial_line.h"
#include "platform/hw/uart.h"
#include "platform/machine/device_context.h"
#include "platform/devices/uart_settings.h"

namespace vt {

class Uart : public IoDevice, public SerialPort {
public:
    Uart(const DeviceContext& ctx, uint16_t base, int irq, UartModel model = UartModel::Uart16550A);
    ~Uart() override;
    Uart(const Uart&) = delete;
    Uart& operator=(const Uart&) = delete;

    // Plugs `device` into the port (replacing what hung there) and connects it.
    SerialDevice& attach(std::unique_ptr<SerialDevice> device);
    SerialDevice* farSide() { return device_.get(); }

    uint16_t base() const { return base_; }
    int irq() const { return irq_; }
    UartModel model() const { return model_; }
    // The level the UART drives onto its IRQ line (INTRPT gated by OUT2).
    bool irqLine() const { return irqLevel_; }

    // IoDevice: the eight registers.
    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    // SerialPort: the PC's end of the cable.
    void transmit(uint8_t byte, uint8_t forcedErrors = 0) override;
    void sendBreak(Nanos duration) override;
    void setModemStatus(const ModemStatus& status) override;
    ModemStatus modemStatus() const override;
    LineFormat format() const override;
    ModemControl modemControl() const override;
    Scheduler& clock() override { return ctx_.clock(); }

private:
    struct Received {
        uint8_t data = 0;
        uint8_t errors = 0;  // LSR bits PE, FE, BI
    };
    struct Incoming {  // a character (or a break) on its way over the line
        Nanos starts = 0;    // when the far side begins to send it
        bool isBreak = false;
        Nanos breakFor = 0;  // how long a break holds the line
        Nanos arrives = 0;
        Received ch;
    };

    uint8_t readRegister(int offset);
    void writeRegister(int offset, uint8_t value);

    // Receiver.
    bool fifoMode() const { return fifoEnabled_; }
    size_t receiveCapacity() const { return fifoMode() ? uart::kFifoSize : 1; }
    void scheduleArrival();
    void retimeLine();
    void arrive();
    void load(Received ch);
    uint8_t readRbr();
    void revealTopErrors();
    void restartTimeout();
    void clearReceiver();

    // Transmitter.
    void writeThr(uint8_t byte);
    void startShifting();
    void shiftDone();

    // Control, status and interrupts.
    void writeFcr(uint8_t value);
    void writeLcr(uint8_t value);
    void writeMcr(uint8_t value);
    void reportFormat();
    void updateModemInputs();
    uint8_t readLsr();
    uint8_t readMsr();
    uint8_t lsr() const;
    uint8_t interruptId() const;  // IIR bits 3-0
    uint8_t readIir();
    void updateIrq();
    bool loopback() const { return mcr_ & uart::kMcrLoopback; }

    DeviceContext ctx_;
    uint16_t base_;
    int irq_;
    IrqLine irqLine_;
    UartModel model_;
    std::unique_ptr<SerialDevice> device_;

    uint16_t divisor_ = 0;
    uint8_t ier_ = 0, lcr_ = 0, mcr_ = 0, scr_ = 0;
    uint8_t lineErrors_ = 0;  // OE, PE, FE, BI waiting to be read from LSR
    bool errorInFifo_ = false;
    bool fifoEnabled_ = false;
    size_t triggerLevel_ = 1;

    std::deque<Received> rx_;     // RBR, or the receive FIFO
    uint8_t lastRead_ = 0;
    std::deque<Incoming> line_;   // characters the far side has put on the line
    Nanos lineFreeAt_ = 0;
    Timer arrival_;               // the first character on the line arrives
    Timer timeout_;               // the character time-out
    bool timeoutPending_ = false;

    std::deque<uint8_t> tx_;      // THR, or the transmit FIFO
    bool shifting_ = false;
    uint8_t shiftRegister_ = 0;
    Timer shift_;                 // the shift register has sent its character
    bool thrEmptyPending_ = false;

    ModemStatus farStatus_;       // what the far side drives
    ModemStatus inputs_;          // what MSR shows (far side, or MCR in loopback)
    uint8_t msrDeltas_ = 0;

    LineFormat reportedFormat_;
    ModemControl reportedControl_;
    bool irqLevel_ = false;
};

}  // namespace vt
