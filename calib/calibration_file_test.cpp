// The calibration file: the writing format, the
// merge of a run's ranges (order, duplicates, split records, the empty last
// line, mode 257, values beyond 16 bits), LoadFromFile against the resident
// driver, and saving through the temporary file on writable, read-only and
// full drives.
#include "calib/calibration_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "calib/calib_test_support.h"
#include "calib/error_report.h"
#include "driver/resident_driver.h"

namespace vt::vtalign {
namespace {

// ---- Reading and writing ----------------------------------------------------

TEST(CalibrationFileFormat, RecordsInTheirFields) {
    // Mode 18 fills its 3-character field as " 18", and 705 fills its 5-character field as "
    // 705".
    EXPECT_EQ(formatRecord(18, Range{705, 3641, 3412, 841, 1, 15}), " 18  705 3641 3412  841    1   15\r\n");
    // 257 fills the mode field exactly. -999 is four characters, so its field still begins with a
    // blank.
    EXPECT_EQ(formatRecord(257, Range{-999, 9999, 0, 1, 1, 255}), "257 -999 9999    0    1    1  255\r\n");
    // Values of five characters or more keep one blank before them, so the
    // line still reads back as its seven integers.
    const Range wide{-32768, 12345, -1000, 32767, 1, 255};
    // -32768 is six characters and 12345 fills its field exactly, so each gets one added blank.
    std::string line = formatRecord(4, wide);
    EXPECT_EQ(line, "  4 -32768 12345 -1000 32767    1  255\r\n");
    // Reading the line back shows the added blanks keep the values apart. blankEnd after the
    // seventh value is the state LoadFromFile accepts as a complete record.
    IntegerReader in(line);
    EXPECT_EQ(in.next(), 4);
    Range back{in.next(), in.next(), in.next(), in.next(), in.next(), in.next()};
    EXPECT_EQ(back, wide);
    EXPECT_TRUE(in.blankEnd());
}

TEST(CalibrationFileFormat, TemporaryNamesStayBesideTheFile) {
    struct Case {
        const char* name;
        const char* temp;
    };
    // Full stops in a directory name are not taken as the extension stop. A drive letter with no
    // backslash keeps its prefix. A file already called .TMP gets .$$$, but a .TMP directory does
    // not.
    for (const Case& c : {Case{"VTPOINTS.CAL", "VTPOINTS.TMP"},
                          Case{"C:\\OLD.DIR\\VTPOINTS.CAL", "C:\\OLD.DIR\\VTPOINTS.TMP"},
                          Case{"C:\\OLD.DIR\\VTPOINTS", "C:\\OLD.DIR\\VTPOINTS.TMP"},
                          Case{"VTPOINTS", "VTPOINTS.TMP"}, Case{"D:OLD.CAL", "D:OLD.TMP"},
                          Case{"POINTS.TMP", "POINTS.$$$"},  // never the file itself
                          Case{"C:\\OLD.DIR\\POINTS.TMP", "C:\\OLD.DIR\\POINTS.$$$"},
                          Case{"C:\\OLD.TMP\\POINTS.CAL", "C:\\OLD.TMP\\POINTS.TMP"}}) {
        EXPECT_EQ(calibrationTempName(c.name), c.temp) << c.name;
    }
}

// ---- The merge ----------------------------------------------------------------

const Range kMode3{10, 20, 30, 40, 1, 255};
const Range kMode18{705, 3641, 3412, 841, 1, 15};
const Range kMode19{1, 2, 3, 4, 1, 255};

// Five entries: modes 3, 4, 0x12 (18), 0x13 (19) and 0x101 (257). Each given pair sets the range
// of the entry with that mode, and a pair whose mode is not listed changes nothing.
std::vector<CatalogueRange> catalogue(std::initializer_list<std::pair<uint16_t, Range>> calibrated) {
    // A few catalogue entries, in catalogue order; those not calibrated in the
    // run have a zero range.
    std::vector<CatalogueRange> entries = {{3, {}}, {4, {}}, {0x12, {}}, {0x13, {}}, {0x101, {}}};
    for (auto& [mode, range] : calibrated)
        for (auto& e : entries)
            if (e.mode == mode) e.range = range;
    return entries;
}

std::string merged(const std::string& old, const std::vector<CatalogueRange>& entries) {
    // error starts at -1, so the check below shows that mergeCalibration wrote 0.
    int error = -1;
    std::string text = mergeCalibration(old, entries, error);
    EXPECT_EQ(error, 0);
    return text;
}

TEST(CalibrationMerge, RecalibratedModesMoveToTheEndInCatalogueOrder) {
    // The old text holds mode 3 with all 9s. Recalibrating mode 3 drops that record from the front
    // and puts the new one at the end.
    std::string old = formatRecord(3, Range{9, 9, 9, 9, 1, 255}) + formatRecord(18, kMode18) + formatRecord(19, kMode19);
    EXPECT_EQ(merged(old, catalogue({{3, kMode3}})),
              formatRecord(18, kMode18) + formatRecord(19, kMode19) + formatRecord(3, kMode3));
    // Two modes calibrated: the catalogue's order, not the run's.
    EXPECT_EQ(merged(old, catalogue({{0x13, kMode19}, {3, kMode3}})),
              formatRecord(18, kMode18) + formatRecord(3, kMode3) + formatRecord(19, kMode19));
    // Nothing calibrated: the old records survive.
    EXPECT_EQ(merged(old, catalogue({})), old);
}

TEST(CalibrationMerge, OldRecordsAreReformattedAndKeptInOrder) {
    struct Case {
        const char* what;
        std::string old;
        std::string expected;  // before the records of this run (mode 3)
    };
    // The cases cover a value of 32768 read as -32768 in 16 bits, and a record after the Ctrl-Z
    // that never reaches the output.
    const Case cases[] = {
        {"duplicates survive", "18 1 2 3 4 1 15\r\n18 5 6 7 8 1 15\r\n",
         formatRecord(18, {1, 2, 3, 4, 1, 15}) + formatRecord(18, {5, 6, 7, 8, 1, 15})},
        {"a record split over two lines; the rest of its second line is skipped",
         "18 1 2\r\n3 4 1 15 extra\r\n19 1 2 3 4 1 255\r\n",
         formatRecord(18, {1, 2, 3, 4, 1, 15}) + formatRecord(19, kMode19)},
        {"the empty last line becomes a mode-0 record", "19 1 2 3 4 1 255\r\n\r\n",
         formatRecord(19, kMode19) + formatRecord(0, {})},
        {"a last line without CR LF", "19 1 2 3 4 1 255", formatRecord(19, kMode19)},
        {"mode 257 is kept as 257", "257 1 2 3 4 1 255\r\n", formatRecord(257, kMode19)},
        {"32768 is read as -32768", "18 32768 2 3 4 1 15\r\n", formatRecord(18, {-32768, 2, 3, 4, 1, 15})},
        {"a Ctrl-Z ends the file", "19 1 2 3 4 1 255\r\n\x1A" "18 1 1 1 1 1 1\r\n", formatRecord(19, kMode19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case calibrates mode 3, so each expected text ends with its record.
        EXPECT_EQ(merged(c.old, catalogue({{3, kMode3}})), c.expected + formatRecord(3, kMode3));
    }
}

TEST(CalibrationMerge, ANonNumericTokenIsInputError106) {
    int error = 0;
    // A letter where a number is expected gives empty text and an error, so no merged file could
    // be written.
    EXPECT_EQ(mergeCalibration("18 1 2 x 4 1 15\r\n", catalogue({{3, kMode3}}), error), "");
    EXPECT_EQ(error, kRunInvalidNumber);
}

// ---- On a PC ------------------------------------------------------------------

const Range kDriverCalibration{100, 3900, 200, 3800, 1, 255};
const Range kDriverTranslation{0, 639, 0, 479, 0, 0};

class CalibrationFileOnPc : public testing::CalibFilesTest {
protected:
    void SetUp() override {
        CalibFilesTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        vtdrvr::DriverConfig config;
        config.calibration = kDriverCalibration;
        config.translation = kDriverTranslation;
        Regs r;
        // DOS function 48h allocates a memory block of BX paragraphs and returns its segment in
        // AX, with carry set on failure. The resident driver is built in that block.
        r.ax = 0x4800;
        r.bx = vtdrvr::layout::residentParas(config.bufferSize);
        pc->machine().intr(0x21, r);
        ASSERT_FALSE(r.cf());
        driver = std::make_unique<vtdrvr::ResidentDriver>(pc->machine(), r.ax, config);
        // The driver exchanges X and Y: LoadFromFile must leave that alone.
        Regs swap;
        swap.ax = vtdrvr::SetXYSwap;
        swap.bx = 1;
        pc->machine().intr(vtdrvr::kDefaultInterrupt, swap);
    }
    void TearDown() override {
        driver.reset();
        CalibFilesTest::TearDown();
    }

    // Reads the six range values at the given offset in the driver's information block.
    Range driverRange(uint16_t offset) { return Range::read(pc->machine().mem(), driver->driverInfo() + offset); }
    uint16_t driverSwap() { return pc->machine().mem().rd16(driver->driverInfo() + vtdrvr::info::kXYSwap); }

    // What one LoadFromFile or save step gave: the outcome, what it wrote
    // and the driver's calibration range after it.
    struct Step {
        // The -1 presets make a step that never ran show up as a failure.
        LoadOutcome outcome{-1, -1};
        int error = -1;
        std::string printed;
        Range calibration;
    };

    // A program that writes `text` as C:\VTPOINTS.CAL (unless null) and
    // calls LoadFromFile; the driver's range is reset first.
    Body loadBody(Step& step, uint16_t mode, const char* text, std::string name = "VTPOINTS.CAL") {
        // The body runs later, inside the guest, and holds step by reference, so step must outlive
        // the inPrograms call. The calibration range is reset at the start, so cases run in one
        // batch do not see the range an earlier case loaded. A null text leaves C:'s files as they
        // are, which lets a test load a name that does not exist.
        return [this, &step, mode, text, name](testing::ProgramSide& side) {
            kDriverCalibration.write(side.machine.mem(), driver->driverInfo() + vtdrvr::info::kCalibrationRange);
            if (text) tempDrive.write("VTPOINTS.CAL", std::string(text));
            EXPECT_TRUE(side.driver.DetectDriver());
            step.outcome = LoadFromFile(side.files, side.driver, mode, name,
                                        [&step](const std::string& t) { step.printed += t; });
            // The range is read inside the program, right after the load and before the next case
            // resets it.
            step.calibration = driverRange(vtdrvr::info::kCalibrationRange);
            return 0;
        };
    }

    Body saveBody(Step& step, const std::string& name, std::vector<CatalogueRange> entries) {
        // entries is captured by value, because catalogue() returns a temporary.
        return [&step, name, entries](testing::ProgramSide& side) {
            step.error = saveCalibrationFile(side.files, name, entries,
                                             [&step](const std::string& t) { step.printed += t; });
            return 0;
        };
    }

    std::unique_ptr<vtdrvr::ResidentDriver> driver;
};

TEST_F(CalibrationFileOnPc, LoadFromFileProgramsOnlyTheCalibrationRange) {
    auto word = [this](uint16_t offset) { return pc->machine().mem().rd16(driver->driverInfo() + offset); };
    // Mode and enable words are taken before the program runs, to show afterwards that
    // LoadFromFile changed neither.
    const uint16_t mode = word(vtdrvr::info::kMode), enabled = word(vtdrvr::info::kEnabled);
    Step step;
    // Mode 18 appears twice, and only its first record may reach the driver.
    inProgram(loadBody(step, 0x12,
                       "  3   10   20   30   40    1  255\r\n"
                       " 18  705 3641 3412  841    1   15\r\n"
                       " 18    1    2    3    4    1   15\r\n"));
    EXPECT_EQ(step.outcome.exitCode, 0);
    EXPECT_EQ(step.outcome.runError, 0);
    EXPECT_EQ(step.printed, "");
    EXPECT_EQ(step.calibration, kMode18);  // the first record of the mode
    EXPECT_EQ(driverRange(vtdrvr::info::kCalibrationRange), kMode18);
    EXPECT_EQ(driverRange(vtdrvr::info::kTranslationRange), kDriverTranslation);
    EXPECT_EQ(driverSwap(), 1);
    EXPECT_EQ(word(vtdrvr::info::kMode), mode);
    EXPECT_EQ(word(vtdrvr::info::kEnabled), enabled);
}

TEST_F(CalibrationFileOnPc, LoadFromFileEdgeCases) {
    struct Case {
        const char* what;
        const char* text;
        uint16_t mode;
        LoadOutcome outcome;
        std::string printed;
        Range calibration;  // the driver's range afterwards
    };
    // An empty last line fails here, although the merge reads it as a mode-0 record, because
    // LoadFromFile checks for an end after each of the first six values. In the split case,
    // skipLine drops "18 0", which would otherwise begin a record of mode 18 with the wrong
    // values.
    const Case cases[] = {
        {"mode absent", "  3 10 20 30 40 1 255\r\n", 0x12, {0, 0}, "Specified video mode not in calibration file.\r\n",
         kDriverCalibration},
        {"the empty last line before the mode", "  3 10 20 30 40 1 255\r\n\r\n", 0x12, {1, 0},
         "VTPOINTS.CAL not correct format.\r\n", kDriverCalibration},
        {"the file ends inside a record", " 18 1 2 3", 0x12, {1, 0}, "VTPOINTS.CAL not correct format.\r\n",
         kDriverCalibration},
        {"a split record, then the rest of its second line skipped", " 3 1 2\r\n3 4 1 255 18 0\r\n18 5 6 7 8 1 15",
         0x12, {0, 0}, "", Range{5, 6, 7, 8, 1, 15}},
        {"a last line without CR LF", " 18 705 3641 3412 841 1 15", 0x12, {0, 0}, "", kMode18},
        {"mode 257 and 32768", "257 32768 2 3 4 1 255\r\n", 0x101, {0, 0}, "", Range{-32768, 2, 3, 4, 1, 255}},
        {"a token that is not a number", "  3 x 2 3 4 1 255\r\n", 0x12, {1, kRunInvalidNumber}, "",
         kDriverCalibration},
    };
    // All cases run in one inPrograms call, since a PC starts its guest side once. steps is sized
    // before the bodies take references into it, so no reallocation can leave those references
    // dangling.
    std::vector<Step> steps(std::size(cases));
    std::vector<Body> bodies;
    for (size_t i = 0; i < steps.size(); ++i) bodies.push_back(loadBody(steps[i], cases[i].mode, cases[i].text));
    inPrograms(bodies);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(steps[i].outcome.exitCode, c.outcome.exitCode);
        EXPECT_EQ(steps[i].outcome.runError, c.outcome.runError);
        EXPECT_EQ(steps[i].printed, c.printed);
        EXPECT_EQ(steps[i].calibration, c.calibration);
    }
}

TEST_F(CalibrationFileOnPc, LoadFromFileReportsTheDosError) {
    Step missing, noPath;
    // No text is written, so the first name is a missing file and the second a missing directory.
    inPrograms({loadBody(missing, 3, nullptr, "NOSUCH.CAL"), loadBody(noPath, 3, nullptr, "C:\\NODIR\\X.CAL")});
    EXPECT_EQ(missing.outcome.runError, kRunFileNotFound);
    EXPECT_EQ(noPath.outcome.runError, kRunPathNotFound);
}

TEST_F(CalibrationFileOnPc, SavingCreatesThenUpdatesTheFile) {
    Step create, update;
    std::string afterCreate;
    Body first = saveBody(create, "", catalogue({{0x12, kMode18}}));
    // The wrapper reads the file between the two programs, which shows what the create step alone
    // left.
    inPrograms({[&](testing::ProgramSide& side) {
                    first(side);
                    afterCreate = tempDrive.read("VTPOINTS.CAL");
                    return 0;
                },
                saveBody(update, "VTPOINTS.CAL", catalogue({{3, kMode3}}))});
    EXPECT_EQ(create.error, 0);
    EXPECT_EQ(create.printed, "Creating calibration file VTPOINTS.CAL\r\n");
    EXPECT_EQ(afterCreate, formatRecord(18, kMode18));
    EXPECT_EQ(update.error, 0);
    EXPECT_EQ(update.printed, "Updating calibration file VTPOINTS.CAL\r\n");
    // Mode 18 from the first save stays ahead of mode 3, which the second save added.
    EXPECT_EQ(tempDrive.read("VTPOINTS.CAL"), formatRecord(18, kMode18) + formatRecord(3, kMode3));
    // After a good save, the temporary file has been renamed or removed.
    EXPECT_FALSE(std::filesystem::exists(drive / "VTPOINTS.TMP"));
}

TEST_F(CalibrationFileOnPc, ADirectoryWithAFullStopKeepsTheTemporaryFileInside) {
    // A root file called OLD.TMP is what cutting at the first full stop would name the temporary
    // file. Its unchanged text shows the temporary file stayed inside OLD.DIR.
    tempDrive.write("OLD.DIR/VTPOINTS.CAL", formatRecord(18, kMode18));
    tempDrive.write("OLD.TMP", "another file\r\n");
    Step step;
    inProgram(saveBody(step, "C:\\OLD.DIR\\VTPOINTS.CAL", catalogue({{3, kMode3}})));
    EXPECT_EQ(step.error, 0);
    EXPECT_EQ(tempDrive.read("OLD.DIR/VTPOINTS.CAL"), formatRecord(18, kMode18) + formatRecord(3, kMode3));
    EXPECT_EQ(tempDrive.read("OLD.TMP"), "another file\r\n");
    EXPECT_FALSE(std::filesystem::exists(drive / "OLD.DIR" / "VTPOINTS.TMP"));
}

TEST_F(CalibrationFileOnPc, AReadOnlyDriveIsWriteProtected) {
    const std::string old = formatRecord(18, kMode18);
    readOnlyDrive.write("VTPOINTS.CAL", old);
    Step existing, fresh;
    // D: is mounted read-only. The existing file fails to be replaced and is left unchanged. The
    // new name fails at its empty creation, before the message is printed.
    inPrograms({saveBody(existing, "D:\\VTPOINTS.CAL", catalogue({{3, kMode3}})),
                saveBody(fresh, "D:\\NEW.CAL", catalogue({{3, kMode3}}))});
    EXPECT_EQ(existing.error, kRunWriteProtected);
    EXPECT_EQ(errorReportLine(existing.error), "Disk is write protected.");
    EXPECT_EQ(readOnlyDrive.read("VTPOINTS.CAL"), old);
    // A file that does not exist yet cannot even be created.
    EXPECT_EQ(fresh.error, kRunWriteProtected);
    EXPECT_EQ(fresh.printed, "");
}

TEST_F(CalibrationFileOnPc, AFullDriveKeepsTheOldFile) {
    // Most of the drive's room taken by the old file: its merged copy cannot fit beside it.
    std::string old;
    // Each record is 3 + 6 × 5 + 2 = 35 bytes, so the old file is 350 bytes and its merge 385.
    // Together they exceed E:'s 600 bytes.
    for (int i = 0; i < 10; ++i) old += formatRecord(int16_t(20 + i), kMode19);
    smallDrive.write("VTPOINTS.CAL", old);
    Step full, roomy;
    std::string afterFull;
    // tempLeft starts true, so the check below also shows that the existence test ran.
    bool tempLeft = true;
    Body fullSave = saveBody(full, "E:\\VTPOINTS.CAL", catalogue({{3, kMode3}}));
    inPrograms({[&](testing::ProgramSide& side) {
                    fullSave(side);
                    afterFull = smallDrive.read("VTPOINTS.CAL");
                    tempLeft = std::filesystem::exists(smallDrive.path() / "VTPOINTS.TMP");
                    // Room for both: the merge goes through.
                    smallDrive.write("VTPOINTS.CAL", formatRecord(18, kMode18));
                    return 0;
                },
                saveBody(roomy, "E:\\VTPOINTS.CAL", catalogue({{3, kMode3}}))});
    // A full drive gives the disk-full error, keeps the old text and leaves no temporary file.
    EXPECT_EQ(full.error, kRunDiskFull);
    EXPECT_EQ(errorReportLine(full.error), "Disk full.");
    EXPECT_EQ(afterFull, old);
    EXPECT_FALSE(tempLeft);
    EXPECT_EQ(roomy.error, 0);
    EXPECT_EQ(smallDrive.read("VTPOINTS.CAL"), formatRecord(18, kMode18) + formatRecord(3, kMode3));
}

}  // namespace
}  // namespace vt::vtalign
