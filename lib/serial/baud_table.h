// The rates the serial unit can program, with the UART divisor for each
// (the PC's 1.8432 MHz UART clock divided by 16 times the rate).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vt::serial {

struct BaudEntry {
    uint16_t rate;
    uint8_t divisorHigh;
    uint8_t divisorLow;
};

inline constexpr std::array<BaudEntry, 10> BaudTable = {{
    {110, 0x04, 0x17},
    {150, 0x03, 0x00},
    {300, 0x01, 0x80},
    {600, 0x00, 0xC0},
    {1200, 0x00, 0x60},
    {2400, 0x00, 0x30},
    {4800, 0x00, 0x18},
    {9600, 0x00, 0x0C},
    {19200, 0x00, 0x06},
    {38400, 0x00, 0x03},
}};

// The table entry for `rate`, or nothing for a rate the unit cannot set.
constexpr std::optional<BaudEntry> findBaud(uint32_t rate) {
    for (const auto& e : BaudTable)
        if (e.rate == rate) return e;
    return std::nullopt;
}

}  // namespace vt::serial
