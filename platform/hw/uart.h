// Register offsets and bits of the 8250-family UARTs (8250, 16450, 16550A),
// as their data sheets name them, for the device model and the programs
// that drive it alike. THRE (20h) says the holding register can take a
// character; TEMT (40h) that the shift register has sent its last one too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::uart {

// Offsets from the base port.
constexpr int kRbrThr = 0;  // DLL with DLAB
constexpr int kIer = 1;     // DLM with DLAB
constexpr int kIirFcr = 2;
constexpr int kLcr = 3;
constexpr int kMcr = 4;
constexpr int kLsr = 5;
constexpr int kMsr = 6;
constexpr int kScr = 7;

// Interrupt enable.
constexpr uint8_t kIerReceivedData = 0x01;
constexpr uint8_t kIerThre = 0x02;        // transmitter holding register empty
constexpr uint8_t kIerLineStatus = 0x04;
constexpr uint8_t kIerModemStatus = 0x08;

// Interrupt identification (bits 3-0) and the FIFO flags (bits 7-6).
constexpr uint8_t kIirNone = 0x01;
constexpr uint8_t kIirLineStatus = 0x06;
constexpr uint8_t kIirReceivedData = 0x04;
constexpr uint8_t kIirCharacterTimeout = 0x0C;
constexpr uint8_t kIirThre = 0x02;
constexpr uint8_t kIirModemStatus = 0x00;
constexpr uint8_t kIirFifosEnabled = 0xC0;

// FIFO control (16550A).
constexpr uint8_t kFcrEnable = 0x01;
constexpr uint8_t kFcrClearReceive = 0x02;
constexpr uint8_t kFcrClearTransmit = 0x04;
constexpr uint8_t kFcrTriggerMask = 0xC0;
constexpr size_t kFifoSize = 16;

// Line control.
constexpr uint8_t kLcrWordLengthMask = 0x03;
constexpr uint8_t kLcrTwoStopBits = 0x04;
constexpr uint8_t kLcrParityEnable = 0x08;
constexpr uint8_t kLcrEvenParity = 0x10;
constexpr uint8_t kLcrStickParity = 0x20;
constexpr uint8_t kLcrBreak = 0x40;
constexpr uint8_t kLcrDlab = 0x80;

// Modem control.
constexpr uint8_t kMcrDtr = 0x01;
constexpr uint8_t kMcrRts = 0x02;
constexpr uint8_t kMcrOut1 = 0x04;
constexpr uint8_t kMcrOut2 = 0x08;
constexpr uint8_t kMcrLoopback = 0x10;
// Data terminal ready, request to send, and OUT2, which on a PC gates the
// UART's interrupt onto the bus: what a program sets to receive by interrupt.
constexpr uint8_t kMcrDtrRtsOut2 = kMcrDtr | kMcrRts | kMcrOut2;

// Line status.
constexpr uint8_t kLsrDataReady = 0x01;
constexpr uint8_t kLsrOverrun = 0x02;
constexpr uint8_t kLsrParity = 0x04;
constexpr uint8_t kLsrFraming = 0x08;
constexpr uint8_t kLsrBreak = 0x10;
constexpr uint8_t kLsrThre = 0x20;        // transmitter holding register empty
constexpr uint8_t kLsrTemt = 0x40;        // transmitter empty: holding and shift register
constexpr uint8_t kLsrErrorInFifo = 0x80;
constexpr uint8_t kLsrErrors = kLsrOverrun | kLsrParity | kLsrFraming | kLsrBreak;

// Modem status.
constexpr uint8_t kMsrDeltaCts = 0x01;
constexpr uint8_t kMsrDeltaDsr = 0x02;
constexpr uint8_t kMsrTrailingEdgeRi = 0x04;
constexpr uint8_t kMsrDeltaDcd = 0x08;
constexpr uint8_t kMsrCts = 0x10;
constexpr uint8_t kMsrDsr = 0x20;
constexpr uint8_t kMsrRi = 0x40;
constexpr uint8_t kMsrDcd = 0x80;

// The UART's clock divided by 16: the rate at divisor 1.
constexpr uint32_t kBaudClock = 115200;

}  // namespace vt::uart
