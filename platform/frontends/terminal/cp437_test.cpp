#include "platform/frontends/terminal/cp437.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

struct GlyphCase {
    uint8_t byte;
    char32_t glyph;
    const char* utf8;
};

TEST(Cp437, ShowsTheAdaptersGlyphs) {
    const GlyphCase cases[] = {
        {0x00, U' ', " "},               // NUL shows as a blank
        {0x01, U'\u263A', "\u263A"},     // white smiley
        {0x0F, U'\u263C', "\u263C"},     // sun
        {0x1B, U'\u2190', "\u2190"},     // ESC is a left arrow on screen
        {0x41, U'A', "A"},
        {0x7F, U'\u2302', "\u2302"},     // house
        {0x80, U'\u00C7', "\u00C7"},
        {0xB0, U'\u2591', "\u2591"},     // light, medium, dark shade
        {0xB1, U'\u2592', "\u2592"},
        {0xB2, U'\u2593', "\u2593"},
        {0xC4, U'\u2500', "\u2500"},     // horizontal line
        {0xDB, U'\u2588', "\u2588"},     // full block
        {0xE1, U'\u00DF', "\u00DF"},
        {0xFE, U'\u25A0', "\u25A0"},     // small square
        {0xFF, U'\u00A0', "\u00A0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph);
        EXPECT_EQ(cp437ToUtf8(c.byte), c.utf8);
    }
}

TEST(Cp437, EveryByteButNulRoundTrips) {
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(uint8_t(byte))), uint8_t(byte));
    }
    EXPECT_EQ(unicodeToCp437(U' '), 0x20);  // the blank NUL shows is typed as a space
}

TEST(Cp437, ReverseMapTakesAsciiLookAlikesAndRejectsTheRest) {
    EXPECT_EQ(unicodeToCp437(U'\r'), 0x0D);
    EXPECT_EQ(unicodeToCp437(U'\u03B2'), 0xE1);  // beta typed for sharp s
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // euro sign
    EXPECT_EQ(unicodeToCp437(U'\u4E2D'), std::nullopt);
}

TEST(Cp437, Utf8EncodesEveryLength) {
    EXPECT_EQ(utf8Encode(U'$'), "$");
    EXPECT_EQ(utf8Encode(U'\u00A2'), "\xC2\xA2");
    EXPECT_EQ(utf8Encode(U'\u20AC'), "\xE2\x82\xAC");
    EXPECT_EQ(utf8Encode(U'\U00010348'), "\xF0\x90\x8D\x88");
}

TEST(Cp437, Utf8TextBecomesCodePageBytes) {
    EXPECT_EQ(utf8ToCp437("abc"), "abc");
    EXPECT_EQ(utf8ToCp437("\u00E9t\u00E9 \u2591"), "\x82t\x82 \xB0");
    EXPECT_EQ(utf8ToCp437("a\u20ACb"), "ab");        // no euro sign in the code page
    EXPECT_EQ(utf8ToCp437("a\xC3(b"), "ab");          // broken sequence dropped
    EXPECT_EQ(utf8ToCp437("a\xE2\x96"), "a");         // cut short at the end
}

}  // namespace
}  // namespace vt
