// The serial line: port set-up from the BIOS COM table, UART programming, the
// quiet check, the byte transport of the 630 and 730, and the handshake and
// FIFO report.
#include "driver/detection_session.h"
#include "platform/hw/bios_data.h"
#include "platform/hw/uart.h"

namespace vt::vtdrvr::detection {

namespace {

constexpr uint8_t kEightNoneOne = 0x03;
constexpr uint8_t kFifoOn = 0xC7;  // enable, clear both FIFOs, trigger at 14 bytes
constexpr int kQuietPasses = 11;
constexpr uint32_t kQuietPassTicks = 3;
constexpr int kPollAttempts = 30000;
constexpr uint8_t kMcrTransmit = 0x0B;  // DTR, RTS, OUT2

bool dataReady(Session& s) { return (s.in(uart::kLsr) & uart::kLsrDataReady) != 0; }

// One pass of the quiet check: every byte arriving during the pass is taken.
bool bytesDuringPass(Session& s) {
    bool seen = false;
    s.waitTicks(kQuietPassTicks, [&] {
        if (dataReady(s)) {
            s.in(uart::kRbrThr);
            seen = true;
        }
        return false;
    });
    return seen;
}

}  // namespace

void programUart(Session& s) {
    uint16_t divisor = uint16_t(uart::kBaudClock / s.request.baudRate);
    s.out(uart::kLcr, uart::kLcrDlab);
    s.out(uart::kRbrThr, uint8_t(divisor));
    s.out(uart::kIer, uint8_t(divisor >> 8));
    s.out(uart::kLcr, kEightNoneOne);
    s.out(uart::kIer, 0x00);
}

bool serialPortSetup(Session& s) {
    s.base = s.m.mem().rd16(bda::at(uint16_t(bda::kComPorts + 2 * (s.request.comPort - 1))));
    if (s.irq == 0) s.irq = uint8_t((s.base >> 8) + 1);
    if (s.base == 0) return s.fail(kComPortNotInstalled);
    programUart(s);
    bool quietChecked = s.model.collection == Collection::FourByte || s.model.collection == Collection::StartByte ||
                        s.model.collection == Collection::SixByte;
    if (quietChecked) quietCheck(s);
    return true;
}

void quietCheck(Session& s) {
    for (int pass = 0; pass < kQuietPasses; ++pass) {
        if (!bytesDuringPass(s)) return;
    }
    s.warnTransmittingContinuously();
}

bool sendControllerByte(Session& s, uint8_t byte) {
    s.out(uart::kMcr, kMcrTransmit);
    for (int i = 0; i < kPollAttempts; ++i) {
        if (s.in(uart::kLsr) & uart::kLsrThre) {
            s.outWithInterruptsOff(uart::kRbrThr, byte);
            return true;
        }
    }
    return s.fail(kCannotOutput);
}

std::optional<uint8_t> receiveControllerByte(Session& s) {
    if (!dataReady(s)) return std::nullopt;
    bool wasEnabled = s.m.interruptsEnabled();
    s.m.cli();
    uint8_t byte = s.in(uart::kRbrThr);
    if (wasEnabled) s.m.sti();
    return byte;
}

void handshakeAndFifoReport(Session& s) {
    s.result.fifoInUse = false;
    uint8_t msr = s.in(uart::kMsr);
    std::string line = "Handshaking present: ";
    if (msr & uart::kMsrDsr) line += "DSR ";
    if (msr & uart::kMsrCts) line += "CTS";
    if (!(msr & (uart::kMsrDsr | uart::kMsrCts))) line += "None";
    s.print(line + "\r\n");
    if (s.request.fifoAllowed && s.model.vireoFamily && s.request.baudRate >= 9600) {
        s.out(uart::kIirFcr, kFifoOn);
        if ((s.in(uart::kIirFcr) & uart::kIirFifosEnabled) == uart::kIirFifosEnabled) {
            s.print("FIFO enabled.\r\n");
            s.result.fifoInUse = true;
        }
    }
    // The resident driver turns the FIFO on itself when touch reporting starts.
    s.out(uart::kIirFcr, 0x00);
}

}  // namespace vt::vtdrvr::detection
