/*
 * Turns scenario script text into checked steps. Each line that is not blank and does not start
 * with # is split into words; the first word, lowered, becomes the verb, and check() applies that
 * verb's argument rules before the step is kept. Parsing stops at the first bad line, recording
 * its 1-based number and message while keeping the steps accepted before it. The number, hex,
 * address, register-argument and key-escape parsers are used by the checker and sit outside the
 * anonymous namespace.
 */
#include "shell/script_parser.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <set>

#include "platform/pc/session.h"
#include "shell/script_digest.h"

namespace vt {

namespace {

// Carriage return counts as a blank, so CRLF lines split the same as LF lines.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into words; "..." groups blanks, and inside it "" stands
// for one double quote (a quote followed by anything but a blank or the
// line's end was a malformed line before, so no script reads otherwise).
// Empty optional: unbalanced quote.
std::optional<std::vector<std::string>> splitLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quoted word ends at a lone quote, and a doubled quote adds one quote: "say ""hi"""
        // gives say "hi".
        if (line[i] == '"') {
            for (++i;; ++i) {
                // Reaching the line's end before the closing quote makes the line unbalanced.
                if (i >= line.size()) return std::nullopt;
                if (line[i] != '"') {
                    word += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            // The closing quote must be followed by a blank or the line's end, so "a"b is refused
            // rather than joined.
            if (i < line.size() && !isBlank(line[i])) return std::nullopt;
        } else {
            while (i < line.size() && !isBlank(line[i])) word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

// One or two hex digits pass: "7" and "0A" are bytes, "100" is not.
bool isHexByte(const std::string& s) { return parseHex(s, 2).has_value(); }

std::string lowerAscii(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Checks one step's arguments; returns an error message or "".
std::string check(const ScriptStep& s) {
    const auto& a = s.args;
    // The message is singular only for exactly one argument, as in "run takes 1 argument".
    auto count = [&](size_t lo, size_t hi) -> std::string {
        if (a.size() < lo || a.size() > hi) {
            if (lo == hi) return s.verb + " takes " + std::to_string(lo) + " argument" + (lo == 1 ? "" : "s");
            return s.verb + " takes " + std::to_string(lo) + " to " + std::to_string(hi) + " arguments";
        }
        return "";
    };
    auto ms = [&](size_t i) -> std::string {
        // A missing optional argument passes. parseDecimal takes at most nine digits, so an
        // all-digit string that fails it is too long rather than not a number.
        if (i >= a.size() || (parseDecimal(a[i]) && *parseDecimal(a[i]) >= 0)) return "";
        if (a[i].find_first_not_of("0123456789") == std::string::npos)
            return "\"" + a[i] + "\" is more milliseconds than a step takes (at most 999999999)";
        return "\"" + a[i] + "\" is not a number of milliseconds";
    };
    auto number = [&](size_t i, const char* what) -> std::string {
        if (i < a.size() && (!parseDecimal(a[i]) || *parseDecimal(a[i]) < 0))
            return "\"" + a[i] + "\" is not a " + what;
        return "";
    };
    // All the messages are built first; the earliest non-empty one wins, so arity errors, listed
    // first, come before argument errors.
    auto first = [](std::initializer_list<std::string> errs) {
        for (auto& e : errs)
            if (!e.empty()) return e;
        return std::string();
    };
    const std::string& v = s.verb;
    if (v == "run" || v == "exec") return count(1, 1);
    if (v == "wait-exit") return first({count(0, 1), ms(0)});
    if (v == "expect-exit") return first({count(1, 1), number(0, "exit code")});
    if (v == "type") {
        if (auto e = count(1, 1); !e.empty()) return e;
        return unescapeKeys(a[0]) ? "" : "bad escape in \"" + a[0] + "\"";
    }
    if (v == "key") {
        if (auto e = count(1, 1); !e.empty()) return e;
        return Session::isKeyName(a[0]) ? "" : "unknown key \"" + a[0] + "\"";
    }
    if (v == "wait") return first({count(1, 1), ms(0)});
    if (v == "wait-text") return first({count(1, 2), ms(1)});
    if (v == "expect-text" || v == "expect-no-text" || v == "expect-stdout" || v == "dump-screen" || v == "snap")
        return count(1, 1);
    if (v == "expect-cell") {
        if (auto e = first({count(3, 4), number(0, "column"), number(1, "row")}); !e.empty()) return e;
        // Both values are known to parse here, because count and number passed them above.
        if (*parseDecimal(a[0]) < 1 || *parseDecimal(a[1]) < 1) return "columns and rows count from 1";
        // A single character is taken literally, so "7" is the character 7, while two hex digits
        // such as "41" give a code.
        if (a[2].size() != 1 && !(a[2].size() == 2 && isHexByte(a[2])))
            return "\"" + a[2] + "\" is neither one character nor two hex digits";
        if (a.size() == 4 && !isHexByte(a[3])) return "\"" + a[3] + "\" is not a hex attribute";
        return "";
    }
    // "sha256=HEX" at argument i.
    auto digest = [&](size_t i) -> std::string {
        if (i < a.size() && !sha256Argument(a[i])) return "\"" + a[i] + "\" is not sha256= with 64 hex digits";
        return "";
    };
    if (v == "expect-file") {
        if (a.empty()) return "expect-file takes a path";
        // The only extra argument may be "missing" or a digest; otherwise every extra argument is
        // a hex byte, and a path alone passes.
        if (a.size() == 2 && lowerAscii(a[1]) == "missing") return "";
        // rfind at position 0 tests for the prefix, in any case because the argument was lowered.
        if (a.size() == 2 && lowerAscii(a[1]).rfind("sha256=", 0) == 0) return digest(1);
        for (size_t i = 1; i < a.size(); ++i)
            if (!isHexByte(a[i])) return "\"" + a[i] + "\" is not a hex byte";
        return "";
    }
    if (v == "expect-pixel") {
        if (auto e = first({count(3, 3), number(0, "coordinate"), number(1, "coordinate")}); !e.empty()) return e;
        return parseColour(a[2]) ? "" : "\"" + a[2] + "\" is not a colour RRGGBB (six hex digits)";
    }
    if (v == "expect-picture") return first({count(1, 1), digest(0)});
    if (v == "wait-picture") return first({count(1, 2), digest(0), ms(1)});
    if (v == "wait-picture-change") return first({count(0, 1), ms(0)});
    static constexpr const char* kHalves = "AH AL BH BL CH CL DH DL";
    // REG=HEX arguments: the registers `int` sets, or the ones it prints and
    // CF=0/1 for `expect-regs`, each named once; a half takes a hex byte.
    auto regArgs = [&](size_t from, bool expecting) -> std::string {
        std::set<std::string> named;
        for (size_t i = from; i < a.size(); ++i) {
            auto rv = splitRegArg(a[i]);
            // Only expect-regs refuses a register named twice.
            if (expecting && rv && !named.insert(rv->first).second)
                return "\"" + a[i] + "\" names " + rv->first + " again";
            // CF is checked here and skips the register-field lookup.
            if (expecting && rv && rv->first == "CF") {
                if (rv->second != "0" && rv->second != "1") return "\"" + a[i] + "\": CF is 0 or 1";
                continue;
            }
            // The flag passed to findRegisterField differs between int and expect-regs, matching
            // the two register lists in the message below.
            auto field = rv ? findRegisterField(rv->first, !expecting) : std::nullopt;
            if (!field)
                return "\"" + a[i] + "\" is not REG=HEX with a 16-bit register" +
                       (expecting ? " int prints (AX BX CX DX SI DI DS ES), an 8-bit half (" + std::string(kHalves) +
                                        ") or CF=0/1"
                                  : " (AX BX CX DX SI DI BP DS ES) or an 8-bit half (" + std::string(kHalves) + ")");
            // The value may have at most the field's hexDigits(); the error says byte for an 8-bit
            // half and word otherwise.
            if (!parseHex(rv->second, field->hexDigits()))
                return "\"" + a[i] + "\" does not give a hex " + (field->bits == 8 ? "byte" : "word");
        }
        return "";
    };
    if (v == "int") {
        // One or two hex digits for the interrupt; register settings start at argument 1.
        if (a.empty() || !parseHex(a[0], 2)) return "int takes an interrupt number in hex";
        return regArgs(1, false);
    }
    if (v == "expect-regs") {
        if (a.empty()) return "expect-regs takes REG=HEX arguments";
        return regArgs(0, true);
    }
    if (v == "in") {
        if (auto e = count(1, 1); !e.empty()) return e;
        return parseHex(a[0], 4) ? "" : "\"" + a[0] + "\" is not a hex port";
    }
    if (v == "out") {
        if (auto e = count(2, 2); !e.empty()) return e;
        if (!parseHex(a[0], 4)) return "\"" + a[0] + "\" is not a hex port";
        return isHexByte(a[1]) ? "" : "\"" + a[1] + "\" is not a hex byte";
    }
    if (v == "peek") {
        if (auto e = count(2, 2); !e.empty()) return e;
        if (!parseSegOff(a[0])) return "\"" + a[0] + "\" is not SEG:OFF";
        auto n = parseDecimal(a[1]);
        // 1 to 65536 bytes, the size of one full 16-bit offset range.
        return n && *n > 0 && *n <= 65536 ? "" : "\"" + a[1] + "\" is not a byte count (1 to 65536)";
    }
    if (v == "poke" || v == "expect-mem") {
        if (a.size() < 2) return v + " takes SEG:OFF and bytes";
        if (!parseSegOff(a[0])) return "\"" + a[0] + "\" is not SEG:OFF";
        for (size_t i = 1; i < a.size(); ++i)
            if (!isHexByte(a[i])) return "\"" + a[i] + "\" is not a hex byte";
        return "";
    }
    if (v == "touch") return first({count(2, 3), number(0, "coordinate"), number(1, "coordinate"), number(2, "pressure")});
    if (v == "lift") return count(0, 0);
    if (v == "tap") return first({count(2, 3), number(0, "coordinate"), number(1, "coordinate"), ms(2)});
    if (v == "slide") {
        if (auto e = first({count(5, 6), number(0, "coordinate"), number(1, "coordinate"), number(2, "coordinate"),
                            number(3, "coordinate"), ms(4)});
            !e.empty())
            return e;
        // The optional sixth argument is the step count, from 1 to kMaxSlideSteps.
        if (a.size() == 6 && (!parseDecimal(a[5]) || *parseDecimal(a[5]) < 1 || *parseDecimal(a[5]) > kMaxSlideSteps))
            return "\"" + a[5] + "\" is not a number of steps (1 to " + std::to_string(kMaxSlideSteps) + ")";
        return "";
    }
    // Any other verb is unknown, including the empty verb a quoted "" line gives.
    return "unknown command \"" + v + "\"";
}

}  // namespace

std::optional<long> parseDecimal(const std::string& s) {
    // Nine digits keep the value below 1000000000, inside a long; no sign is accepted, so the
    // result is never negative.
    if (s.empty() || s.size() > 9) return std::nullopt;
    long v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<unsigned long> parseHex(const std::string& s, size_t maxDigits) {
    const std::string& h = s;
    // maxDigits bounds the value, so 4 digits give at most 0xFFFF.
    if (h.empty() || h.size() > maxDigits) return std::nullopt;
    unsigned long v = 0;
    for (char c : h) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Letters are lowered first, so "Ff" and "fF" both give 255.
        v = v * 16 + unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return v;
}

std::optional<std::pair<uint16_t, uint16_t>> parseSegOff(const std::string& s) {
    size_t colon = s.find(':');
    if (colon == std::string::npos) return std::nullopt;
    // Each half is one to four hex digits: "B800:0000" gives (0xB800, 0), and an empty half fails.
    auto seg = parseHex(s.substr(0, colon), 4), off = parseHex(s.substr(colon + 1), 4);
    if (!seg || !off) return std::nullopt;
    return std::make_pair(uint16_t(*seg), uint16_t(*off));
}

std::optional<std::pair<std::string, std::string>> splitRegArg(const std::string& s) {
    size_t eq = s.find('=');
    if (eq == std::string::npos) return std::nullopt;
    // Only the name is upper-cased; the value after the first '=' keeps its case, so "al=7f" gives
    // ("AL", "7f").
    std::string name = s.substr(0, eq);
    for (auto& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return std::make_pair(name, s.substr(eq + 1));
}

std::optional<ScriptColour> parseColour(const std::string& s) {
    // Exactly six digits are required, so "FF" is refused rather than read as 0000FF.
    auto v = s.size() == 6 ? parseHex(s, 6) : std::nullopt;
    if (!v) return std::nullopt;
    return ScriptColour{uint8_t(*v >> 16), uint8_t(*v >> 8), uint8_t(*v)};
}

std::optional<std::string> unescapeKeys(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A trailing backslash has nothing to escape, so the text is refused.
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 'e': out += '\x1B'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // \x needs two more characters, then two hex digits: "\x41" adds one byte, 0x41.
            if (i + 2 >= s.size()) return std::nullopt;
            auto v = parseHex(s.substr(i + 1, 2), 2);
            if (!v) return std::nullopt;
            out += char(*v);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

ParsedScript parseScript(const std::string& text) {
    ParsedScript result;
    int lineNo = 0;
    size_t pos = 0;
    // The <= reads a last line that has no newline; once no newline remains, pos moves past the
    // end.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        // Every line is counted, including skipped ones, so error numbers match the script's own
        // lines.
        ++lineNo;
        size_t firstNonBlank = line.find_first_not_of(" \t\r");
        if (firstNonBlank == std::string::npos || line[firstNonBlank] == '#') continue;
        auto words = splitLine(line);
        if (!words) {
            result.error = ScriptError{lineNo, "unbalanced double quote"};
            return result;
        }
        // words is never empty here, because the line has a non-blank character. Only the verb is
        // lowered; the arguments keep their case.
        ScriptStep step{lineNo, lowerAscii((*words)[0]), {words->begin() + 1, words->end()}};
        if (auto err = check(step); !err.empty()) {
            result.error = ScriptError{lineNo, err};
            return result;
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

}  // namespace vt
