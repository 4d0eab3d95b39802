/*
 * Splits .jhf text into non-empty lines, then reads records in order. Continuation lines are
 * joined until a record holds twice its pair count in letters, and each record becomes a JhfGlyph
 * with its edges and its pen-down polylines.
 */
#include "tools/hershey/jhf_font.h"

#include <sstream>
#include <stdexcept>

namespace vt::fonts {

std::vector<JhfGlyph> parseJhf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    std::vector<JhfGlyph> glyphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& head = lines[i];
        if (head.size() < 10) throw std::runtime_error("short record: " + head);
        const int pairs = std::stoi(head.substr(5, 3));
        if (pairs < 1) throw std::runtime_error("record without edges: " + head);
        std::string data = head.substr(8);
        while (data.size() < size_t(pairs) * 2 && i + 1 < lines.size()) data += lines[++i];
        if (data.size() < size_t(pairs) * 2) throw std::runtime_error("record cut short: " + head);
        JhfGlyph g;
        g.left = data[0] - 'R';
        g.right = data[1] - 'R';
        bool penUp = true;
        // The loop starts at 1 to skip the edge pair; a new stroke opens on the first point and on
        // the first point after each pen lift.
        for (int p = 1; p < pairs; ++p) {
            const char a = data[size_t(p) * 2], b = data[size_t(p) * 2 + 1];
            if (a == ' ' && b == 'R') {
                penUp = true;
                continue;
            }
            if (penUp) g.strokes.emplace_back();
            penUp = false;
            g.strokes.back().emplace_back(a - 'R', b - 'R');
        }
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

}  // namespace vt::fonts
