// The banking teller's screens and windows in the linked resource: every
// window with the size, attribute, zones and texts the section relies on,
// and the keypad's zones resolved through the whole BANK1 screen.
#include <gtest/gtest.h>

#include <string>

#include "demo/framework/screens/linked_resource.h"
#include "demo/framework/screens/screen_engine.h"

namespace vt::vtshow {
namespace {

// Each test draws into text video over its own memory, using the screen resource linked into the
// program.
class BankingScreensTest : public ::testing::Test {
protected:
    ScreenEngine engine{linkedScreenResource()};
    Memory mem;
    CellBuffer video = CellBuffer::textVideo(mem);

    // Counts the window's texts by counting the callback's calls from index 0; the callback
    // returns true at each one.
    int texts(uint16_t window) const {
        int n = 0;
        engine.resource().window(window).forEachText(0, [&](size_t) { return ++n, true; });
        return n;
    }
    std::string row(int r, int column, int n) const {
        std::string s;
        // Row and column are 1-based over 80 columns, and the low byte of each cell is its
        // character. For example, row 6, column 47 starts at cell 5 * 80 + 46 = 446.
        for (int i = 0; i < n; ++i) s += char(video.cell((r - 1) * 80 + column - 1 + i) & 0xFF);
        return s;
    }
};

TEST_F(BankingScreensTest, WindowsHaveTheirSizesZonesAndTexts) {
    struct Window {
        const char* name;
        int rows, columns, attribute, zones, texts;
    };
    // Each entry gives the expected name, size, attribute, zone count and text count. A window
    // name is looked up with true, a screen name with false, and 0 means not found.
    for (const Window& w : {Window{"BANKBKGR", 24, 79, 0x07, 0, 24}, Window{"BANKKEY", 18, 23, 0x07, 12, 10},
                            Window{"BANK1", 8, 21, 0x20, 0, 4}, Window{"BANKPROC", 8, 23, 0x47, 0, 3},
                            Window{"BANKCANC", 5, 21, 0x20, 1, 1}, Window{"BANK2", 21, 59, 0x20, 5, 16},
                            Window{"BANK3", 8, 21, 0x20, 0, 13}, Window{"BANKACCT", 21, 23, 0x20, 5, 5},
                            Window{"BANK4", 8, 21, 0x20, 0, 10}, Window{"BANK5", 7, 21, 0x20, 0, 14},
                            Window{"BANK6", 16, 57, 0x07, 0, 6}, Window{"BANKCONT", 5, 21, 0x20, 1, 1},
                            Window{"BANK7", 15, 59, 0x07, 0, 19}, Window{"BANKYN", 15, 31, 0x20, 2, 8}}) {
        SCOPED_TRACE(w.name);
        const uint16_t index = engine.FindEntry(w.name, true);
        ASSERT_NE(index, 0);
        const WindowView view = engine.resource().window(index);
        EXPECT_EQ(view.rows(), w.rows);
        EXPECT_EQ(view.columns(), w.columns);
        EXPECT_EQ(view.attribute(), w.attribute);
        EXPECT_EQ(int(view.zones().count), w.zones);
        EXPECT_EQ(texts(index), w.texts);
    }
}

TEST_F(BankingScreensTest, KeypadZonesOnThePinScreen) {
    const uint16_t screen = engine.FindEntry("BANK1", false);
    ASSERT_NE(screen, 0);
    // The text checks read the drawn cells: the 7-8-9 key row, and the PIN field's four
    // underscores at row 13, column 19, where the teller writes the PIN.
    engine.DrawScreen(video, screen);
    EXPECT_EQ(row(6, 47, 23), "\xBA\xBA  7  \xBA\xBA  8  \xBA\xBA  9  \xBA\xBA");
    EXPECT_EQ(row(13, 19, 4), "____");
    struct Touch {
        int row, column, kind, value;
        HighlightRect highlight;
    };
    // The touch rectangles start a row and a column above and left of the
    // key frames their highlights cover.
    for (const Touch& t : {Touch{4, 47, 4, 7, {5, 48, 4, 7, 0x47}}, Touch{7, 62, 4, 9, {5, 62, 4, 7, 0x47}},
                           Touch{11, 55, 4, 5, {9, 55, 4, 7, 0x47}}, Touch{17, 50, 4, 10, {17, 48, 4, 7, 0x47}},
                           Touch{21, 69, 4, 11, {17, 62, 4, 7, 0x47}}, Touch{22, 20, 99, 99, {21, 11, 3, 21, 0x47}}}) {
        SCOPED_TRACE(testing::Message() << t.row << "," << t.column);
        ZoneHit hit;
        // Kind 4 is a keypad key carrying its key value, with 10 for back space and 11 for ENTER.
        // Kind 99 with value 99 is the CANCEL button. For example, a touch at row 4, column 47
        // gives key 7, highlighted from row 5, column 48 over 4 rows by 7 columns in attribute
        // 0x47.
        ASSERT_TRUE(engine.FindZone(screen, t.row, t.column, hit));
        EXPECT_EQ(hit.kind, t.kind);
        EXPECT_EQ(hit.value, t.value);
        EXPECT_EQ(hit.highlight.row, t.highlight.row);
        EXPECT_EQ(hit.highlight.column, t.highlight.column);
        EXPECT_EQ(hit.highlight.rows, t.highlight.rows);
        EXPECT_EQ(hit.highlight.columns, t.highlight.columns);
        EXPECT_EQ(hit.highlight.attribute, t.highlight.attribute);
    }
    // Between the rows of keys, and on the PIN form, nothing.
    ZoneHit hit;
    // Row 8 lies between two rows of key frames, and row 13, column 19 is the PIN field, so
    // neither finds a zone.
    EXPECT_FALSE(engine.FindZone(screen, 8, 50, hit));
    EXPECT_FALSE(engine.FindZone(screen, 13, 19, hit));
}

}  // namespace
}  // namespace vt::vtshow
