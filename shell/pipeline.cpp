#include "shell/pipeline.h"

#include <algorithm>

namespace vt {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// What ends a redirection's file name: a separator, a switch, another
// redirection or a pipe.
bool endsFileName(char c) {
    return isBlank(c) || c == ',' || c == ';' || c == '=' || c == '/' || c == '<' || c == '>' || c == '|';
}

bool onlyBlanks(const std::string& s) {
    return std::all_of(s.begin(), s.end(), isBlank);
}

}  // namespace

std::optional<Pipeline> parsePipeline(const std::string& line) {
    Pipeline p;
    std::string current;
    size_t i = 0;
    // The file name after a redirection sign at `i`; nullopt when there is none.
    auto fileName = [&]() -> std::optional<std::string> {
        while (i < line.size() && isBlank(line[i])) ++i;
        std::string name;
        while (i < line.size() && !endsFileName(line[i])) {
            if (line[i] == '"') return std::nullopt;
            name += line[i++];
        }
        // A device may be written with its colon (NUL:, PRN:).
        if (name.size() > 1 && name.back() == ':') name.pop_back();
        if (name.empty()) return std::nullopt;
        return name;
    };
    while (i < line.size()) {
        char c = line[i];
        size_t close = c == '"' ? line.find('"', i + 1) : std::string::npos;
        if (close != std::string::npos) {  // a quote opens a quoted text only when another one closes it
            current += line.substr(i, close - i + 1);
            i = close + 1;
        } else if (c == '>') {
            bool append = i + 1 < line.size() && line[i + 1] == '>';
            i += append ? 2 : 1;
            auto name = fileName();
            if (!name) return std::nullopt;
            p.output = OutputRedirection{*name, append};
        } else if (c == '<') {
            ++i;
            auto name = fileName();
            if (!name) return std::nullopt;
            p.input = *name;
        } else if (c == '|') {
            if (onlyBlanks(current)) return std::nullopt;
            p.commands.push_back(current);
            current.clear();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    if (onlyBlanks(current) && !p.commands.empty()) return std::nullopt;
    p.commands.push_back(current);
    return p;
}

}  // namespace vt
