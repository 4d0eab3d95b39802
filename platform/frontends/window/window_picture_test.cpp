// The picture in a window's surface on a private Xvfb server: the frame
// scaled into the largest centred 4:3 rectangle between black bars, and an
// update that redraws only the band of lines it is told changed.
#include "platform/frontends/window/window_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "tests/support/leak_check_pause.h"
#include "tests/support/xvfb_server.h"

namespace vt {
namespace {

constexpr uint32_t kRed = VideoFrame::rgba(0xFF, 0, 0), kBlue = VideoFrame::rgba(0, 0, 0xFF),
                   kGreen = VideoFrame::rgba(0, 0xFF, 0), kWhite = VideoFrame::rgba(0xFF, 0xFF, 0xFF),
                   kBlack = VideoFrame::kOpaqueBlack;

class WindowPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::XvfbServer::installed()) GTEST_SKIP() << "no Xvfb to open windows on";
        leakCheckPaused_.emplace();
        xvfb_ = std::make_unique<testing::XvfbServer>();
        ASSERT_TRUE(xvfb_->running()) << "Xvfb did not start";
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // 800x500: the picture is 666x500 from x = 67, black bars beside it.
        window_ = SDL_CreateWindow("picture", 0, 0, 800, 500, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        picture_ = std::make_unique<WindowPicture>(window_);
        // A frame of 4x2 dots: red, blue, green, white on top, white, green,
        // blue, red below.
        frame_.resize(4, 2);
        frame_.pixels = {kRed, kBlue, kGreen, kWhite, kWhite, kGreen, kBlue, kRed};
    }
    void TearDown() override {
        picture_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        xvfb_.reset();
        leakCheckPaused_.reset();
    }

    // What the window's surface holds at (x, y), as RGBA.
    uint32_t windowAt(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        uint32_t raw = 0;
        std::memcpy(&raw, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(raw, s->format, &r, &g, &b);
        return VideoFrame::rgba(r, g, b);
    }

    std::optional<testing::LeakCheckPause> leakCheckPaused_;
    std::unique_ptr<testing::XvfbServer> xvfb_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowPicture> picture_;
    VideoFrame frame_;
};

TEST_F(WindowPictureTest, ScalesTheFrameIntoThe4To3RectangleBetweenBlackBars) {
    picture_->repaint(frame_);
    EXPECT_EQ(windowAt(67, 0), kRed);
    EXPECT_EQ(windowAt(67 + 166, 249), kRed);   // the last window dot of frame dot (0, 0)
    EXPECT_EQ(windowAt(67 + 167, 249), kBlue);  // 666 / 4 = 166.5 window dots a frame dot
    EXPECT_EQ(windowAt(67, 250), kWhite);
    EXPECT_EQ(windowAt(67 + 665, 499), kRed);
    EXPECT_EQ(windowAt(66, 100), kBlack);
    EXPECT_EQ(windowAt(67 + 666, 100), kBlack);
}

TEST_F(WindowPictureTest, AnUpdateRedrawsOnlyTheLinesSaidToHaveChanged) {
    picture_->repaint(frame_);
    frame_.pixels[0] = kGreen;  // line 0 changes too, but is not said to
    frame_.pixels[7] = kBlue;
    picture_->update(frame_, 1, 2);
    EXPECT_EQ(windowAt(67, 0), kRed);
    EXPECT_EQ(windowAt(67 + 665, 499), kBlue);
    EXPECT_EQ(windowAt(67, 250), kWhite);
}

TEST(WindowPicture, ChangedLinesAreTheBandBetweenTheFirstAndLastThatDiffer) {
    VideoFrame a, b;
    a.resize(3, 5);
    b.resize(3, 5);
    EXPECT_EQ(changedLines(a, b), std::make_pair(0, 0));
    b.pixels[1 * 3 + 2] = kRed;
    EXPECT_EQ(changedLines(a, b), std::make_pair(1, 2));
    b.pixels[3 * 3] = kBlue;
    EXPECT_EQ(changedLines(a, b), std::make_pair(1, 4));
}

}  // namespace
}  // namespace vt
