// [serial]: the four COM ports, their UARTs and what hangs on each. The PC's
// assembly, the BIOS's data area and the port claims read them as
// profile.module<SerialSettings>(); vtpc's --comN options write them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine/settings.h"

namespace vt {

// The UART chip of a COM port.
enum class UartModel { Uart8250, Uart16450, Uart16550A };

// What hangs on a COM port: "sim:MODEL", "host:DEVICE", "none" (no UART at
// all) or "" (a UART with nothing attached).
struct ComPort {
    std::string attach;
    uint16_t base = 0;
    int irq = 0;
    UartModel uart = UartModel::Uart16550A;
    bool operator==(const ComPort&) const = default;
};

// The standard addresses and lines of COM1 to COM4 (index 0 to 3), with no
// UART fitted.
ComPort standardComPort(int index);

// Applies "ATTACH[,base=HEX][,irq=N][,uart=8250|16450|16550a]" to `port`
// (ATTACH: sim:MODEL, host:DEVICE, none, uart or nothing for a bare UART);
// options not given keep the port's values. Returns "" or an error message.
std::string parseComPortSpec(const std::string& text, ComPort& port);

struct SerialSettings {
    ComPort com[4] = {{"sim:7210", 0x3F8, 4}, {"", 0x2F8, 3}, {"none", 0x3E8, 4}, {"none", 0x2E8, 3}};

    // Whether a COM port talks to a host device (real bytes in real time).
    bool hasHostPort() const;
    bool operator==(const SerialSettings&) const = default;
};

const SettingsSection& serialSettingsSection();

}  // namespace vt
