/*
 * Produces the escape bytes that bring a terminal from the last drawn text snapshot to a new one.
 * render chooses between a full redraw and a diff. drawCells emits runs of changed cells, clipped
 * to the terminal size, and placeCursor shows, hides or moves the cursor. previous_ and
 * cursorWasShown_ describe what the terminal shows and are updated only at the end of render.
 */
#include "platform/frontends/terminal/screen_renderer.h"

#include <algorithm>

#include "platform/frontends/terminal/cell_style.h"
#include "platform/frontends/terminal/cp437.h"

namespace vt {
namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kResetStyle = "\x1b[0m";
constexpr const char* kClearScreen = "\x1b[2J";
constexpr uint16_t kBlankCell = 0x0720;

std::string moveTo(int col, int row) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// Cells past the end of the snapshot's vector read as kBlankCell, so a snapshot holding fewer than
// cols*rows cells still draws.
uint16_t cellOf(const TextSnapshot& s, int col, int row) {
    size_t index = size_t(row) * size_t(s.cols) + size_t(col);
    return index < s.cells.size() ? s.cells[index] : kBlankCell;
}

}  // namespace

void ScreenRenderer::setTerminalSize(int cols, int rows) {
    // Only a real size change discards previous_, so repeating the same size forces no redraw.
    if (cols == termCols_ && rows == termRows_) return;
    termCols_ = cols;
    termRows_ = rows;
    previous_.reset();
}

bool ScreenRenderer::needsFullRedraw(const TextSnapshot& s) const {
    if (!previous_) return true;
    const TextSnapshot& p = *previous_;
    // Blink and monochrome change how every attribute is styled, so they force a full redraw just
    // as a geometry change does.
    return p.cols != s.cols || p.rows != s.rows || p.blinkEnabled != s.blinkEnabled ||
           p.monochrome != s.monochrome;
}

bool ScreenRenderer::cursorShown(const TextSnapshot& s) const {
    bool inside = s.cursorCol >= 0 && s.cursorCol < s.cols && s.cursorRow >= 0 && s.cursorRow < s.rows;
    // A terminal size below zero means unknown and places no limit on the cursor.
    bool fits = (termCols_ < 0 || s.cursorCol < termCols_) && (termRows_ < 0 || s.cursorRow < termRows_);
    return s.cursorVisible && inside && fits;
}

std::string ScreenRenderer::drawCells(const TextSnapshot& s, bool full) const {
    const int cols = termCols_ < 0 ? s.cols : std::min(s.cols, termCols_);
    const int rows = termRows_ < 0 ? s.rows : std::min(s.rows, termRows_);
    std::string out;
    if (full) out += std::string(kResetStyle) + kClearScreen;
    // Kept across runs and rows within one frame, so an SGR is sent only when the attribute
    // differs from the last cell written. It starts empty because the terminal's style at the
    // start of a frame is not tracked.
    std::optional<uint8_t> styled;  // attribute the terminal is set to
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols;) {
            // In full mode previous_ is never read, which matters on the first frame when it is
            // empty.
            auto changed = [&](int c) { return full || cellOf(s, c, row) != cellOf(*previous_, c, row); };
            if (!changed(col)) {
                ++col;
                continue;
            }
            out += moveTo(col, row);
            // A run of changed cells shares one cursor move, since the cursor advances one column
            // per glyph.
            for (; col < cols && changed(col); ++col) {
                uint16_t cell = cellOf(s, col, row);
                uint8_t attribute = uint8_t(cell >> 8);
                CellStyle style = styleForAttribute(attribute, s.blinkEnabled, s.monochrome);
                if (styled != attribute) {
                    out += style.sgr;
                    styled = attribute;
                }
                out += style.hidden ? std::string(" ") : cp437ToUtf8(uint8_t(cell));
            }
        }
    }
    return out;
}

std::string ScreenRenderer::placeCursor(const TextSnapshot& s, bool redrew) const {
    const bool shown = cursorShown(s);
    // When cells were drawn, the output already hid the cursor; a cursor that was not shown before
    // needs no hiding.
    if (!shown) return (redrew || !cursorWasShown_) ? "" : kHideCursor;
    bool moved = !previous_ || previous_->cursorCol != s.cursorCol || previous_->cursorRow != s.cursorRow;
    // A redraw leaves the cursor hidden after the last cell, so it must be moved and shown again
    // even if its position is unchanged.
    if (!redrew && !moved && cursorWasShown_) return "";
    return moveTo(s.cursorCol, s.cursorRow) + kShowCursor;
}

std::string ScreenRenderer::render(const TextSnapshot& screen) {
    const bool full = needsFullRedraw(screen);
    std::string cells = drawCells(screen, full);
    std::string out;
    // The cursor is hidden while cells are drawn, so it never flickers
    // across the screen.
    if (!cells.empty()) out = kHideCursor + cells + kResetStyle;
    out += placeCursor(screen, !cells.empty());
    // Recorded only after placeCursor, which compares against the previous frame's values.
    cursorWasShown_ = cursorShown(screen);
    previous_ = screen;
    return out;
}

}  // namespace vt
