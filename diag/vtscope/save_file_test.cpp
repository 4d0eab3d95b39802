// The save's file name and the save itself: the name rules for what was
// typed, and a record written through DOS that either lands whole under its
// name or leaves the drive as it was (read-only, full, a missing drive, a
// path that tries to leave the drive).
#include "diag/vtscope/save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diag/vtscope/acq_record.h"
#include "tests/support/booted_pc.h"
#include "platform/dos/drive_settings.h"

namespace vt::vtscope {
namespace {

namespace fs = std::filesystem;

TEST(AcqFileNameTest, TypedNamesAndTheFilesTheyAreSavedIn) {
    struct Case {
        const char* typed;
        const char* file;  // nullptr: refused
    };
    const Case cases[] = {
        {"data", "DATA.ACQ"},
        {"Data", "DATA.ACQ"},
        {"ACQDATA", "ACQDATA.ACQ"},
        {"data.old.x", "DATA.ACQ"},    // data.old, cut before its last full stop
        {"a.b.c", "A.B.ACQ"},          // cut before the last full stop only
        {"x.dat", "X.ACQ"},            // a typed extension is replaced
        {"report.", "REPORT.ACQ"},
        {"abcdefghij", "ABCDEFGH.ACQ"},  // eight characters kept
        {"abcdefgh.ij", "ABCDEFGH.ACQ"},
        {"abcdefg.hij", "ABCDEFG.ACQ"},  // the full stop is the eighth character
        {"abcdefghi.j", "ABCDEFGH.ACQ"},  // the full stop is past the eighth
        {"d:data", "D:DATA.ACQ"},
        {"*", nullptr},
        {"da?a", nullptr},
        {"x.*", "X.ACQ"},  // the wildcard was in the extension that is cut off
        {"*.x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::optional<std::string> file = acqFileName(c.typed);
        if (c.file) {
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(*file, c.file);
        } else {
            EXPECT_FALSE(file.has_value()) << *file;
        }
    }
    EXPECT_EQ(acqBaseName("data.old.x"), "DATA");
    EXPECT_EQ(acqBaseName("a.b.c"), "A.B");
}

// Saves through a program's DOS calls on a PC whose drive C: is writable,
// D: read-only, E: limited to a few bytes, and F: a directory of its own
// inside a host directory that holds nothing else.
class SaveRecordTest : public testing::PcTest {
protected:
    static constexpr uint64_t kSmallDrive = 1000;

    void SetUp() override {
        profile_.module<DriveSettings>().mounts = {tempDrive.mount('C'), DriveMount{'D', readOnly.path().string(), true, std::nullopt},
                           DriveMount{'E', small.path().string(), false, kSmallDrive},
                           DriveMount{'F', nested().string(), false, std::nullopt}};
        fs::create_directories(nested() / "TOUCH");
    }

    // saveRecord(fileName, bytes) run by a program on a freshly built PC,
    // after changing to `dir`.
    bool save(const std::string& fileName, const std::vector<uint8_t>& bytes, const std::string& dir = "C:\\") {
        pc = std::make_unique<Pc>(profile_);
        EXPECT_EQ(pc->error(), "");
        std::optional<bool> saved;
        uint16_t paras = (DosCalls::kScratchBytes + AcqRecord::kBytes + 15) / 16;
        testing::installProgram(pc->dos(), drive, "SAVE.EXE", "SAVE",
                                [&](Machine& m, Process& p) {
                                    DosCalls dos(m, p.data);
                                    if (!dos.chdir(dir)) return 1;
                                    saved = saveRecord(m, dos, p.data + DosCalls::kScratchBytes, fileName, bytes);
                                    return 0;
                                },
                                paras);
        std::string failure;
        auto code = testing::runToEnd(pc->machine(), pc->dos(), "C:\\SAVE.EXE", "", 30 * kSecond, &failure);
        EXPECT_EQ(code, std::optional(0)) << failure;
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(false);
    }

    static std::vector<uint8_t> record(uint8_t fill) { return std::vector<uint8_t>(AcqRecord::kBytes, fill); }
    static std::vector<uint8_t> contents(const fs::path& p) {
        std::string s = testing::readHostFile(p);
        return {s.begin(), s.end()};
    }
    // The names in a host directory.
    static std::vector<std::string> names(const fs::path& dir) {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path nested() const { return outer.path() / "F"; }

    MachineProfile profile_;

    testing::TempDrive readOnly{"vtscope-ro"};
    testing::TempDrive outer{"vtscope-outer"};
    testing::TempDrive small{"vtscope-small"};
};

TEST_F(SaveRecordTest, NewFileAndReplacedFileHoldTheWholeRecord) {
    ASSERT_TRUE(save("DATA.ACQ", record(0x11)));
    EXPECT_EQ(contents(drive / "DATA.ACQ"), record(0x11));
    ASSERT_TRUE(save("DATA.ACQ", record(0x22)));
    EXPECT_EQ(contents(drive / "DATA.ACQ"), record(0x22));
    EXPECT_FALSE(fs::exists(drive / "VTSCOPE.$$$"));
}

TEST_F(SaveRecordTest, RefusedSavesLeaveTheDriveAsItWas) {
    // A file already there keeps its bytes; no temporary file stays behind.
    testing::writeHostFile(readOnly.path() / "OLD.ACQ", {1, 2, 3});
    testing::writeHostFile(small.path() / "OLD.ACQ", {4, 5, 6});
    struct Case {
        const char* fileName;
        fs::path hostDir;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"D:OLD.ACQ", readOnly.path(), {"OLD.ACQ"}},
        {"D:\\NEW.ACQ", readOnly.path(), {"OLD.ACQ"}},
        {"E:OLD.ACQ", small.path(), {"OLD.ACQ"}},  // the record does not fit
        {"E:NEW.ACQ", small.path(), {"OLD.ACQ"}},
        {"A.B.ACQ", drive, {"SAVE.EXE"}},          // two full stops: no DOS name
        {"Q:DATA.ACQ", drive, {"SAVE.EXE"}},       // no such drive
        {"NOSUCH\\DATA.ACQ", drive, {"SAVE.EXE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_FALSE(save(c.fileName, record(0x33)));
        EXPECT_EQ(names(c.hostDir), c.left);
    }
    EXPECT_EQ(contents(readOnly.path() / "OLD.ACQ"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(contents(small.path() / "OLD.ACQ"), (std::vector<uint8_t>{4, 5, 6}));
}

TEST_F(SaveRecordTest, APathClimbingOutOfTheDriveStaysOnIt) {
    // ".." stops at the drive's root: the record lands there, and nothing
    // is written beside the drive's host directory.
    ASSERT_TRUE(save("F:..\\..\\..\\OUT.ACQ", record(0x44), "F:\\TOUCH"));
    EXPECT_EQ(contents(nested() / "OUT.ACQ"), record(0x44));
    EXPECT_EQ(names(outer.path()), std::vector<std::string>{"F"});
    EXPECT_EQ(names(nested()), (std::vector<std::string>{"OUT.ACQ", "TOUCH"}));
    EXPECT_TRUE(fs::is_empty(nested() / "TOUCH"));
}

}  // namespace
}  // namespace vt::vtscope
