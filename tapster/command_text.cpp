/*
 * Small readers for command arguments. The take functions read from the front of the view and
 * shorten it only when they succeed, so on failure the text is untouched and the caller can try
 * another reading. parseSwitch and parseNumberPair need the whole text to match.
 */
#include "tapster/command_text.h"

namespace vt::tapster {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

void skipBlanks(std::string_view& text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
}

}  // namespace

std::optional<uint16_t> takeUnsigned(std::string_view& text) {
    uint32_t value = 0;
    size_t n = 0;
    // Checked after each digit, so the 32-bit value stays at or below 655359 and never overflows:
    // "65536" fails at its fifth digit.
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
        value = value * 10 + uint32_t(text[n] - '0');
        if (value > 0xFFFF) return std::nullopt;
        ++n;
    }
    if (n == 0) return std::nullopt;
    text.remove_prefix(n);
    return uint16_t(value);
}

std::optional<int16_t> takeSigned(std::string_view& text) {
    std::string_view rest = text;
    bool negative = !rest.empty() && rest.front() == '-';
    if (negative) rest.remove_prefix(1);
    auto magnitude = takeUnsigned(rest);
    // A magnitude of 32768 is only allowed with a minus sign, giving -32768. A lone "-" fails, and
    // `text` is left as it was.
    if (!magnitude || *magnitude > (negative ? 32768 : 32767)) return std::nullopt;
    text = rest;
    return int16_t(negative ? -int32_t(*magnitude) : int32_t(*magnitude));
}

bool takeComma(std::string_view& text) {
    std::string_view rest = text;
    skipBlanks(rest);
    if (rest.empty() || rest.front() != ',') return false;
    rest.remove_prefix(1);
    skipBlanks(rest);
    text = rest;
    return true;
}

std::optional<bool> parseSwitch(std::string_view text) {
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text == "on" || text == "+") return true;
    if (text == "off" || text == "-") return false;
    return std::nullopt;
}

std::optional<std::pair<uint16_t, uint16_t>> parseNumberPair(std::string_view text) {
    auto first = takeUnsigned(text);
    // Blanks may follow each number, but none may come before the first: "3 , 4 " reads, " 3,4"
    // does not.
    if (!first || !takeComma(text)) return std::nullopt;
    auto second = takeUnsigned(text);
    skipBlanks(text);
    if (!second || !text.empty()) return std::nullopt;
    return std::pair{*first, *second};
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

}  // namespace vt::tapster
