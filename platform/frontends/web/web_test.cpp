// The web front end's parts: what a page may send, where a picture changed,
// the address and the token.
#include <gtest/gtest.h>

#include "platform/frontends/web/page_input.h"
#include "platform/frontends/web/picture_changes.h"
#include "platform/frontends/web/web_frontend.h"
#include "platform/frontends/web/web_server.h"

namespace vt {
namespace {

// Coordinates must lie in 0 to 1 (1 passes, 1.5 and -0.1 fail); pressure 200 and -1 pass while 0
// and 256 fail.
TEST(PageInput, TakesTheFourMessagesAndNothingElse) {
    // std::get throws if the message parsed as another kind, failing the test.
    auto finger = [](std::string_view m) { return std::get<PageFinger>(*parsePageInput(m)); };
    PageFinger f = finger("d 0.25 1 200");
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.x, 0.25);
    EXPECT_EQ(f.y, 1.0);
    EXPECT_EQ(f.pressure, 200);
    EXPECT_EQ(finger("d 0 0 -1").pressure, -1);
    EXPECT_FALSE(finger("u").down);
    EXPECT_EQ(std::get<PageKey>(*parsePageInput("k Ctrl+C")).name, "Ctrl+C");
    // Only the one space after "t" separates, so "t  " carries one space; empty text is refused
    // below.
    EXPECT_EQ(std::get<PageText>(*parsePageInput("t  ")).utf8, " ");
    EXPECT_EQ(std::get<PageText>(*parsePageInput("t é ü")).utf8, "é ü");
    // Refused: missing or extra fields, a space after "u", hex, nan, inf and unknown commands.
    for (const char* bad : {"", "d", "d 0.5 0.5", "d 0.5 0.5 0", "d 0.5 0.5 256", "d 1.5 0 -1", "d -0.1 0 -1",
                            "d nan 0 -1", "d inf 0 -1", "d 0.5 0.5 -1 x", "d 0x1 0 -1", "u ", "ux", "k", "k a b",
                            "t", "t ", "x 1", "dd 0 0 -1"})
        EXPECT_FALSE(parsePageInput(bad)) << "\"" << bad << "\"";
}

VideoFrame filled(int w, int h, uint32_t colour) {
    VideoFrame f;
    f.resize(w, h);
    std::fill(f.pixels.begin(), f.pixels.end(), colour);
    return f;
}

TEST(PictureChanges, CoverEveryChangedPixelWithTiles) {
    VideoFrame a = filled(720, 400, VideoFrame::kOpaqueBlack), b = a;
    EXPECT_TRUE(changedRects(a, b).empty()) << "a still picture sends nothing";

    // Tiles are 32 wide and 16 high by these rectangles: x 710 lies in column 22, from 704, and
    // 720 - 704 leaves it 16 wide.
    b.pixels[size_t(5) * 720 + 710] = VideoFrame::rgba(1, 2, 3);  // the last, narrower tile column
    EXPECT_EQ(changedRects(a, b), (std::vector<ChangedRect>{{704, 0, 16, 16}}));

    // Two tiles side by side make one run; the run below with the same span
    // extends it; another elsewhere is its own rectangle.
    b = a;
    // Columns 40 and 70 fall in tile columns 1 and 2, rows 20 and 40 in tile rows 1 and 2: one
    // rectangle from x 32 to 96, y 16 to 48.
    for (int y : {20, 40}) {
        b.pixels[size_t(y) * 720 + 40] = VideoFrame::rgba(9, 9, 9);
        b.pixels[size_t(y) * 720 + 70] = VideoFrame::rgba(9, 9, 9);
    }
    // Row 399 is in tile row 24, from 384, 16 rows high.
    b.pixels[size_t(399) * 720] = VideoFrame::rgba(9, 9, 9);
    EXPECT_EQ(changedRects(a, b), (std::vector<ChangedRect>{{32, 16, 64, 32}, {0, 384, 32, 16}}));

    // A new size is the whole picture.
    EXPECT_EQ(changedRects(a, filled(640, 480, 0)), (std::vector<ChangedRect>{{0, 0, 640, 480}}));
}

TEST(WebAddress, DefaultsToLoopbackAndRefusesWhatIsNotAnAddress) {
    std::string error;
    using Parsed = std::optional<std::pair<std::string, uint16_t>>;
    EXPECT_EQ(parseWebAddress("8080", error), (Parsed{{"127.0.0.1", 8080}}));
    EXPECT_EQ(parseWebAddress("0.0.0.0:80", error), (Parsed{{"0.0.0.0", 80}}));
    EXPECT_EQ(parseWebAddress("[::1]:0", error), (Parsed{{"::1", 0}}));
    EXPECT_EQ(parseWebAddress("localhost:9", error), (Parsed{{"127.0.0.1", 9}}));
    for (const char* bad : {"", "x", "65536", "-1", "1.2.3:80", "example.org:80", "[::1]80", "10.0.0.1:"}) {
        // Cleared each time so the check below sees an error set by this call.
        error.clear();
        EXPECT_FALSE(parseWebAddress(bad, error)) << bad;
        EXPECT_NE(error, "") << bad;
    }
    EXPECT_TRUE(isLoopbackAddress("127.0.0.1"));
    // Any 127.x.x.x address counts, not only 127.0.0.1.
    EXPECT_TRUE(isLoopbackAddress("127.8.9.10"));
    EXPECT_TRUE(isLoopbackAddress("::1"));
    EXPECT_FALSE(isLoopbackAddress("0.0.0.0"));
    EXPECT_FALSE(isLoopbackAddress("::"));
    EXPECT_FALSE(isLoopbackAddress("192.168.1.2"));
}

TEST(AccessToken, IsFreshAndComparedWhole) {
    std::string a = newAccessToken(), b = newAccessToken();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
    EXPECT_TRUE(tokenMatches(a, a));
    EXPECT_FALSE(tokenMatches(b, a));
    // A prefix or an extra digit fails, so the length counts too.
    EXPECT_FALSE(tokenMatches(a.substr(0, 31), a));
    EXPECT_FALSE(tokenMatches(a + "0", a));
    EXPECT_FALSE(tokenMatches("", a));
    EXPECT_EQ(tokenOfTarget("/ws?token=abc"), "abc");
    // The parameter is found anywhere in the query, and its name must match exactly.
    EXPECT_EQ(tokenOfTarget("/?x=1&token=abc&y=2"), "abc");
    EXPECT_EQ(tokenOfTarget("/ws"), "");
    EXPECT_EQ(tokenOfTarget("/ws?tokens=abc"), "");
}

}  // namespace
}  // namespace vt
