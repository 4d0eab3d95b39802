/*
 * Parses one text message from a web page into a finger, key or text input, or nullopt when it
 * breaks the format. parsePageInput takes the kind letter, insists on a space after it, then peels
 * words off the rest with word and checks each number (fraction for positions, from_chars for
 * pressure) before building the input.
 */
#include "platform/frontends/web/page_input.h"

#include <charconv>
#include <cmath>

namespace vt {

namespace {

// The next blank-separated word of `s`, taken off its front.
std::string_view word(std::string_view& s) {
    // Leading spaces are skipped; if only spaces remain, `s` is emptied and the word is empty,
    // which callers read as "nothing there".
    size_t start = s.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        s = {};
        return {};
    }
    s.remove_prefix(start);
    size_t end = s.find(' ');
    std::string_view w = s.substr(0, end);
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    return w;
}

std::optional<double> fraction(std::string_view w) {
    // Only digits and dots get through, so signs and exponents are refused before strtod. strtod
    // must then use every character and land in 0..1: "0.25" passes, while "1.5" and "." do not.
    if (w.empty() || w.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    // from_chars for doubles is missing from older standard libraries.
    std::string text(w);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0 || v > 1) return std::nullopt;
    return v;
}

}  // namespace

std::optional<PageInput> parsePageInput(std::string_view message) {
    if (message.size() < 1) return std::nullopt;
    char kind = message[0];
    if (message.size() > 1 && message[1] != ' ') return std::nullopt;
    std::string_view rest = message.substr(std::min<size_t>(2, message.size()));
    switch (kind) {
    case 'd': {
        auto x = fraction(word(rest)), y = fraction(word(rest));
        std::string_view p = word(rest);
        int pressure = 0;
        // An empty word fails here with an error code, so a missing pressure is refused.
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), pressure);
        if (!x || !y || ec != std::errc() || end != p.data() + p.size() || !word(rest).empty()) return std::nullopt;
        // Besides 1 to 255, the value -1 is accepted as the sensor's own pressure. 0 and 256 are
        // refused.
        if (pressure != -1 && (pressure < 1 || pressure > 255)) return std::nullopt;
        return PageFinger{true, *x, *y, pressure};
    }
    case 'u':
        // A lift carries nothing, so "u " is refused as well as "ux".
        if (message.size() != 1) return std::nullopt;
        return PageFinger{false, 0, 0, -1};
    case 'k': {
        std::string_view name = word(rest);
        if (name.empty() || !word(rest).empty()) return std::nullopt;
        return PageKey{std::string(name)};
    }
    case 't':
        if (rest.empty()) return std::nullopt;
        // Text keeps everything after "t " as it is, spaces included; "t" alone is refused.
        return PageText{std::string(rest)};
    default: return std::nullopt;
    }
}

}  // namespace vt
