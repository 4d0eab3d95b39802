// A section's scope on every way out, in VTSHOW itself with a test section
// on the keyboard's tile: leaving normally, on the idle timeout, when
// graphics are refused, and through a fatal data-file error. Each shows the
// section's set-up undone: the driver stopped with its mode, ranges and
// window list as on entry (on the fatal end: disabled with its start-up
// range, as the program's shut-down leaves it), the tone off and the text
// mode back.
#include "demo/framework/section_scope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "lib/driverclient/driver_client.h"
#include "lib/driverinterface/driver_info.h"
#include "tests/support/kit_session_test_support.h"

namespace vt::vtshow {
namespace {

namespace info = vtdrvr::info;

// What the section's way out is to undo.
struct PcState {
    uint16_t enabled = 0, started = 0, mode = 0;
    Range calibration, translation;
    FarPtr windowList;
    uint8_t videoMode = 0;
    bool toneOn = false;
    bool operator==(const PcState&) const = default;
};

PcState readState(Guest& g, driverclient::DriverClient& driver) {
    driver.GetInfo();
    const FarPtr block = driver.driverInfo();
    Regs r;
    r.ax = 0x0F00;
    g.intr(0x10, r);
    return {driver.infoWord(info::kEnabled),
            driver.infoWord(info::kStarted),
            driver.infoWord(info::kMode),
            Range::read(g.mem(), block + info::kCalibrationRange),
            Range::read(g.mem(), block + info::kTranslationRange),
            g.mem().rdFar(block + info::kWindowList),
            uint8_t(r.al() & 0x7F),
            (g.in8(0x61) & 3) == 3};
}

std::ostream& operator<<(std::ostream& os, const PcState& s) {
    return os << "enabled " << s.enabled << " started " << s.started << " mode " << s.mode << " calibration "
              << s.calibration.XLow << ".." << s.calibration.XHigh << " translation " << s.translation.XLow << ".."
              << s.translation.XHigh << " list " << s.windowList.seg << ":" << s.windowList.off << " video mode "
              << int(s.videoMode) << " tone " << s.toneOn;
}

enum class Way { Normal, Timeout, GraphicsRefused, FatalFile, EndProgram };

constexpr TouchZone kZones[] = {{0, 639, 0, 479, 1, 1}};
constexpr WindowSpec kWindows[] = {{.range = {0, 639, 0, 479, 1, 15}, .zones = kZones, .word0 = 1, .bytes08 = {0x12}}};
constexpr int kTileX = 240, kTileY = 420;  // the keyboard's tile, menu value 14

class SectionScopeTest : public testing::KitSessionTest {
public:
    SectionScopeTest() {
        SectionTable sections{};
        sections[14 - 1] = [this](Framework& fw) { section(fw); };
        addVtshow("SCOPED", sections);
        addPlainProgram("CHECK", [this](Machine& m, Process& p) {
            driverclient::DriverClient driver(m, p.data);
            driver.DetectDriver();
            checked = readState(m, driver);
            return 0;
        });
    }

    void section(Framework& fw) {
        entry = readState(fw.g, fw.driver);
        scoped(fw);
        after = readState(fw.g, fw.driver);
    }

    // The section proper: its set-up, then out by the way under test, early
    // returns included.
    void scoped(Framework& fw) {
        SectionScope scope(fw);
        ZoneWindows windows(fw, kWindows);
        scope.SetUpTouch({.slot = kSlotVga16,
                          .mode = vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE |
                                  vtdrvr::MODE_ZONES,
                          .windows = &windows,
                          .range = Range{1, 640, 1, 480, 1, 255}});
        fw.sound.ToneOn(440);
        const bool refused = way == Way::GraphicsRefused || way == Way::EndProgram;
        const bool opened = scope.OpenGraphics(refused ? kVga256State : kVgaState);
        during = readState(fw.g, fw.driver);
        sectionList = windows.first();
        if (!opened && way == Way::EndProgram) fw.EndProgram(1);  // as the map quiz ends
        if (!opened) return;
        switch (way) {
            case Way::Normal:
                scope.Leave();
                break;
            case Way::Timeout:
                fw.BackdateIdleClock(kIdleTicks + 1);
                while (!fw.CheckIdleTimeout()) {
                }
                return;
            case Way::GraphicsRefused:
            case Way::EndProgram:
                break;
            case Way::FatalFile:
                fw.LoadImageSet("NOSUCH.IMG", 1);
                break;
        }
    }

    // VTSHOW to its menu, the tile touched, the section run; then the menu
    // left with Esc when it came back.
    void runSection(Way w, const std::string& from = "") {
        way = w;
        if (!from.empty()) session->queueCommand("CD " + from);
        session->queueCommand("C:\\CHECK");
        ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
        atStart = checked;
        session->queueCommand("C:\\TOUCH\\SCOPED");
        ASSERT_TRUE(session->runFor(3 * kSecond));
        tap(kTileX, kTileY);
        ASSERT_TRUE(session->runFor(20 * kSecond));
        if (session->commandRunning()) session->pressKey("Esc");
        ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
        exitCode = session->lastExitCode();
        session->queueCommand("C:\\CHECK");
        ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    }

    // What the section set up shows while it runs.
    void expectSetUp() {
        EXPECT_EQ(during->started, 1);
        EXPECT_EQ(during->mode, 0x1E);
        EXPECT_EQ(during->windowList, sectionList);
        EXPECT_EQ(during->translation, (Range{1, 640, 1, 480, 1, 255}));
        EXPECT_TRUE(during->toneOn);
    }

    Way way = Way::Normal;
    std::optional<PcState> entry, during, after;
    PcState atStart, checked;
    FarPtr sectionList;
    std::optional<int> exitCode;
};

TEST_F(SectionScopeTest, EveryWayOutOfASectionGivesTheDriverAndScreenBack) {
    for (Way w : {Way::Normal, Way::Timeout, Way::GraphicsRefused}) {
        SCOPED_TRACE(int(w));
        entry.reset();
        during.reset();
        after.reset();
        if (w == Way::GraphicsRefused) std::filesystem::remove(drive / "TOUCH" / "VGA256");
        runSection(w);
        ASSERT_TRUE(entry && during && after);
        expectSetUp();
        EXPECT_EQ(during->videoMode, w == Way::GraphicsRefused ? 3 : 0x12);
        EXPECT_EQ(entry->started, 0);
        EXPECT_EQ(entry->windowList.isNull(), false) << "the menu's list";
        EXPECT_EQ(*after, *entry);
        EXPECT_EQ(after->videoMode, 3);
        EXPECT_FALSE(after->toneOn);
        EXPECT_EQ(exitCode, 0);
        // VTSHOW ended as it does: the driver disabled with its range.
        EXPECT_EQ(checked.enabled, 0);
        EXPECT_EQ(checked.calibration, atStart.calibration);
    }
    EXPECT_NE(std::find(session->stdoutLines().begin(), session->stdoutLines().end(),
                        "INITGRAPH Error: Device driver file not found"),
              session->stdoutLines().end());
}

TEST_F(SectionScopeTest, AFatalDataFileErrorLeavesTheDriverAsTheShutDownDoes) {
    runSection(Way::FatalFile);
    ASSERT_TRUE(entry && during);
    expectSetUp();
    EXPECT_FALSE(after) << "the program ended in the section";
    EXPECT_EQ(exitCode, 2);
    EXPECT_TRUE(screenHas("NOSUCH.IMG: file not found."));
    EXPECT_EQ(checked.enabled, 0);
    EXPECT_EQ(checked.started, 0);
    EXPECT_EQ(checked.windowList, FarPtr());
    EXPECT_EQ(checked.calibration, atStart.calibration) << "the range the program found";
    EXPECT_EQ(checked.videoMode, 3);
    EXPECT_FALSE(checked.toneOn);
}

// The map quiz's end when its graphics cannot be opened: the library's
// message is the last line, the program's normal end has run (the driver
// disabled with its range, the text mode and the directory it started in
// back) and the exit code is 1.
TEST_F(SectionScopeTest, EndProgramEndsAsTheNormalEndWithItsExitCode) {
    std::filesystem::remove(drive / "TOUCH" / "VGA256");
    runSection(Way::EndProgram, "\\");
    ASSERT_TRUE(entry && during);
    EXPECT_FALSE(after);
    EXPECT_EQ(exitCode, 1);
    const auto& lines = session->stdoutLines();
    const auto message = std::find(lines.begin(), lines.end(), "INITGRAPH Error: Device driver file not found");
    ASSERT_NE(message, lines.end());
    EXPECT_EQ(message + 1, lines.end()) << "nothing written after the library's message";
    EXPECT_EQ(checked.enabled, 0);
    EXPECT_EQ(checked.windowList, FarPtr());
    EXPECT_EQ(checked.calibration, atStart.calibration);
    EXPECT_EQ(checked.videoMode, 3);
    EXPECT_FALSE(checked.toneOn);
    EXPECT_TRUE(screenHas("C:\\>"));
    EXPECT_FALSE(screenHas("C:\\TOUCH>"));
}

}  // namespace
}  // namespace vt::vtshow
