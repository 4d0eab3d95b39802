/*
 * Converts DOS file names between their typed spelling and the 11-character blank-padded FCB form,
 * and builds validation, canonical spelling and wildcard matching on that form. toFcb is the core:
 * isValid83, canonical and matches each call it and then inspect or compare its result.
 * Upper-casing touches only ASCII letters, and bytes from 80h up pass as name characters
 * unchanged.
 */
#include "platform/dos/dos_names.h"

#include <cstring>

namespace vt::dosname {

namespace {

bool isNameChar(unsigned char c) {
    if (c >= 0x80) return true;
    // Checking 20h and below first also rejects the zero byte, which strchr would otherwise find
    // as the string's terminator.
    if (c <= 0x20) return false;
    return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

}  // namespace

std::string upper(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

std::optional<std::string> toFcb(const std::string& name, bool allowWildcards) {
    // "." and ".." keep their dots and are padded to 11, so directory entries of those names still
    // get an FCB form.
    if (name == "." || name == "..") return (name + std::string(11, ' ')).substr(0, 11);
    auto dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    // The base runs to the first dot and the extension is everything after it, so a second dot
    // lands in the extension, where isNameChar rejects it.
    if (base.empty() || base.size() > 8 || ext.size() > 3) {
        // "*" and "*.*" style names may have a longer base when wildcards end it early.
        if (!(allowWildcards && !base.empty() && base.find('*') != std::string::npos && base.find('*') < 8 &&
              ext.size() <= 3))
            return std::nullopt;
    }
    // '*' pads the rest of its field with '?' and stops, so "ABCDEFG*XYZ" gives "ABCDEFG?";
    // otherwise letters are upper-cased and the field blank-padded, so "mouse.com" becomes "MOUSE
    // COM".
    auto field = [&](const std::string& part, size_t width) -> std::optional<std::string> {
        std::string out;
        for (char ch : part) {
            unsigned char c = static_cast<unsigned char>(ch);
            if (allowWildcards && c == '*') {
                while (out.size() < width) out.push_back('?');
                return out;
            }
            if (allowWildcards && c == '?') {
                out.push_back('?');
            } else if (isNameChar(c)) {
                out.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c));
            } else {
                return std::nullopt;
            }
            if (out.size() > width) return std::nullopt;
        }
        while (out.size() < width) out.push_back(' ');
        return out;
    };
    auto b = field(base, 8);
    auto e = field(ext, 3);
    if (!b || !e) return std::nullopt;
    return *b + *e;
}

bool isValid83(const std::string& name, bool allowWildcards) {
    if (name == "." || name == "..") return false;
    // The dot count matters with wildcards: in "A.*.X" the extension "*.X" is cut short by '*', so
    // toFcb alone would accept it.
    if (name.find('.') != name.rfind('.')) return false;
    return toFcb(name, allowWildcards).has_value();
}

std::string canonical(const std::string& name) {
    auto fcb = name == "." || name == ".." ? std::nullopt : toFcb(name, false);
    if (!fcb) return upper(name);
    // Name characters never include a space, so a field's first space is where its padding begins;
    // "abc." comes out as "ABC".
    auto trimmed = [](std::string field) { return field.substr(0, field.find(' ')); };
    std::string base = trimmed(fcb->substr(0, 8)), ext = trimmed(fcb->substr(8));
    return ext.empty() ? base : base + "." + ext;
}

bool matches(const std::string& pattern, const std::string& name) {
    auto p = toFcb(pattern, true);
    auto n = toFcb(name, false);
    if (!p || !n) return false;
    // A '?' in the pattern matches any byte, padding blanks included, so "*.*" also matches names
    // without an extension; an invalid name never matches.
    for (size_t i = 0; i < 11; ++i)
        if ((*p)[i] != '?' && (*p)[i] != (*n)[i]) return false;
    return true;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

std::optional<std::string> deviceName(const std::string& component) {
    // With no dot, find returns npos and substr keeps the whole component; the comparison ignores
    // case and returns the upper-cased name, so con.txt gives CON.
    std::string base = upper(component.substr(0, component.find('.')));
    static const char* const kDevices[] = {"CON", "NUL", "PRN", "AUX", "COM1", "COM2",
                                           "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    for (const char* d : kDevices)
        if (base == d) return base;
    return std::nullopt;
}

}  // namespace vt::dosname
