// VTDRVR's command line: `<Info> [Flags]` to install, `[Flags]` to update or
// remove an installed driver, nothing (or -h) for the quick reference.
// Parsing stops at a carriage return or a semicolon; the first error ends it
// with the word the "Invalid ..." message names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "driver/translation.h"

namespace vt::vtdrvr {

enum class Action { QuickReference, Install, Update, Remove };

struct CommandLine {
    Action action = Action::QuickReference;

    // <Info>: the controller and its connection (install only).
    uint16_t controller = 0;
    uint16_t comPort = 0;   // 0..4 serial, FFFFh bus or Micro Channel
    uint16_t basePort = 0;  // the UART's or the card's; Micro Channel: from the card
    uint8_t irq = 0;        // 0: not given
    uint16_t baudRate = 0;

    // Flags; an optional holds a flag that was given.
    uint16_t bufferSize = 5;
    std::optional<uint16_t> mode;
    std::optional<uint16_t> waitTime;
    std::optional<RangeWords> calibration;
    std::optional<RangeWords> translation;
    std::optional<bool> xySwap;
    bool fifoAllowed = true;
    bool programSetup = true;
    uint8_t interrupt = 0x65;

    // Whether an update changes any setting of the installed driver.
    bool updatesFlags() const { return mode || waitTime || calibration || translation || xySwap; }
};

struct ParsedCommandLine {
    CommandLine line;
    std::string errorWord;  // empty: the line is valid
    bool valid() const { return errorWord.empty(); }
};

// The command tail as DOS hands it over (without the length byte).
ParsedCommandLine parseCommandLine(const std::string& tail);

}  // namespace vt::vtdrvr
