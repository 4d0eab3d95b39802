/*
 * Checks that writePng produces an 8-bit RGB PNG which readPng turns back into the same pixels at
 * several sizes, that unwritable targets and an empty frame return an error and leave no file, and
 * that a damaged or missing file makes readPng fail with a reason.
 */
#include "platform/host/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_drive.h"

namespace vt {
namespace {

// A picture whose every pixel differs from its neighbours in each component,
// so a swapped channel, a shifted row or a transposition shows.
VideoFrame patternFrame(int w, int h) {
    VideoFrame f;
    f.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.pixels[size_t(y * w + x)] = VideoFrame::rgba(uint8_t(x * 7 + y), uint8_t(y * 13 + 5), uint8_t(x ^ y));
    return f;
}

TEST(PngFile, WritesRgbAtNativeResolutionThatReadsBackPixelForPixel) {
    testing::TempDrive dir("png");
    // 37x3 gives rows of 111 bytes, not a multiple of 4, so a wrong row stride would show; 1x1 is
    // the smallest image.
    for (auto [w, h] : {std::pair{720, 400}, {320, 200}, {1, 1}, {37, 3}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        VideoFrame frame = patternFrame(w, h);
        std::string path = (dir.path() / "shot.png").string();
        ASSERT_EQ(writePng(frame, path), "");

        std::string bytes = testing::readHostFile(path);
        // 33 bytes hold the 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data,
        // 4 CRC).
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        // IHDR data starts at byte 16 with width and height, four bytes each, so bytes 24 and 25
        // are bit depth and colour type.
        EXPECT_EQ(uint8_t(bytes[24]), 8);  // bit depth
        EXPECT_EQ(uint8_t(bytes[25]), 2);  // colour type RGB

        std::string error;
        auto back = readPng(path, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->pixels, frame.pixels);
    }
}

TEST(PngFile, UnwritablePathsAreReportedAndLeaveNothing) {
    testing::TempDrive dir("png");
    VideoFrame frame = patternFrame(8, 8);
    auto missingDir = dir.path() / "no" / "such" / "dir" / "a.png";
    EXPECT_NE(writePng(frame, missingDir.string()), "");
    // OutputFile refuses an existing directory with EISDIR.
    EXPECT_NE(writePng(frame, dir.path().string()), "");  // a directory
    EXPECT_FALSE(std::filesystem::exists(missingDir));
    // A zero-sized frame is refused before any encoding or file is created.
    EXPECT_NE(writePng(VideoFrame{}, (dir.path() / "empty.png").string()), "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "empty.png"));
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_NE(writePng(patternFrame(64, 64), "/dev/full"), "");
    }
}

TEST(PngFile, ReadingRefusesWhatIsNotAPng) {
    testing::TempDrive dir("png");
    // The valid signature means the failure comes from parsing what follows it.
    dir.write("bad.png", std::string("\x89PNG\r\n\x1a\nnot really"));
    std::string error;
    EXPECT_FALSE(readPng((dir.path() / "bad.png").string(), error));
    EXPECT_NE(error, "");
    error.clear();
    EXPECT_FALSE(readPng((dir.path() / "missing.png").string(), error));
    EXPECT_NE(error, "");
}

}  // namespace
}  // namespace vt
