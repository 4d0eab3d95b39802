// Batch files and the commands that steer them: CALL, IF, GOTO, SHIFT, FOR,
// PAUSE and EXIT.
#include "shell/command_line.h"
#include "shell/file_names.h"
#include "shell/for_loop.h"
#include "shell/interpreter.h"

namespace vt {

namespace {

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

}  // namespace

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
        complain("Batch file nesting too deep");
        batches_.clear();
        batchesAborted_ = true;
        return kFailed;
    }
    std::string key = upperAscii(absolutePath(path));
    auto lines = batchText(path, key);
    if (!lines) {
        complain("Batch file missing");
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
// goes on inside it, so nesting costs no host stack. Ctrl-C typed between
// two lines asks whether to end the batch files, as one typed during a
// command does.
int Interpreter::runBatches() {
    auto lookup = [this](const std::string& name) { return env_.get(name); };
    while (!batches_.empty() && !exit_) {
        if (breakKeyWaiting() && askEndBatch()) endBatches_ = true;
        if (endBatches_) break;
        interrupted_ = false;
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
        if (!interrupted_) execute(line);  // Ctrl-C while the line was shown skips it
    }
    batches_.clear();  // EXIT, or Ctrl-C answered Y, ends the batch files
    interrupted_ = endBatches_ = false;
    bool aborted = batchesAborted_;
    batchesAborted_ = false;
    return aborted ? kFailed : errorLevel_;
}

int Interpreter::cmdCall(const std::string& rest) {
    CommandWord target = splitCommandWord(rest);
    if (target.word.empty()) return 0;
    for (auto& cand : programCandidates(target.raw, env_.get("PATH").value_or("")))
        if (isBatchFile(cand) && !hasWildcard(cand) && calls_.exists(cand))
            return startBatch(cand, splitWords(target.rest), true);
    return runProgram(target.raw, target.rest);
}

int Interpreter::cmdIf(const std::string& rest) {
    auto c = parseIf(rest);
    if (!c) {
        complain("Syntax error");
        return kFailed;
    }
    bool holds = false;
    switch (c->kind) {
    case IfClause::Kind::ErrorLevel: holds = errorLevel_ >= c->level; break;
    case IfClause::Kind::Exist: holds = calls_.exists(c->left); break;
    case IfClause::Kind::Equal: holds = c->left == c->right; break;
    }
    if (c->negate) holds = !holds;
    return holds ? runCommand(c->command) : 0;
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
    complain("Label not found");
    batches_.pop_back();
    return kFailed;
}

int Interpreter::cmdShift(const std::string&) {
    if (!batches_.empty() && !batches_.back().params.empty())
        batches_.back().params.erase(batches_.back().params.begin());
    return 0;
}

// FOR %V IN (set) DO command: the command once for each item of the set,
// a wildcard standing for the names of the files it matches (with the path
// written before it). In a batch file with ECHO ON each command is shown
// as it runs.
int Interpreter::cmdFor(const std::string& rest) {
    if (inFor_) {  // and the loop around it ends
        inFor_ = false;
        complain("FOR cannot be nested");
        return kFailed;
    }
    auto loop = parseFor(rest);
    if (!loop) {
        complain("Syntax error");
        return kFailed;
    }
    inFor_ = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{inFor_};
    int status = 0;
    for (const std::string& item : loop->items) {
        std::vector<std::string> names;
        if (hasWildcard(item)) {
            for (const FoundFile& f : calls_.find(item, 0)) names.push_back(directoryPart(item) + f.name);
        } else {
            names.push_back(item);
        }
        for (const std::string& name : names) {
            if (stopped() || !inFor_) return status;
            std::string command = substituteForVariable(loop->command, loop->variable, name);
            if (!batches_.empty() && batchEcho_) consoleEcho(prompt() + command + "\r\n");
            status = runCommand(command);
        }
    }
    return status;
}

// PAUSE waits for a key at standard input (a redirected input gives its
// next byte).
int Interpreter::cmdPause(const std::string&) {
    calls_.print("Press any key to continue . . .");
    Regs key;
    key.ax = 0x0C08;  // flush, then read without echo (Ctrl-C checked)
    m_.intr(0x21, key);
    Regs flush;
    flush.ax = 0x0C00;  // the rest of an extended key's code goes too
    m_.intr(0x21, flush);
    calls_.print("\r\n");
    return 0;
}

int Interpreter::cmdExit(const std::string&) {
    exit_ = true;
    return errorLevel_;
}

}  // namespace vt
