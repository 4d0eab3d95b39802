#include "calib/video_screen.h"

#include <gtest/gtest.h>

#include "lib/console/console.h"
#include "platform/devices/video_frame.h"
#include "tests/support/booted_pc.h"

namespace vt::vtalign {
namespace {

// Each mode drawn by VTALIGN's own screen layer on the default VGA with its
// VBE BIOS: the cleared screen, a pixel and text, read back from the picture
// the adapter shows.
class VideoScreenTest : public vt::testing::PcTest {
protected:
    struct Drawn {
        int width = 0, height = 0;
    };

    // Sets `mode`, clears and frames it, then puts a highlight pixel at
    // (x, y) and "VT" in the title colour at column 3, row 3.
    void draw(uint16_t mode, int x, int y) {
        runProgram([&](Machine& m, Process& p) {
            Console console(m);
            auto area = p.heap.alloc(VideoScreen::kDataBytes);
            ASSERT_TRUE(area);
            VideoScreen screen(m, console, *area);
            ASSERT_TRUE(screen.DetectVbe([](const std::string&) {}));
            ASSERT_TRUE(screen.SetVideoMode(mode));
            screen.LoadColorScheme(mode);
            const ModeCatalogue catalogue;
            screen.ClearAndFrame(catalogue.entry(catalogue.findMode(mode)));
            screen.PutPixel(x, y, screen.scheme.highlight);
            screen.PutText(3, 3, "VT", screen.scheme.title);
        });
        pc->frame(frame);
    }

    uint32_t at(int x, int y) const { return frame.at(x, y); }
    VideoFrame frame;
};

struct ModeCase {
    uint16_t mode;
    int width, height;
};

class VideoScreenModes : public VideoScreenTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(VideoScreenModes, ClearsEveryBankAndDrawsPixelsAndTextWhereAsked) {
    const ModeCase& c = GetParam();
    // Near the bottom right: in the last bank of every VESA mode.
    const int x = c.width - 20, y = c.height - 30;
    draw(c.mode, x, y);
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);
    const uint32_t background = at(c.width / 2, c.height / 2);
    // The background reaches the last pixels, away from the frame's lines.
    EXPECT_EQ(at(x - 5, y), background);
    EXPECT_EQ(at(c.width - 12, c.height - 12), background);
    EXPECT_EQ(at(30, 12), background);
    EXPECT_NE(at(x, y), background);
    EXPECT_EQ(at(x + 1, y), background);
    EXPECT_EQ(at(x, y + 1), background);
    // The frame's top line runs through the first character row (in mode
    // 13h the frame has the background's colour).
    if (c.mode != 0x13) {
        bool line = false;
        for (int py = 0; py < 8; ++py) line |= at(c.width / 2, py) != background;
        EXPECT_TRUE(line);
    }
    // "VT" at column 3, row 3 changes some of its cell's pixels and, where
    // VTALIGN draws the text itself (transparent, or on the background in
    // planes), not all of them.
    const int cellWidth = 8, cellHeight = c.mode == 0x13 || c.mode == 0x10D ? 8 : 16;
    int changed = 0, cells = 0;
    for (int py = 2 * cellHeight; py < 3 * cellHeight; ++py)
        for (int px = 2 * cellWidth; px < 3 * cellWidth; ++px, ++cells) changed += at(px, py) != background;
    EXPECT_GT(changed, 0);
    if (c.mode >= kFirstVbeMode) {
        EXPECT_LT(changed, cells);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BiosAndVesaModes, VideoScreenModes,
    ::testing::Values(ModeCase{0x12, 640, 480}, ModeCase{0x13, 320, 200}, ModeCase{0x101, 640, 480},
                      ModeCase{0x102, 800, 600}, ModeCase{0x105, 1024, 768}, ModeCase{0x106, 1280, 1024},
                      ModeCase{0x10D, 320, 200}, ModeCase{0x111, 640, 480}, ModeCase{0x112, 640, 480},
                      ModeCase{0x11B, 1280, 1024}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return "Mode" + modeHex(info.param.mode); });

TEST_F(VideoScreenTest, DirectColourPixelsTakeTheComponents) {
    draw(0x112, 100, 100);
    EXPECT_EQ(VideoFrame::red(at(100, 100)), 190);
    EXPECT_EQ(VideoFrame::green(at(100, 100)), 0);
    EXPECT_EQ(VideoFrame::blue(at(100, 100)), 0);
    EXPECT_EQ(VideoFrame::green(at(320, 240)), 190);
}

TEST_F(VideoScreenTest, VesaTextModeIsFilledInTwoStripsAndFramed) {
    draw(0x109, 0, 0);
    TextSnapshot s = pc->screen();
    ASSERT_EQ(s.cols, 132);
    ASSERT_EQ(s.rows, 25);
    EXPECT_EQ(s.charAt(0, 0), 0xDA);
    EXPECT_EQ(s.charAt(131, 24), 0xD9);
    EXPECT_EQ(s.charAt(66, 10), 0xDB);
    EXPECT_EQ(s.attrAt(66, 10), 0x07);
    EXPECT_EQ(s.charAt(2, 2), 'V');
    EXPECT_EQ(s.attrAt(2, 2), 0x71);
}

}  // namespace
}  // namespace vt::vtalign
