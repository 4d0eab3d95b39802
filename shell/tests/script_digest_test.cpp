#include "shell/script_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

TEST(ScriptDigest, Sha256OfBytes) {
    // The standard's own examples.
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The picture's digest is that of its width and height (16-bit, low byte
// first) and then its pixels' red, green and blue, row by row: neither the
// alpha nor the border counts.
TEST(ScriptDigest, PictureDigestCoversSizeAndColoursRowByRow) {
    VideoFrame wide;
    wide.resize(320, 2);
    wide.border = VideoFrame::rgba(1, 2, 3);
    wide.pixels[1] = VideoFrame::rgba(0xAA, 0x55, 0x01);
    wide.pixels[320] = VideoFrame::rgba(0x10, 0x20, 0x30) & 0x00FFFFFFu;  // no alpha
    std::string bytes = std::string("\x40\x01\x02\x00", 4) + std::string(2 * 320 * 3, '\0');
    bytes.replace(4 + 3, 3, "\xAA\x55\x01");
    bytes.replace(4 + 320 * 3, 3, "\x10\x20\x30");
    EXPECT_EQ(pictureSha256(wide), sha256Hex(bytes));

    VideoFrame tall;
    tall.resize(2, 320);
    EXPECT_NE(pictureSha256(tall), pictureSha256(wide)) << "the same bytes in another shape";
}

TEST(ScriptDigest, Sha256Arguments) {
    const std::string lower = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    struct Case {
        std::string arg;
        bool valid;
    } cases[] = {{"sha256=" + lower, true},
                 {"SHA256=E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855", true},
                 {"Sha256=" + lower, true},
                 {lower, false},
                 {"sha256=" + lower.substr(1), false},
                 {"sha256=" + lower + "0", false},
                 {"sha256=g" + lower.substr(1), false},
                 {"sha512=" + lower, false}};
    for (const Case& c : cases) {
        auto got = sha256Argument(c.arg);
        EXPECT_EQ(got.has_value(), c.valid) << c.arg;
        EXPECT_EQ(got.value_or(lower), lower) << c.arg;
    }
}

}  // namespace
}  // namespace vt
