// The questions VTALIGN asks at the end of a run, answered by touching YES
// or NO (the driver translates touches to text cells by then) or by Y and
// N, the file names typed for them, and the two saving steps.
#pragma once

#include <string>

#include "calib/run_context.h"

namespace vt::vtalign {

// The YES and NO boxes at column 44 from row `a`, the three question lines
// at rows a + 1 to a + 3; true for yes. A touch left of column 59 is yes.
bool AskYesNo(RunContext& run, int a, const std::string& q1, const std::string& q2, const std::string& q3);
// A name typed at (column, row) until CompletePath accepts it; an empty line
// gives the default name.
std::string AskFileName(RunContext& run, int column, int row, const std::string& defaultDirectory,
                        const std::string& defaultName);

// Saving in the calibration file, as the save choice says.
void SaveCalibrationDialogue(RunContext& run);
// Writing the last range into the driver's line of the boot batch file, as
// the update choice says.
void UpdateBatchDialogue(RunContext& run);

}  // namespace vt::vtalign
