// Code page 437, the character set of the PC's text screen: every byte as
// the glyph the video adapter shows for it, and back from Unicode for text
// typed on a host keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The glyph shown for a screen byte. The control range 01h-1Fh and 7Fh give
// their graphic symbols (smileys, card suits, arrows...); 00h shows as a blank.
char32_t cp437ToUnicode(uint8_t byte);

// The same glyph encoded as UTF-8 (1 to 3 bytes).
std::string cp437ToUtf8(uint8_t byte);

// The byte that shows `codePoint`, or nullopt when code page 437 has no such
// character. ASCII (including its control codes) maps to itself.
std::optional<uint8_t> unicodeToCp437(char32_t codePoint);

// UTF-8 encoding of one code point.
std::string utf8Encode(char32_t codePoint);

// Whole UTF-8 text (a window's text input) as code page 437 bytes; characters
// the code page lacks and broken sequences are left out.
std::string utf8ToCp437(std::string_view utf8);

}  // namespace vt
