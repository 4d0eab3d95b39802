/*
 * Turns DOS error codes into run-time codes and prints the halting report for them; the file steps
 * produce the codes and the dialogues pass them to ErrorReport.
 */
#include "calib/error_report.h"

#include "lib/textvideo/textvideo.h"
#include "lib/console/console.h"
#include "platform/dos/dos_errors.h"

namespace vt::vtalign {

int runErrorFromDos(uint16_t dosError) {
    constexpr uint16_t kLastCriticalError = 0x1F;  // general failure
    // E.g. 15h is two past write-protect's 13h and becomes 152, drive not ready.
    if (dosError >= doserr::kWriteProtect && dosError <= kLastCriticalError)
        return kRunWriteProtected + (dosError - doserr::kWriteProtect);
    if (dosError == doserr::kDiskFull) return kRunDiskFull;
    return dosError;
}

std::string errorReportLine(int code) {
    switch (code) {
        case kRunFileNotFound: return "File not found.";
        case kRunPathNotFound: return "Path not found.";
        case kRunAccessDenied: return "File access denied, probably a bad file path specified.";
        case kRunDiskFull: return "Disk full.";
        case kRunWriteProtected: return "Disk is write protected.";
        case kRunDriveNotReady: return "Drive not ready.";
        default: return "Error code - " + std::to_string(code) + ".";
    }
}

int ErrorReport(int code, TextDisplay& display, Console& console, const Output& out) {
    if (code == 0) return 0;
    // The text mode comes back first so the two lines are readable even after a graphics mode.
    display.RestoreTextMode(console);
    out(errorReportLine(code) + "\r\n");
    out("VTALIGN halted.\r\n");
    return 1;
}

}  // namespace vt::vtalign
