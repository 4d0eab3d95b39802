/*
 * Checks downscaling, grid sizing and incremental rendering of half-block pictures against exact
 * averages and escape bytes.
 */
#include "platform/frontends/terminal/picture_renderer.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

constexpr uint32_t kRed = VideoFrame::rgba(255, 0, 0), kGreen = VideoFrame::rgba(0, 255, 0),
                   kBlue = VideoFrame::rgba(0, 0, 255), kWhite = VideoFrame::rgba(255, 255, 255),
                   kBlack = VideoFrame::rgba(0, 0, 0);

// A frame of four quadrants.
VideoFrame quadrants(int w, int h) {
    VideoFrame f;
    f.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.pixels[size_t(y * w + x)] = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite);
    return f;
}

TEST(HalfBlocks, EachCellHoldsTheAveragesOfTheTwoAreasItCovers) {
    // 640x480 quadrants on 2x1 cells: each cell one column of quadrants.
    HalfBlockPicture p = downscaleToHalfBlocks(quadrants(640, 480), 2, 1);
    ASSERT_EQ(p.cells.size(), 2u);
    EXPECT_EQ(p.at(0, 0), (HalfBlock{kRed, kBlue}));
    EXPECT_EQ(p.at(1, 0), (HalfBlock{kGreen, kWhite}));

    // Stripes one pixel wide average to grey; a 720x400 text frame on 4x3 cells.
    VideoFrame stripes;
    stripes.resize(720, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 720; ++x) stripes.pixels[size_t(y * 720 + x)] = x % 2 ? kWhite : kBlack;
    p = downscaleToHalfBlocks(stripes, 4, 3);
    // Each cell's 180-pixel-wide span holds equally many white and black columns, so the rounded
    // average is 128 in every channel.
    for (const auto& cell : p.cells) EXPECT_EQ(cell, (HalfBlock{VideoFrame::rgba(128, 128, 128), VideoFrame::rgba(128, 128, 128)}));

    // More cells than pixels: each takes the pixel under it.
    p = downscaleToHalfBlocks(quadrants(2, 2), 4, 2);
    EXPECT_EQ(p.at(0, 0), (HalfBlock{kRed, kRed}));
    EXPECT_EQ(p.at(3, 1), (HalfBlock{kWhite, kWhite}));
}

TEST(HalfBlocks, TheGridIsTheLargest4To3InTheTerminal) {
    EXPECT_EQ(halfBlockGrid(80, 24), std::make_pair(64, 24));   // 64x48 pixels
    // For 200x60 the 4:3 width 60*8/3 = 160 fits within 200, and (120 + 1) / 2 = 60 rows fill the
    // terminal.
    EXPECT_EQ(halfBlockGrid(200, 60), std::make_pair(160, 60));
    EXPECT_EQ(halfBlockGrid(40, 60), std::make_pair(40, 15));   // 40x30 pixels
    EXPECT_EQ(halfBlockGrid(-1, -1), std::make_pair(64, 24));
}

TEST(HalfBlocks, RendersIn24BitColourAndThenOnlyWhatChanged) {
    PictureRenderer r;
    HalfBlockPicture p = downscaleToHalfBlocks(quadrants(8, 4), 2, 1);
    std::string first = r.render(p);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
    // Cell 0 has red over blue, so the bytes are a blue background, a red foreground and the
    // upper-half glyph.
    EXPECT_NE(first.find("\x1b[1;1H\x1b[48;2;0;0;255m\x1b[38;2;255;0;0m\xE2\x96\x80"), std::string::npos) << first;
    EXPECT_NE(first.find("\x1b[48;2;255;255;255m\x1b[38;2;0;255;0m\xE2\x96\x80"), std::string::npos);

    EXPECT_EQ(r.render(p), "");
    p.cells[1] = {kBlack, kBlack};
    std::string second = r.render(p);
    // After cell 1 turns solid black, only that cell is sent, without a clear: a move to column 2
    // and a space.
    EXPECT_EQ(second, "\x1b[?25l\x1b[1;2H\x1b[48;2;0;0;0m \x1b[0m");
}

}  // namespace
}  // namespace vt
