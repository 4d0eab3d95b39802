// The idle timeout's prompt in each video mode it knows: shown after a
// minute without activity, removed by a touch with what it covered put back
// exactly, left on the screen when nobody answers for 15 s.
#include <gtest/gtest.h>

#include "demo/framework/framework.h"
#include "driver/driver_info.h"
#include "platform/devices/video_frame.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow {
namespace {

constexpr uint16_t kDataParas = kFrameworkArea.paragraphs();

// The kit's PC with the driver installed by AUTOEXEC.BAT and a program that
// draws a screen in the mode its command line names, lets a second pass,
// then asks CheckIdleTimeout with the idle clock a minute old. Its exit code
// is 1 when the timeout ended the wait, 0 when a touch answered.
class IdleTimeoutTest : public testing::BootedSessionTest {
public:
    IdleTimeoutTest() : BootedSessionTest(kitShell()) {}
    void SetUp() override { boot(); }
    void booted() override {
        testing::installProgram(
            session->pc().dos(), drive, "PROMPT.EXE", "PROMPT",
            [](Machine& m, Process& p) {
                Framework fw(m, p, FrameworkMemory::at(p.data));
                fw.display.DetectTextDisplay();
                fw.driver.DetectDriver();
                fw.driver.CheckDriver();
                fw.CalibrationSlot.fill(fw.driver.calibrationRange());
                fw.driver.EnableDriver();
                fw.vga256Driver = fw.graph.installUserDriver("VGA256");
                const int mode = std::stoi(p.commandTail(m.mem()));
                drawScreen(fw, mode);
                fw.driver.SetMode(vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE);
                fw.driver.StartTouch();
                m.delay(kSecond);
                fw.IdleSince = ticksBefore(fw.ReadTicks(), kIdleTicks + 1);
                const bool ended = fw.CheckIdleTimeout();
                m.delay(kSecond);  // the screen as the prompt left it, before the shell writes on it
                fw.driver.DisableDriver();
                return ended ? 1 : 0;
            },
            kDataParas);
    }

    // Something in every cell or on every line, so a cell or pixel the
    // prompt does not put back shows.
    static void drawScreen(Framework& fw, int mode) {
        switch (mode) {
            case 3:
                fw.UseCalibration(kSlotText);
                for (int i = 0; i < CellBuffer::kCells; ++i)
                    fw.textVideo().setCell(i, uint16_t(((i % 7 + 1) << 12) | ((i % 15 + 1) << 8) | ('A' + i % 26)));
                break;
            case 4:
                fw.UseCalibration(kSlotCga);
                fw.cga.CgaInit();
                for (int16_t y = 0; y < 200; y += 3) fw.cga.CgaLine(0, y, 319, int16_t(199 - y), int16_t(1 + y % 3));
                break;
            default:
                fw.UseCalibration(mode == 18 ? kSlotVga16 : kSlotVga256);
                fw.OpenGraphics(mode == 18 ? kVgaState : kVga256State);
                for (int y = 0; y < fw.graph.getMaxY(); y += 2) {
                    fw.graph.setColor(1 + y % 14);
                    fw.graph.line(0, y, fw.graph.getMaxX(), fw.graph.getMaxY() - y);
                }
        }
    }

    VideoFrame picture() {
        VideoFrame f;
        session->frame(f);
        return f;
    }

    // The pixels where two pictures differ, as "x,y" (at most a few).
    static std::string differences(const VideoFrame& a, const VideoFrame& b) {
        if (a.width != b.width || a.height != b.height) return "the picture's size";
        std::string found;
        int count = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i] && count++ < 4)
                found += std::to_string(i % size_t(a.width)) + "," + std::to_string(i / size_t(a.width)) + " ";
        return count ? std::to_string(count) + " pixels: " + found : "";
    }
};

TEST_F(IdleTimeoutTest, ATouchRemovesThePromptAndEverythingComesBack) {
    struct Case {
        int mode;
        double touchX, touchY;  // where on the glass the answer comes
    };
    for (const Case& c : {Case{3, 0.2, 0.2}, Case{4, 0.5, 0.5}, Case{18, 0.8, 0.3}, Case{19, 0.1, 0.9}}) {
        SCOPED_TRACE(c.mode);
        session->queueCommand("C:\\PROMPT " + std::to_string(c.mode));
        ASSERT_TRUE(session->runFor(600 * kMillisecond));
        const auto cellsBefore = session->screen().cells;
        const auto pictureBefore = picture();
        ASSERT_TRUE(session->runFor(kSecond));
        if (c.mode == 3) {
            auto shown = session->screen();
            EXPECT_EQ(shown.charAt(26, 9), 0xC9);  // the frame's corner at row 10, column 27
            EXPECT_NE(shown.rowText(12).find("Touch screen"), std::string::npos);
            EXPECT_NE(shown.rowText(13).find("if you need more time"), std::string::npos);
        } else {
            EXPECT_NE(differences(picture(), pictureBefore), "");
        }
        session->fingerDown(c.touchX, c.touchY);
        ASSERT_TRUE(session->runFor(200 * kMillisecond));
        session->fingerUp();
        ASSERT_TRUE(session->runFor(200 * kMillisecond));
        if (c.mode == 3)
            EXPECT_EQ(session->screen().cells, cellsBefore);
        else
            EXPECT_EQ(differences(picture(), pictureBefore), "");
        ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
        EXPECT_EQ(session->lastExitCode(), 0);
    }
}

TEST_F(IdleTimeoutTest, NobodyAnswersForFifteenSecondsAndThePromptStays) {
    session->queueCommand("C:\\PROMPT 3");
    ASSERT_TRUE(session->runFor(1600 * kMillisecond));
    ASSERT_TRUE(session->commandRunning());
    ASSERT_TRUE(session->runFor(14 * kSecond));
    EXPECT_TRUE(session->commandRunning());  // 273 ticks are not over yet
    ASSERT_TRUE(session->runUntilIdle(3 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 1);
    EXPECT_TRUE(screenHas("if you need more time"));
}

}  // namespace
}  // namespace vt::vtshow
