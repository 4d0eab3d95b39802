/*
 * Turns texts into 16-bit keys. textKeys walks the text, passing each "~" to tildeCode, which
 * reads a decimal code and moves the caller's position past its closing "~". It maps "|" to Enter,
 * "`" to 0 and any other character to itself. firstCharacterKey applies the same rules to the
 * first character or code only. No state is kept between calls, and a position is moved only when
 * its code parses.
 */
#include "tapster/type_text.h"

namespace vt::tapster {

namespace {

constexpr uint16_t kEnter = 0x0D;

// Characters above 7Fh come out sign-extended (80h gives FF80h).
uint16_t plainKey(char c) { return uint16_t(int16_t(int8_t(c))); }

}  // namespace

// pos must index the opening "~". The limit is checked after each digit, so "~300~" fails as soon
// as it reaches 300. Counting digits rejects "~~" and "~-~", and a code with no closing "~" also
// fails.
std::optional<uint16_t> tildeCode(std::string_view text, size_t& pos) {
    size_t i = pos + 1;
    bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    int value = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > 255) return std::nullopt;
        ++i;
        ++digits;
    }
    if (digits == 0 || i >= text.size() || text[i] != '~') return std::nullopt;
    pos = i + 1;
    // A negative code becomes a scan code in the high byte with 0 below it: "~-59~" gives 59 << 8
    // = 3B00h, and "~-0~" gives 0.
    return negative ? uint16_t(value << 8) : uint16_t(value);
}

TypedKeys textKeys(std::string_view text) {
    TypedKeys typed;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '~') {
            auto key = tildeCode(text, i);
            if (!key) {
                typed.malformed = true;
                return typed;
            }
            typed.keys.push_back(*key);
            // No ++i here, because tildeCode has already moved i past the closing "~".
            continue;
        }
        typed.keys.push_back(c == '|' ? kEnter : c == '`' ? 0 : plainKey(c));
        ++i;
    }
    return typed;
}

std::optional<uint16_t> firstCharacterKey(std::string_view text) {
    // An empty zone text is key 0, not a failure.
    if (text.empty()) return uint16_t(0);
    if (text[0] == '|') return kEnter;
    if (text[0] == '~') {
        size_t pos = 0;
        return tildeCode(text, pos);
    }
    return plainKey(text[0]);
}

}  // namespace vt::tapster
