#include "tools/fonts/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>

namespace vt::fonts {
namespace {

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}

// A PSF1 font of 256 two-line glyphs, glyph n drawn as {n, ~n}, with a
// Unicode table: glyph 41h draws 'A' and U+0391, glyph 42h a combining
// sequence only, glyph 43h 'A' again (the first glyph must win).
std::vector<uint8_t> psf1() {
    std::vector<uint8_t> b{0x36, 0x04, 0x02, 2};
    for (int n = 0; n < 256; ++n) {
        b.push_back(uint8_t(n));
        b.push_back(uint8_t(~n));
    }
    for (int n = 0; n < 256; ++n) {
        if (n == 0x41) { put16(b, 'A'); put16(b, 0x0391); }
        if (n == 0x42) { put16(b, 0xFFFE); put16(b, 'e'); put16(b, 0x0301); }
        if (n == 0x43) put16(b, 'A');
        put16(b, 0xFFFF);
    }
    return b;
}

// A PSF2 font of 3 glyphs, 8x3, with a UTF-8 table: glyph 2 draws U+2588.
std::vector<uint8_t> psf2() {
    std::vector<uint8_t> b{0x72, 0xB5, 0x4A, 0x86};
    put32(b, 0);   // version
    put32(b, 32);  // header size
    put32(b, 1);   // has a table
    put32(b, 3);   // glyphs
    put32(b, 3);   // bytes per glyph
    put32(b, 3);   // height
    put32(b, 8);   // width
    for (int i = 0; i < 9; ++i) b.push_back(uint8_t(i));
    b.push_back('x');
    b.push_back(0xFF);
    b.push_back(0xFF);
    for (uint8_t c : {0xE2, 0x96, 0x88, 0xFF}) b.push_back(c);
    return b;
}

TEST(PsfFont, Version1GlyphsAndUnicodeTable) {
    PsfFont f = parsePsf(psf1(), "test");
    EXPECT_EQ(f.height, 2);
    ASSERT_EQ(f.glyphs.size(), 256u);
    EXPECT_EQ(f.glyphs[0x41], (std::vector<uint8_t>{0x41, 0xBE}));
    EXPECT_EQ(f.glyphOf.at(U'A'), 0x41);
    EXPECT_EQ(f.glyphOf.at(U'\u0391'), 0x41);
    EXPECT_EQ(f.glyphOf.count(U'e'), 0u);  // only inside a sequence
}

TEST(PsfFont, Version2WithUtf8Table) {
    PsfFont f = parsePsf(psf2(), "test");
    EXPECT_EQ(f.width, 8);
    EXPECT_EQ(f.height, 3);
    ASSERT_EQ(f.glyphs.size(), 3u);
    EXPECT_EQ(f.glyphs[2], (std::vector<uint8_t>{6, 7, 8}));
    EXPECT_EQ(f.glyphOf.at(U'x'), 0);
    EXPECT_EQ(f.glyphOf.at(U'\u2588'), 2);
}

TEST(PsfFont, DamagedInputIsAnErrorNamingTheFile) {
    auto cut = psf1();
    cut.resize(100);
    for (const auto& bytes : {cut, std::vector<uint8_t>{'n', 'o', 'p', 'e'}}) {
        try {
            parsePsf(bytes, "broken.psf");
            ADD_FAILURE() << "accepted a damaged font";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("broken.psf"), std::string::npos);
        }
    }
}

TEST(PsfFont, ReadsGzipCompressedFiles) {
    std::string path = ::testing::TempDir() + "/psf_font_test.psf.gz";
    auto bytes = psf2();
    gzFile f = gzopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(gzwrite(f, bytes.data(), unsigned(bytes.size())), int(bytes.size()));
    gzclose(f);
    EXPECT_EQ(readPsf(path).glyphOf.at(U'\u2588'), 2);
    EXPECT_THROW(readPsf(path + ".missing"), std::runtime_error);
}

}  // namespace
}  // namespace vt::fonts
