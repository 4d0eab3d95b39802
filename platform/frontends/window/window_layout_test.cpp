#include "platform/frontends/window/window_layout.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(WindowLayout, ThePictureIsTheLargestCentred4To3Rectangle) {
    struct Case {
        int w, h;
        PictureRect want;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},     // exactly 4:3
        {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
        {800, 800, {0, 100, 800, 600}},    // tall: bars above and below
        {721, 540, {0, 0, 720, 540}},      // an odd pixel left over
        {0, 480, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(fitPicture(c.w, c.h), c.want);
    }
}

TEST(WindowLayout, ThePointerMapsOntoTheGlassOnlyOverThePicture) {
    PictureRect r{240, 0, 1440, 1080};
    auto g = glassAt(r, 240 + 720, 540, false);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->first, 0.5);
    EXPECT_DOUBLE_EQ(g->second, 0.5);
    g = glassAt(r, 240, 0, false);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->first, 0.0);
    EXPECT_DOUBLE_EQ(g->second, 0.0);
    EXPECT_FALSE(glassAt(r, 100, 540, false)) << "the bar beside the picture is no glass";
    EXPECT_FALSE(glassAt(r, 1680, 540, false));
    g = glassAt(r, 100, 2000, true);  // a drag past the edge stays on it
    ASSERT_TRUE(g);
    EXPECT_EQ(*g, std::make_pair(0.0, 1.0));
}

// The window lines said to show a band of frame lines are exactly those
// whose nearest frame line lies in the band, scaling up and down.
TEST(WindowLayout, ABandOfFrameLinesIsShownByTheWindowLinesThatScaleToIt) {
    struct Case {
        int frame, picture, first, end;
    } cases[] = {{400, 540, 14, 16}, {400, 540, 0, 400}, {200, 1080, 199, 200}, {480, 300, 7, 9}, {350, 480, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " on " + std::to_string(c.picture));
        auto [first, end] = windowLinesShowing(c.first, c.end, c.frame, c.picture);
        for (int line = 0; line < c.picture; ++line) {
            int shown = frameLineShown(line, c.frame, c.picture);
            EXPECT_EQ(line >= first && line < end, shown >= c.first && shown < c.end) << "window line " << line;
        }
    }
}

TEST(WindowLayout, WindowsOpenAt4To3AtLeast640Wide) {
    EXPECT_EQ(initialWindowSize(720, 400), std::make_pair(720, 540));
    EXPECT_EQ(initialWindowSize(320, 200), std::make_pair(640, 480));
    EXPECT_EQ(initialWindowSize(640, 350), std::make_pair(640, 480));
    EXPECT_EQ(initialWindowSize(720, 348), std::make_pair(720, 540));
    EXPECT_EQ(initialWindowSize(1024, 768), std::make_pair(1024, 768));
}

TEST(WindowLayout, TheTitleNamesTheMode) {
    VideoFrame f;
    f.resize(720, 400);
    f.text = true;
    TextSnapshot s;
    s.cols = 80;
    s.rows = 50;
    EXPECT_EQ(windowTitle(f, s), "vtpc \u2014 80x50 text");
    f.resize(640, 480);
    f.text = false;
    EXPECT_EQ(windowTitle(f, s), "vtpc \u2014 640x480 graphics");
}

}  // namespace
}  // namespace vt
