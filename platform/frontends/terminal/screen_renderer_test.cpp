/*
 * Checks ScreenRenderer's exact escape bytes: attribute styles and glyphs, the first full frame,
 * incremental updates, cursor-only changes, forced full redraws and clipping to a small terminal.
 */
#include "platform/frontends/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vt {
namespace {

const std::string kHide = "\x1b[?25l", kShow = "\x1b[?25h", kReset = "\x1b[0m", kClear = "\x1b[2J";

TextSnapshot screenOf(int cols, int rows, uint16_t fill = 0x0720) {
    TextSnapshot s;
    s.cols = cols;
    s.rows = rows;
    s.cells.assign(size_t(cols * rows), fill);
    return s;
}

void put(TextSnapshot& s, int col, int row, uint8_t ch, uint8_t attribute) {
    // Puts the attribute in the high byte and the character in the low byte, the layout drawCells
    // splits apart.
    s.cells[size_t(row * s.cols + col)] = uint16_t(attribute << 8 | ch);
}

struct AttributeCase {
    const char* what;
    uint8_t ch, attribute;
    bool blinkEnabled, monochrome;
    std::string drawn;  // the style and glyph of the one cell
};

TEST(ScreenRenderer, DrawsAttributesAndGlyphs) {
    const AttributeCase cases[] = {
        {"light grey on black", 'A', 0x07, true, false, "\x1b[0;37;40mA"},
        {"bright white on blue", 'A', 0x1F, true, false, "\x1b[0;97;44mA"},
        {"PC colour order: yellow on red", 'A', 0x4E, true, false, "\x1b[0;93;41mA"},
        {"black on cyan", 'A', 0x30, true, false, "\x1b[0;30;46mA"},
        {"blinking", 'A', 0x9E, true, false, "\x1b[0;93;44;5mA"},
        {"bit 7 as bright background", 'A', 0x9E, false, false, "\x1b[0;93;104mA"},
        {"control code glyph", 0x01, 0x07, true, false, "\x1b[0;37;40m\u263A"},
        {"box drawing", 0xC9, 0x07, true, false, "\x1b[0;37;40m\u2554"},
        {"NUL as blank", 0x00, 0x07, true, false, "\x1b[0;37;40m "},
        {"mono normal", 'A', 0x07, true, true, "\x1b[0mA"},
        {"mono intense", 'A', 0x0F, true, true, "\x1b[0;1mA"},
        {"mono underline", 'A', 0x01, true, true, "\x1b[0;4mA"},
        {"mono intense underline", 'A', 0x09, true, true, "\x1b[0;1;4mA"},
        {"mono reverse", 'A', 0x70, true, true, "\x1b[0;7mA"},
        {"mono blinking reverse", 'A', 0xF0, true, true, "\x1b[0;7;5mA"},
        {"mono invisible", 'A', 0x00, true, true, "\x1b[0m "},
        {"mono invisible with blink bit", 'A', 0x80, true, true, "\x1b[0m "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextSnapshot s = screenOf(1, 1);
        put(s, 0, 0, c.ch, c.attribute);
        s.blinkEnabled = c.blinkEnabled;
        s.monochrome = c.monochrome;
        s.cursorVisible = false;
        ScreenRenderer r;
        // A fresh renderer draws the one cell in full; with the cursor invisible, nothing follows
        // the final reset.
        EXPECT_EQ(r.render(s), kHide + kReset + kClear + "\x1b[1;1H" + c.drawn + kReset);
    }
}

TEST(ScreenRenderer, FirstFrameDrawsEveryRowThenPlacesTheCursor) {
    TextSnapshot s = screenOf(2, 2);
    put(s, 0, 0, 'A', 0x07);
    put(s, 1, 0, 'B', 0x07);
    put(s, 0, 1, 'C', 0x07);
    put(s, 1, 1, 'D', 0x1F);
    s.cursorCol = 1;
    s.cursorRow = 0;
    ScreenRenderer r;
    // A and B share one SGR. C on the next row needs a move but no SGR, since B's attribute is
    // still set, while D's new attribute sends its own. The cursor at column 1, row 0 is placed at
    // 1;2 after the redraw.
    EXPECT_EQ(r.render(s), kHide + kReset + kClear + "\x1b[1;1H\x1b[0;37;40mAB\x1b[2;1HC\x1b[0;97;44mD" + kReset +
                               "\x1b[1;2H" + kShow);
}

TEST(ScreenRenderer, LaterFramesSendOnlyChangedCells) {
    TextSnapshot s = screenOf(6, 3);
    s.cursorCol = 4;
    s.cursorRow = 2;
    ScreenRenderer r;
    // The first render records the frame; the same snapshot again yields nothing.
    r.render(s);
    EXPECT_EQ(r.render(s), "") << "nothing changed";

    put(s, 1, 1, 'X', 0x07);
    put(s, 2, 1, 'Y', 0x07);
    put(s, 5, 1, 'Z', 0x4F);
    // X and Y form one run after a single move. Columns 3 and 4 are unchanged, so Z at column 5
    // needs its own move. The redraw hid the cursor, so it is moved back to 3;5 and shown.
    EXPECT_EQ(r.render(s), kHide + "\x1b[2;2H\x1b[0;37;40mXY\x1b[2;6H\x1b[0;97;41mZ" + kReset + "\x1b[3;5H" + kShow);

    put(s, 5, 1, 'Z', 0x1F);  // same character, new colour
    // A changed attribute alone marks the cell as changed.
    EXPECT_EQ(r.render(s), kHide + "\x1b[2;6H\x1b[0;97;44mZ" + kReset + "\x1b[3;5H" + kShow);
}

TEST(ScreenRenderer, CursorChangesAloneOnlyMoveOrHideTheCursor) {
    TextSnapshot s = screenOf(10, 5);
    ScreenRenderer r;
    r.render(s);
    s.cursorCol = 4;
    s.cursorRow = 2;
    // Only the cursor moved: no hide code and no cells, just a move and a show.
    EXPECT_EQ(r.render(s), "\x1b[3;5H" + kShow);
    s.cursorVisible = false;
    // Hiding sends only the hide code. A second render with the cursor still hidden sends nothing,
    // because cursorWasShown_ is now false.
    EXPECT_EQ(r.render(s), kHide);
    EXPECT_EQ(r.render(s), "");
    s.cursorVisible = true;
    // Shown again at the same place, the cursor still needs a move and a show, since it was hidden
    // before.
    EXPECT_EQ(r.render(s), "\x1b[3;5H" + kShow);
}

TEST(ScreenRenderer, RedrawsEverythingWhenTheGeometryChanges) {
    struct Change {
        const char* what;
        void (*apply)(TextSnapshot&, ScreenRenderer&);
    };
    const Change changes[] = {
        {"40 columns", [](TextSnapshot& s, ScreenRenderer&) { s = screenOf(40, 25); }},
        {"50 rows", [](TextSnapshot& s, ScreenRenderer&) { s = screenOf(80, 50); }},
        {"blink off", [](TextSnapshot& s, ScreenRenderer&) { s.blinkEnabled = false; }},
        {"monochrome", [](TextSnapshot& s, ScreenRenderer&) { s.monochrome = true; }},
        {"terminal resized", [](TextSnapshot&, ScreenRenderer& r) { r.setTerminalSize(100, 30); }},
        {"invalidated", [](TextSnapshot&, ScreenRenderer& r) { r.invalidate(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        TextSnapshot s = screenOf(80, 25);
        ScreenRenderer r;
        r.setTerminalSize(80, 25);
        r.render(s);
        c.apply(s, r);
        std::string frame = r.render(s);
        EXPECT_NE(frame.find(kClear), std::string::npos);
        // The terminal stays at 25 rows, so the 50-row snapshot is clipped and its last drawn row
        // is 25.
        EXPECT_NE(frame.find("\x1b[" + std::to_string(std::min(s.rows, 25)) + ";1H"), std::string::npos)
            << "last row drawn";
    }
}

TEST(ScreenRenderer, SmallTerminalShowsTheTopLeftCornerOnly) {
    TextSnapshot s = screenOf(80, 25, 0x0741);  // all 'A'
    s.cursorCol = 20;
    s.cursorRow = 10;
    ScreenRenderer r;
    r.setTerminalSize(10, 3);
    std::string frame = r.render(s);
    // A 10x3 terminal shows 10 columns of 3 rows, 30 cells in all, and row 4 is never addressed.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 'A'), 30);
    EXPECT_NE(frame.find("\x1b[3;1H"), std::string::npos);
    EXPECT_EQ(frame.find("\x1b[4;1H"), std::string::npos);
    // Column 20 lies past the terminal's 10 columns, so cursorShown is false.
    EXPECT_EQ(frame.find(kShow), std::string::npos) << "cursor is off the terminal";

    put(s, 50, 20, 'Z', 0x07);  // a change out of sight sends nothing
    // Column 50, row 20 lies outside the drawn area, so the diff finds nothing to send.
    EXPECT_EQ(r.render(s), "");
}

}  // namespace
}  // namespace vt
