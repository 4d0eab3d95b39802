// A CRT-style console for the programs: text mode, a window, the cursor,
// clearing, a text attribute, character and string output, the keyboard,
// delays and the speaker.
//
// The console talks to the PC only as a DOS program does: INT 10h and INT 16h,
// the BIOS data area, video memory, and the timer and speaker ports. Window
// coordinates count from 1; the window's top-left cell is (1, 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/guest.h"

namespace vt {

class Console {
public:
    // Where characters go: straight into video memory, or through the video
    // BIOS (write character and attribute at the cursor).
    enum class Output { Direct, Bios };

    explicit Console(Guest& m, Output output = Output::Direct);

    // Sets a BIOS video mode; the window becomes the whole screen and the
    // attribute normal (07h).
    void TextMode(int mode);
    // The window in screen coordinates (1-based, inclusive). A window that
    // does not fit on the screen is ignored. The cursor goes to its corner.
    void Window(int x1, int y1, int x2, int y2);
    // Cursor position inside the window; a position outside it is ignored.
    void GotoXY(int x, int y);
    int WhereX();
    int WhereY();
    // Fill the window (or the rest of the cursor's line in it) with blanks
    // in TextAttr; ClrScr homes the cursor.
    void ClrScr();
    void ClrEol();

    // Characters at the cursor in TextAttr. CR, LF, BS and BEL act as on a
    // terminal; the window scrolls when the cursor leaves its last line.
    void Write(char c);
    void Write(std::string_view s);
    void WriteLn(std::string_view s = {});

    // A key is waiting (or the second half of an extended key).
    bool KeyPressed();
    // The next key; an extended key comes as two calls: 0, then its scan code.
    char ReadKey();
    // A line typed at the cursor, at most `maxLength` characters: Backspace
    // takes the last character back, Esc clears the line, Enter ends it.
    std::string ReadLn(size_t maxLength = 255);

    void Delay(unsigned milliseconds);
    // The speaker at `hz` (timer channel 2, square wave) until NoSound.
    void Sound(unsigned hz);
    void NoSound();

    uint8_t TextAttr = 0x07;
    Output output() const { return output_; }
    void setOutput(Output o) { output_ = o; }

private:
    struct Cell {
        int col, row;  // 0-based screen cell
    };
    Cell cursor();
    void setCursor(Cell c);
    void putCell(Cell c, uint8_t ch);
    void scrollWindowUp();
    void scrollUp(int lines, int top, int left, int bottom, int right);
    int screenColumns() const;
    int screenRows() const;
    uint8_t activePage() const;

    Guest& m_;
    Output output_;
    // Window in 0-based screen cells, inclusive.
    int left_ = 0, top_ = 0, right_ = 79, bottom_ = 24;
    int pendingScanCode_ = -1;
};

}  // namespace vt
