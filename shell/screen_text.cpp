/*
 * Walks the text snapshot row by row and converts each code page 437 cell to UTF-8, either to list
 * the rows as trimmed lines or to search each row for a piece of text.
 */
#include "shell/screen_text.h"

#include "platform/frontends/terminal/cp437.h"

namespace vt {

std::vector<std::string> screenLines(const TextSnapshot& screen) {
    std::vector<std::string> lines;
    for (int row = 0; row < screen.rows; ++row) {
        std::string line;
        size_t keep = 0;
        for (int col = 0; col < screen.cols && size_t(row * screen.cols + col) < screen.cells.size(); ++col) {
            uint8_t ch = screen.charAt(col, row);
            line += cp437ToUtf8(ch);
            // keep is the UTF-8 length after the last cell that is neither a space nor NUL, so the
            // resize below cuts trailing blanks even where one cell takes several bytes.
            if (ch != ' ' && ch != 0) keep = line.size();
        }
        line.resize(keep);
        lines.push_back(line);
    }
    return lines;
}

bool screenContains(const TextSnapshot& screen, const std::string& utf8Text) {
    for (int row = 0; row < screen.rows; ++row) {
        std::string line;
        for (int col = 0; col < screen.cols && size_t(row * screen.cols + col) < screen.cells.size(); ++col)
            line += cp437ToUtf8(screen.charAt(col, row));
        // Each row is searched on its own, so a match never spans two rows.
        if (line.find(utf8Text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace vt
