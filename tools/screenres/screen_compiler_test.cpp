// The screen compiler: the bytes of a small resource checked by hand
// against the layout, the frame and list A conveniences, and the errors a
// source can have, each named at its line.
#include "tools/screenres/screen_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt::screenres {
namespace {

std::vector<uint8_t> compileOk(const std::string& source) {
    auto result = compileScreens(source, "t.screens");
    for (const auto& e : result.errors) ADD_FAILURE() << e.text();
    return result.bytes;
}

std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t from, size_t n) {
    if (from + n > bytes.size()) return {};
    return {bytes.begin() + from, bytes.begin() + from + n};
}

TEST(ScreenCompiler, SmallResourceHasTheLayoutByteForByte) {
    auto bytes = compileOk(
        "window ab 3 x 10 attr 07h\n"
        "  zone 1 2 extra 3 touch 0 1 2 4 highlight 1 2 1 3 attr 70h\n"
        "  text 0 1 attr 1Eh mask \"100001\" \"a    b\"  # four blanks\n"
        "  text 1 0 key 5 id 9 down bright \"xy\"\n"
        "  hline double 2 3 4 attr 1Fh\n"
        "  char 0 9 'Z' attr 0Ah\n"
        "  paint 0 0 1 2 attr 20h\n"
        "end\n"
        "screen S1 background 17h\n"
        "  place AB 2 3\n"
        "  place ab 20 70 hidden\n"
        "end\n");
    const std::vector<uint8_t> expected = {
        // Header: 02h, the name, the six fixed bytes, 24, 80, 01h, the
        // window table's offset, one screen and its offset.
        0x02, 'V', 'T', 'S', 'H', 'O', 'W', ' ', ' ', 0x00, 0x04, 0x07, 0x5D, 0x0C, 0x2E, 24, 80, 0x01,
        24, 0, 1, 0, 29, 0,
        // Window table (one window at 50), then the byte 01h.
        1, 0, 50, 0, 0x01,
        // Screen S1: two placements, name, background, 0, placements.
        2, 'S', '1', ' ', ' ', ' ', ' ', ' ', ' ', 0x17, 0, 1, 0, 2, 3, 0, 1, 0, 20, 70, 1,
        // Window AB: size, name, attribute, 0, zones (1 at 81), list A
        // absent, list B (2 at 95), lines (1 at 119), characters (1 at 125),
        // attribute rectangles (1 at 129).
        3, 10, 'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ', 0x07, 0, 1, 81, 0, 0, 0, 0, 2, 95, 0, 1, 119, 0, 1, 0,
        125, 0, 1, 129, 0,
        // The zone.
        1, 2, 3, 0x70, 0, 0, 0, 1, 2, 4, 1, 2, 1, 3,
        // Text 1: static, next at +13, at 0,1; left to right, 6 cells,
        // mask 84h, "a", a blank run of 4, "b".
        0, 0, 13, 0, 1, 1, 6, 0x1E, 0x84, 'a', 0, 4, 'b',
        // Text 2: key 5, id 9, last; at 1,0; down, 2 cells in the window
        // attribute, both bright.
        5, 9, 0, 1, 0, 0, 2, 0x07, 0xC0, 'x', 'y',
        // Line item, character item, attribute rectangle.
        2, 3, 1, 1, 4, 0x1F, 0, 9, 'Z', 0x0A, 0, 0, 1, 2, 0x20};
    EXPECT_EQ(bytes, expected);
}

TEST(ScreenCompiler, FrameIsABoxLineItemAndItsFourCorners) {
    // Single frame at 1,1 of 3 x 5 in the window attribute.
    auto bytes = compileOk("window F 4 x 6 attr 47h\n  frame single 1 1 3 5\nend\n");
    // Header 22 + window table 4 + 01h: the window at 27, its lines at 58.
    ASSERT_EQ(bytes.size(), 27u + 31 + 6 + 4 * 4);
    EXPECT_EQ(slice(bytes, 27 + 21, 3), (std::vector<uint8_t>{1, 58, 0}));
    EXPECT_EQ(slice(bytes, 58, 6), (std::vector<uint8_t>{1, 1, 4, 3, 5, 0x47}));
    EXPECT_EQ(slice(bytes, 64, 16), (std::vector<uint8_t>{1, 1, 0xDA, 0x47, 1, 5, 0xBF, 0x47, 3, 1, 0xC0, 0x47, 3,
                                                          5, 0xD9, 0x47}));
}

TEST(ScreenCompiler, ListATextCarriesItsSecondaryDescriptor) {
    auto bytes = compileOk("define HI 4Eh\nwindow A 1 x 20 attr 07h\n  text 0 2 list a id 3 recolour 4 HI \"ok\"\nend\n");
    // The window at 27, its list A field at +15, the item right after it.
    EXPECT_EQ(slice(bytes, 27 + 15, 6), (std::vector<uint8_t>{1, 58, 0, 0, 0, 0}));
    // The direction byte holds the descriptor's distance (11), which is
    // past the run: count 4, three zeros, attribute 4Eh.
    EXPECT_EQ(slice(bytes, 58, 16),
              (std::vector<uint8_t>{0, 3, 0, 0, 2, 11, 2, 0x07, 0x00, 'o', 'k', 4, 0, 0, 0, 0x4E}));
}

TEST(ScreenCompiler, ErrorsNameTheirLine) {
    const std::string okWindow = "window W 3 x 10 attr 07h\nend\n";
    struct Case {
        std::string source;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"window W 3 y 10 attr 07h\nend\n", 1, "expected 'x'"},
        {"window W 3 x 10 attr 100h\nend\n", 1, "outside 0..255"},
        {"window W 3 x 10 attr 07h\n  blink 0 0\nend\n", 2, "unknown window item 'blink'"},
        {"window W 3 x 10 attr 07h\n  text 0 0 \"abc\n", 2, "not closed"},
        {"window W 3 x 10 attr 07h\n", 1, "missing 'end'"},
        {"screen S background 17h\n  place NOPE 1 1\nend\n", 2, "unknown window NOPE"},
        {okWindow + "screen S background 17h\n  place W 24 1\nend\n", 4, "falls outside the 80x25 screen"},
        {okWindow + "screen S background 17h\n  place W 1 72\nend\n", 4, "falls outside the 80x25 screen"},
        {okWindow + "screen S background 17h\nend\n", 3, "places no window"},
        {"window W 3 x 10 attr 07h\n  text 0 8 \"abc\"\nend\n", 2, "falls outside window W"},
        {"window W 3 x 10 attr 07h\n  text 1 0 down \"abc\"\nend\n", 2, "falls outside window W"},
        {"window W 3 x 10 attr 07h\n  frame double 0 0 3 11\nend\n", 2, "falls outside window W"},
        {"window W 3 x 10 attr 07h\n  zone 1 1 touch 2 0 2 1 attr 70h\nend\n", 2, "falls outside window W"},
        {"window W 3 x 10 attr 07h\n  char 3 0 'a'\nend\n", 2, "outside 0..2"},
        {"window W 3 x 10 attr 07h\n  text 0 0 mask \"10\" \"abc\"\nend\n", 2, "one 1 or 0 per character"},
        {"window W 26 x 10 attr 07h\nend\n", 1, "outside 1..25"},
        {"window LONGNAME9 1 x 1 attr 07h\nend\n", 1, "longer than 8 characters"},
        {"screen EQUALIZE2 background 17h\nend\n", 1, "longer than 8 characters"},
        {okWindow + "window w 1 x 1 attr 07h\nend\n", 3, "defined twice"},
        {"  place W 1 1\n", 1, "outside a window or screen"},
    };
    for (const auto& c : cases) {
        auto result = compileScreens(c.source, "v.screens");
        ASSERT_FALSE(result.errors.empty()) << c.source;
        EXPECT_TRUE(result.bytes.empty());
        const auto& e = result.errors.front();
        EXPECT_EQ(e.line, c.line) << c.source;
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.source << "\n" << e.message;
        EXPECT_EQ(e.text().rfind("v.screens:" + std::to_string(c.line) + ": ", 0), 0u) << e.text();
    }
}

TEST(ScreenCompiler, ResourceOver64KbIsRefusedAtTheWindowThatCrossesIt) {
    // Each window: 31 bytes and 25 texts of 98 bytes, 2481 bytes; the
    // 27th ends past 65536.
    std::string text(80, 'x');
    std::string source;
    for (int w = 0; w < 27; ++w) {
        source += "window W" + std::to_string(w) + " 25 x 80 attr 07h\n";
        for (int r = 0; r < 25; ++r) source += "  text " + std::to_string(r) + " 0 \"" + text + "\"\n";
        source += "end\n";
    }
    auto result = compileScreens(source, "big.screens");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, 26 * 27 + 1);
    EXPECT_NE(result.errors[0].message.find("over 64 KB"), std::string::npos);
    // One window fewer fits.
    EXPECT_TRUE(compileScreens(source.substr(0, source.rfind("window W26")), "big.screens").ok());
}

// Sources compiled together are one resource: the same bytes as their
// concatenation, a placement naming a window of another file, and each
// error naming its own file and line.
TEST(ScreenCompiler, SeveralSourcesMakeOneResource) {
    const std::string first = "window A 2 x 4 attr 07h\n  text 0 0 \"ab\"\nend\n";
    const std::string second = "screen S background 17h\n  place A 3 5\nend\n";
    const SourceFile both[] = {{"a.screens", first}, {"b.screens", second}};
    auto together = compileScreens(both);
    ASSERT_TRUE(together.ok());
    EXPECT_EQ(together.bytes, compileScreens(first + second, "one.screens").bytes);

    const SourceFile broken[] = {{"a.screens", first}, {"b.screens", "screen T background 17h\n  place B 1 1\nend\n"}};
    auto failed = compileScreens(broken);
    ASSERT_EQ(failed.errors.size(), 1u);
    EXPECT_EQ(failed.errors[0].text(), "b.screens:2: unknown window B");
}

}  // namespace
}  // namespace vt::screenres
