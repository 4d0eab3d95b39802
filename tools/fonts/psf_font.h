// Reader for the Linux console font format (PSF version 1 and 2, optionally
// gzip-compressed): the glyph bitmaps and, when the font carries one, its
// Unicode table saying which characters each glyph draws.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vt::fonts {

struct PsfFont {
    int width = 8;
    int height = 0;
    int bytesPerRow = 1;
    std::vector<std::vector<uint8_t>> glyphs;  // one bitmap per glyph, bytesPerRow * height bytes
    std::map<char32_t, int> glyphOf;           // Unicode character -> first glyph that draws it
    bool hasUnicodeTable() const { return !glyphOf.empty(); }
};

// Reads `path` (plain or .gz). Throws std::runtime_error naming the file on
// any error.
PsfFont readPsf(const std::string& path);

// Parses a PSF image already in memory; `name` is used in error messages.
PsfFont parsePsf(const std::vector<uint8_t>& bytes, const std::string& name);

}  // namespace vt::fonts
