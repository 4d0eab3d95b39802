// VTDRVR's controller detection, programming and status report: what the
// installer runs before it hooks any interrupt. It talks to the controller by
// polling (ports, the BIOS tick at 0040:006C, INT 15h C0h/C4h) and prints
// every message and report through `print`.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/machine/guest.h"

namespace vt::vtdrvr {

struct DetectionRequest {
    uint16_t controller;      // as on the command line (7210, 7302, 616, ...)
    uint16_t comPort;         // 1..4 serial on a COM port, 0 outside port module, FFFFh bus
    uint16_t basePort;        // bus card base (PC-bus); ignored for serial (taken from the BIOS table) and Micro Channel installs
    uint8_t irq;              // 0: derive (serial: high byte of the base + 1)
    uint32_t baudRate;
    bool programSetup = true; // -p+
    bool fifoAllowed = true;  // -f+
    bool update = false;      // reprogramming an installed driver (its settings in the fields above)
};

struct DetectionResult {
    int exitCode = 0;         // 0 ok; 1 fatal (message printed, installation ends); 2 self-test failed; 3 transmitting-continuously warning (installation continues)
    uint16_t basePort = 0;    // as found (BIOS COM table, POS bytes)
    uint8_t irq = 0;
    std::array<uint8_t, 20> controllerInfo{};
    bool pressure = false;    // Vireo: bit 7 of ID byte 3; 730/731 always
    bool fifoInUse = false;
    bool orvataWaitTime = false;  // a 730/731 was identified: WaitTime becomes 40 unless -w was given
};

using Printer = std::function<void(const std::string&)>;

DetectionResult detectAndProgram(Guest& m, const DetectionRequest& request, const Printer& print);

// Removal commands for Vireo-family bus controllers (7601/7201: P/IRQ 0
// write-back; 7702/7202: "Q" with 01h).
void sendRemovalCommands(Guest& m, uint16_t controller, uint16_t basePort);

}  // namespace vt::vtdrvr
