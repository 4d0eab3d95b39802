/*
 * Parses FOR by position (%V, IN, a parenthesised set, DO, then the command) and returns nullopt
 * at the first missing part. The set's items are split here but not expanded, and
 * substituteForVariable then puts each item into the command text.
 */
#include "shell/for_loop.h"

#include <cctype>

namespace vt {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// What separates the items of the set, as it separates a command's arguments.
bool separatesItems(char c) { return isBlank(c) || c == ',' || c == ';' || c == '='; }

// Whether `s` at `at` holds the keyword `word` (any case) followed by what
// `endsWord` accepts.
bool keywordAt(const std::string& s, size_t at, const std::string& word, bool (*endsWord)(char)) {
    if (s.size() < at + word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
    return s.size() == at + word.size() || endsWord(s[at + word.size()]);
}

void skipBlanks(const std::string& s, size_t& at) {
    while (at < s.size() && isBlank(s[at])) ++at;
}

}  // namespace

std::optional<ForLoop> parseFor(const std::string& rest) {
    ForLoop loop;
    size_t at = 0;
    skipBlanks(rest, at);
    if (at + 2 > rest.size() || rest[at] != '%' || isBlank(rest[at + 1])) return std::nullopt;
    loop.variable = rest[at + 1];
    at += 2;
    // The variable is one character, so "%AB IN" fails.
    if (at < rest.size() && !isBlank(rest[at])) return std::nullopt;
    skipBlanks(rest, at);
    // IN, with or without a blank before the parenthesis.
    if (!keywordAt(rest, at, "IN", [](char c) { return isBlank(c) || c == '('; })) return std::nullopt;
    at += 2;
    skipBlanks(rest, at);
    if (at >= rest.size() || rest[at] != '(') return std::nullopt;
    // The first ')' ends the set, and items split on blanks, ',', ';' and '=': "(A,B;;C)" gives A,
    // B and C, while "()" gives none.
    size_t close = rest.find(')', at);
    if (close == std::string::npos) return std::nullopt;
    std::string item;
    for (size_t i = at + 1; i <= close; ++i) {
        if (i == close || separatesItems(rest[i])) {
            if (!item.empty()) loop.items.push_back(item);
            item.clear();
        } else {
            item += rest[i];
        }
    }
    at = close + 1;
    skipBlanks(rest, at);
    // DO must be followed by a blank or the end of the text.
    if (!keywordAt(rest, at, "DO", isBlank)) return std::nullopt;
    at += 2;
    skipBlanks(rest, at);
    loop.command = rest.substr(at);
    if (loop.command.empty()) return std::nullopt;
    return loop;
}

std::string substituteForVariable(const std::string& command, char variable, const std::string& item) {
    std::string out;
    for (size_t i = 0; i < command.size(); ++i) {
        // Matching is case-sensitive and the result is not rescanned. With variable F, "%f" stays
        // as written, and an item that contains "%F" is not replaced again.
        if (command[i] == '%' && i + 1 < command.size() && command[i + 1] == variable) {
            out += item;
            ++i;
        } else {
            out += command[i];
        }
    }
    return out;
}

}  // namespace vt
