// VTSCOPE's side of a serial controller: the serial unit plus the waits the
// diagnostic's exchanges are made of.
#pragma once

#include <cstdint>
#include <optional>

#include "lib/serial/serial_unit.h"
#include "platform/machine/guest.h"

namespace vt::vtscope {

// Every wait for a single byte or a handshake line lasts at most 8 ticks.
constexpr uint32_t kByteTicks = 8;

class SerialLine {
public:
    SerialLine(Guest& m, serial::SerialUnit& unit) : m_(m), unit_(unit) {}

    // The next received byte, if one arrives within kByteTicks.
    std::optional<uint8_t> readByte();
    // A byte already waiting, without waiting for one.
    std::optional<uint8_t> takeWaiting();
    void send(uint8_t byte) { unit_.SendByte(byte); }
    uint8_t modemStatus();
    // Waits up to kByteTicks for the modem status bit `bit`.
    bool waitForModemStatus(uint8_t bit);

    Guest& guest() { return m_; }

private:
    Guest& m_;
    serial::SerialUnit& unit_;
};

}  // namespace vt::vtscope
