// The screen engine over a small resource compiled from source: names,
// drawing, pop-ups, keyed texts, zones and highlights, the cell buffer's
// bounds, a malformed resource, and the linked resource's timeout prompt.
#include "demo/framework/screens/screen_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/framework/screens/linked_resource.h"
#include "tools/screenres/screen_compiler.h"

namespace vt::vtshow {
namespace {

// Windows 1..7; screens EQUALIZE (1) and MAIN (2).
const char* const kSource = R"(
window TIMEOUT 8 x 29 attr 47h
  frame double 0 0 8 29 attr 4Fh
  text 3 9 attr 47h bright "Touch screen"
end
window PAD 4 x 6 attr 1Fh
  zone 4 7 extra 9 touch 0 0 2 3 highlight 1 1 1 2 attr 70h
  zone 4 8 touch 2 3 2 3 attr 71h
end
window NOZONE 2 x 4 attr 20h
  text 0 0 "zzzz"
end
window KEYS 3 x 20 attr 70h
  text 0 0 key 1 id 1 attr 07h mask "1010" "abcd"
  text 1 0 key 2 id 1 attr 07h "efgh"
  text 2 0 attr 20h "BLK"
  text 0 10 list a key 3 id 4 attr 07h recolour 3 10h "L"
end
window EQUALIZE 1 x 1 attr 07h
end
window EDGE 1 x 80 attr 07h
  zone 1 1 touch 0 0 1 80 attr 70h
end
window RIGHT 1 x 9 attr 07h
  zone 2 2 touch 0 0 1 9 attr 70h
end
screen EQUALIZE background 17h
  place TIMEOUT 10 27 hidden
end
screen MAIN background 08h
  place NOZONE 3 5
  place PAD 3 5
  place KEYS 10 1
  place EDGE 25 1
  place RIGHT 24 72
  place TIMEOUT 10 27 hidden
end
)";
// Window indices follow the order the windows are declared in kSource, counted from 1: TIMEOUT 1,
// PAD 2, NOZONE 3, KEYS 4, EQUALIZE 5, EDGE 6, RIGHT 7.
constexpr uint16_t kTimeout = 1, kPad = 2, kKeys = 4, kEdge = 6, kRight = 7;
constexpr uint16_t kEqualize = 1, kMain = 2;

// Any compile error becomes a test failure, but the bytes are still returned, so a faulty source
// shows up as failures rather than a crash.
std::vector<uint8_t> compiled(const char* source) {
    auto result = screenres::compileScreens(source, "test.screens");
    for (const auto& e : result.errors) ADD_FAILURE() << e.text();
    return result.bytes;
}

// Turns a 1-based row and column into a cell index on the 80-column buffer; for example at(2, 3) =
// 1 * 80 + 2 = 82.
int at(int row, int column) { return (row - 1) * 80 + (column - 1); }

class ScreenEngineTest : public ::testing::Test {
protected:
    // The cell buffer lives in guest memory at this far address, so drawing can be checked byte by
    // byte in mem.
    static constexpr FarPtr kBase{0x2000, 0x0100};
    Memory mem;
    CellBuffer buf{mem, kBase};
    // resource is declared before engine, so it is compiled before engine is built from it;
    // swapping these two members would hand the engine an empty vector.
    std::vector<uint8_t> resource = compiled(kSource);
    ScreenEngine engine{resource};

    // A snapshot of every cell, with the attribute in the high byte and the character in the low
    // byte, so a whole screen can be compared before and after a call.
    std::vector<uint16_t> cells() const {
        std::vector<uint16_t> all;
        for (int i = 0; i < CellBuffer::kCells; ++i) all.push_back(buf.cell(i));
        return all;
    }
    std::string text(int row, int column, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i) s += char(buf.cell(at(row, column + i)) & 0xFF);
        return s;
    }
    std::vector<uint8_t> attrs(int row, int column, int n) const {
        std::vector<uint8_t> a;
        for (int i = 0; i < n; ++i) a.push_back(buf.attribute(at(row, column + i)));
        return a;
    }
};

// The second argument picks the window table (true) or the screen table (false); EQUALIZE is the
// fifth window declared, hence 5.
TEST_F(ScreenEngineTest, FindEntryMatchesUpperCasedPaddedNames) {
    EXPECT_EQ(engine.FindEntry("equalize", false), kEqualize);
    EXPECT_EQ(engine.FindEntry("Main", false), kMain);
    EXPECT_EQ(engine.FindEntry("equalize", true), 5) << "the window, not the screen of that name";
    EXPECT_EQ(engine.FindEntry("EQUALIZEX", false), 0) << "nine characters never match";
    EXPECT_EQ(engine.FindEntry("PAD", false), 0) << "a window is no screen";
    EXPECT_EQ(engine.FindEntry("", true), 0);
    // The save size counts two bytes per covered cell: 8 rows * 29 columns * 2 = 464. Index 0 and
    // 8, outside the seven windows, give 0.
    EXPECT_EQ(engine.WindowSaveSize(kTimeout), 8u * 29 * 2);
    EXPECT_EQ(engine.WindowSaveSize(0), 0u);
    EXPECT_EQ(engine.WindowSaveSize(8), 0u);
}

// With fill character B1h and background 17h, the EQUALIZE screen leaves every cell 17B1h, because
// its one placement is hidden.
TEST_F(ScreenEngineTest, DrawScreenFillsWithAdjustedBackgroundAndSkipsHiddenWindows) {
    engine.PopupFillChar = 0xB1;
    engine.DrawScreen(buf, kEqualize);
    EXPECT_EQ(cells(), std::vector<uint16_t>(CellBuffer::kCells, 0x17B1)) << "TIMEOUT is hidden";

    engine.PopupFillChar = 0x20;
    engine.DrawScreen(buf, kMain);
    EXPECT_EQ(buf.cell(at(1, 1)), 0x0020) << "background 08h shows as 00h";
    // The hidden TIMEOUT text would land at row 10 + 3 = 13, column 27 + 9 = 36.
    EXPECT_EQ(buf.cell(at(13, 36)), 0x0020) << "hidden TIMEOUT not drawn";
    // KEYS sits at row 10, so its static text on window row 2 is at screen row 12, while its keyed
    // texts on rows 10 and 11 stay blank.
    EXPECT_EQ(text(12, 1, 4), "BLK ") << "static text drawn, keyed ones not";
    EXPECT_EQ(attrs(12, 1, 3), std::vector<uint8_t>(3, 0x28)) << "attribute 20h with a zero mask shows 28h";
    EXPECT_EQ(text(10, 1, 4), "    ");

    auto before = cells();
    // There are only two screens, so neither 0 nor 3 passes the screen check.
    engine.DrawScreen(buf, 0);
    engine.DrawScreen(buf, 3);
    EXPECT_EQ(cells(), before) << "screen 0 and above S draw nothing";
    // In these three values, an attribute whose low three bits are zero gets bit 3 flipped (08h to
    // 00h, 20h to 28h); 47h stays as it is.
    EXPECT_EQ(AdjustAttr(0x08), 0x00);
    EXPECT_EQ(AdjustAttr(0x20), 0x28);
    EXPECT_EQ(AdjustAttr(0x47), 0x47);
}

// The mask is read from its high bit down, one bit per cell drawn, blank cells included. In the
// first case, 84h sets the bit for cell 0 ('a', 17h to 1Fh) and cell 5 ('b'); the four blank cells
// take the zero bits between them.
TEST_F(ScreenEngineTest, TextRunsDecodeBlankRunsAndIntensityBits) {
    struct Case {
        const char* what;
        std::vector<uint8_t> run;  // direction, count, attribute, mask, cells
        std::vector<uint16_t> cells;
        int step;
    };
    const Case cases[] = {
        {"a blank run keeps its cells' bits", {1, 6, 0x17, 0x84, 'a', 0, 4, 'b'},
         {0x1F61, 0x1720, 0x1720, 0x1720, 0x1720, 0x1F62}, 1},
        {"black foreground: bits count inverted", {1, 3, 0x20, 0x40, 'x', 'y', 'z'}, {0x2878, 0x2079, 0x287A}, 1},
        {"own intensity bit never cleared", {1, 2, 0x1F, 0x00, 'x', 'y'}, {0x1F78, 0x1F79}, 1},
        {"a blank run past the count is drawn in full", {1, 2, 0x07, 0x00, 'q', 0, 3}, {0x0771, 0x0720, 0x0720, 0x0720}, 1},
        {"top to bottom", {0, 2, 0x07, 0xC0, 'u', 'v'}, {0x0F75, 0x0F76}, 80},
        {"a zero-count run yields no cell", {1, 2, 0x07, 0x00, 'm', 0, 0, 'n'}, {0x076D, 0x076E}, 1},
    };
    for (const auto& c : cases) {
        buf.fill(0);
        // An engine built on the run bytes alone; DrawTextRun reads the run at offset 0 and draws
        // from cell at(2, 3) = 83, stepping 1 across or 80 down.
        ScreenEngine runs(c.run);
        runs.DrawTextRun(buf, 0, at(2, 3));
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(buf.cell(at(2, 3) + int(i) * c.step), c.cells[i]) << c.what << ", cell " << i;
        // The buffer was zeroed before the run, so a nonzero cell just past the last expected one
        // would mean the run drew one cell too many.
        EXPECT_EQ(buf.cell(at(2, 3) + int(c.cells.size()) * c.step), 0) << c.what << ": no cell more";
    }
}

TEST_F(ScreenEngineTest, PopupSavesTheCoveredCellsAndCloseRestoresThem) {
    engine.DrawScreen(buf, kMain);
    // Giving each cell a different value lets the save area's order and the restore be checked
    // position by position.
    for (int i = 0; i < CellBuffer::kCells; ++i) buf.setCell(i, uint16_t(0x0100 + i));  // every cell unique
    auto before = cells();
    // With no row given, the pop-up takes TIMEOUT's placement on MAIN, row 10 and column 27.
    const Popup popup = engine.OpenPopup(buf, kMain, kTimeout);
    ASSERT_EQ(popup.row, 10);
    EXPECT_EQ(popup.column, 27);
    EXPECT_EQ(popup.rows, 8);
    EXPECT_EQ(popup.columns, 29);
    ASSERT_EQ(popup.save.size(), engine.WindowSaveSize(kTimeout) / 2);
    EXPECT_EQ(popup.save.front(), before[at(10, 27)]);
    // The save area runs row by row, so entry 29, one full row of the 29-column window, is row 11,
    // column 27.
    EXPECT_EQ(popup.save[29], before[at(11, 27)]) << "row by row";
    // The last saved cell is row 10 + 8 - 1 = 17, column 27 + 29 - 1 = 55.
    EXPECT_EQ(popup.save.back(), before[at(17, 55)]);
    EXPECT_EQ(buf.cell(at(10, 27)), 0x4FC9);
    EXPECT_EQ(buf.cell(at(11, 28)), 0x4720) << "filled with the window attribute";
    EXPECT_EQ(text(13, 36, 12), "Touch screen");
    // The cell just left of the window is not touched.
    EXPECT_EQ(buf.cell(at(10, 26)), before[at(10, 26)]);

    ScreenEngine::ClosePopup(buf, popup);
    EXPECT_EQ(cells(), before);
}

TEST_F(ScreenEngineTest, PopupPositionComesFromRowOrPlacement) {
    engine.DrawScreen(buf, kEqualize);
    const Popup placed = engine.OpenPopup(buf, kEqualize, kTimeout, 2, 40);
    EXPECT_EQ(placed.row, 2);
    EXPECT_EQ(placed.column, 40);
    EXPECT_EQ(buf.cell(at(2, 40)), 0x4FC9) << "a nonzero row puts the window there";
    // The window's placed position keeps the screen's background, since the given row and column
    // override the placement.
    EXPECT_EQ(buf.cell(at(10, 27)), 0x1720);

    auto before = cells();
    // PAD is not placed on EQUALIZE, so the pop-up comes back with row 0, draws nothing, and
    // closing it changes nothing.
    const Popup missing = engine.OpenPopup(buf, kEqualize, kPad);
    EXPECT_EQ(missing.row, 0) << "PAD is not on EQUALIZE";
    EXPECT_FALSE(missing.shown());
    ScreenEngine::ClosePopup(buf, missing);
    EXPECT_EQ(cells(), before);
}

// NOZONE, placed first, covers (3, 5) but has no zone, so the search goes on to PAD. PAD's first
// zone covers rows 3..4 and columns 5..7, and its highlight at window offset (1, 1) lands at
// screen row 3 + 1 = 4, column 5 + 1 = 6.
TEST_F(ScreenEngineTest, FindZoneFallsThroughWindowsWithoutAZoneThere) {
    ZoneHit hit;
    // (3, 5) is inside NOZONE, placed first, and in PAD's first zone.
    ASSERT_TRUE(engine.FindZone(kMain, 3, 5, hit));
    EXPECT_EQ(hit.window, kPad);
    EXPECT_EQ(hit.kind, 4);
    EXPECT_EQ(hit.value, 7);
    EXPECT_EQ(hit.extra, 9);
    EXPECT_EQ(hit.highlight.row, 4);
    EXPECT_EQ(hit.highlight.column, 6);
    EXPECT_EQ(hit.highlight.rows, 1);
    EXPECT_EQ(hit.highlight.columns, 2);
    EXPECT_EQ(hit.highlight.attribute, 0x70);

    // Row 6 is inside PAD (rows 3..6), but column 5 is in neither zone: the second zone starts at
    // column 5 + 3 = 8.
    EXPECT_FALSE(engine.FindZone(kMain, 6, 5, hit)) << "in PAD but in no zone";
    EXPECT_FALSE(engine.FindZone(kMain, 13, 36, hit)) << "hidden windows take no part";
    EXPECT_FALSE(engine.FindZone(0, 3, 5, hit));

    HighlightRect rect;
    // Kind 4 with value 8 picks PAD's second zone. It has no highlight of its own, so the
    // rectangle is its touch area: row 3 + 2 = 5, column 5 + 3 = 8, 2 by 3, attribute 71h.
    engine.FindZoneHighlight(kMain, kPad, 0, 0, 4, 8, rect);
    EXPECT_EQ(rect.row, 5);
    EXPECT_EQ(rect.column, 8);
    EXPECT_EQ(rect.rows, 2);
    EXPECT_EQ(rect.columns, 3);
    EXPECT_EQ(rect.attribute, 0x71);
    // No zone has value 9, so the rectangle comes back zeroed.
    engine.FindZoneHighlight(kMain, kPad, 0, 0, 4, 9, rect);
    EXPECT_EQ(rect.row + rect.column, 0);
}

TEST_F(ScreenEngineTest, TouchesPastTheHeaderLimitsNeverHit) {
    // RIGHT moved to column 73, so that its zone reaches column 81.
    size_t placement = resource[18] + (resource[19] << 8);  // the screens follow the window table
    placement += 2 + 2 * 7 + 1 + (11 + 5) + 11 + 4 * 5;  // past EQUALIZE, to MAIN's fifth
    ASSERT_EQ(resource[placement], kRight);
    ASSERT_EQ(resource[placement + 3], 72);
    resource[placement + 3] = 73;
    ScreenEngine moved(resource);

    struct Case {
        int row, column;
        bool found;
    };
    // The expected results show the header's touch limits admit row 24 and column 80 but not row
    // 25 or column 81, even though EDGE sits at row 25 and RIGHT now reaches column 81. Row 0
    // never hits.
    for (auto c : {Case{24, 80, true}, Case{24, 81, false}, Case{25, 1, false}, Case{0, 1, false}}) {
        ZoneHit hit;
        EXPECT_EQ(moved.FindZone(kMain, c.row, c.column, hit), c.found) << c.row << ", " << c.column;
    }
    // The windows themselves would hold both touches.
    ZoneHit hit;
    bool found = false;
    hit.window = kEdge;
    // Asked about one window directly, each window accepts the touch that FindZone refused, so
    // that refusal comes from the header limits alone. Window 0 finds nothing.
    EXPECT_TRUE(moved.HitWindow(25, 1, 25, 1, hit, found));
    EXPECT_TRUE(found);
    hit.window = kRight;
    EXPECT_TRUE(moved.HitWindow(24, 73, 24, 81, hit, found));
    EXPECT_TRUE(found);
    hit.window = 0;
    EXPECT_FALSE(moved.HitWindow(24, 73, 24, 81, hit, found));
    EXPECT_FALSE(found);
}

TEST_F(ScreenEngineTest, HighlightSavesAttributesAndRestoresThem) {
    engine.DrawScreen(buf, kMain);
    auto before = cells();
    ZoneHit hit;
    // (4, 7) is in PAD's first zone, whose highlight covers row 4, columns 6 and 7.
    ASSERT_TRUE(engine.FindZone(kMain, 4, 7, hit));
    std::vector<uint8_t> save(2, 0);
    ScreenEngine::SaveAndHighlight(buf, save, hit.highlight);
    // 70h with bit 3 flipped by AdjustAttr gives 78h on the two highlighted cells; the third cell
    // keeps its attribute.
    EXPECT_EQ(attrs(4, 6, 3), (std::vector<uint8_t>{0x78, 0x78, uint8_t(before[at(4, 8)] >> 8)}))
        << "70h through AdjustAttr";
    // The save area holds the two original attributes in order, which is what RestoreAttributes
    // writes back.
    EXPECT_EQ(save, (std::vector<uint8_t>{uint8_t(before[at(4, 6)] >> 8), uint8_t(before[at(4, 7)] >> 8)}));
    ScreenEngine::RestoreAttributes(buf, save, hit.highlight);
    EXPECT_EQ(cells(), before);
}

TEST_F(ScreenEngineTest, KeyedTextsShowAndHide) {
    engine.DrawScreen(buf, kMain);
    auto before = cells();
    // Key 0 matches no text item and changes no cell.
    engine.ShowKeyedTexts(buf, kMain, kKeys, 0, 0, 0, 0, false);
    EXPECT_EQ(cells(), before) << "key 0 touches nothing, not even the static texts";

    engine.ShowKeyedTexts(buf, kMain, kKeys, 1, 0, 0, 0, true);
    EXPECT_EQ(text(10, 1, 4), "abcd");
    // Mask "1010" sets the bright bit on the first and third cells: 07h becomes 0Fh there.
    EXPECT_EQ(attrs(10, 1, 4), (std::vector<uint8_t>{0x0F, 0x07, 0x0F, 0x07}));
    EXPECT_EQ(text(11, 1, 4), "    ") << "key 2 stays hidden";

    engine.ShowKeyedTexts(buf, kMain, kKeys, 1, 0, 0, 0, false);
    // Hiding writes a space in the window's attribute 70h as stored, not 78h after AdjustAttr.
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(buf.cell(at(10, c)), 0x7020) << "window attribute 70h, not the background and not adjusted";
    EXPECT_EQ(buf.cell(at(10, 5)), before[at(10, 5)]);
}

TEST_F(ScreenEngineTest, RecolourTextOffRestoresTheTextsOwnColours) {
    engine.DrawScreen(buf, kMain);
    engine.ShowKeyedTexts(buf, kMain, kKeys, 1, 0, 0, 0, true);
    // Redrawing the window after the keyed text is shown gives the reference for what switching
    // the recolour off must bring back.
    engine.DrawWindow(buf, kKeys, 10, 1);
    auto drawn = cells();

    // Mode 0 with key 1 and id 1 recolours the keyed text "abcd": 30h through AdjustAttr gives
    // 38h.
    engine.RecolourText(buf, kMain, kKeys, 0, 1, 1, 0, 0, 0x30, true);
    EXPECT_EQ(attrs(10, 1, 4), std::vector<uint8_t>(4, 0x38)) << "the attribute goes through AdjustAttr";
    EXPECT_EQ(text(10, 1, 4), "abcd");
    engine.RecolourText(buf, kMain, kKeys, 0, 1, 1, 0, 0, 0x30, false);
    EXPECT_EQ(cells(), drawn);

    // Mode 2: the three cells after list A's "L" (window column 11 on).
    engine.RecolourText(buf, kMain, kKeys, 2, 3, 4, 0, 0, 0x40, true);
    EXPECT_EQ(attrs(10, 11, 5), (std::vector<uint8_t>{uint8_t(drawn[at(10, 11)] >> 8), 0x48, 0x48, 0x48,
                                                  uint8_t(drawn[at(10, 15)] >> 8)}));
    engine.RecolourText(buf, kMain, kKeys, 2, 3, 4, 0, 0, 0x40, false);
    // Switched off, the cells take 10h as stored; through AdjustAttr it would have become 18h.
    EXPECT_EQ(attrs(10, 12, 3), std::vector<uint8_t>(3, 0x10)) << "the descriptor's own attribute, not adjusted";

    auto now = cells();
    engine.RecolourText(buf, kMain, kKeys, 3, 1, 1, 0, 0, 0x30, true);
    engine.RecolourText(buf, kMain, kKeys, 0, 1, 2, 0, 0, 0x30, true);
    EXPECT_EQ(cells(), now) << "mode 3 and an unknown item id do nothing";
}

TEST_F(ScreenEngineTest, DrawingNeverLeavesTheCellBuffer) {
    // The buffer takes two bytes per cell; 256 guard bytes before it and 4096 after are set to AAh
    // and must stay so.
    const uint32_t begin = kBase.linear(), end = begin + 2 * CellBuffer::kCells;
    for (uint32_t a = begin - 0x100; a < end + 0x1000; ++a)
        if (a < begin || a >= end) mem.wr8(a, 0xAA);
    auto outsideUntouched = [&] {
        for (uint32_t a = begin - 0x100; a < end + 0x1000; ++a)
            if ((a < begin || a >= end) && mem.rd8(a) != 0xAA) return false;
        return true;
    };

    // Placed at (24, 79), only a 2 by 2 corner of the 8 by 29 window fits, and only that corner is
    // drawn.
    engine.DrawWindow(buf, kTimeout, 24, 79);
    EXPECT_EQ(buf.cell(at(24, 79)), 0x4FC9);
    EXPECT_EQ(buf.cell(at(25, 79)), 0x4FBA) << "the left edge's first cell";
    EXPECT_TRUE(outsideUntouched());

    auto before = cells();
    ScreenEngine::ClosePopup(buf, engine.OpenPopup(buf, kEqualize, kTimeout, 24, 79));
    EXPECT_EQ(cells(), before);
    // Both the 200 by 200 rectangle and the 10-byte save area are far larger or smaller than what
    // they describe, and neither may reach past the buffer.
    HighlightRect big{20, 70, 200, 200, 0x70};
    std::vector<uint8_t> attrSave(10);
    ScreenEngine::SaveAndHighlight(buf, attrSave, big);
    ScreenEngine::RestoreAttributes(buf, attrSave, big);
    engine.DrawWindow(buf, 200, 0, 0);  // an index outside the table, a row 0
    // A save area that holds less than the pop-up covered puts back only
    // what it holds.
    Popup cut = engine.OpenPopup(buf, kEqualize, kTimeout, 1, 79);
    // Cut down to 3 entries, the save area puts back only 3 cells.
    cut.save.resize(3);
    ScreenEngine::ClosePopup(buf, cut);
    EXPECT_TRUE(outsideUntouched());
}

TEST_F(ScreenEngineTest, MalformedListsStopAtTheResourceEnd) {
    // TIMEOUT's text list pointed past the end, its characters to the last
    // two bytes with a huge count: the frame's edges still draw, no text and
    // no corner does.
    auto u16 = [&](size_t off) { return size_t(resource[off] | resource[off + 1] << 8); };
    // The window's offset sits at table entry kTimeout. At that offset, +19..20 is list B's start
    // (set to FFF0h), +24..25 the character count and +26..27 the character list offset, moved to
    // the last two bytes, too few for one 4-byte item.
    size_t window = u16(u16(18) + 2 * kTimeout);
    size_t last = resource.size() - 2;
    resource[window + 19] = 0xF0, resource[window + 20] = 0xFF;
    resource[window + 24] = 0xFF, resource[window + 25] = 0xFF;
    resource[window + 26] = uint8_t(last), resource[window + 27] = uint8_t(last >> 8);
    ScreenEngine broken(resource);
    broken.DrawWindow(buf, kTimeout, 1, 1);
    // A top-edge cell still draws; the corner at (8, 29) and the text at (1 + 3, 1 + 9) = (4, 10)
    // stay zero.
    EXPECT_EQ(buf.cell(at(1, 2)), 0x4FCD);
    EXPECT_EQ(buf.cell(at(8, 29)), 0x0000);
    EXPECT_EQ(buf.cell(at(4, 10)), 0x0000);

    // Cut inside the text run: the cells before the cut draw.
    auto bytes = compiled("window T 1 x 12 attr 07h\n  text 0 0 \"abcdefghij\"\nend\n");
    ASSERT_EQ(bytes.size(), 27u + 31 + 5 + 3 + 2 + 10);
    // Dropping six bytes leaves only the first four of the ten characters inside the resource, so
    // the fifth and sixth cells show character 0.
    bytes.resize(bytes.size() - 6);
    ScreenEngine cut(bytes);
    cut.DrawWindow(buf, 1, 2, 1);
    EXPECT_EQ(text(2, 1, 6), std::string("abcd") + '\0' + '\0');
    // The header and the window table come before the cut, so the name can still be looked up.
    EXPECT_EQ(cut.FindEntry("T", true), 1);
}

TEST(LinkedScreenResource, TimeoutPromptDrawsItsFrameAndTexts) {
    auto bytes = linkedScreenResource();
    // The screen count is the word at offset 20, so 22 bytes are enough for the header reads
    // below.
    ASSERT_GE(bytes.size(), 22u);
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 9), "VTSHOW  ");
    ScreenEngine engine(bytes);
    uint16_t screen = engine.FindEntry("EQUALIZE", false), window = engine.FindEntry("TIMEOUT", true);
    ASSERT_NE(screen, 0);
    ASSERT_NE(window, 0);

    Memory mem;
    CellBuffer video = CellBuffer::textVideo(mem);
    engine.DrawScreen(video, screen);
    EXPECT_EQ(video.cell(at(13, 36)), 0x1720) << "the prompt is hidden";
    ASSERT_EQ(engine.WindowSaveSize(window), 8u * 29 * 2);
    const Popup popup = engine.OpenPopup(video, screen, window);
    EXPECT_EQ(popup.row, 10);
    EXPECT_EQ(popup.column, 27);
    auto ch = [&](int r, int c) { return video.cell(at(r, c)) & 0xFF; };
    // The corners follow from the 8 by 29 window at (10, 27): rows 10 and 17, columns 27 and 55.
    EXPECT_EQ(ch(10, 27), 0xC9);
    EXPECT_EQ(ch(10, 55), 0xBB);
    EXPECT_EQ(ch(17, 27), 0xC8);
    EXPECT_EQ(ch(17, 55), 0xBC);
    for (int c = 28; c <= 54; ++c) EXPECT_EQ(ch(10, c), 0xCD) << c;
    for (int r = 11; r <= 16; ++r) EXPECT_EQ(ch(r, 55), 0xBA) << r;
    auto line = [&](int r, int c, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char(ch(r, c + i));
        return s;
    };
    // The prompt's texts are padded with one space on each side.
    EXPECT_EQ(line(13, 35, 14), " Touch screen ");
    EXPECT_EQ(line(14, 30, 23), " if you need more time ");
    EXPECT_EQ(video.cell(at(13, 36)) >> 8, 0x4F);
    // The interior is filled with a space in the window's attribute 47h, and the cell just outside
    // keeps the screen's 1720h.
    EXPECT_EQ(video.cell(at(12, 40)), 0x4720);
    EXPECT_EQ(video.cell(at(10, 26)), 0x1720);
}

}  // namespace
}  // namespace vt::vtshow
