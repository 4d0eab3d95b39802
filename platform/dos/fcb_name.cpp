#include "platform/dos/fcb_name.h"

#include <cstring>

#include "platform/dos/country.h"

namespace vt::fcbname {

namespace {

// Characters that end a name, and among them the separators 29h may skip.
bool isTerminator(uint8_t c) { return c <= ' ' || std::strchr(".\"/\\[]:<|>+=;,", c) != nullptr; }
bool isSeparator(uint8_t c) { return c == ' ' || c == '\t' || std::strchr(":<|>+=;,", c) != nullptr; }
bool isBlank(uint8_t c) { return c == ' ' || c == '\t'; }

class Scanner {
public:
    explicit Scanner(std::span<const uint8_t> text) : text_(text) {}
    uint8_t peek(size_t ahead = 0) const {
        size_t i = pos_ + ahead;
        uint8_t c = i < text_.size() ? text_[i] : 0;
        return c ? country::upper(c) : 0;
    }
    void skip(size_t n = 1) { pos_ += n; }
    void skipBlanks() {
        while (isBlank(peek())) skip();
    }
    size_t pos() const { return pos_; }

private:
    std::span<const uint8_t> text_;
    size_t pos_ = 0;
};

// One field (name or extension) of `width` characters at `to`: '*' fills
// the rest with '?', characters past the width are taken but not kept, and
// a field cut short is padded with blanks. With `keepIfAbsent` a field the
// text does not start leaves the FCB's as it was.
void scanField(Scanner& s, uint8_t* to, int width, bool keepIfAbsent, uint8_t& al) {
    if (keepIfAbsent && isTerminator(s.peek())) return;
    int room = width;
    for (;;) {
        uint8_t c = s.peek();
        if (isTerminator(c)) {
            while (room > 0) to[width - room--] = ' ';
            return;
        }
        s.skip();
        if (room == 0) continue;
        if (c == '*') {
            while (room > 0) to[width - room--] = '?';
            al |= 1;
            continue;
        }
        to[width - room--] = c;
        if (c == '?') al |= 1;
    }
}

}  // namespace

ParseResult parse(std::span<const uint8_t> text, uint8_t flags, FcbHead& fcb,
                  const std::function<bool(int)>& driveExists) {
    uint8_t al = 0;
    if (!(flags & kKeepDrive)) fcb[0] = 0;
    if (!(flags & kKeepName)) std::memset(&fcb[1], ' ', 8);
    if (!(flags & kKeepExtension)) std::memset(&fcb[9], ' ', 3);
    std::memset(&fcb[12], 0, 4);

    Scanner s(text);
    s.skipBlanks();
    if ((flags & kSkipSeparator) && isSeparator(s.peek())) {
        s.skip();
        s.skipBlanks();
    }
    if (!isTerminator(s.peek()) && s.peek(1) == ':') {
        uint8_t drive = uint8_t(s.peek() - '@');
        if (s.peek() <= '@' || !driveExists(drive - 1)) al = 0xFF;
        fcb[0] = drive;
        s.skip(2);
    }
    scanField(s, &fcb[1], 8, true, al);
    if (s.peek() == '.') {
        s.skip();
        scanField(s, &fcb[9], 3, false, al);
    }
    return {s.pos(), al};
}

TailFcbs parseTail(std::span<const uint8_t> tail, const std::function<bool(int)>& driveExists) {
    // The parameters are what the command line's delimiters leave; each FCB
    // is parsed from the start of its parameter.
    auto delimiter = [](uint8_t c) { return std::strchr(" \t,;=+", c) != nullptr && c; };
    std::vector<size_t> starts;
    for (size_t i = 0; i < tail.size() && starts.size() < 2; ++i)
        if (!delimiter(tail[i]) && (i == 0 || delimiter(tail[i - 1]))) starts.push_back(i);
    TailFcbs out;
    uint8_t al[2] = {0, 0};
    FcbHead* heads[2] = {&out.first, &out.second};
    for (size_t k = 0; k < 2; ++k) {
        auto from = k < starts.size() ? tail.subspan(starts[k]) : std::span<const uint8_t>();
        al[k] = parse(from, kSkipSeparator, *heads[k], driveExists).al == 0xFF ? 0xFF : 0x00;
    }
    out.ax = uint16_t((al[1] << 8) | al[0]);
    return out;
}

std::string fcbFieldsToName(std::span<const uint8_t> elevenChars) {
    std::string base, ext;
    for (size_t i = 0; i < 8 && i < elevenChars.size(); ++i) base.push_back(char(elevenChars[i]));
    for (size_t i = 8; i < 11 && i < elevenChars.size(); ++i) ext.push_back(char(elevenChars[i]));
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    return ext.empty() ? base : base + "." + ext;
}

}  // namespace vt::fcbname
