/*
 * A text console for guest programs built on BIOS INT 10h and INT 16h. It keeps a window as
 * zero-based cell edges, while the public calls take one-based coordinates inside that window.
 * Write reads and moves the BIOS cursor itself, handles CR, LF, BS and BEL, wraps at the window's
 * right edge and scrolls the window at its bottom. A character is drawn either by BIOS function
 * 09h or straight into text video memory, as the Output given at construction chooses. ReadKey
 * keeps an extended key's scan code for the next call.
 */
#include "lib/console/console.h"

#include "lib/console/speaker.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr char kBell = 7, kBackspace = 8, kLineFeed = 10, kCarriageReturn = 13, kEscape = 27;

}  // namespace

Console::Console(Guest& m, Output output) : m_(m), output_(output) {
    // The window starts as the whole screen in the current mode.
    right_ = screenColumns() - 1;
    bottom_ = screenRows() - 1;
}

int Console::screenColumns() const {
    // A column count of 0 in the data area is read as 80.
    int cols = m_.mem().rd16(bda::at(bda::kColumns));
    return cols > 0 ? cols : 80;
}

int Console::screenRows() const {
    // EGA and later keep rows - 1 in the data area; older BIOSes leave it 0.
    int rowsMinus1 = m_.mem().rd8(bda::at(bda::kRowsMinus1));
    return rowsMinus1 > 0 ? rowsMinus1 + 1 : 25;
}

uint8_t Console::activePage() const { return m_.mem().rd8(bda::at(bda::kActivePage)); }

void Console::TextMode(int mode) {
    Regs r;
    r.ax = uint16_t(mode & 0xFF);
    m_.intr(0x10, r);
    // The window goes back to the whole screen because the new mode may have a different size, and
    // the attribute goes back to light grey on black.
    left_ = top_ = 0;
    right_ = screenColumns() - 1;
    bottom_ = screenRows() - 1;
    TextAttr = 0x07;
}

void Console::Window(int x1, int y1, int x2, int y2) {
    // A window that does not fit the screen is ignored: on 80 columns, Window(1,1,81,25) leaves
    // the old window in place.
    if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > screenColumns() || y2 > screenRows()) return;
    left_ = x1 - 1;
    top_ = y1 - 1;
    right_ = x2 - 1;
    bottom_ = y2 - 1;
    setCursor({left_, top_});
}

void Console::GotoXY(int x, int y) {
    // Coordinates are relative to the window: with left_ = 10, GotoXY(1,1) puts the cursor in
    // column 10.
    int col = left_ + x - 1, row = top_ + y - 1;
    if (x < 1 || y < 1 || col > right_ || row > bottom_) return;
    setCursor({col, row});
}

int Console::WhereX() { return cursor().col - left_ + 1; }
int Console::WhereY() { return cursor().row - top_ + 1; }

Console::Cell Console::cursor() {
    Regs r;
    r.ax = 0x0300;
    // BH selects the active page; function 03h returns the column in DL and the row in DH.
    r.bx = uint16_t(activePage() << 8);
    m_.intr(0x10, r);
    return {r.dl(), r.dh()};
}

void Console::setCursor(Cell c) {
    Regs r;
    r.ax = 0x0200;
    r.bx = uint16_t(activePage() << 8);
    r.dx = uint16_t((c.row << 8) | c.col);
    m_.intr(0x10, r);
}

void Console::scrollUp(int lines, int top, int left, int bottom, int right) {
    Regs r;
    // A count of 0 in AL blanks the whole area, which ClrScr and ClrEol rely on, and the blank
    // cells take TextAttr from BH.
    r.ax = uint16_t(0x0600 | (lines & 0xFF));
    r.bx = uint16_t(TextAttr << 8);
    r.cx = uint16_t((top << 8) | left);
    r.dx = uint16_t((bottom << 8) | right);
    m_.intr(0x10, r);
}

void Console::ClrScr() {
    scrollUp(0, top_, left_, bottom_, right_);
    setCursor({left_, top_});
}

void Console::ClrEol() {
    Cell c = cursor();
    // This clears from the cursor to the window's right edge on the cursor's row only.
    scrollUp(0, c.row, c.col, c.row, right_);
}

void Console::scrollWindowUp() { scrollUp(1, top_, left_, bottom_, right_); }

void Console::putCell(Cell c, uint8_t ch) {
    if (output_ == Output::Bios) {
        // Write character and attribute, count 1, at the cursor (which does
        // not move).
        setCursor(c);
        Regs r;
        r.ax = uint16_t(0x0900 | ch);
        r.bx = uint16_t((activePage() << 8) | TextAttr);
        r.cx = 1;
        m_.intr(0x10, r);
        return;
    }
    Memory& mem = m_.mem();
    // Mode 7 uses the monochrome segment. For example, row 2 and column 5 on 80 columns lie
    // (2*80+5)*2 = 330 bytes past the page start.
    uint16_t segment = mem.rd8(bda::at(bda::kVideoMode)) == 7 ? 0xB000 : 0xB800;
    uint16_t pageStart = mem.rd16(bda::at(bda::kPageStart));
    FarPtr cell(segment, uint16_t(pageStart + (c.row * screenColumns() + c.col) * 2));
    mem.wr8(cell, ch);
    mem.wr8(cell + 1, TextAttr);
}

void Console::Write(char ch) {
    Cell c = cursor();
    switch (ch) {
        // A carriage return goes to the window's left edge, not to column 0.
        case kCarriageReturn: c.col = left_; break;
        case kLineFeed: ++c.row; break;
        case kBackspace:
            if (c.col > left_) --c.col;
            break;
        case kBell: {
            Regs r;
            // A bell beeps and returns without moving the cursor.
            r.ax = uint16_t(0x0E00 | kBell);  // teletype output beeps
            m_.intr(0x10, r);
            return;
        }
        default:
            putCell(c, uint8_t(ch));
            if (++c.col > right_) {
                c.col = left_;
                ++c.row;
            }
            break;
    }
    // A line feed or a wrap below the window scrolls the window up one line and keeps the cursor
    // on its bottom row.
    if (c.row > bottom_) {
        scrollWindowUp();
        c.row = bottom_;
    }
    setCursor(c);
}

void Console::Write(std::string_view s) {
    for (char ch : s) Write(ch);
}

void Console::WriteLn(std::string_view s) {
    Write(s);
    Write(kCarriageReturn);
    Write(kLineFeed);
}

bool Console::KeyPressed() {
    if (pendingScanCode_ >= 0) return true;
    Regs r;
    r.ax = 0x0100;
    m_.intr(0x16, r);
    return !r.zf();
}

char Console::ReadKey() {
    if (pendingScanCode_ >= 0) {
        char scan = char(pendingScanCode_);
        pendingScanCode_ = -1;
        return scan;
    }
    Regs r;
    r.ax = 0x0000;
    m_.intr(0x16, r);
    // AL = 0 marks an extended key. Its scan code is kept, so KeyPressed reports true and the next
    // ReadKey returns it.
    if (r.al() == 0) pendingScanCode_ = r.ah();
    return char(r.al());
}

std::string Console::ReadLn(size_t maxLength) {
    std::string line;
    // Backspace, space, backspace blanks the last character on screen and leaves the cursor where
    // it stood.
    auto eraseLast = [&] {
        line.pop_back();
        Write(kBackspace);
        Write(' ');
        Write(kBackspace);
    };
    for (;;) {
        char ch = ReadKey();
        if (ch == 0) {
            // Reads and drops the scan code that follows an extended key's 0.
            ReadKey();  // extended keys have no meaning here
            continue;
        }
        if (ch == kCarriageReturn) {
            Write(kCarriageReturn);
            Write(kLineFeed);
            return line;
        }
        if (ch == kBackspace) {
            if (!line.empty()) eraseLast();
        } else if (ch == kEscape) {
            while (!line.empty()) eraseLast();
        } else if (uint8_t(ch) >= 0x20 && line.size() < maxLength) {
            line.push_back(ch);
            Write(ch);
        }
    }
}

// The delay is counted in the machine's virtual time.
void Console::Delay(unsigned milliseconds) { m_.delay(Nanos(milliseconds) * kMillisecond); }

void Console::Sound(unsigned hz) { speakerOn(m_, hz); }

void Console::NoSound() { speakerOff(m_); }

}  // namespace vt
