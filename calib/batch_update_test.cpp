// The driver's line in the boot batch file: comment splitting, option
// removal, which line matches (leading blanks, REM in any case, the driver's
// interrupt), the rewritten line, long lines, and the update through the
// temporary file on writable, read-only and full drives.
#include "calib/batch_update.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "calib/calib_test_support.h"
#include "calib/error_report.h"

namespace vt::vtalign {
namespace {

const Range kLast{25, 420, 385, 25, 1, 15};

TEST(BatchLine, SplitComment) {
    struct Case {
        std::string line, kept, comment;
    };
    const Case cases[] = {
        {"VTDRVR 7210 -s- ;touch", "VTDRVR 7210 -s-", " ;touch"},
        {"VTDRVR 7210\t \t;a;b", "VTDRVR 7210", "\t \t;a;b"},
        {"  ;only a comment", "", "  ;only a comment"},
        {"VTDRVR 7210", "VTDRVR 7210", ""},
    };
    for (const Case& c : cases) {
        SplitLine s = SplitComment(c.line);
        EXPECT_EQ(s.line, c.kept) << c.line;
        EXPECT_EQ(s.comment, c.comment) << c.line;
    }
}

TEST(BatchLine, RemoveOption) {
    struct Case {
        std::string line, option, expected;
    };
    const Case cases[] = {
        {"VTDRVR 7210,1 -c1,2,3,4,1,15 -s-", "-C", "VTDRVR 7210,1 -s-"},
        {"VTDRVR 7210,1 -s- -c1,2,3,4,1,15", "-C", "VTDRVR 7210,1 -s-"},
        {"VTDRVR 7210,1 -s-", "-S", "VTDRVR 7210,1"},   // the dash of "-s-" follows no blank
        {"VTDRVR 7210,1 -i60", "-C", "VTDRVR 7210,1 -i60"},  // absent: unchanged
        {"VTDRVR 7210,1\t-C1,2\t-i60", "-C", "VTDRVR 7210,1\t -i60"},  // a tab counts as a blank
        {"VTDRVR C:\\A-C1 -s-", "-C", "VTDRVR C:\\A-C1 -s-"},  // inside a word: no option
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        RemoveOption(line, matchText(line), c.option);
        EXPECT_EQ(line, c.expected) << c.line;
    }
}

TEST(BatchLine, WhichLinesStartTheDriver) {
    struct Case {
        std::string line;
        uint16_t vector;
        bool matches;
    };
    const Case cases[] = {
        {"VTDRVR 7210,1,9600", 0x65, true},
        {"   c:\\touch\\vtdrvr 7210,1,9600", 0x65, true},  // leading blanks, lower case
        {"\tVTDRVR\t7210", 0x65, true},                     // tabs are blanks
        {"rem VTDRVR 7210,1,9600", 0x65, false},            // REM in lower case
        {"ECHO VTDRVR 7210", 0x65, false},
        {"C:\\TOUCH\\VTDRVR", 0x65, false},                  // no blank after the name
        {"VTDRVR 7601,300,5 -i60", 0x65, false},
        {"VTDRVR 7601,300,5 -i60", 0x60, true},
        {"VTDRVR 7601,300,5 -I6A -c1", 0x6A, true},
        {"VTDRVR 7210", 0x60, false},                        // no -I: 65h
        {"VTDRVR 7210 C:\\X-I60", 0x65, true},             // a dash inside a word starts no option
        {"LH -I60 VTDRVR 7210", 0x65, true},                 // only the driver's arguments count
        {"ECHO ; VTDRVR 7210", 0x65, false},                 // the comment names no driver
        {"VTDRVR 7210 ; -i60 is not used", 0x65, true},      // nor gives its options
    };
    for (const Case& c : cases) EXPECT_EQ(isDriverLine(c.line, c.vector), c.matches) << c.line;
}

TEST(BatchLine, RewrittenDriverLine) {
    struct Case {
        std::string line;
        bool swap;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\TOUCH\\VTDRVR 7210,1,9600 -c100,388,391,200,1,255 -s- ;touch", false,
         "C:\\TOUCH\\VTDRVR 7210,1,9600 -C25,420,385,25,1,15 ;touch"},
        {"VTDRVR 7210,1,9600 -s- -c1,2,3,4,1,15", false, "VTDRVR 7210,1,9600 -C25,420,385,25,1,15"},
        {"VTDRVR 7210,1,9600 -S+ -i65", true, "VTDRVR 7210,1,9600 -i65 -C25,420,385,25,1,15 -S+"},
        {"  vtdrvr\t7210 ; -c in the comment", false, "  vtdrvr\t7210 -C25,420,385,25,1,15 ; -c in the comment"},
        // Options given twice: every copy is replaced, none left beside the new ones.
        {"VTDRVR 7210 -i65 -s- -c1,2,3,4,5,6 -x -i65 -s- -C7,8,9,1,2,3", true,
         "VTDRVR 7210 -i65 -x -i65 -C25,420,385,25,1,15 -S+"},
        // Only the driver's arguments hold its options: not its path, not text before it.
        {"C:\\TOUCH-CAL\\VTDRVR 7210 -c1,2,3,4,5,6", false, "C:\\TOUCH-CAL\\VTDRVR 7210 -C25,420,385,25,1,15"},
        {"LH -S+ VTDRVR -s-", false, "LH -S+ VTDRVR -C25,420,385,25,1,15"},
        {"VTDRVR \t ", false, "VTDRVR -C25,420,385,25,1,15"},
        {"X -c1 C:\\VTDRVR ;note", false, "X -c1 C:\\VTDRVR -C25,420,385,25,1,15 ;note"},
    };
    // A second update writes the line the first one wrote.
    for (const Case& c : cases)
        EXPECT_EQ(rewriteDriverLine(rewriteDriverLine(c.line, kLast, c.swap), kLast, c.swap), c.expected) << c.line;
    for (const Case& c : cases) EXPECT_EQ(rewriteDriverLine(c.line, kLast, c.swap), c.expected) << c.line;
}

TEST(BatchText, OnlyTheFirstLineOfTheDriversInterruptIsRewritten) {
    const std::string text = "@ECHO OFF\r\n"
                             "rem VTDRVR 7210,1,9600\r\n"
                             "VTDRVR 7601,300,5 -i60 -c1,2,3,4,1,255\r\n"
                             "  VTDRVR 7210,1,9600 -c1,2,3,4,1,255\r\n"
                             "VTDRVR 7210,2,9600\r\n";
    bool matched = false;
    EXPECT_EQ(rewriteBatchText(text, 0x65, kLast, false, matched),
              "@ECHO OFF\r\n"
              "rem VTDRVR 7210,1,9600\r\n"
              "VTDRVR 7601,300,5 -i60 -c1,2,3,4,1,255\r\n"
              "  VTDRVR 7210,1,9600 -C25,420,385,25,1,15\r\n"
              "VTDRVR 7210,2,9600\r\n");
    EXPECT_TRUE(matched);

    EXPECT_EQ(rewriteBatchText(text, 0x61, kLast, false, matched), text);
    EXPECT_FALSE(matched);
}

TEST(BatchText, LinesAreCopiedWholeAndEndInCrLf) {
    const std::string longLine = "SET LONG=" + std::string(300, 'x');
    const std::string longDriverLine = "VTDRVR 7210,1,9600 -c1,2,3,4,1,255 ;" + std::string(250, '-');
    bool matched = false;
    EXPECT_EQ(rewriteBatchText(longLine + "\r\n" + longDriverLine + "\nPATH C:\\TOUCH", 0x65, kLast, false, matched),
              longLine + "\r\nVTDRVR 7210,1,9600 -C25,420,385,25,1,15 ;" + std::string(250, '-') +
                  "\r\nPATH C:\\TOUCH\r\n");
    EXPECT_TRUE(matched);
}

class BatchFileOnPc : public testing::CalibFilesTest {
protected:
    struct Step {
        int error = -1;
        std::string printed;
    };
    Body updateBody(Step& step, const std::string& base, uint16_t vector = 0x65, bool swap = false) {
        return [&step, base, vector, swap](testing::ProgramSide& side) {
            step.error = updateBatchFile(side.files, base, vector, kLast, swap,
                                         [&step](const std::string& t) { step.printed += t; });
            return 0;
        };
    }
    static constexpr const char* kBatch = "@ECHO OFF\r\nVTDRVR 7210,1,9600 -c1,2,3,4,1,255 -s+\r\n";
    static constexpr const char* kRewritten = "@ECHO OFF\r\nVTDRVR 7210,1,9600 -C25,420,385,25,1,15 -S+\r\n";
};

TEST_F(BatchFileOnPc, UpdatesTheDriverLineThroughTheTemporaryFile) {
    tempDrive.write("AUTOEXEC.BAT", kBatch);
    Step step;
    inProgram(updateBody(step, "C:\\AUTOEXEC.", 0x65, true));
    EXPECT_EQ(step.error, 0);
    EXPECT_EQ(step.printed, "Updating C:\\AUTOEXEC.BAT with last mode calibrated.\r\n");
    EXPECT_EQ(tempDrive.read("AUTOEXEC.BAT"), kRewritten);
    EXPECT_FALSE(std::filesystem::exists(drive / "AUTOEXEC.CAL"));
}

TEST_F(BatchFileOnPc, MissingFileAndMissingLine) {
    Step missingFile, missingLine;
    tempDrive.write("BOOT.BAT", "PATH C:\\TOUCH\n");
    inPrograms({updateBody(missingFile, "C:\\NOBOOT."), updateBody(missingLine, "C:\\BOOT.")});
    EXPECT_EQ(missingFile.error, 0);
    EXPECT_EQ(missingFile.printed, "C:\\NOBOOT.BAT not found.\r\n");
    EXPECT_EQ(missingLine.error, 0);
    EXPECT_EQ(missingLine.printed, "Updating C:\\BOOT.BAT with last mode calibrated.\r\nVTDRVR command not found.");
    EXPECT_EQ(tempDrive.read("BOOT.BAT"), "PATH C:\\TOUCH\r\n");  // rewritten, lines unchanged
}

TEST_F(BatchFileOnPc, AReadOnlyDriveIsWriteProtected) {
    readOnlyDrive.write("AUTOEXEC.BAT", kBatch);
    Step step;
    inProgram(updateBody(step, "D:\\AUTOEXEC."));
    EXPECT_EQ(step.error, kRunWriteProtected);
    EXPECT_EQ(errorReportLine(step.error), "Disk is write protected.");
    EXPECT_EQ(readOnlyDrive.read("AUTOEXEC.BAT"), kBatch);
}

TEST_F(BatchFileOnPc, AFullDriveKeepsTheOldFile) {
    // The old file takes more than half the drive: its copy cannot fit beside it.
    std::string batch = kBatch + std::string("REM ") + std::string(400, '=') + "\r\n";
    smallDrive.write("AUTOEXEC.BAT", batch);
    Step step;
    inProgram(updateBody(step, "E:\\AUTOEXEC."));
    EXPECT_EQ(step.error, kRunDiskFull);
    EXPECT_EQ(errorReportLine(step.error), "Disk full.");
    EXPECT_EQ(smallDrive.read("AUTOEXEC.BAT"), batch);
    EXPECT_FALSE(std::filesystem::exists(smallDrive.path() / "AUTOEXEC.CAL"));
}

}  // namespace
}  // namespace vt::vtalign
