// How the simulated controllers behave: their sensor and the faults that are
// switched on. The [touch] section of the machine profile fills it as the
// profile is read (sim_settings.h); the PC reads profile.module<SimOptions>().
#pragma once

#include <cstdint>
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
    bool stopsMidWave = false;      // falls silent halfway through its first wave list
    bool operator==(const ControllerFaults&) const = default;
};

struct SimOptions {
    SensorMapping sensor;
    ControllerFaults faults;
    uint32_t noiseSeed = 1;  // the sensor noise is pseudo-random but repeatable
    int waveSamples = 120;   // samples in each wave the diagnostic commands report
    bool operator==(const SimOptions&) const = default;
};

// Parses the [touch] keys (lower case) into `options`, each key replacing
// what it sets; "" or an error that names the key. Keys:
//   faults    = silent, dsr-low, wrong-replies, continuous, bad-checksums,
//               framing, parity, overrun, break, stops-mid-wave (or "none")
//   self-test = 00,07            two hexadecimal result bytes
//   sensor    = 705,3641,3412,841  units at the left, right, top, bottom edge
//   rotated   = yes | no         sensor mounted at 90 degrees
//   noise     = 3                standard deviation in units
//   pressure  = 128              pressure of a touch (1 to 255)
//   seed      = 1                seed of the noise
//   wave-samples = 120           samples in each diagnostic wave (0 to 65535)
std::string parseSimOptions(const std::map<std::string, std::string>& section, SimOptions& options);

}  // namespace vt
