// The calibration file (VTPOINTS.CAL): one line per calibrated video mode of
// seven decimal integers, the mode and its six calibration range values,
// read back as a stream of integers. VTALIGN merges a run's ranges into it
// and programs the driver from it (LoadFromFile); VTSHOW reads it at start.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "calib/file_access.h"
#include "lib/calibfile/integer_reader.h"
#include "lib/driverclient/driver_client.h"

namespace vt::vtalign {

using driverclient::Range;

inline constexpr const char kDefaultCalibrationFile[] = "VTPOINTS.CAL";

using calibfile::IntegerReader;

// One record in the writing format: the mode in 3 characters, each value in
// 5, CR LF. A value wider than its field gets one blank before it, so the
// line always reads back as seven integers.
std::string formatRecord(int16_t mode, const Range& range);

// A catalogue entry (1 to 39, in catalogue order) with its range of this run;
// it was calibrated in this run when its ZLow is above 0.
struct CatalogueRange {
    uint16_t mode = 0;
    Range range;
};

// The file's new text: the old records of modes not calibrated in this run,
// in their order and reformatted, then one record for each calibrated entry
// in catalogue order. `error` is the run-time error of reading `oldText`.
std::string mergeCalibration(const std::string& oldText, std::span<const CatalogueRange> entries, int& error);

// The temporary name, beside the file in its own directory: the name up to
// and including the full stop before its extension, then "TMP"
// (C:\OLD.DIR\VTPOINTS.CAL gives C:\OLD.DIR\VTPOINTS.TMP; VTPOINTS gives
// VTPOINTS.TMP).
std::string calibrationTempName(const std::string& fileName);

// The save step once the name is known (empty: VTPOINTS.CAL): writes
// "Updating calibration file NAME" or, creating it empty first, "Creating
// calibration file NAME", then merges `entries` into it. Returns the run-time
// error (0 when saved).
int saveCalibrationFile(FileAccess& files, const std::string& fileName, std::span<const CatalogueRange> entries,
                        const Output& out);

// What LoadFromFile ended with: the exit code, or a run-time error for
// ErrorReport (runError non-zero; the exit code is then ErrorReport's).
struct LoadOutcome {
    int exitCode = 0;
    int runError = 0;
};

// Programs the driver's calibration range (only it) from the first record of
// `mode` in `fileName`: "Specified video mode not in calibration file." when
// there is none, "<file> not correct format." (exit code 1) when the file
// ends inside a record.
LoadOutcome LoadFromFile(FileAccess& files, driverclient::DriverClient& driver, uint16_t mode,
                         const std::string& fileName, const Output& out);

}  // namespace vt::vtalign
