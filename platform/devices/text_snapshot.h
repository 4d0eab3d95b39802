// What a front end or a script sees of a text screen: the cells the adapter
// shows, read from video memory where its CRT controller says the picture
// starts, with the cursor where the controller draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

struct TextSnapshot {
    int mode = 3;                 // the text mode shown: 0-3 (colour), 7 (monochrome)
    int cols = 80, rows = 25;
    std::vector<uint16_t> cells;  // rows * cols, character in the low byte, attribute high
    int cursorRow = 0, cursorCol = 0;
    bool cursorVisible = true;
    bool blinkEnabled = true;     // attribute bit 7 blinks (else bright background)
    bool monochrome = false;
    uint8_t charAt(int col, int row) const { return uint8_t(cells[size_t(row * cols + col)]); }
    uint8_t attrAt(int col, int row) const { return uint8_t(cells[size_t(row * cols + col)] >> 8); }
    // Raw bytes of one row, trailing blanks kept.
    std::string rowText(int row) const {
        std::string s;
        for (int c = 0; c < cols; ++c) s.push_back(char(charAt(c, row)));
        return s;
    }
};

}  // namespace vt
