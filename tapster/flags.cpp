/*
 * Parses the command tail, cut to its first 40 characters, into a Flags value or an error word.
 * The loop skips blanks, then needs a minus sign, a letter and that letter's value, and stops at
 * the end of the text or at a semicolon. -x and -h return at once, so anything after them is never
 * read. A repeated flag overwrites the earlier value, and a failure returns whatever flags were
 * parsed before it with errorWord set.
 */
#include "tapster/flags.h"

#include <cctype>
#include <string_view>

#include "tapster/command_text.h"

namespace vt::tapster {

namespace {

constexpr size_t kTailChars = 40;

void skipBlanks(std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

// Consumes hex digits from the front of s, in either case: for example "3C,5" gives 0x3C and
// leaves ",5". With no digits, or once the value passes 0xFFFF, it returns nullopt and leaves s as
// it was.
std::optional<uint16_t> takeHex(std::string_view& s) {
    uint32_t value = 0;
    size_t n = 0;
    while (n < s.size() && std::isxdigit(uint8_t(s[n]))) {
        value = value * 16 + uint32_t(std::isdigit(uint8_t(s[n])) ? s[n] - '0' : std::tolower(uint8_t(s[n])) - 'a' + 10);
        if (value > 0xFFFF) return std::nullopt;
        ++n;
    }
    if (n == 0) return std::nullopt;
    s.remove_prefix(n);
    return uint16_t(value);
}

}  // namespace

ParsedFlags parseFlags(const std::string& commandTail) {
    ParsedFlags parsed;
    Flags& f = parsed.flags;
    std::string_view s(commandTail);
    if (s.size() > kTailChars) s = s.substr(0, kTailChars);
    auto fail = [&](const char* word) {
        parsed.errorWord = word;
        return parsed;
    };
    for (;;) {
        skipBlanks(s);
        if (s.empty() || s.front() == ';') return parsed;
        if (s.front() != '-') return fail("flag");
        s.remove_prefix(1);
        skipBlanks(s);
        // A minus sign at the very end gives letter 0, which falls to the default case and reports
        // "flag".
        char letter = s.empty() ? 0 : char(std::tolower(uint8_t(s.front())));
        if (!s.empty()) s.remove_prefix(1);
        skipBlanks(s);
        switch (letter) {
            case 'b': {
                auto count = takeUnsigned(s);
                if (!count || !takeComma(s)) return fail("buffer flag");
                auto bytes = takeUnsigned(s);
                // The range checks come after both numbers are taken, so "-b 0,100" parses fully
                // and then fails. Here the byte count has only a lower bound; install refuses
                // sizes that do not fit the segment.
                if (!bytes || *count < 1 || *count > 20 || *bytes < 50) return fail("buffer flag");
                f.buffers = std::pair{*count, *bytes};
                break;
            }
            case 'c': {
                auto n = takeUnsigned(s);
                if (!n || *n < 1 || *n > 255) return fail("lead-in character flag");
                f.leadIn = uint8_t(*n);
                break;
            }
            case 'i': {
                auto n = takeHex(s);
                // The value is read as hex: "-i 60" gives 0x60. Anything outside 30h..FFh, "-i 2F"
                // for example, is refused.
                if (!n || *n < 0x30 || *n > 0xFF) return fail("interrupt flag");
                f.interrupt = uint8_t(*n);
                break;
            }
            case 'x': f.action = Flags::Action::Remove; return parsed;
            case 'h': f.action = Flags::Action::Usage; return parsed;
            default: return fail("flag");
        }
    }
}

}  // namespace vt::tapster
