// The start-up reading of the calibration file for a program that keeps one
// calibration range per video mode it uses: the whole file is one stream of
// integers taken seven at a time, and the last record of each wanted mode
// replaces that mode's slot.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "lib/driverinterface/driver_info.h"

namespace vt::calibfile {

using Range = vtdrvr::RangeWords;

enum class SlotsOutcome {
    Read,         // every record read; the slots hold the file's ranges
    EndsInRecord, // the file ends inside a record
    BadNumber,    // a token is not a decimal integer (kInvalidNumber)
};

// Reads `text` into `slots`, slot i taking the records of `modes[i]`; the
// other modes' records are read and passed over. Slots without a record
// keep what they held.
SlotsOutcome readModeSlots(const std::string& text, std::span<const uint16_t> modes, std::span<Range> slots);

}  // namespace vt::calibfile
