// The error report: DOS's errors as run-time codes, the line for each code,
// and the report itself on a PC (text mode back, the two lines, exit code 1).
#include "calib/error_report.h"

#include <gtest/gtest.h>

#include "calib/calib_test_support.h"
#include "lib/textvideo/textvideo.h"
#include "lib/console/console.h"
#include "platform/dos/dos_errors.h"

namespace vt::vtalign {
namespace {

TEST(ErrorReport, RunTimeCodesFromDos) {
    EXPECT_EQ(runErrorFromDos(doserr::kFileNotFound), kRunFileNotFound);
    EXPECT_EQ(runErrorFromDos(doserr::kPathNotFound), kRunPathNotFound);
    EXPECT_EQ(runErrorFromDos(doserr::kAccessDenied), kRunAccessDenied);
    EXPECT_EQ(runErrorFromDos(doserr::kWriteProtect), kRunWriteProtected);
    // 15h sits two codes above write-protect, so it lands on 152.
    EXPECT_EQ(runErrorFromDos(0x15), kRunDriveNotReady);
    EXPECT_EQ(runErrorFromDos(doserr::kDiskFull), kRunDiskFull);
    // Invalid handle is in neither mapped range and keeps its number, 6.
    EXPECT_EQ(runErrorFromDos(doserr::kInvalidHandle), 6);
}

TEST(ErrorReport, LinesByCode) {
    EXPECT_EQ(errorReportLine(2), "File not found.");
    EXPECT_EQ(errorReportLine(3), "Path not found.");
    EXPECT_EQ(errorReportLine(5), "File access denied, probably a bad file path specified.");
    EXPECT_EQ(errorReportLine(101), "Disk full.");
    EXPECT_EQ(errorReportLine(150), "Disk is write protected.");
    EXPECT_EQ(errorReportLine(152), "Drive not ready.");
    // 106 has no line of its own and gets the generic one.
    EXPECT_EQ(errorReportLine(106), "Error code - 106.");
}

class ErrorReportOnPc : public testing::CalibFilesTest {};

TEST_F(ErrorReportOnPc, ReportsAfterAnErrorAndNothingAfterANormalEnd) {
    int afterError = -1, afterNormalEnd = -1;
    Output out = output();
    int exitCode = inProgram([&](testing::ProgramSide& side) {
        TextDisplay display(side.machine, side.process.data + kFreeDataOffset);
        Console console(side.machine);
        display.DetectTextDisplay();
        // A normal end comes first and prints nothing, so the printed text holds only the error's
        // two lines.
        afterNormalEnd = ErrorReport(0, display, console, out);
        Regs mode;
        mode.ax = 0x0013;  // leave a graphics mode behind
        side.machine.intr(0x10, mode);
        // ErrorReport must bring the text mode back from the graphics mode set just before.
        afterError = ErrorReport(kRunDiskFull, display, console, out);
        Regs get;
        // INT 10h function 0Fh returns the current video mode in AL, which must equal the text
        // mode the display detected.
        get.ax = 0x0F00;
        side.machine.intr(0x10, get);
        EXPECT_EQ(get.al(), display.CurrentTextMode);
        // The lambda's result is what the test expects inProgram to report as the exit code.
        return afterError;
    });
    EXPECT_EQ(afterNormalEnd, 0);
    EXPECT_EQ(afterError, 1);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(printed, "Disk full.\r\nVTALIGN halted.\r\n");
}

}  // namespace
}  // namespace vt::vtalign
