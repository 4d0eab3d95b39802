#include "shell/interpreter.h"

#include <cctype>
#include <cstdio>

#include "platform/pc/shell_link.h"
#include "shell/command_line.h"
#include "shell/dir_listing.h"

namespace vt {

namespace {

constexpr int kFailed = 1;
constexpr uint16_t kAttrDirectory = 0x10;
constexpr Nanos kBatchLineTime = 200 * kMicrosecond;
// How deep CALL may nest batch files.
constexpr size_t kMaxBatchNesting = 100;

std::vector<std::string> batchLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == 0x1A) break;  // end-of-file mark
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// What the interpreter says when EXEC refuses a program it found, by the
// DOS error.
const char* execFailure(uint16_t dosError) {
    switch (dosError) {
        case 0x02: case 0x03: return "Bad command or file name";
        case 0x05: return "Access denied";
        case 0x07: return "Memory allocation error";
        case 0x08: return "Program too big to fit in memory";
        case 0x0B: return "Error in EXE file";
        default: return "EXEC failure";
    }
}

bool endsWithBat(const std::string& path) {
    std::string u = upperAscii(path);
    return u.size() >= 4 && u.compare(u.size() - 4, 4, ".BAT") == 0;
}

}  // namespace

Interpreter::Interpreter(Guest& m, Dos& dos, DosCalls& calls, Environment& env, ShellLink& link)
    : m_(m), dos_(dos), calls_(calls), env_(env), link_(link) {}

std::string Interpreter::prompt() {
    auto dir = calls_.cwd(calls_.currentDrive());
    return (dir ? *dir : std::string(1, char('A' + calls_.currentDrive())) + ":") + ">";
}

void Interpreter::consoleEcho(const std::string& text) {
    link_.setConsoleEcho(true);
    calls_.print(text);
    link_.setConsoleEcho(false);
}

int Interpreter::runLine(const std::string& line) {
    int status = execute(line);
    return batches_.empty() ? status : runBatches();  // a batch file named at the prompt runs to its end
}

int Interpreter::runBatch(const std::string& path, const std::vector<std::string>& args) {
    int status = startBatch(path, args, true);
    return batches_.empty() ? status : runBatches();
}

// ---- batch files ------------------------------------------------------------

// The text of a batch file that is already running on the stack is shared,
// so a file that calls itself costs no host memory per level.
std::shared_ptr<const std::vector<std::string>> Interpreter::batchText(const std::string& path,
                                                                       const std::string& hostKey) {
    for (auto& b : batches_)
        if (b.hostKey == hostKey) return b.lines;
    auto text = calls_.readFile(path);
    if (!text) return nullptr;
    return std::make_shared<const std::vector<std::string>>(batchLines(*text));
}

int Interpreter::startBatch(const std::string& path, const std::vector<std::string>& args, bool call) {
    if (call && batches_.size() >= kMaxBatchNesting) {
        // Each level holds its place in its file, as a command interpreter
        // keeps a batch control block for it; without a bound a file that
        // calls itself would never end.
        say("Batch file nesting too deep");
        batches_.clear();
        batchesAborted_ = true;
        return kFailed;
    }
    std::string key = upperAscii(absolutePath(path));
    auto lines = batchText(path, key);
    if (!lines) {
        say("Batch file missing");
        return kFailed;
    }
    Batch b{path, key, {}, std::move(lines), 0};
    b.params.push_back(path);
    b.params.insert(b.params.end(), args.begin(), args.end());
    if (batches_.empty()) batchEcho_ = promptEcho_;
    if (!call && !batches_.empty()) batches_.back() = std::move(b);  // chaining: the running batch file is replaced
    else batches_.push_back(std::move(b));
    return errorLevel_;
}

// One loop serves every level: a CALL pushes the called file and the loop
// goes on inside it, so nesting costs no host stack.
int Interpreter::runBatches() {
    auto lookup = [this](const std::string& name) { return env_.get(name); };
    while (!batches_.empty() && !exit_) {
        Batch& b = batches_.back();
        if (b.next >= b.lines->size()) {
            batches_.pop_back();
            continue;
        }
        std::string s = trimBlanks((*b.lines)[b.next++]);
        m_.delay(kBatchLineTime);  // reading a line takes time: a looping batch file cannot freeze the machine
        if (s.empty() || s[0] == ':') continue;
        std::string line = expandBatchLine(s, b.params, lookup);
        bool quiet = !line.empty() && line[0] == '@';
        if (quiet) line = trimBlanks(line.substr(1));
        if (batchEcho_ && !quiet) consoleEcho(prompt() + line + "\r\n");
        execute(line);
    }
    batches_.clear();  // EXIT ends the batch files with the interpreter
    bool aborted = batchesAborted_;
    batchesAborted_ = false;
    return aborted ? kFailed : errorLevel_;
}

// ---- one command ---------------------------------------------------------

int Interpreter::execute(const std::string& line) {
    std::string s = trimBlanks(line);
    if (s.empty()) return 0;
    CommandWord cw = splitCommandWord(s);
    const std::string& w = cw.word;
    if (w.size() == 2 && w[1] == ':' && std::isalpha(static_cast<unsigned char>(w[0])) && cw.rest.empty())
        return cmdDrive(w[0]);
    if (w == "ECHO") return cmdEcho(cw.rest);
    if (w == "SET") return cmdSet(cw.rest);
    if (w == "PATH") return cmdPath(cw.rest);
    if (w == "CD" || w == "CHDIR") return cmdCd(cw.rest);
    if (w == "DIR") return cmdDir(cw.rest);
    if (w == "TYPE") return cmdType(cw.rest);
    if (w == "COPY") return cmdCopy(cw.rest);
    if (w == "CLS") return cmdCls();
    if (w == "REM") return 0;
    if (w == "VER") return cmdVer();
    if (w == "IF") return cmdIf(cw.rest);
    if (w == "GOTO") return cmdGoto(cw.rest);
    if (w == "SHIFT") return cmdShift();
    if (w == "EXIT") {
        exit_ = true;
        return errorLevel_;
    }
    if (w == "CALL") {
        CommandWord target = splitCommandWord(cw.rest);
        if (target.word.empty()) return 0;
        for (auto& cand : programCandidates(target.raw, env_.get("PATH").value_or("")))
            if (endsWithBat(cand) && !hasWildcard(cand) && calls_.exists(cand))
                return startBatch(cand, splitWords(target.rest), true);
        return runProgram(target.raw, target.rest);
    }
    return runProgram(cw.raw, cw.rest);
}

int Interpreter::runProgram(const std::string& name, const std::string& tail) {
    std::string found;
    if (!hasWildcard(name)) {
        for (auto& cand : programCandidates(name, env_.get("PATH").value_or(""))) {
            if (calls_.exists(cand)) {
                found = cand;
                break;
            }
        }
    }
    if (found.empty()) {
        say("Bad command or file name");
        return kFailed;
    }
    if (endsWithBat(found)) return startBatch(found, splitWords(tail), false);
    uint16_t err = 0;
    auto code = dos_.exec(absolutePath(found), tail.empty() ? "" : " " + tail, &err);
    if (!code) {
        say(execFailure(err));
        return kFailed;
    }
    errorLevel_ = *code;
    return *code;
}

std::string Interpreter::absolutePath(const std::string& path) {
    int drive = calls_.currentDrive();
    std::string rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
        rest = path.substr(2);
    }
    std::string prefix = std::string(1, char('A' + drive)) + ":";
    if (!rest.empty() && rest[0] == '\\') return prefix + rest;
    std::string dir = calls_.cwd(drive).value_or(prefix + "\\");
    return dir + (dir.back() == '\\' ? "" : "\\") + rest;
}

// ---- internal commands ---------------------------------------------------

int Interpreter::cmdEcho(const std::string& rest) {
    bool& echo = batches_.empty() ? promptEcho_ : batchEcho_;
    std::string u = upperAscii(rest);
    if (rest.empty()) say(echo ? "ECHO is on" : "ECHO is off");
    else if (rest[0] == '.') say(rest.substr(1));
    else if (u == "ON") echo = true;
    else if (u == "OFF") echo = false;
    else say(rest);
    return 0;
}

int Interpreter::cmdSet(const std::string& rest) {
    if (rest.empty()) {
        for (auto& [k, v] : env_.vars()) say(k + "=" + v);
        return 0;
    }
    size_t eq = rest.find('=');
    if (eq == std::string::npos || trimBlanks(rest.substr(0, eq)).empty()) {
        say("Syntax error");
        return kFailed;
    }
    if (!env_.set(trimBlanks(rest.substr(0, eq)), rest.substr(eq + 1))) {
        say("Out of environment space");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdPath(const std::string& rest) {
    if (rest.empty()) {
        auto path = env_.get("PATH");
        say(path && !path->empty() ? "PATH=" + *path : "No Path");
        return 0;
    }
    std::string value = trimBlanks(rest) == ";" ? "" : upperAscii(trimBlanks(rest));
    if (!env_.set("PATH", value)) {
        say("Out of environment space");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdCd(const std::string& rest) {
    std::string arg = splitWords(rest).empty() ? "" : splitWords(rest)[0];
    if (arg.empty() || (arg.size() == 2 && arg[1] == ':')) {
        int drive = arg.empty() ? calls_.currentDrive() : std::toupper(static_cast<unsigned char>(arg[0])) - 'A';
        auto dir = calls_.cwd(drive);
        if (!dir) {
            say("Invalid drive specification");
            return kFailed;
        }
        say(*dir);
        return 0;
    }
    if (!calls_.chdir(arg)) {
        say("Invalid directory");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdDrive(char letter) {
    if (!calls_.setDrive(std::toupper(static_cast<unsigned char>(letter)) - 'A')) {
        say("Invalid drive specification");
        return kFailed;
    }
    return 0;
}

int Interpreter::cmdDir(const std::string& rest) {
    DirListing listing;
    std::string arg;
    for (auto& word : splitWords(rest)) {
        if (word[0] == '/') {
            for (char c : upperAscii(word))
                if (c == 'W') listing.wide = true;
        } else if (arg.empty()) {
            arg = word;
        }
    }
    std::string pattern = arg;
    if (arg.empty()) {
        pattern = "*.*";
    } else if (arg.back() == '\\' || arg.back() == ':') {
        pattern = arg + "*.*";
    } else if (!hasWildcard(arg)) {
        auto hit = calls_.find(arg, kAttrDirectory);
        size_t sep = arg.find_last_of(":\\");
        std::string last = sep == std::string::npos ? arg : arg.substr(sep + 1);
        if (hit.size() == 1 && hit[0].isDir() && last != "." && last != "..") pattern = arg + "\\*.*";
        else if (last == "." || last == "..") pattern = arg + "\\*.*";
        else if (last.find('.') == std::string::npos) pattern = arg + ".*";
    }
    size_t sep = pattern.find_last_of(":\\");
    std::string dirPart = sep == std::string::npos ? "" : pattern.substr(0, sep + 1);
    listing.directory = absolutePath(dirPart);
    if (listing.directory.size() > 3 && listing.directory.back() == '\\') listing.directory.pop_back();
    listing.drive = listing.directory[0];
    listing.entries = calls_.find(pattern, kAttrDirectory);
    listing.bytesFree = calls_.freeBytes(listing.drive - 'A');
    auto lines = formatDirListing(listing);
    if (listing.entries.empty()) {
        for (size_t i = 0; i < 3; ++i) say(lines[i]);
        say("File not found");
        return kFailed;
    }
    for (auto& l : lines) say(l);
    return 0;
}

int Interpreter::cmdType(const std::string& rest) {
    auto words = splitWords(rest);
    if (words.empty()) {
        say("Required parameter missing");
        return kFailed;
    }
    auto text = calls_.readFile(words[0]);
    if (!text) {
        say("File not found - " + words[0]);
        return kFailed;
    }
    size_t eof = text->find('\x1A');
    calls_.print(eof == std::string::npos ? *text : text->substr(0, eof));
    return 0;
}

// COPY SOURCE [TARGET]: files (a wildcard, or a directory's files) into a
// directory, or one file to a new name; switches change nothing here. The
// bytes go through DOS as any program's would, so a real program copies
// like a native one.
int Interpreter::cmdCopy(const std::string& rest) {
    std::vector<std::string> args;
    for (auto& word : splitWords(rest))
        if (word[0] != '/') args.push_back(word);
    if (args.empty() || args.size() > 2) {
        say(args.empty() ? "Required parameter missing" : "Too many parameters");
        return kFailed;
    }
    std::string source = args[0];
    if (!hasWildcard(source)) {
        auto hit = calls_.find(source, kAttrDirectory);
        if (hit.size() == 1 && hit[0].isDir()) source += "\\*.*";
    }
    size_t sep = source.find_last_of(":\\");
    std::string sourceDir = sep == std::string::npos ? "" : source.substr(0, sep + 1);
    std::vector<FoundFile> files = calls_.find(source, 0);
    if (files.empty()) {
        say("File not found - " + args[0]);
        return kFailed;
    }
    std::string target = args.size() > 1 ? args[1] : "";
    bool intoDirectory = target.empty() || target.back() == '\\' || target.back() == ':';
    if (!intoDirectory) {
        auto hit = calls_.find(target, kAttrDirectory);
        intoDirectory = hit.size() == 1 && hit[0].isDir();
    }
    if (!intoDirectory && files.size() > 1) {
        say("Cannot copy several files into one file");
        return kFailed;
    }
    std::string targetDir = target;
    if (intoDirectory && !target.empty() && target.back() != '\\' && target.back() != ':') targetDir += "\\";
    size_t copied = 0;
    for (const FoundFile& f : files) {
        std::string from = sourceDir + f.name, to = intoDirectory ? targetDir + f.name : target;
        if (upperAscii(absolutePath(from)) == upperAscii(absolutePath(to))) {
            say("File cannot be copied onto itself");
            break;
        }
        if (std::string why = copyFile(from, to); !why.empty()) {
            say(why);
            break;
        }
        ++copied;
    }
    say("        " + std::to_string(copied) + " file(s) copied");
    return copied == files.size() ? 0 : kFailed;
}

std::string Interpreter::copyFile(const std::string& from, const std::string& to) {
    constexpr uint16_t kBufferParas = 0x200;  // 8K a pass
    auto in = calls_.openForReading(from);
    if (!in) return "File not found - " + from;
    auto buffer = calls_.allocate(kBufferParas);
    if (!buffer) {
        calls_.close(*in);
        return "Insufficient memory";
    }
    std::string why;
    if (auto out = calls_.create(to)) {
        FarPtr at(*buffer, 0);
        for (;;) {
            auto got = calls_.read(*in, at, kBufferParas * 16u);
            if (!got) {
                why = "Read error - " + from;
                break;
            }
            if (*got == 0) break;
            auto put = calls_.write(*out, at, *got);
            if (!put || *put < *got) {
                why = "Insufficient disk space";
                break;
            }
        }
        calls_.close(*out);
        if (!why.empty()) calls_.remove(to);
    } else {
        why = "File creation error - " + to;
    }
    calls_.free(*buffer);
    calls_.close(*in);
    return why;
}

int Interpreter::cmdCls() {
    Regs r;
    r.ax = 0x0F00;
    m_.intr(0x10, r);
    uint8_t cols = r.ah() ? r.ah() : 80, page = r.bh();
    uint8_t rows = m_.mem().rd8(FarPtr(0x40, 0x84));
    if (rows == 0) rows = 24;  // last row index, as the data area keeps it
    Regs s;
    s.ax = 0x0600;
    s.bx = 0x0700;
    s.cx = 0;
    s.dx = uint16_t((rows << 8) | uint8_t(cols - 1));
    m_.intr(0x10, s);
    Regs c;
    c.ax = 0x0200;
    c.bx = uint16_t(page << 8);
    c.dx = 0;
    m_.intr(0x10, c);
    return 0;
}

int Interpreter::cmdVer() {
    auto [major, minor] = calls_.version();
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d.%02d", major, minor);
    say("");
    say(std::string("VT-DOS Version ") + buf);
    say("");
    return 0;
}

int Interpreter::cmdIf(const std::string& rest) {
    auto c = parseIf(rest);
    if (!c) {
        say("Syntax error");
        return kFailed;
    }
    bool holds = false;
    switch (c->kind) {
    case IfClause::Kind::ErrorLevel: holds = errorLevel_ >= c->level; break;
    case IfClause::Kind::Exist: holds = calls_.exists(c->left); break;
    case IfClause::Kind::Equal: holds = c->left == c->right; break;
    }
    if (c->negate) holds = !holds;
    return holds ? execute(c->command) : 0;
}

int Interpreter::cmdGoto(const std::string& rest) {
    if (batches_.empty()) return 0;
    auto words = splitWords(rest);
    std::string label = words.empty() ? "" : upperAscii(words[0]);
    if (!label.empty() && label[0] == ':') label = label.substr(1);
    Batch& b = batches_.back();
    for (size_t i = 0; i < b.lines->size(); ++i) {
        std::string l = trimBlanks((*b.lines)[i]);
        if (l.empty() || l[0] != ':') continue;
        auto target = splitWords(l.substr(1));
        if (!target.empty() && upperAscii(target[0]) == label) {
            b.next = i + 1;
            return 0;
        }
    }
    say("Label not found");
    batches_.pop_back();
    return kFailed;
}

int Interpreter::cmdShift() {
    if (!batches_.empty() && !batches_.back().params.empty())
        batches_.back().params.erase(batches_.back().params.begin());
    return 0;
}

}  // namespace vt
