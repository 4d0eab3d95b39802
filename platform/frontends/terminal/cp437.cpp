/*
 * Maps code page 437 bytes to Unicode through one 256-entry glyph table, and maps back by
 * searching that table and then a short list of look-alike characters. utf8Encode serves the
 * forward direction. utf8ToCp437 decodes UTF-8 text one sequence at a time and passes each code
 * point to the reverse search, so both directions rest on the same table.
 */
#include "platform/frontends/terminal/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vt {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 00h-1Fh: the adapter draws symbols for the control codes.
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 20h-7Eh: ASCII; 7Fh: house.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 80h-9Fh: accented letters and currency.
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // A0h-AFh
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // B0h-DFh: shades, box drawing, blocks.
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // E0h-FFh: Greek and mathematics.
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

// Look-alikes a host keyboard or input method may produce for characters
// the table above spells differently.
constexpr std::pair<char32_t, uint8_t> kAliases[] = {
    {U'\u03B2', 0xE1},  // Greek beta for sharp s
    {U'\u03BC', 0xE6},  // Greek mu for micro sign
    {U'\u2126', 0xEA},  // ohm sign
    {U'\u2205', 0xED},  // empty set
    {U'\u2208', 0xEE},  // element of
};

}  // namespace

// Every uint8_t value indexes inside the 256 entries, so no range check is needed.
char32_t cp437ToUnicode(uint8_t byte) { return kGlyphs[byte]; }

std::string cp437ToUtf8(uint8_t byte) { return utf8Encode(kGlyphs[byte]); }

std::optional<uint8_t> unicodeToCp437(char32_t codePoint) {
    // Below 80h the byte equals the code point, so control codes map to themselves rather than to
    // the symbols the table shows for them.
    if (codePoint < 0x80) return uint8_t(codePoint);
    // The symbols of the control range, and the upper half.
    for (int byte = 1; byte < 256; ++byte) {
        // The loop starts at 1 so the blank shown for 00h is never chosen; a space reaches 20h
        // through the shortcut above. Entries 20h-7Eh cannot match here, because any code point
        // below 80h has already returned.
        if (byte >= 0x20 && byte < 0x7F) continue;
        // The first matching byte is returned, e.g. U+2591 finds B0h.
        if (kGlyphs[size_t(byte)] == codePoint) return uint8_t(byte);
    }
    // Aliases are tried only after the table, so a code point the table holds always gets its
    // table byte.
    for (const auto& [alias, byte] : kAliases)
        if (alias == codePoint) return byte;
    return std::nullopt;
}

// The byte count follows the value: below 80h one byte, below 800h two, below 10000h three,
// otherwise four.
std::string utf8Encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+00A2 gives C0h|2 = C2h, then 80h|22h = A2h.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC gives E0h|2 = E2h, 80h|02h = 82h, 80h|2Ch = ACh.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string utf8ToCp437(std::string_view in) {
    std::string out;
    for (size_t i = 0; i < in.size();) {
        auto lead = static_cast<unsigned char>(in[i]);
        // C0h, C1h and the continuation bytes 80h-BFh get length 0, meaning they cannot start a
        // sequence.
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        // An invalid lead, or a sequence cut off by the end of the input, stops the whole
        // conversion, so everything after that point is left out as well.
        if (length == 0 || i + length > in.size()) break;
        // 0x7F >> length keeps the payload bits of the lead: 1Fh (5 bits) for two bytes, 0Fh for
        // three, 07h for four.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool broken = false;
        for (size_t k = 1; k < length; ++k) {
            auto c = static_cast<unsigned char>(in[i + k]);
            broken |= (c & 0xC0) != 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The index moves past the full length even when the sequence is broken, so the bad byte
        // goes with its lead: 'a', C3h, '(', 'b' gives "ab".
        i += length;
        if (broken) continue;
        // A code point the code page lacks adds nothing to the output.
        if (auto byte = unicodeToCp437(cp)) out += char(*byte);
    }
    return out;
}

}  // namespace vt
