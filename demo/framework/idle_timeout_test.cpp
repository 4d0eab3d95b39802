// The idle timeout's prompt in each video mode it knows: shown after a
// minute without activity, in the graphics modes at its place and in its
// colours, removed by a touch with what it covered put back exactly, left
// on the screen when nobody answers for 15 s.
#include <gtest/gtest.h>

#include "lib/driverinterface/driver_info.h"
#include "tests/support/kit_session_test_support.h"

namespace vt::vtshow {
namespace {

// A program that draws a screen in the mode its command line names, lets a
// second pass, then asks CheckIdleTimeout with the idle clock a minute old.
// Its exit code is 1 when the timeout ended the wait, 0 when a touch
// answered.
class IdleTimeoutTest : public testing::KitSessionTest {
public:
    IdleTimeoutTest() {
        addProgram("PROMPT", [](Framework& fw, const std::string& tail) {
            drawScreen(fw, std::stoi(tail));
            fw.driver.SetMode(vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE);
            fw.driver.StartTouch();
            fw.g.delay(kSecond);
            fw.BackdateIdleClock(kIdleTicks + 1);
            const bool ended = fw.CheckIdleTimeout();
            fw.g.delay(kSecond);  // the screen as the prompt left it, before the shell writes on it
            return ended ? 1 : 0;
        });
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

// The graphics prompt: a black panel of twelve block characters on three
// lines with a shaded edge on the right and a shaded bottom line, offset a
// character, and the three lines of text on it in light red, at (216, 192)
// in 8x8 characters at twice their size in mode 18, at (112, 96) at their
// own size in mode 19. Around it nothing changes.
TEST_F(IdleTimeoutTest, TheGraphicsPromptHasItsPlaceAndColours) {
    constexpr uint32_t kBlack = VideoFrame::rgba(0, 0, 0), kLightRed = VideoFrame::rgba(0xFF, 0x55, 0x55);
    struct Case {
        int mode, x, y, cell;  // the panel's top-left pixel and a character's size
    };
    for (const Case& c : {Case{18, 216, 192, 16}, Case{19, 112, 96, 8}}) {
        SCOPED_TRACE(c.mode);
        session->queueCommand("C:\\PROMPT " + std::to_string(c.mode));
        ASSERT_TRUE(session->runFor(600 * kMillisecond));
        const VideoFrame before = picture();
        ASSERT_TRUE(session->runFor(kSecond));
        const VideoFrame shown = picture();

        // Columns and rows of characters from the panel's corner.
        auto cellOf = [&](int x, int y) { return std::pair{(x - c.x) / c.cell, (y - c.y) / c.cell}; };
        int red = 0, wrong = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const uint32_t now = shown.at(x, y), was = before.at(x, y);
                const auto [column, row] = x >= c.x && y >= c.y ? cellOf(x, y) : std::pair{-1, -1};
                // The three lines of text lie on the solid part.
                const bool solid = column >= 0 && column < 12 && row >= 0 && row < 3;
                const bool shade = (column == 12 && (row == 1 || row == 2)) ||
                                   (row == 3 && column >= 1 && column <= 12);
                bool right;
                if (solid)
                    right = now == kBlack || now == kLightRed;
                else if (shade)
                    right = now == kBlack || now == was;
                else
                    right = now == was;
                if (now == kLightRed && now != was) ++red;
                if (!right && ++wrong <= 4) ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(red, 3 * 12 * c.cell);  // the three lines of text
        ASSERT_TRUE(session->runUntilIdle(20 * kSecond));
        EXPECT_EQ(session->lastExitCode(), 1);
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
