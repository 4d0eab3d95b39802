/*
 * Text helpers for command and batch lines that never touch machine memory. A batch line is
 * expanded from a parameter vector and an environment lookup callback, then split into an
 * upper-cased command word and its rest. IF clauses and COMMAND's own tail are parsed into small
 * structs. programCandidates lists, in search order, the files to probe for a command, and the
 * caller decides which one exists.
 */
#include "shell/command_line.h"

#include <cctype>

namespace vt {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string upperAscii(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && (isBlank(s[e - 1]) || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

bool hasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool isBatchFile(const std::string& path) {
    std::string u = upperAscii(path);
    return u.size() >= 4 && u.compare(u.size() - 4, 4, ".BAT") == 0;
}

std::string expandBatchLine(const std::string& line, const std::vector<std::string>& params,
                            const std::function<std::optional<std::string>(const std::string&)>& lookup) {
    std::string out;
    // Walks the line once, copying plain characters, and each '%' starts one of three forms. With
    // params {"T.BAT","A"}, "ECHO %1%%" gives "ECHO A%", and %5 gives nothing.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            out += line[i];
            continue;
        }
        if (i + 1 >= line.size()) break;
        char next = line[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '0' && next <= '9') {
            size_t n = size_t(next - '0');
            if (n < params.size()) out += params[n];
            ++i;
        } else {
            // Anything else is a variable name up to the next '%', looked up in upper case. With
            // no closing '%' the loop stops, so everything from that '%' on is dropped: "50% done"
            // gives "50".
            size_t close = line.find('%', i + 1);
            if (close == std::string::npos) break;
            if (auto v = lookup(upperAscii(line.substr(i + 1, close - i - 1)))) out += *v;
            i = close;
        }
        // Stops once the limit is reached, and the resize below cuts a last append that went past
        // it, such as a long variable value.
        if (out.size() >= kMaxCommandLine) break;
    }
    if (out.size() > kMaxCommandLine) out.resize(kMaxCommandLine);
    return out;
}

CommandWord splitCommandWord(const std::string& line) {
    std::string s = trimBlanks(line);
    size_t end = 0;
    while (end < s.size() && !isBlank(s[end]) && s[end] != '/' && s[end] != '=' && s[end] != ',' && s[end] != ';')
        ++end;
    CommandWord w{upperAscii(s.substr(0, end)), trimBlanks(s.substr(end)), s.substr(0, end), ""};
    if (end < s.size() && (s[end] == '/' || s[end] == '=' || s[end] == ',' || s[end] == ';'))
        w.rest = s.substr(end + (s[end] == '/' ? 0 : 1));  // keep a switch, drop a separator
    // Internal commands written together with their argument.
    for (const char* cmd : {"ECHO", "CD", "CHDIR"}) {
        std::string c = cmd;
        // "CD.." splits into word "CD" and rest "..", and "ECHO.Hi" into "ECHO" and ".Hi". The
        // argument is taken from raw, so its case stays, and a word such as "CDX" is left alone.
        if (w.word.size() > c.size() && w.word.compare(0, c.size(), c) == 0 &&
            (w.word[c.size()] == '.' || w.word[c.size()] == '\\')) {
            std::string arg = w.raw.substr(c.size());
            w.rest = arg + (w.rest.empty() ? "" : " " + w.rest);
            w.word = c;
            w.raw = w.raw.substr(0, c.size());
            break;
        }
    }
    // tail is rest plus the blanks that ended the original line before its CR/LF: "ECHO hi  \r\n"
    // gives rest "hi" and tail "hi  ". With no rest, tail is empty.
    std::string body = line.substr(0, line.find_last_not_of("\r\n") + 1);
    size_t last = body.find_last_not_of(" \t");
    w.tail = w.rest.empty() || last == std::string::npos ? w.rest : w.rest + body.substr(last + 1);
    return w;
}

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> words;
    std::string cur;
    for (char c : s) {
        if (isBlank(c)) {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) words.push_back(cur);
    return words;
}

std::optional<IfClause> parseIf(const std::string& rest) {
    IfClause c;
    std::string s = trimBlanks(rest);
    // takeWord consumes one blank-delimited word and leaves s trimmed. peekUpper matches a keyword
    // in any case only when a blank or the end follows, so "NOTE==X" is read as a comparison, not
    // as NOT.
    auto takeWord = [&s]() {
        s = trimBlanks(s);
        size_t e = 0;
        while (e < s.size() && !isBlank(s[e])) ++e;
        std::string w = s.substr(0, e);
        s = trimBlanks(s.substr(e));
        return w;
    };
    auto peekUpper = [&s](const std::string& kw) {
        return upperAscii(s.substr(0, kw.size())) == kw && (s.size() == kw.size() || isBlank(s[kw.size()]));
    };
    if (peekUpper("NOT")) {
        c.negate = true;
        takeWord();
    }
    if (peekUpper("ERRORLEVEL")) {
        takeWord();
        std::string n = takeWord();
        // Digits only and at most five, so stoi cannot overflow, and the level can reach 99999.
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 5) return std::nullopt;
        c.kind = IfClause::Kind::ErrorLevel;
        c.level = std::stoi(n);
    } else if (peekUpper("EXIST")) {
        takeWord();
        c.kind = IfClause::Kind::Exist;
        c.left = takeWord();
        if (c.left.empty()) return std::nullopt;
    } else {
        // The first "==" splits the comparison. The left side must be a single word and may be
        // empty, the right side is the next word, and whatever remains is the command.
        size_t eq = s.find("==");
        if (eq == std::string::npos) return std::nullopt;
        c.left = trimBlanks(s.substr(0, eq));
        if (c.left.find_first_of(" \t") != std::string::npos) return std::nullopt;
        s = s.substr(eq + 2);
        c.right = takeWord();
    }
    c.command = trimBlanks(s);
    if (c.command.empty()) return std::nullopt;
    return c;
}

ShellStart parseShellTail(const std::string& tail) {
    ShellStart start;
    for (size_t i = 0; i < tail.size(); ++i) {
        if (tail[i] != '/' || i + 1 >= tail.size()) continue;
        // Switches match in any case. /C takes everything after it, trimmed, and ends the scan, so
        // "/P /C DIR /W" sets autoexec with command "DIR /W", and a bare "/C" gives an empty
        // command.
        char sw = char(std::toupper(static_cast<unsigned char>(tail[i + 1])));
        if (sw == 'C') {
            start.command = trimBlanks(tail.substr(i + 2));
            break;
        }
        if (sw == 'P' && (i + 2 == tail.size() || isBlank(tail[i + 2]) || tail[i + 2] == '/')) start.autoexec = true;
    }
    return start;
}

std::vector<std::string> pathDirectories(const std::string& path) {
    std::vector<std::string> dirs;
    std::string cur;
    auto flush = [&] {
        std::string d = trimBlanks(cur);
        // Each entry is trimmed and empty ones are skipped, and a separator is added unless the
        // entry already ends in one: "C:\DOS;;A:" gives "C:\DOS\" and "A:".
        if (!d.empty()) dirs.push_back(d.back() == '\\' || d.back() == ':' ? d : d + "\\");
        cur.clear();
    };
    for (char c : path) {
        if (c == ';') flush();
        else cur += c;
    }
    flush();
    return dirs;
}

std::vector<std::string> programCandidates(const std::string& name, const std::string& path) {
    size_t lastSep = name.find_last_of(":\\");
    std::string base = lastSep == std::string::npos ? name : name.substr(lastSep + 1);
    std::vector<std::string> names;
    if (base.find('.') != std::string::npos) {
        names.push_back(name);
    } else {
        for (const char* ext : {".COM", ".EXE", ".BAT"}) names.push_back(name + ext);
    }
    // The empty directory tries the name as written, and PATH is searched only for a bare name.
    // "FOO" with PATH "C:\BIN" gives FOO.COM, FOO.EXE and FOO.BAT, then the same three under
    // C:\BIN\.
    std::vector<std::string> dirs = {""};
    if (lastSep == std::string::npos)
        for (auto& d : pathDirectories(path)) dirs.push_back(d);
    std::vector<std::string> out;
    for (auto& d : dirs)
        for (auto& n : names) out.push_back(d + n);
    return out;
}

}  // namespace vt
