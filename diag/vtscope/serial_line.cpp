/*
 * Provides receive and handshake waits over the serial unit. Each wait polls until a byte or the
 * wanted modem status bit appears, or until kByteTicks BIOS ticks have passed.
 */
#include "diag/vtscope/serial_line.h"

#include "lib/biosclock/elapsed_ticks.h"
#include "platform/hw/uart.h"

namespace vt::vtscope {

std::optional<uint8_t> SerialLine::readByte() {
    TickTimer timer(m_);
    do {
        if (auto b = takeWaiting()) return b;
    } while (timer.elapsed() < kByteTicks);
    // One last poll after time runs out catches a byte that arrived during the final elapsed()
    // check.
    return takeWaiting();
}

std::optional<uint8_t> SerialLine::takeWaiting() {
    uint8_t byte;
    if (unit_.ReadByte(byte)) return byte;
    return std::nullopt;
}

uint8_t SerialLine::modemStatus() { return m_.in8(uint16_t(unit_.base() + uart::kMsr)); }

bool SerialLine::waitForModemStatus(uint8_t bit) {
    TickTimer timer(m_);
    do {
        if (modemStatus() & bit) return true;
    } while (timer.elapsed() < kByteTicks);
    return false;
}

}  // namespace vt::vtscope
