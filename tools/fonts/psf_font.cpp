/*
 * Loads PSF version 1 or 2 console fonts into a PsfFont. readPsf reads the whole file through
 * zlib, then parsePsf picks the version by the leading magic bytes and hands a Cursor to the
 * matching parser. Each parser reads the header, then every glyph bitmap in order, then the
 * Unicode table when a header flag says there is one. Table entries are matched to glyphs by
 * position, and any short read throws from the Cursor.
 */
#include "tools/fonts/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace vt::fonts {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2SequenceStart = 0xFE;

std::vector<uint8_t> readAll(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");  // reads plain files unchanged
    if (!f) throw std::runtime_error(path + ": cannot open");
    std::vector<uint8_t> out;
    uint8_t buf[8192];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    // The loop above stops on 0 at the end of the data or on a negative count on error; only the
    // negative count is a failure.
    bool failed = n < 0;
    gzclose(f);
    if (failed) throw std::runtime_error(path + ": damaged compressed data");
    return out;
}

// Reads little-endian values from a borrowed byte vector, so the vector must outlive the Cursor;
// every read checks bounds first and throws "truncated font" rather than run past the end.
class Cursor {
public:
    explicit Cursor(const std::vector<uint8_t>& b) : b_(b) {}
    bool atEnd() const { return pos_ >= b_.size(); }
    size_t pos() const { return pos_; }
    void seek(size_t p) { need(p - std::min(p, pos_)); pos_ = p; }
    uint8_t u8() { need(1); return b_[pos_++]; }
    // The low byte is read in its own statement to fix the byte order, since the order of operands
    // inside one expression is unspecified.
    uint16_t u16() { uint16_t lo = u8(); return uint16_t(lo | (u8() << 8)); }
    uint32_t u32() { uint32_t lo = u16(); return lo | (uint32_t(u16()) << 16); }
    std::vector<uint8_t> bytes(size_t n) {
        need(n);
        std::vector<uint8_t> v(b_.begin() + long(pos_), b_.begin() + long(pos_ + n));
        pos_ += n;
        return v;
    }
    void need(size_t n) const {
        if (pos_ + n > b_.size()) throw std::runtime_error("truncated font");
    }

private:
    const std::vector<uint8_t>& b_;
    size_t pos_ = 0;
};

void readGlyphs(Cursor& c, PsfFont& f, size_t count) {
    size_t size = size_t(f.bytesPerRow) * size_t(f.height);
    for (size_t i = 0; i < count; ++i) f.glyphs.push_back(c.bytes(size));
}

// emplace leaves an existing entry alone, so a character listed under two glyphs keeps the first.
void mapOnce(PsfFont& f, char32_t ch, int glyph) { f.glyphOf.emplace(ch, glyph); }

// A UTF-8 sequence inside a PSF2 table; returns the code point.
char32_t readUtf8(Cursor& c, uint8_t first) {
    // For example, E2 96 88 gives extra 2 and keeps E2 & 0Fh = 2, then shifts in 16h and 08h to
    // give U+2588.
    int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? first : first & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) cp = (cp << 6) | (c.u8() & 0x3F);
    return cp;
}

PsfFont parsePsf1(Cursor& c) {
    c.seek(2);
    uint8_t mode = c.u8();
    PsfFont f;
    f.height = c.u8();
    readGlyphs(c, f, (mode & kPsf1Has512) ? 512 : 256);
    if (!(mode & kPsf1HasTable)) return f;
    // The table holds one run per glyph, each ended by the separator; if the table is shorter than
    // the glyph count, reading stops at the end of the data.
    for (int glyph = 0; glyph < int(f.glyphs.size()) && !c.atEnd(); ++glyph) {
        bool inSequence = false;  // combining sequences do not name a single character
        for (uint16_t v = c.u16(); v != kPsf1Separator; v = c.u16()) {
            if (v == kPsf1SequenceStart) inSequence = true;
            else if (!inSequence) mapOnce(f, v, glyph);
        }
    }
    return f;
}

PsfFont parsePsf2(Cursor& c) {
    c.seek(8);
    uint32_t headerSize = c.u32(), flags = c.u32(), count = c.u32(), bytesPerGlyph = c.u32();
    PsfFont f;
    f.height = int(c.u32());
    f.width = int(c.u32());
    // Rows are padded to whole bytes: width 8 gives 1 byte, width 9 gives 2.
    f.bytesPerRow = (f.width + 7) / 8;
    if (f.height <= 0 || uint32_t(f.bytesPerRow * f.height) != bytesPerGlyph)
        throw std::runtime_error("inconsistent glyph size");
    c.seek(headerSize);
    readGlyphs(c, f, count);
    if (!(flags & kPsf2HasTable)) return f;
    for (int glyph = 0; glyph < int(count) && !c.atEnd(); ++glyph) {
        bool inSequence = false;
        for (uint8_t b = c.u8(); b != kPsf2Separator; b = c.u8()) {
            if (b == kPsf2SequenceStart) { inSequence = true; continue; }
            char32_t cp = readUtf8(c, b);
            if (!inSequence) mapOnce(f, cp, glyph);
        }
    }
    return f;
}

}  // namespace

PsfFont parsePsf(const std::vector<uint8_t>& bytes, const std::string& name) {
    Cursor c(bytes);
    try {
        // A file that matches neither magic falls through to the "not a PSF" error, which is
        // raised outside the try.
        if (bytes.size() >= 4 && std::equal(kPsf2Magic, kPsf2Magic + 4, bytes.begin())) return parsePsf2(c);
        if (bytes.size() >= 2 && std::equal(kPsf1Magic, kPsf1Magic + 2, bytes.begin())) return parsePsf1(c);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
    throw std::runtime_error(name + ": not a PSF console font");
}

PsfFont readPsf(const std::string& path) { return parsePsf(readAll(path), path); }

}  // namespace vt::fonts
