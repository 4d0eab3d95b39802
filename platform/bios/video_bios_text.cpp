// Character output of the video BIOS: scrolling, reading and writing cells
// and the teletype.
#include "platform/bios/speaker_beep.h"
#include "platform/bios/video_bios.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr uint8_t kBell = 0x07, kBackspace = 0x08, kLineFeed = 0x0A, kCarriageReturn = 0x0D;

// The bell: about 896 Hz for an eighth of a second.
constexpr uint16_t kBellDivisor = 1331;
constexpr Nanos kBellLength = 125 * kMillisecond;

uint16_t blankCell(uint8_t attribute) { return uint16_t((attribute << 8) | ' '); }

}  // namespace

void VideoBios::scroll(Regs& r, bool up) {
    int bottom = std::min<int>(r.dh(), rows() - 1), right = std::min<int>(r.dl(), columns() - 1);
    if (r.ch() > bottom || r.cl() > right) return;
    if (auto mode = currentGraphicsMode()) {
        scrollGraphics(*mode, r.ch(), r.cl(), bottom, right, r.al(), up, r.bh());
        return;
    }
    scrollWindow(r.ch(), r.cl(), bottom, right, r.al(), up, r.bh());
}

void VideoBios::scrollWindow(int top, int left, int bottom, int right, int lines, bool up, uint8_t fill) {
    int height = bottom - top + 1, width = right - left + 1;
    if (lines == 0 || lines > height) lines = height;  // clears the window
    uint8_t page = activePage();
    auto& mem = m_.mem();
    for (int i = 0; i < height - lines; ++i) {
        int to = up ? top + i : bottom - i;
        int from = up ? to + lines : to - lines;
        mem.copy(cellAt(page, to, left), cellAt(page, from, left), size_t(width * 2));
    }
    int firstBlank = up ? bottom - lines + 1 : top;
    for (int row = firstBlank; row < firstBlank + lines; ++row)
        for (int col = left; col <= right; ++col) mem.wr16(cellAt(page, row, col), blankCell(fill));
}

// 08h: the character and attribute at the cursor of page BH; in graphics
// the character whose glyph matches the cell's pixels (AL = 0 when none
// does) on page 0.
void VideoBios::readCell(Regs& r) {
    uint16_t pos = cursorOf(r.bh());
    if (auto mode = currentGraphicsMode()) {
        r.ax = readGraphicsChar(*mode, pos & 0xFF, pos >> 8);
        return;
    }
    r.ax = m_.mem().rd16(cellAt(r.bh() & 7, pos >> 8, pos & 0xFF));
}

// 09h/0Ah: the character (and attribute) CX times from the cursor on, at
// most to the end of the page; the cursor stays where it is.
void VideoBios::writeCells(Regs& r, bool withAttribute) {
    uint8_t page = r.bh() & 7;
    uint16_t pos = cursorOf(page);
    int first = (pos >> 8) * columns() + (pos & 0xFF);
    int count = std::min<int>(r.cx, rows() * columns() - first);
    if (auto mode = currentGraphicsMode()) {
        // Graphics: the glyph in colour BL (bit 7: exclusive or), the cell's
        // other pixels in 0; on page 0 only.
        for (int i = 0; i < count; ++i)
            drawGlyph(*mode, (first + i) % columns(), (first + i) / columns(), r.al(), r.bl(), true);
        return;
    }
    auto& mem = m_.mem();
    for (int i = 0; i < count; ++i) {
        FarPtr cell = cellAt(page, 0, first + i);
        mem.wr8(cell, r.al());
        if (withAttribute) mem.wr8(cell + 1, r.bl());
    }
}

// 0Eh: the character on the active page with its control codes obeyed;
// text keeps the attribute already on screen, and a line feed at the bottom
// scrolls with the attribute found at the cursor. In graphics the glyph
// takes colour BL and scrolling fills with 0.
void VideoBios::teletype(uint8_t ch, uint8_t colour) {
    ++teletypes_;
    uint8_t page = activePage();
    auto mode = currentGraphicsMode();
    uint16_t pos = cursorOf(page);
    int row = pos >> 8, col = pos & 0xFF;
    switch (ch) {
        case kBell: beep(); return;
        case kBackspace:
            if (col > 0) --col;
            break;
        case kCarriageReturn: col = 0; break;
        case kLineFeed: ++row; break;
        default:
            if (mode) drawGlyph(*mode, col, row, ch, colour, true);
            else m_.mem().wr8(cellAt(page, row, col), ch);
            if (++col == columns()) {
                col = 0;
                ++row;
            }
            break;
    }
    if (row == rows()) {
        --row;
        if (mode) {
            scrollGraphics(*mode, 0, 0, rows() - 1, columns() - 1, 1, true, 0);
            putCursor(page, row, col);
            return;
        }
        uint8_t attribute = m_.mem().rd8(cellAt(page, row, col) + 1);
        scrollWindow(0, 0, rows() - 1, columns() - 1, 1, true, attribute);
    }
    putCursor(page, row, col);
}

void VideoBios::beep() { speakerBeep(m_, kBellDivisor, kBellLength); }

}  // namespace vt
