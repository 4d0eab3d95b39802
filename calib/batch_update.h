// The driver's line in the boot batch file: finding the VTDRVR line of the
// driver's interrupt and writing the last calibrated range (and the XY swap)
// into its options, the rest of the file copied unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "calib/file_access.h"
#include "lib/driverclient/driver_client.h"

namespace vt::vtalign {

using driverclient::Range;

// A line cut before its comment: the comment starts at the first ";", moved
// back over the blanks and tabs in front of it.
struct SplitLine {
    std::string line;
    std::string comment;
};
SplitLine SplitComment(const std::string& line);

// The text the matching works on: letters a-z upper-cased, tabs as blanks.
std::string matchText(const std::string& line);

// Removes `option` ("-C") from `line`, found in `upper` (matchText of the
// line) where it starts a word (at the start or after a blank): up to the
// next dash that follows a blank, or to the end.
void RemoveOption(std::string& line, const std::string& upper, const std::string& option);

// True for a line that starts the driver at `driverVector`: not REM or ECHO,
// holds "VTDRVR " before any comment, and the -I interrupt among the
// arguments after it (65h without one) is the driver's.
bool isDriverLine(const std::string& line, uint16_t driverVector);

// The driver line with its -C and -S options replaced by the range (and
// " -S+" when swapped), the comment kept at its end.
std::string rewriteDriverLine(const std::string& line, const Range& last, bool swap);

// The batch file's new text; `matched` tells whether a line was rewritten.
std::string rewriteBatchText(const std::string& text, uint16_t driverVector, const Range& last, bool swap,
                             bool& matched);

// The update once the base name is known (C:\AUTOEXEC.): "<base>BAT not
// found." when the file is missing; otherwise "Updating <base>BAT with last
// mode calibrated.", the file rewritten through <base>CAL, and "VTDRVR command
// not found." (without a line end) when no line matched. Returns the
// run-time error (0 when done).
int updateBatchFile(FileAccess& files, const std::string& baseName, uint16_t driverVector, const Range& last,
                    bool swap, const Output& out);

}  // namespace vt::vtalign
