// 8250/16450 UART registers the serial unit uses, as offsets from the base.
#pragma once

#include <cstdint>

namespace vt::serial::uart {

constexpr uint16_t kData = 0;           // receive/transmit buffer; divisor low with DLAB
constexpr uint16_t kInterruptEnable = 1;  // divisor high with DLAB
constexpr uint16_t kLineControl = 3;
constexpr uint16_t kModemControl = 4;
constexpr uint16_t kLineStatus = 5;
constexpr uint16_t kModemStatus = 6;

constexpr uint8_t kDlab = 0x80;
constexpr uint8_t kReceivedDataInterrupt = 0x01;
constexpr uint8_t kDtrRtsOut2 = 0x0B;  // OUT2 gates the UART's interrupt onto the bus
constexpr uint8_t kTransmitterEmpty = 0x20;  // line status
constexpr uint8_t kCts = 0x10;               // modem status
constexpr uint8_t kDsr = 0x20;               // modem status

}  // namespace vt::serial::uart
