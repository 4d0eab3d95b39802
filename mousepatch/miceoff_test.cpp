// MICEOFF run for real: a booted PC, the program started at the prompt on a
// work drive D:, keys typed, and the screen, output, exit code and files
// checked afterwards.
#include "mousepatch/miceoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>

#include "mousepatch/driver_patcher.h"
#include "mousepatch/menu_screen.h"
#include "mousepatch/patch_table.h"
#include "platform/hw/bios_data.h"
#include "platform/pc/session.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"
#include "platform/devices/video_settings.h"
#include "platform/dos/drive_settings.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using miceoff::kMenuLines;
using miceoff::patchSetFor;

// The menu places count from 1, but the snapshot's rowText and charAt count from 0. So the answer
// cell at column 45, row 19 is read here as (44, 18).
constexpr int kAnswerCol = miceoff::kAnswerColumn - 1, kPromptRow = miceoff::kPromptRow - 1;
constexpr uint32_t kSyntheticLength = 0x6000;  // past every offset of the table

// A MOUSE.COM that fits `key`: filler with the expected bytes at their offsets.
Bytes driverFor(char key, uint32_t length = kSyntheticLength) {
    Bytes b(length);
    // The filler cycles through the 61 values 40h to 7Ch and never holds 00h.
    for (uint32_t i = 0; i < length; ++i) b[i] = uint8_t(0x40 + i % 61);
    // Expected bytes that fall at or past `length` are dropped, so a short length gives a driver
    // cut off inside an entry.
    for (auto& e : patchSetFor(key)->entries)
        for (size_t i = 0; i < e.expected.size() && e.offset + i < length; ++i) b[e.offset + i] = e.expected[i];
    return b;
}

// What NOMOUSE.COM must hold for that driver.
Bytes patched(char key, Bytes b) {
    // Each replacement is written whole, including bytes past the expected ones, in the table's
    // entry order.
    for (auto& e : patchSetFor(key)->entries)
        for (size_t i = 0; i < e.replacement.size(); ++i) b[e.offset + i] = e.replacement[i];
    return b;
}

// The defaults give a writable D: of unlimited size on a colour VGA.
struct DriveSetup {
    bool readOnly = false;
    std::optional<uint64_t> sizeLimit;
    Adapter adapter = Adapter::VGA;
    bool colorDisplay = true;
};

// The kit on drive C: and the files MICEOFF works on in D:, its current drive.
class MiceoffTest : public testing::BootedSessionTest {
public:
    MiceoffTest() : BootedSessionTest(kitShell()) {}

    // Files for D: go in before boot when the drive is to be read-only.
    void boot(DriveSetup setup = {}) {
        SessionOptions o = options(false);
        // Adapter and display type are set before boot, so the BIOS's initial video mode (3 or 7)
        // follows them.
        o.profile.module<VideoSettings>().adapter = setup.adapter;
        o.profile.module<VideoSettings>().colorDisplay = setup.colorDisplay;
        o.profile.module<DriveSettings>().mounts.push_back(DriveMount{'D', workDir.string(), setup.readOnly, setup.sizeLimit});
        // One session may run MICEOFF once per table version, which is twenty runs, within this
        // limit.
        o.timeLimit = 600 * kSecond;
        BootedSessionTest::boot(o);
        ASSERT_FALSE(HasFatalFailure());
        // D: becomes the current drive, so MOUSE.COM and NOMOUSE.COM are looked up in workDir.
        session->queueCommand("D:");
        ASSERT_TRUE(session->runUntilIdle(30 * kSecond)) << session->endMessage();
    }

    // Starts MICEOFF and runs until its prompt is on the screen.
    void start() {
        // The stdout lines counted so far are skipped by output(), which leaves only this run's
        // lines.
        firstLine = session->stdoutLines().size();
        session->queueCommand("C:\\TOUCH\\MICEOFF");
        // Polls in 10 ms steps, at most 400 times (4 s of machine time), and stops as soon as the
        // prompt row appears.
        for (int i = 0; i < 400 && !promptShown(); ++i) ASSERT_TRUE(session->runFor(10 * kMillisecond));
        ASSERT_TRUE(promptShown()) << session->endMessage();
    }

    bool promptShown() const {
        auto s = session->screen();
        // The text includes the blank cell between the bars, so the prompt counts as shown only
        // while that cell is empty.
        return s.rowText(kPromptRow).find("Enter MOUSE.COM version | |") != std::string::npos;
    }

    // Types the keys and runs until the program has ended; its exit code.
    int finish(const std::string& keys) {
        session->typeText(keys);
        EXPECT_TRUE(session->runUntilIdle(60 * kSecond)) << session->endMessage();
        // -1 stands for "no exit code recorded".
        return session->lastExitCode().value_or(-1);
    }

    int run(const std::string& keys) {
        start();
        return finish(keys);
    }

    std::vector<std::string> output() const {
        auto& all = session->stdoutLines();
        return {all.begin() + long(firstLine), all.end()};
    }

    // Files are written straight into the host directory behind D:. This works before boot too,
    // which the read-only and size-limited setups rely on.
    void put(const std::string& name, const Bytes& bytes) { work.write(name, bytes); }
    std::optional<Bytes> get(const std::string& name) const {
        std::ifstream in(workDir / name, std::ios::binary);
        // A missing file gives nullopt, which is how the tests check that NOMOUSE.COM or the
        // temporary file was never left behind.
        if (!in) return std::nullopt;
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> filesOnD() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(workDir)) names.push_back(e.path().filename().string());
        // Sorted so the listing can be compared with literal vectors in alphabetical order. A
        // leftover temporary file would show up here.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before workDir, so work is constructed by the time its path() initialises workDir.
    testing::TempDrive work{"vtmiceoff"};
    const fs::path workDir = work.path();
    size_t firstLine = 0;
};

// The trailing empty line comes from the success message ending in two CR LF pairs.
const std::vector<std::string> kCreated = {"NOMOUSE.COM has been created from MOUSE.COM.", ""};
const std::vector<std::string> kAborted = {"MICEOFF aborted."};

TEST_F(MiceoffTest, EveryVersionPatchesExactlyItsBytes) {
    boot();
    // All twenty versions run in the same booted session, one after another.
    for (const auto& set : miceoff::patchTable()) {
        SCOPED_TRACE(std::string("version ") + set.key);
        Bytes mouse = driverFor(set.key);
        put("MOUSE.COM", mouse);
        // NOMOUSE.COM is removed before each run, so a file from the previous version cannot pass
        // for this one's.
        fs::remove(workDir / "NOMOUSE.COM");
        // Lower case selects as well: every other version is typed that way.
        char typed = (set.key - 'A') % 2 ? char(set.key - 'A' + 'a') : set.key;
        EXPECT_EQ(run(std::string(1, typed)), 0);
        EXPECT_EQ(output(), kCreated);

        Bytes expect = patched(set.key, mouse);
        auto result = get("NOMOUSE.COM");
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->size(), mouse.size());
        EXPECT_TRUE(*result == expect);
        size_t changed = 0, replaced = 0;
        // Only bytes that actually differ are counted. A replacement byte equal to the old one
        // adds nothing, so `changed` can be below `replaced` but never above it.
        for (size_t i = 0; i < mouse.size(); ++i) changed += (*result)[i] != mouse[i];
        for (auto& e : set.entries) replaced += e.replacement.size();
        EXPECT_GT(changed, 0u);
        EXPECT_LE(changed, replaced);
        EXPECT_EQ(get("MOUSE.COM"), mouse) << "MOUSE.COM is only read";
        EXPECT_EQ(filesOnD(), (std::vector<std::string>{"MOUSE.COM", "NOMOUSE.COM"}));
    }
}

// Both letters work on G's driver, and the second run replaces the first run's NOMOUSE.COM with an
// identical file.
TEST_F(MiceoffTest, VersionsGAndIGiveTheSameFile) {
    boot();
    put("MOUSE.COM", driverFor('G'));
    ASSERT_EQ(run("G"), 0);
    auto fromG = get("NOMOUSE.COM");
    ASSERT_EQ(run("I"), 0);
    EXPECT_EQ(get("NOMOUSE.COM"), fromG);
}

// The second entry of 8.20 and 8.20A checks two bytes and writes three.
TEST_F(MiceoffTest, LongerReplacementAlsoOverwritesTheFollowingByte) {
    boot();
    for (auto [key, offset] : {std::pair{'M', 0x5B78}, std::pair{'N', 0x5B80}}) {
        Bytes mouse = driverFor(key);
        put("MOUSE.COM", mouse);
        ASSERT_EQ(run(std::string(1, key)), 0);
        auto result = get("NOMOUSE.COM");
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(Bytes(result->begin() + offset, result->begin() + offset + 3), (Bytes{0xE9, 0xD7, 0x00})) << key;
        // If offset + 2 holds filler (40h to 7Ch), the 00h written there cannot equal it. The
        // inequality then shows that the third replacement byte was really written.
        EXPECT_NE((*result)[offset + 2], mouse[offset + 2]);
    }
}

TEST_F(MiceoffTest, EscapeAndXAbortWithoutTouchingFiles) {
    boot();
    Bytes mouse = driverFor('A');
    Bytes old = {1, 2, 3};
    put("MOUSE.COM", mouse);
    put("NOMOUSE.COM", old);
    // Esc, lower-case x and upper-case X each exit with 1. A NOMOUSE.COM from before keeps its
    // three bytes, and no other file appears.
    for (std::string keys : {"\x1b", "x", "X"}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(run(keys), 1);
        EXPECT_EQ(output(), kAborted);
        EXPECT_EQ(get("MOUSE.COM"), mouse);
        EXPECT_EQ(get("NOMOUSE.COM"), old);
        EXPECT_EQ(filesOnD(), (std::vector<std::string>{"MOUSE.COM", "NOMOUSE.COM"}));
    }
}

TEST_F(MiceoffTest, EscapeIsNotShownInTheAnswerCell) {
    boot();
    start();
    session->typeText("\x1b");
    // The program is still running inside its wait, so a blank cell here means Esc was never
    // echoed.
    ASSERT_TRUE(session->runFor(50 * kMillisecond));  // inside the 100 ms wait
    ASSERT_TRUE(session->commandRunning());
    EXPECT_EQ(session->screen().charAt(kAnswerCol, kPromptRow), ' ');
    ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 1);
}

TEST_F(MiceoffTest, OtherKeysAreShownThenRefusedWithATone) {
    boot();
    put("MOUSE.COM", driverFor('A'));
    start();
    struct Case {
        std::string key;
        uint8_t shown;  // letters appear in the answer cell; anything else does not
    };
    // Letters past T are echoed in upper case ('v' shows 'V'); digits and punctuation leave the
    // cell blank.
    const Case cases[] = {{"U", 'U'}, {"v", 'V'}, {"W", 'W'}, {"y", 'Y'}, {"Z", 'Z'}, {"5", ' '}, {"+", ' '}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SpeakerGate& spk = session->pc().machine().speaker();
        size_t tonesBefore = spk.tones().size();
        session->typeText(c.key);
        // The key arrives within a few milliseconds: this is inside the 100 ms.
        ASSERT_TRUE(session->runFor(40 * kMillisecond));
        EXPECT_EQ(session->screen().charAt(kAnswerCol, kPromptRow), c.shown);
        EXPECT_EQ(spk.tones().size(), tonesBefore) << "no tone during the 100 ms";

        // The extra 200 ms covers the rest of the wait plus the refusal tone. Afterwards the cell
        // is blank again and the prompt is still waiting.
        ASSERT_TRUE(session->runFor(200 * kMillisecond));
        ASSERT_EQ(spk.tones().size(), tonesBefore + 1);
        const Tone& t = spk.tones().back();
        EXPECT_NEAR(t.hz, 900, 1);
        EXPECT_NEAR(double(t.duration), double(20 * kMillisecond), double(kMillisecond));
        EXPECT_EQ(session->screen().charAt(kAnswerCol, kPromptRow), ' ');
        EXPECT_TRUE(session->commandRunning());
        EXPECT_TRUE(promptShown());
    }
    // The same run then accepts a valid letter and completes normally.
    EXPECT_EQ(finish("A"), 0);
}

// The two halves of a cursor key are taken one by one: the 0 is refused,
// and Up's scan code 48h is the letter H.
TEST_F(MiceoffTest, ExtendedKeysAreTakenOneCharacterAtATime) {
    boot();
    put("MOUSE.COM", driverFor('H'));
    start();
    size_t tonesBefore = session->pc().machine().speaker().tones().size();
    // Up delivers 0 and then 48h. The 0 costs one tone; the 48h is read as 'H' and chooses version
    // H, which matches this driver, so the exit is 0.
    session->pressKey("Up");
    ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);
    EXPECT_EQ(session->pc().machine().speaker().tones().size(), tonesBefore + 1);
    EXPECT_EQ(get("NOMOUSE.COM"), patched('H', driverFor('H')));
}

struct FailureCase {
    const char* name;
    std::function<void(MiceoffTest&)> prepare;  // files on D: before the run
    char key;
    const char* message;
};

// Gives readable case names in gtest output.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class MiceoffFailureTest : public MiceoffTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure exits with 1, prints exactly its message, leaves MOUSE.COM unchanged, and leaves
// neither NOMOUSE.COM nor the temporary file behind.
TEST_P(MiceoffFailureTest, EndsWithItsMessageAndLeavesNoNoMouse) {
    const FailureCase& c = GetParam();
    boot();
    c.prepare(*this);
    auto mouseBefore = get("MOUSE.COM");
    EXPECT_EQ(run(std::string(1, c.key)), 1);
    EXPECT_EQ(output(), std::vector<std::string>{c.message});
    EXPECT_EQ(get("MOUSE.COM"), mouseBefore);
    EXPECT_FALSE(get("NOMOUSE.COM").has_value());
    EXPECT_FALSE(get(miceoff::NoMouseBuilder::kTemporaryName).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MiceoffFailureTest,
    ::testing::Values(
        FailureCase{"MissingMouseCom", [](MiceoffTest&) {}, 'A', "Cannot find MOUSE.COM in current directory."},
        FailureCase{"EmptyMouseCom", [](MiceoffTest& t) { t.put("MOUSE.COM", {}); }, 'A', "Could not read MOUSE.COM."},
        FailureCase{"OtherVersion", [](MiceoffTest& t) { t.put("MOUSE.COM", driverFor('A')); }, 'B',
                    "Wrong version of MOUSE.COM."},
        FailureCase{"ShorterThanLastEntry",
                    [](MiceoffTest& t) {
                        // Ends one byte into the last entry's expected bytes.
                        auto& last = patchSetFor('T')->entries.back();
                        t.put("MOUSE.COM", driverFor('T', uint32_t(last.offset) + 1));
                    },
                    'T', "Wrong version of MOUSE.COM."},
        FailureCase{"LaterEntryMismatch",
                    [](MiceoffTest& t) {
                        // Flipping a byte in the last entry's range leaves the earlier entries
                        // matching, so the mismatch is only found if every entry is checked.
                        Bytes b = driverFor('K');
                        b[patchSetFor('K')->entries.back().offset + 8] ^= 0xFF;
                        t.put("MOUSE.COM", b);
                    },
                    'K', "Wrong version of MOUSE.COM."}),
    [](const auto& info) { return info.param.name; });

TEST_F(MiceoffTest, ReadOnlyDriveCannotTakeNoMouse) {
    // The drive is read-only, so the file has to go in before boot.
    put("MOUSE.COM", driverFor('A'));
    DriveSetup setup;
    setup.readOnly = true;
    boot(setup);
    EXPECT_EQ(run("A"), 1);
    EXPECT_EQ(output(), std::vector<std::string>{"Cannot open NOMOUSE.COM."});
    // Only MOUSE.COM remains, so no temporary file was left behind either.
    EXPECT_EQ(filesOnD(), std::vector<std::string>{"MOUSE.COM"});
}

// A full disk costs neither the new copy's space nor the NOMOUSE.COM made
// by an earlier run.
TEST_F(MiceoffTest, FullDiskKeepsTheOldNoMouse) {
    Bytes mouse = driverFor('A');
    Bytes old(1000, 0x5A);
    put("MOUSE.COM", mouse);
    put("NOMOUSE.COM", old);
    DriveSetup setup;
    // With the default 6000h (24,576) bytes for mouse, the limit is 24,576 + 1,000 + 12,288 =
    // 37,864 bytes. That leaves room for only half a new copy next to the two existing files.
    setup.sizeLimit = mouse.size() + old.size() + mouse.size() / 2;
    boot(setup);
    EXPECT_EQ(run("A"), 1);
    EXPECT_EQ(output(), std::vector<std::string>{"Error writing NOMOUSE.COM. Disk may be full."});
    EXPECT_EQ(get("NOMOUSE.COM"), old);
    EXPECT_EQ(get("MOUSE.COM"), mouse);
    EXPECT_EQ(filesOnD(), (std::vector<std::string>{"MOUSE.COM", "NOMOUSE.COM"}));
}

TEST_F(MiceoffTest, WrongVersionKeepsTheOldNoMouse) {
    boot();
    Bytes old(300, 0x11);
    put("MOUSE.COM", driverFor('O'));
    put("NOMOUSE.COM", old);
    // O's driver chosen as P fails the version check, and the NOMOUSE.COM from before keeps its
    // bytes.
    EXPECT_EQ(run("P"), 1);
    EXPECT_EQ(output(), std::vector<std::string>{"Wrong version of MOUSE.COM."});
    EXPECT_EQ(get("NOMOUSE.COM"), old);
}

TEST_F(MiceoffTest, SuccessReplacesAnOldNoMouse) {
    boot();
    put("MOUSE.COM", driverFor('S'));
    // The old file is larger than the new one, so a success must leave exactly the patched bytes
    // and no tail of the old file.
    put("NOMOUSE.COM", Bytes(100000, 0x22));
    EXPECT_EQ(run("S"), 0);
    EXPECT_EQ(get("NOMOUSE.COM"), patched('S', driverFor('S')));
    EXPECT_EQ(filesOnD(), (std::vector<std::string>{"MOUSE.COM", "NOMOUSE.COM"}));
}

// A driver longer than 57,344 bytes is copied whole, not cut short.
TEST_F(MiceoffTest, LongDriverIsCopiedWhole) {
    boot();
    // 70,000 bytes is also more than 65,536, one 64 KiB segment.
    Bytes mouse = driverFor('A', 70000);
    put("MOUSE.COM", mouse);
    EXPECT_EQ(run("A"), 0);
    EXPECT_EQ(get("NOMOUSE.COM"), patched('A', mouse));
}

TEST_F(MiceoffTest, DriverLargerThanTheHeapIsOutOfMemory) {
    boot();
    // At 700,000 bytes the file is too big for the heap, so the run stops with "Out of memory."
    // before any file is created.
    put("MOUSE.COM", driverFor('A', 700000));
    EXPECT_EQ(run("A"), 1);
    EXPECT_EQ(output(), std::vector<std::string>{"Out of memory."});
    EXPECT_EQ(filesOnD(), std::vector<std::string>{"MOUSE.COM"});
}

struct ScreenCase {
    const char* name;
    Adapter adapter;
    bool colorDisplay;
    int mode;
    uint8_t attribute;
};

class MiceoffScreenTest : public MiceoffTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MiceoffScreenTest, MenuTextsStandAtTheirCellsInTheAttribute) {
    const ScreenCase& c = GetParam();
    DriveSetup setup;
    setup.adapter = c.adapter;
    setup.colorDisplay = c.colorDisplay;
    boot(setup);
    start();
    TextSnapshot s = session->screen();
    EXPECT_EQ(s.mode, c.mode);
    // Takes 1-based row and column, as the menu constants do, and converts them to the snapshot's
    // 0-based indexes.
    auto textAt = [&](int row, int col, size_t n) {
        std::string t = s.rowText(row - 1).substr(size_t(col - 1), n);
        return t;
    };
    std::string title = textAt(1, 20, 61);
    EXPECT_EQ(title.rfind("MICEOFF", 0), 0u) << title;
    EXPECT_NE(title.find("(1.5)"), std::string::npos);
    const std::string line3 = "This program patches MOUSE.COM found in the current directory.";
    const std::string line4 = "NOMOUSE.COM will be created which will load without a mouse connected.";
    EXPECT_EQ(textAt(3, 8, line3.size()), line3);
    EXPECT_EQ(textAt(4, 8, line4.size()), line4);
    for (int i = 0; i < 11; ++i) {
        std::string line = kMenuLines[i];
        EXPECT_EQ(textAt(8 + i, 8, line.size()), line);
        // 0-based (6, 7 + i) is the cell just left of each menu line's column 8, and it stays
        // blank.
        EXPECT_EQ(s.charAt(6, 7 + i), ' ');
    }
    // Column 44 of the first menu line holds 'K', the second column of letters.
    EXPECT_EQ(textAt(8, 8 + 36, 1), "K");
    EXPECT_EQ(textAt(19, 20, 27), "Enter MOUSE.COM version | |");
    // The bars at 0-based columns 43 and 45 frame the answer cell at 44.
    EXPECT_EQ(s.charAt(43, 18), '|');
    EXPECT_EQ(s.charAt(45, 18), '|');
    // Every cell, written or cleared, carries the screen attribute.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) ASSERT_EQ(s.attrAt(col, row), c.attribute) << col << "," << row;
    // The cursor waits in the answer cell.
    EXPECT_EQ(s.cursorRow, kPromptRow);
    EXPECT_EQ(s.cursorCol, kAnswerCol);

    // Afterwards the text mode is clean again.
    EXPECT_EQ(finish("X"), 1);
    s = session->screen();
    EXPECT_EQ(s.mode, c.mode);
    // Only rows 0 to 18 are checked, which are the rows the menu used above the prompt.
    for (int row = 0; row < 19; ++row)
        EXPECT_EQ(s.rowText(row).find("MOUSE.COM"), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(Displays, MiceoffScreenTest,
                         ::testing::Values(ScreenCase{"Vga", Adapter::VGA, true, 3, 0x1F},
                                           ScreenCase{"Ega", Adapter::EGA, true, 3, 0x1F},
                                           ScreenCase{"Hercules", Adapter::Hercules, false, 7, 0x07}),
                         [](const auto& info) { return info.param.name; });

// A few entries read back against the published table, so a slip in the
// data (order, length) cannot pass unnoticed.
TEST(PatchTable, HoldsTwentyVersionsWithTheKnownShapes) {
    const auto& table = miceoff::patchTable();
    ASSERT_EQ(table.size(), 20u);
    // Keys run 'A', 'B', and on up in table order with no gaps, so index i holds 'A' + i.
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].key, char('A' + i));
    auto& k = patchSetFor('K')->entries[2];
    EXPECT_EQ(k.offset, 0x4957);
    EXPECT_EQ(k.expected, (Bytes{0x74, 0x15, 0x80, 0x3E, 0xD9, 0x47, 0x00, 0x75, 0x03}));
    EXPECT_EQ(k.replacement, (Bytes{0xB8, 0x0A, 0x0A, 0xBB, 0x00, 0x08, 0xEB, 0x25, 0x90}));
    auto& t = patchSetFor('T')->entries;
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[4].offset, 0x2952);
    EXPECT_EQ(t[5].offset, 0x2928);
    EXPECT_EQ(patchSetFor('E')->entries[3].replacement, (Bytes{0xE9, 0xE4, 0x03}));
    EXPECT_EQ(patchSetFor('S')->entries.size(), 1u);
    EXPECT_EQ(patchSetFor('S')->entries[0].replacement, (Bytes{0xEB, 0x7E}));
    // A letter past the table gets nullptr.
    EXPECT_EQ(patchSetFor('U'), nullptr);
}

}  // namespace
}  // namespace vt
