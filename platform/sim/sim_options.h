// How the simulated controllers behave: their sensor and the faults that are
// switched on. Read from the [touch] section of the machine profile.
#pragma once

#include <map>
#include <string>

#include "platform/sim/glass.h"

namespace vt {

struct ControllerFaults {
    bool silent = false;            // answers nothing, sends nothing
    bool dsrLow = false;            // holds DSR low
    bool wrongReplies = false;      // answers commands with the wrong packet
    bool continuous = false;        // transmits without pause
    uint8_t selfTest[2] = {0, 0};   // self-test result bytes it reports
    bool badChecksums = false;
    bool framingErrors = false;
    bool parityErrors = false;
    bool overrun = false;           // floods the line faster than it is read
    bool lineBreak = false;         // sends a break
};

struct SimOptions {
    SensorMapping sensor;
    ControllerFaults faults;
};

// Parses the [touch] keys (lower case) into `options`; "" or an error.
std::string parseSimOptions(const std::map<std::string, std::string>& section, SimOptions& options);

}  // namespace vt
