#include "tools/screenres/screen_compiler.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

namespace vt::screenres {
namespace {

// One line's complaint; the parser catches it, records it and goes on with
// the next line.
struct LineError {
    std::string message;
};

constexpr size_t kNameLength = 8;
constexpr int kScreenRows = 25, kScreenColumns = 80;
constexpr size_t kMaxResource = 0x10000;
constexpr uint8_t kFixedHeader[] = {0x00, 0x04, 0x07, 0x5D, 0x0C, 0x2E};

struct Token {
    enum Kind { Word, String, Char } kind = Word;
    std::string text;  // a word as written, or the bytes of a string or character
};

std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (std::isspace(static_cast<unsigned char>(ch))) {
            ++i;
        } else if (ch == '#') {
            break;
        } else if (ch == '"' || ch == '\'') {
            Token t{ch == '"' ? Token::String : Token::Char, {}};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == ch) {
                    closed = true;
                    break;
                }
                if (static_cast<unsigned char>(c) >= 0x80)
                    throw LineError{"a character outside ASCII: write it as \\xNN (its code page 437 code)"};
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                if (i >= line.size()) break;
                char e = line[i++];
                if (e == 'x') {
                    if (i + 2 > line.size() || !std::isxdigit(static_cast<unsigned char>(line[i])) ||
                        !std::isxdigit(static_cast<unsigned char>(line[i + 1])))
                        throw LineError{"\\x takes two hexadecimal digits"};
                    t.text += char(std::stoi(std::string(line.substr(i, 2)), nullptr, 16));
                    i += 2;
                } else if (e == '\\' || e == '"' || e == '\'') {
                    t.text += e;
                } else {
                    throw LineError{std::string("unknown escape \\") + e};
                }
            }
            if (!closed) throw LineError{"the quoted text is not closed"};
            if (t.kind == Token::Char && t.text.size() != 1)
                throw LineError{"a quoted character holds exactly one character"};
            tokens.push_back(std::move(t));
        } else {
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '"' &&
                   line[i] != '\'' && line[i] != '#')
                ++i;
            tokens.push_back({Token::Word, std::string(line.substr(start, i - start))});
        }
    }
    return tokens;
}

std::optional<long> parseNumber(const std::string& w) {
    if (w.empty() || !std::isdigit(static_cast<unsigned char>(w[0]))) return std::nullopt;
    bool hex = w.size() > 1 && (w.back() == 'h' || w.back() == 'H');
    std::string digits = hex ? w.substr(0, w.size() - 1) : w;
    if (digits.size() > 8) return std::nullopt;
    for (char c : digits)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    return std::stol(digits, nullptr, hex ? 16 : 10);
}

// Walks one line's tokens.
class Cursor {
public:
    Cursor(std::vector<Token> tokens, const std::map<std::string, long>& defines)
        : tokens_(std::move(tokens)), defines_(defines) {}

    bool atEnd() const { return pos_ >= tokens_.size(); }
    const Token* peek() const { return atEnd() ? nullptr : &tokens_[pos_]; }

    std::string word(const char* what) {
        if (atEnd() || tokens_[pos_].kind != Token::Word) throw LineError{std::string("expected ") + what};
        return tokens_[pos_++].text;
    }
    // True (and consumed) when the next token is the word `w`.
    bool accept(const char* w) {
        if (atEnd() || tokens_[pos_].kind != Token::Word || tokens_[pos_].text != w) return false;
        ++pos_;
        return true;
    }
    void expect(const char* w) {
        if (!accept(w)) throw LineError{std::string("expected '") + w + "'"};
    }
    long number(const char* what, long low, long high) {
        if (atEnd()) throw LineError{std::string("expected ") + what};
        const Token& t = tokens_[pos_];
        std::optional<long> v;
        if (t.kind == Token::Char) {
            v = static_cast<unsigned char>(t.text[0]);
        } else if (t.kind == Token::Word) {
            auto d = defines_.find(t.text);
            v = d != defines_.end() ? std::optional<long>(d->second) : parseNumber(t.text);
        }
        if (!v) throw LineError{std::string("expected ") + what + ", found '" + t.text + "'"};
        if (*v < low || *v > high)
            throw LineError{std::string(what) + " " + t.text + " is outside " + std::to_string(low) + ".." +
                            std::to_string(high)};
        ++pos_;
        return *v;
    }
    uint8_t byte(const char* what) { return uint8_t(number(what, 0, 255)); }
    std::string string(const char* what) {
        if (atEnd() || tokens_[pos_].kind != Token::String) throw LineError{std::string("expected ") + what};
        return tokens_[pos_++].text;
    }
    void done() {
        if (!atEnd()) throw LineError{"unexpected '" + tokens_[pos_].text + "'"};
    }

private:
    std::vector<Token> tokens_;
    const std::map<std::string, long>& defines_;
    size_t pos_ = 0;
};

std::string checkedName(const std::string& raw, const char* what) {
    std::string name;
    for (char c : raw) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            throw LineError{std::string(what) + " name '" + raw + "' may hold only letters, digits and _"};
        name += char(std::toupper(static_cast<unsigned char>(c)));
    }
    if (name.size() > kNameLength)
        throw LineError{std::string(what) + " name '" + raw + "' is longer than 8 characters"};
    return name;
}

struct TextItem {
    uint8_t key = 0, id = 0, row = 0, column = 0, attribute = 0;
    bool down = false;
    std::string text;
    std::vector<bool> mask;
    std::optional<std::array<uint8_t, 2>> recolour;  // count, attribute
};

struct Window {
    std::string file;
    int line = 0;
    std::string name;
    uint8_t rows = 0, columns = 0, attribute = 0;
    std::vector<std::array<uint8_t, 14>> zones;
    std::vector<TextItem> listA, listB;
    std::vector<std::array<uint8_t, 6>> lines;
    std::vector<std::array<uint8_t, 4>> chars;
    std::vector<std::array<uint8_t, 5>> rects;
};

struct Placement {
    int line = 0;
    std::string window;
    uint8_t row = 0, column = 0;
    bool hidden = false;
};

struct Screen {
    std::string file;
    int line = 0;
    std::string name;
    uint8_t background = 0;
    std::vector<Placement> placements;
};

// The frame corners (top left, top right, bottom left, bottom right) of the
// single and double frames.
constexpr uint8_t kCorners[2][4] = {{0xDA, 0xBF, 0xC0, 0xD9}, {0xC9, 0xBB, 0xC8, 0xBC}};

// The run's cells: one byte a character, blanks in runs of three or more
// as a zero byte and a count.
std::vector<uint8_t> encodeCells(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size();) {
        size_t blanks = 0;
        while (i + blanks < text.size() && text[i + blanks] == ' ' && blanks < 255) ++blanks;
        if (blanks >= 3) {
            out.push_back(0), out.push_back(uint8_t(blanks));
            i += blanks;
        } else {
            out.push_back(uint8_t(text[i++]));
        }
    }
    return out;
}

std::vector<uint8_t> encodeItem(const TextItem& t) {
    size_t n = t.text.size();
    std::vector<uint8_t> mask((n + 7) / 8);
    for (size_t i = 0; i < n; ++i)
        if (t.mask[i]) mask[i / 8] |= uint8_t(0x80 >> (i % 8));
    std::vector<uint8_t> cells = encodeCells(t.text);
    size_t runEnd = 5 + 3 + mask.size() + cells.size();
    // A secondary descriptor's offset stands in the run's direction byte,
    // which stays nonzero, so the text still runs left to right.
    uint8_t direction = t.recolour ? uint8_t(runEnd) : t.down ? 0 : 1;
    std::vector<uint8_t> out = {t.key, t.id, 0, t.row, t.column, direction, uint8_t(n), t.attribute};
    out.insert(out.end(), mask.begin(), mask.end());
    out.insert(out.end(), cells.begin(), cells.end());
    if (t.recolour) out.insert(out.end(), {(*t.recolour)[0], 0, 0, 0, (*t.recolour)[1]});
    return out;
}

class Parser {
public:
    explicit Parser(std::string fileName) : file_(std::move(fileName)) {}
    // The file the next parse() reads; what it defines is named after it.
    void setFile(std::string fileName) { file_ = std::move(fileName); }

    void parse(std::string_view source) {
        int lineNo = 0;
        size_t pos = 0;
        while (pos <= source.size()) {
            size_t nl = source.find('\n', pos);
            std::string_view text = source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
            ++lineNo;
            try {
                Cursor c(tokenize(text), defines_);
                if (!c.atEnd()) statement(c, lineNo);
            } catch (const LineError& e) {
                error(lineNo, e.message);
            }
            if (nl == std::string_view::npos) break;
            pos = nl + 1;
        }
        if (window_) error(windows.back().line, "missing 'end' of window " + windows.back().name);
        if (screen_) error(screens.back().line, "missing 'end' of screen " + screens.back().name);
    }

    std::vector<Window> windows;
    std::vector<Screen> screens;
    std::vector<CompileError> errors;
    void error(int line, std::string message) { errors.push_back({file_, line, std::move(message)}); }

private:
    void statement(Cursor& c, int line) {
        std::string keyword = c.word("a statement");
        if (keyword == "end") {
            if (!window_ && !screen_) throw LineError{"'end' without a window or screen"};
            window_ = screen_ = false;
        } else if (keyword == "define") {
            std::string name = c.word("a name");
            if (parseNumber(name)) throw LineError{"a defined name cannot be a number"};
            long v = c.number("a value", 0, 0xFFFF);
            defines_[name] = v;
        } else if (keyword == "window" || keyword == "screen") {
            if (window_ || screen_) throw LineError{"'" + keyword + "' inside a window or screen: 'end' is missing"};
            if (keyword == "window") {
                windowHeader(c, line);
            } else {
                screenHeader(c, line);
            }
        } else if (screen_) {
            if (keyword != "place") throw LineError{"a screen holds only 'place' lines, not '" + keyword + "'"};
            Placement p;
            p.line = line;
            p.window = checkedName(c.word("a window name"), "window");
            p.row = uint8_t(c.number("a row", 1, kScreenRows));
            p.column = uint8_t(c.number("a column", 1, kScreenColumns));
            p.hidden = c.accept("hidden");
            screens.back().placements.push_back(p);
        } else if (window_) {
            windowItem(keyword, c);
        } else {
            throw LineError{"'" + keyword + "' outside a window or screen"};
        }
        c.done();
    }

    // The name of a new window or screen, which no other of its kind has.
    template <typename Entry>
    static std::string newName(Cursor& c, const std::vector<Entry>& entries, const std::string& what) {
        std::string name = checkedName(c.word(("a " + what + " name").c_str()), what.c_str());
        for (const auto& other : entries)
            if (other.name == name) throw LineError{what + " " + name + " is defined twice"};
        return name;
    }

    void windowHeader(Cursor& c, int line) {
        Window w;
        w.file = file_;
        w.line = line;
        w.name = newName(c, windows, "window");
        w.rows = uint8_t(c.number("the window's rows", 1, kScreenRows));
        c.expect("x");
        w.columns = uint8_t(c.number("the window's columns", 1, kScreenColumns));
        c.expect("attr");
        w.attribute = c.byte("an attribute");
        windows.push_back(std::move(w));
        window_ = true;
    }

    void screenHeader(Cursor& c, int line) {
        Screen s;
        s.file = file_;
        s.line = line;
        s.name = newName(c, screens, "screen");
        c.expect("background");
        s.background = c.byte("an attribute");
        screens.push_back(std::move(s));
        screen_ = true;
    }

    // A rectangle of the window that an item covers must lie inside it.
    void inside(const char* what, long row, long column, long rows, long columns) const {
        const Window& w = windows.back();
        if (row + rows > w.rows || column + columns > w.columns)
            throw LineError{std::string(what) + " at " + std::to_string(row) + ", " + std::to_string(column) +
                            " (" + std::to_string(rows) + " x " + std::to_string(columns) +
                            ") falls outside window " + w.name + " (" + std::to_string(w.rows) + " x " +
                            std::to_string(w.columns) + ")"};
    }

    uint8_t attribute(Cursor& c) { return c.accept("attr") ? c.byte("an attribute") : windows.back().attribute; }

    uint8_t style(Cursor& c) {
        if (c.accept("single")) return 0;
        if (c.accept("double")) return 1;
        throw LineError{"expected 'single' or 'double'"};
    }

    void lineItem(long kind, long row, long column, long height, long width, uint8_t attr) {
        windows.back().lines.push_back(
            {uint8_t(row), uint8_t(column), uint8_t(kind), uint8_t(height), uint8_t(width), attr});
    }

    void windowItem(const std::string& keyword, Cursor& c) {
        Window& w = windows.back();
        auto row = [&] { return c.number("a row offset", 0, w.rows - 1); };
        auto column = [&] { return c.number("a column offset", 0, w.columns - 1); };
        if (keyword == "text") {
            long r = row();
            textItem(c, r, column());
        } else if (keyword == "hline" || keyword == "vline") {
            bool vertical = keyword == "vline";
            long kind = style(c) + (vertical ? 2 : 0);
            long r = row(), col = column();
            long length = c.number(vertical ? "a height" : "a width", 1, 255);
            long height = vertical ? length : 1, width = vertical ? 1 : length;
            inside("the line", r, col, height, width);
            lineItem(kind, r, col, height, width, attribute(c));
        } else if (keyword == "box" || keyword == "frame") {
            long s = style(c);
            long r = row(), col = column();
            long height = c.number("a height", 2, 255), width = c.number("a width", 2, 255);
            inside("the frame", r, col, height, width);
            uint8_t attr = attribute(c);
            lineItem(4 + s, r, col, height, width, attr);
            if (keyword == "frame") {
                const uint8_t* corner = kCorners[s];
                w.chars.push_back({uint8_t(r), uint8_t(col), corner[0], attr});
                w.chars.push_back({uint8_t(r), uint8_t(col + width - 1), corner[1], attr});
                w.chars.push_back({uint8_t(r + height - 1), uint8_t(col), corner[2], attr});
                w.chars.push_back({uint8_t(r + height - 1), uint8_t(col + width - 1), corner[3], attr});
            }
        } else if (keyword == "line") {
            long kind = c.number("a line kind", 0, 255);
            long r = row(), col = column();
            long height = c.number("a height", 0, 255), width = c.number("a width", 0, 255);
            // What a kind draws: a row of width cells, a column of height
            // cells, a frame of both, or (6 and above) nothing.
            if (kind <= 1) inside("the line", r, col, 1, width);
            if (kind == 2 || kind == 3) inside("the line", r, col, height, 1);
            if (kind == 4 || kind == 5) inside("the frame", r, col, height, width);
            lineItem(kind, r, col, height, width, attribute(c));
        } else if (keyword == "char") {
            long r = row(), col = column();
            uint8_t ch = c.byte("a character");
            w.chars.push_back({uint8_t(r), uint8_t(col), ch, attribute(c)});
        } else if (keyword == "paint") {
            long r = row(), col = column();
            long rows = c.number("rows", 1, 255), columns = c.number("columns", 1, 255);
            inside("the attribute rectangle", r, col, rows, columns);
            c.expect("attr");
            w.rects.push_back({uint8_t(r), uint8_t(col), uint8_t(rows), uint8_t(columns), c.byte("an attribute")});
        } else if (keyword == "zone") {
            zone(c);
        } else {
            throw LineError{"unknown window item '" + keyword + "'"};
        }
    }

    std::array<uint8_t, 4> rectangle(Cursor& c, const char* what) {
        Window& w = windows.back();
        long r = c.number("a row offset", 0, w.rows - 1), col = c.number("a column offset", 0, w.columns - 1);
        long rows = c.number("rows", 1, 255), columns = c.number("columns", 1, 255);
        inside(what, r, col, rows, columns);
        return {uint8_t(r), uint8_t(col), uint8_t(rows), uint8_t(columns)};
    }

    void zone(Cursor& c) {
        std::array<uint8_t, 14> z{};
        z[0] = c.byte("a zone kind");
        z[1] = c.byte("a zone value");
        if (c.accept("extra")) z[2] = c.byte("an extra byte");
        c.expect("touch");
        auto touch = rectangle(c, "the touch rectangle");
        auto highlight = c.accept("highlight") ? rectangle(c, "the highlight rectangle") : touch;
        c.expect("attr");
        z[3] = c.byte("a highlight attribute");
        std::copy(touch.begin(), touch.end(), z.begin() + 6);
        std::copy(highlight.begin(), highlight.end(), z.begin() + 10);
        windows.back().zones.push_back(z);
    }

    void textItem(Cursor& c, long row, long column) {
        Window& w = windows.back();
        TextItem t;
        t.row = uint8_t(row);
        t.column = uint8_t(column);
        t.attribute = w.attribute;
        bool listA = false, bright = false;
        std::string mask;
        while (c.peek() && c.peek()->kind == Token::Word) {
            if (c.accept("down")) {
                t.down = true;
            } else if (c.accept("attr")) {
                t.attribute = c.byte("an attribute");
            } else if (c.accept("bright")) {
                bright = true;
            } else if (c.accept("normal")) {
                bright = false;
            } else if (c.accept("mask")) {
                mask = c.string("a mask of 1s and 0s");
            } else if (c.accept("key")) {
                t.key = c.byte("a key");
            } else if (c.accept("id")) {
                t.id = c.byte("an item id");
            } else if (c.accept("list")) {
                std::string which = c.word("'a' or 'b'");
                if (which != "a" && which != "b") throw LineError{"a window has text lists 'a' and 'b'"};
                listA = which == "a";
            } else if (c.accept("recolour")) {
                uint8_t count = c.byte("a count");
                t.recolour = std::array<uint8_t, 2>{count, c.byte("an attribute")};
            } else {
                throw LineError{"unknown text option '" + c.word("") + "'"};
            }
        }
        t.text = c.string("the text");
        if (t.text.empty()) throw LineError{"the text is empty"};
        if (t.text.size() > 255) throw LineError{"the text is longer than 255 characters"};
        if (t.text.find('\0') != std::string::npos) throw LineError{"a text cannot hold character 0"};
        if (t.recolour && (!listA || t.down))
            throw LineError{"'recolour' belongs to a left-to-right text in list a"};
        if (!mask.empty()) {
            if (mask.size() != t.text.size()) throw LineError{"the mask needs one 1 or 0 per character"};
            for (char m : mask) {
                if (m != '0' && m != '1') throw LineError{"the mask needs one 1 or 0 per character"};
                t.mask.push_back(m == '1');
            }
        } else {
            t.mask.assign(t.text.size(), bright);
        }
        long n = long(t.text.size());
        inside("the text", row, column, t.down ? n : 1, t.down ? 1 : n);
        if (t.recolour) inside("the recoloured cells", row, column + n, 1, (*t.recolour)[0]);
        if (size_t size = encodeItem(t).size(); size > 255)
            throw LineError{"the text needs " + std::to_string(size) + " bytes, more than an item holds (255)"};
        (listA ? w.listA : w.listB).push_back(std::move(t));
    }

    std::string file_;
    std::map<std::string, long> defines_;
    bool window_ = false, screen_ = false;
};

// Little-endian bytes with words patched in once their offsets are known.
class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v)), u8(uint8_t(v >> 8)); }
    void name(const std::string& n) {
        for (size_t i = 0; i < kNameLength; ++i) u8(i < n.size() ? uint8_t(n[i]) : ' ');
    }
    template <size_t N>
    void put(const std::array<uint8_t, N>& a) {
        bytes.insert(bytes.end(), a.begin(), a.end());
    }
    size_t here() const { return bytes.size(); }
    void patch16(size_t at, size_t v) {
        bytes[at] = uint8_t(v), bytes[at + 1] = uint8_t(v >> 8);
    }
    std::vector<uint8_t> bytes;
};

class Layout {
public:
    Layout(const Parser& p, std::string file) : p_(p), file_(std::move(file)) {}

    std::vector<CompileError> errors;

    std::vector<uint8_t> build() {
        const auto& screens = p_.screens;
        const auto& windows = p_.windows;
        std::map<std::string, size_t> windowIndex;
        for (size_t i = 0; i < windows.size(); ++i) windowIndex[windows[i].name] = i + 1;
        for (const auto& s : screens) {
            if (s.placements.empty()) error(s.file, s.line, "screen " + s.name + " places no window");
            for (const auto& pl : s.placements) {
                auto it = windowIndex.find(pl.window);
                if (it == windowIndex.end()) {
                    error(s.file, pl.line, "unknown window " + pl.window);
                    continue;
                }
                const Window& w = windows[it->second - 1];
                if (pl.row + w.rows - 1 > kScreenRows || pl.column + w.columns - 1 > kScreenColumns)
                    error(s.file, pl.line, "window " + w.name + " (" + std::to_string(w.rows) + " x " +
                                       std::to_string(w.columns) + ") at " + std::to_string(pl.row) + ", " +
                                       std::to_string(pl.column) + " falls outside the 80x25 screen");
            }
        }
        if (!errors.empty()) return {};

        out_.u8(0x02);
        out_.name("VTSHOW");
        for (uint8_t b : kFixedHeader) out_.u8(b);
        out_.u8(24);
        out_.u8(80);
        out_.u8(0x01);
        size_t tableField = out_.here();
        out_.u16(0);
        out_.u16(uint16_t(screens.size()));
        size_t screenTable = out_.here();
        for (size_t i = 0; i < screens.size(); ++i) out_.u16(0);
        out_.patch16(tableField, out_.here());
        out_.u16(uint16_t(windows.size()));
        size_t windowTable = out_.here();
        for (size_t i = 0; i < windows.size(); ++i) out_.u16(0);
        out_.u8(0x01);
        for (size_t i = 0; i < screens.size(); ++i) {
            out_.patch16(screenTable + 2 * i, out_.here());
            const Screen& s = screens[i];
            out_.u8(uint8_t(s.placements.size()));
            out_.name(s.name);
            out_.u8(s.background);
            out_.u8(0);
            for (const auto& pl : s.placements) {
                out_.u16(uint16_t(windowIndex.at(pl.window)));
                out_.u8(pl.row);
                out_.u8(pl.column);
                out_.u8(pl.hidden ? 1 : 0);
            }
        }
        for (size_t i = 0; i < windows.size(); ++i) {
            out_.patch16(windowTable + 2 * i, out_.here());
            window(windows[i]);
        }
        if (out_.here() > kMaxResource) {
            // Named at the first window that goes past the limit.
            size_t i = 0;
            while (i < windowEnds_.size() && windowEnds_[i] <= kMaxResource) ++i;
            std::string bytes = std::to_string(out_.here());
            if (i < windows.size())
                error(windows[i].file, windows[i].line, "the resource is over 64 KB (" + bytes + " bytes) from window " +
                                           windows[i].name + " on");
            else
                error(file_, 0, "the resource is over 64 KB (" + bytes + " bytes)");
            return {};
        }
        return std::move(out_.bytes);
    }

private:
    void error(const std::string& file, int line, std::string message) {
        errors.push_back({file, line, std::move(message)});
    }

    // A list's count (a byte, or a word for up to 65535 items) and the
    // offset the list's own bytes fill in later; too many items is an error
    // on the window's line.
    void countField(const Window& w, size_t n, size_t limit, const char* what) {
        if (n > limit)
            error(w.file, w.line, "window " + w.name + " has " + std::to_string(n) + " " + what + ", more than " +
                              std::to_string(limit));
        if (limit > 255) {
            out_.u16(uint16_t(n));
        } else {
            out_.u8(uint8_t(n));
        }
        out_.u16(0);
    }

    void window(const Window& w) {
        size_t start = out_.here();
        out_.u8(w.rows);
        out_.u8(w.columns);
        out_.name(w.name);
        out_.u8(w.attribute);
        out_.u8(0);
        countField(w, w.zones.size(), 255, "zones");
        countField(w, w.listA.size(), 255, "texts in list a");
        countField(w, w.listB.size(), 255, "texts in list b");
        countField(w, w.lines.size(), 255, "line items");
        countField(w, w.chars.size(), 0xFFFF, "character items");
        countField(w, w.rects.size(), 255, "attribute rectangles");
        list(start + 13, w.zones);
        textList(start + 19, w.listB);
        list(start + 22, w.lines);
        list(start + 26, w.chars);
        list(start + 29, w.rects);
        textList(start + 16, w.listA);
        windowEnds_.push_back(out_.here());
    }

    // A present list's offset goes into its field; an empty one keeps 0.
    template <size_t N>
    void list(size_t field, const std::vector<std::array<uint8_t, N>>& items) {
        if (items.empty()) return;
        out_.patch16(field, out_.here());
        for (const auto& item : items) out_.put(item);
    }

    void textList(size_t field, const std::vector<TextItem>& items) {
        if (items.empty()) return;
        out_.patch16(field, out_.here());
        for (size_t i = 0; i < items.size(); ++i) {
            std::vector<uint8_t> item = encodeItem(items[i]);
            if (i + 1 < items.size()) item[2] = uint8_t(item.size());
            out_.bytes.insert(out_.bytes.end(), item.begin(), item.end());
        }
    }

    const Parser& p_;
    std::string file_;
    Writer out_;
    std::vector<size_t> windowEnds_;
};

}  // namespace

std::string CompileError::text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

CompileResult compileScreens(std::string_view source, std::string_view fileName) {
    const SourceFile one{std::string(fileName), std::string(source)};
    return compileScreens(std::span<const SourceFile>(&one, 1));
}

CompileResult compileScreens(std::span<const SourceFile> sources) {
    CompileResult result;
    Parser parser{sources.empty() ? std::string() : sources.front().name};
    for (const SourceFile& f : sources) {
        parser.setFile(f.name);
        parser.parse(f.text);
    }
    result.errors = std::move(parser.errors);
    if (!result.errors.empty()) return result;
    Layout layout(parser, sources.empty() ? std::string() : sources.front().name);
    std::vector<uint8_t> bytes = layout.build();
    result.errors = std::move(layout.errors);
    if (result.errors.empty()) result.bytes = std::move(bytes);
    return result;
}

std::string linkedResourceSource(std::span<const uint8_t> bytes, std::string_view from) {
    std::ostringstream out;
    out << "// Generated by screenres from " << from << "; do not edit.\n"
        << "#include \"demo/framework/screens/linked_resource.h\"\n\nnamespace vt::vtshow {\nnamespace {\n"
        << "constexpr uint8_t kResource[" << bytes.size() << "] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
        out << (i % 16 == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\n}  // namespace\n\n"
        << "std::span<const uint8_t> linkedScreenResource() { return kResource; }\n\n"
        << "}  // namespace vt::vtshow\n";
    return out.str();
}

}  // namespace vt::screenres
