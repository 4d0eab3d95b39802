/*
 * Normalises names to the eleven-character FCB form. namesEveryFile compares that form with all
 * '?', and renamedName merges two forms position by position.
 */
#include "shell/file_names.h"

#include <cctype>

namespace vt {

namespace {

constexpr size_t kNameChars = 8, kExtChars = 3;

std::string field(const std::string& part, size_t width) {
    std::string out;
    for (char c : part) {
        // A '*' fills the rest of the field with '?' and ends it, ignoring whatever follows.
        if (out.size() == width) break;
        if (c == '*') {
            out.append(width - out.size(), '?');
            break;
        }
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    out.append(width - out.size(), ' ');
    return out;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string fcbForm(const std::string& name) {
    // Splits at the first dot, so "A.B.C" has extension "B.C".
    size_t dot = name.find('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    return field(base, kNameChars) + field(ext, kExtChars);
}

bool namesEveryFile(const std::string& pattern) {
    // The directory part is cut first, so "C:\X\*.*" counts but "C:\X\" alone does not.
    std::string name = pattern.substr(directoryPart(pattern).size());
    return fcbForm(name) == std::string(kNameChars + kExtChars, '?');
}

std::string renamedName(const std::string& name, const std::string& pattern) {
    std::string from = fcbForm(name), to = fcbForm(pattern);
    // Blanks in the pattern stay, and trailing ones are cut afterwards: "REPORT.TXT" with "?.OLD"
    // gives "R.OLD".
    for (size_t i = 0; i < to.size(); ++i)
        if (to[i] == '?') to[i] = from[i];
    std::string base = trimRight(to.substr(0, kNameChars)), ext = trimRight(to.substr(kNameChars));
    return ext.empty() ? base : base + "." + ext;
}

std::string directoryPart(const std::string& path) {
    size_t sep = path.find_last_of(":\\");
    return sep == std::string::npos ? "" : path.substr(0, sep + 1);
}

}  // namespace vt
