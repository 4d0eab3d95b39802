// Build-time generator of the ROM character sets: assembles a 256-glyph
// code page 437 font of a given height from console fonts and writes it as a
// C++ array.
//
//   rom_font_gen OUT.cpp SYMBOL HEIGHT SOURCE...
//
// Each SOURCE is "unicode=PATH" (a font with a Unicode table: each code point
// takes the glyph drawing its CP437 character) or "cp437=PATH" (a font whose
// glyphs are already in CP437 order). A code takes its glyph from the first
// source that has it; code 00h is always blank. Every code must be found.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/frontends/terminal/cp437.h"
#include "tools/fonts/psf_font.h"

namespace {

using vt::fonts::PsfFont;

struct Source {
    bool cp437Order = false;
    std::string path;
    PsfFont font;
};

Source loadSource(const std::string& arg, int height) {
    auto eq = arg.find('=');
    std::string kind = eq == std::string::npos ? "" : arg.substr(0, eq);
    if (kind != "unicode" && kind != "cp437") throw std::runtime_error("bad source '" + arg + "'");
    Source s{kind == "cp437", arg.substr(eq + 1), {}};
    s.font = vt::fonts::readPsf(s.path);
    if (s.font.width != 8 || s.font.height != height)
        throw std::runtime_error(s.path + ": not an 8x" + std::to_string(height) + " font");
    if (!s.cp437Order && !s.font.hasUnicodeTable()) throw std::runtime_error(s.path + ": has no Unicode table");
    return s;
}

const std::vector<uint8_t>* glyphFor(const Source& s, int code) {
    if (s.cp437Order) return code < int(s.font.glyphs.size()) ? &s.font.glyphs[size_t(code)] : nullptr;
    auto it = s.font.glyphOf.find(vt::cp437ToUnicode(uint8_t(code)));
    return it == s.font.glyphOf.end() ? nullptr : &s.font.glyphs[size_t(it->second)];
}

std::vector<uint8_t> assemble(const std::vector<Source>& sources, int height) {
    std::vector<uint8_t> out(size_t(256 * height), 0);
    std::string missing;
    for (int code = 1; code < 256; ++code) {
        const std::vector<uint8_t>* g = nullptr;
        for (const auto& s : sources)
            if ((g = glyphFor(s, code))) break;
        if (!g) {
            char buf[8];
            std::snprintf(buf, sizeof buf, " %02Xh", code);
            missing += buf;
            continue;
        }
        std::copy(g->begin(), g->end(), out.begin() + code * height);
    }
    if (!missing.empty()) throw std::runtime_error("no glyph for code page 437 codes" + missing);
    return out;
}

void writeSource(const std::string& path, const std::string& symbol, int height, const std::vector<uint8_t>& font,
                 const std::vector<Source>& sources) {
    std::ofstream o(path);
    o << "// Generated at build time by tools/fonts/rom_font_gen from:\n";
    for (const auto& s : sources) o << "//   " << s.path << (s.cp437Order ? " (CP437 order)\n" : " (Unicode table)\n");
    o << "#include \"platform/devices/fonts/rom_fonts.h\"\n\nnamespace vt::fonts {\n\n";
    o << "const std::array<uint8_t, 256 * " << height << "> " << symbol << " = {\n";
    char buf[8];
    for (int code = 0; code < 256; ++code) {
        o << "   ";
        for (int row = 0; row < height; ++row) {
            std::snprintf(buf, sizeof buf, " 0x%02X,", font[size_t(code * height + row)]);
            o << buf;
        }
        std::snprintf(buf, sizeof buf, "%02Xh", code);
        o << "  // " << buf << "\n";
    }
    o << "};\n\n}  // namespace vt::fonts\n";
    if (!o) throw std::runtime_error(path + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: rom_font_gen OUT.cpp SYMBOL HEIGHT unicode=FONT|cp437=FONT...\n");
        return 2;
    }
    try {
        int height = std::stoi(argv[3]);
        std::vector<Source> sources;
        for (int i = 4; i < argc; ++i) sources.push_back(loadSource(argv[i], height));
        writeSource(argv[1], argv[2], height, assemble(sources, height), sources);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rom_font_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
