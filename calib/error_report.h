// The report of a run-time error at the end of a VTALIGN run: one line chosen
// by the error code, then "VTALIGN halted.". Errors of the file steps come
// from DOS's error codes, mapped to the run-time codes the report knows.
#pragma once

#include <cstdint>
#include <string>

#include "calib/file_access.h"

namespace vt {
class Console;
class TextDisplay;
}  // namespace vt

namespace vt::vtalign {

// Run-time error codes.
constexpr int kRunFileNotFound = 2;
constexpr int kRunPathNotFound = 3;
constexpr int kRunAccessDenied = 5;
constexpr int kRunDiskRead = 100;
constexpr int kRunDiskFull = 101;       // a write that could not write everything
constexpr int kRunInvalidNumber = 106;  // a token that is not a decimal integer
constexpr int kRunWriteProtected = 150;
constexpr int kRunDriveNotReady = 152;

// The run-time code for a DOS error code (DOS's critical errors 13h..1Fh
// become 150..162, disk full 27h becomes 101, the rest keep their number).
int runErrorFromDos(uint16_t dosError);

// The line that reports `code` ("Disk full.", "Error code - 106.", ...).
std::string errorReportLine(int code);

// ErrorReport after a run-time error: back to the text mode with attribute
// 07h, the error's line and "VTALIGN halted."; returns the exit code (1) to
// end with. After a normal end (code 0) it does nothing and returns 0.
int ErrorReport(int code, TextDisplay& display, Console& console, const Output& out);

}  // namespace vt::vtalign
