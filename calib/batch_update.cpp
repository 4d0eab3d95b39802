#include "calib/batch_update.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "calib/error_report.h"

namespace vt::vtalign {

namespace {

constexpr uint16_t kDefaultDriverInterrupt = 0x65;

// The lines of a text file: a line ends at CR LF, CR or LF; a Ctrl-Z ends
// the file. Lines are taken whole, however long.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t end = text.find('\x1A');
    if (end == std::string::npos) end = text.size();
    size_t pos = 0;
    while (pos < end) {
        size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string::npos || stop > end) stop = end;
        lines.push_back(text.substr(pos, stop - pos));
        pos = stop;
        if (pos < end && text[pos] == '\r') ++pos;
        if (pos < end && text[pos] == '\n') ++pos;
    }
    return lines;
}

// The leading run of hexadecimal digits of `s` (0 when there is none).
unsigned leadingHex(const std::string& s) {
    unsigned value = 0;
    for (char c : s) {
        if (!std::isxdigit(uint8_t(c))) break;
        value = value * 16 + unsigned(std::isdigit(uint8_t(c)) ? c - '0' : std::toupper(uint8_t(c)) - 'A' + 10);
    }
    return value;
}

// Where `option` starts a word of `upper` (at its start or after a blank):
// a dash inside a word ("C:\TOUCH-CAL", "-S-") starts no option.
size_t optionAt(const std::string& upper, const std::string& option) {
    for (size_t at = upper.find(option); at != std::string::npos; at = upper.find(option, at + 1))
        if (at == 0 || upper[at - 1] == ' ') return at;
    return std::string::npos;
}

// Where the driver's arguments start: after its name and the blank.
size_t argumentsAt(const std::string& upper) {
    size_t name = upper.find("VTDRVR ");
    return name == std::string::npos ? 0 : name + 7;
}

}  // namespace

SplitLine SplitComment(const std::string& line) {
    size_t start = line.find(';');
    if (start == std::string::npos) return {line, {}};
    while (start > 0 && (line[start - 1] == ' ' || line[start - 1] == '\t')) --start;
    return {line.substr(0, start), line.substr(start)};
}

std::string matchText(const std::string& line) {
    std::string upper = line;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        else if (c == '\t') c = ' ';
    }
    return upper;
}

void RemoveOption(std::string& line, const std::string& upper, const std::string& option) {
    size_t at = optionAt(upper, option);
    if (at == std::string::npos || at >= line.size()) return;
    size_t next = std::string::npos;
    for (size_t i = at + 1; i < upper.size(); ++i) {
        if (upper[i] == '-' && upper[i - 1] == ' ') {
            next = i;
            break;
        }
    }
    std::string rest = next != std::string::npos && next < line.size() ? line.substr(next) : std::string();
    line.erase(at);
    if (!line.empty() && line.back() == ' ') line.pop_back();
    if (next != std::string::npos) line += ' ' + rest;
}

bool isDriverLine(const std::string& line, uint16_t driverVector) {
    std::string upper = matchText(line);
    if (upper.starts_with("REM") || upper.starts_with("ECHO")) return false;
    // The command, not its comment, names the driver and gives its options.
    const size_t comment = std::min(upper.find(';'), upper.size());
    if (upper.find("VTDRVR ") >= comment) return false;
    const size_t argsAt = argumentsAt(upper);
    const std::string args = upper.substr(argsAt, comment - argsAt);
    size_t flag = optionAt(args, "-I");
    unsigned interrupt = flag == std::string::npos ? kDefaultDriverInterrupt : leadingHex(args.substr(flag + 2, 2));
    return interrupt == driverVector;
}

std::string rewriteDriverLine(const std::string& line, const Range& last, bool swap) {
    SplitLine split = SplitComment(line);
    // The options are the driver's arguments: looked for after its name in
    // the line without its comment, so neither a directory of the program's
    // path (C:\TOUCH-CAL\VTDRVR) nor text in the comment is taken for one.
    // Every copy goes: a line that gave one twice keeps no stale value
    // beside the new one, and a second update writes what the first wrote.
    // (The name is looked for in the whole line: its blank may be the one
    // before the comment.)
    size_t argsAt = std::min(argumentsAt(matchText(line)), split.line.size());
    std::string args = split.line.substr(argsAt);
    for (const char* option : {"-C", "-S"})
        while (optionAt(matchText(args), option) != std::string::npos) RemoveOption(args, matchText(args), option);
    // The new options follow the last word after one blank.
    std::string text = split.line.substr(0, argsAt) + args;
    while (text.ends_with(' ') || text.ends_with('\t')) text.pop_back();
    text += " -C";
    bool first = true;
    for (int16_t v : {last.XLow, last.XHigh, last.YLow, last.YHigh, last.ZLow, last.ZHigh}) {
        if (!first) text += ',';
        text += std::to_string(v);
        first = false;
    }
    if (swap) text += " -S+";
    return text + split.comment;
}

std::string rewriteBatchText(const std::string& text, uint16_t driverVector, const Range& last, bool swap,
                             bool& matched) {
    matched = false;
    std::string out;
    for (const std::string& line : splitLines(text)) {
        if (!matched && isDriverLine(line, driverVector)) {
            out += rewriteDriverLine(line, last, swap);
            matched = true;
        } else {
            out += line;
        }
        out += "\r\n";
    }
    return out;
}

int updateBatchFile(FileAccess& files, const std::string& baseName, uint16_t driverVector, const Range& last,
                    bool swap, const Output& out) {
    const std::string batch = baseName + "BAT";
    if (!fileExists(files, batch)) {
        out(baseName + "BAT not found.\r\n");
        return 0;
    }
    out("Updating " + batch + " with last mode calibrated.\r\n");
    std::string text;
    if (int error = readWholeFile(files, batch, text)) return error;
    bool matched = false;
    std::string rewritten = rewriteBatchText(text, driverVector, last, swap, matched);
    if (!matched) out("VTDRVR command not found.");
    return replaceFile(files, batch, baseName + "CAL", rewritten);
}

}  // namespace vt::vtalign
