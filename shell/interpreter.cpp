// Command lines: pipes and redirections, the internal commands' table,
// programs, and Ctrl-C.
#include "shell/interpreter.h"

#include <cctype>

#include "platform/pc/shell_link.h"
#include "shell/command_line.h"
#include "shell/pipeline.h"
#include "shell/standard_streams.h"

namespace vt {

namespace {

constexpr uint16_t kAttrDirectory = 0x10;
constexpr uint8_t kCtrlC = 0x03;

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

}  // namespace

Interpreter::Interpreter(Guest& m, Dos& dos, DosCalls& calls, Environment& env, ShellLink& link)
    : m_(m), dos_(dos), calls_(calls), env_(env), link_(link) {
    Regs r;
    r.ax = 0x6200;
    m_.intr(0x21, r);
    psp_ = r.bx;
}

const std::vector<Interpreter::InternalCommand>& Interpreter::internalCommands() {
    static const std::vector<InternalCommand> commands = {
        {"ECHO", &Interpreter::cmdEcho},       {"SET", &Interpreter::cmdSet},
        {"PATH", &Interpreter::cmdPath},       {"PROMPT", &Interpreter::cmdPrompt},
        {"CD", &Interpreter::cmdCd},           {"CHDIR", &Interpreter::cmdCd},
        {"MD", &Interpreter::cmdMd},           {"MKDIR", &Interpreter::cmdMd},
        {"RD", &Interpreter::cmdRd},           {"RMDIR", &Interpreter::cmdRd},
        {"DIR", &Interpreter::cmdDir},         {"TYPE", &Interpreter::cmdType},
        {"COPY", &Interpreter::cmdCopy},       {"DEL", &Interpreter::cmdDel},
        {"ERASE", &Interpreter::cmdDel},       {"REN", &Interpreter::cmdRen},
        {"RENAME", &Interpreter::cmdRen},      {"VOL", &Interpreter::cmdVol},
        {"CLS", &Interpreter::cmdCls},         {"REM", &Interpreter::cmdRem},
        {"VER", &Interpreter::cmdVer},         {"DATE", &Interpreter::cmdDate},
        {"TIME", &Interpreter::cmdTime},       {"BREAK", &Interpreter::cmdBreak},
        {"VERIFY", &Interpreter::cmdVerify},   {"CTTY", &Interpreter::cmdCtty},
        {"LOADHIGH", &Interpreter::cmdLoadHigh}, {"LH", &Interpreter::cmdLoadHigh},
        {"IF", &Interpreter::cmdIf},           {"GOTO", &Interpreter::cmdGoto},
        {"SHIFT", &Interpreter::cmdShift},     {"CALL", &Interpreter::cmdCall},
        {"FOR", &Interpreter::cmdFor},         {"PAUSE", &Interpreter::cmdPause},
        {"EXIT", &Interpreter::cmdExit},
    };
    return commands;
}

void Interpreter::consoleEcho(const std::string& text) {
    link_.setConsoleEcho(true);
    calls_.print(text);
    link_.setConsoleEcho(false);
}

int Interpreter::runLine(const std::string& line) {
    interrupted_ = endBatches_ = false;
    int status = execute(line);
    return batches_.empty() ? status : runBatches();  // a batch file named at the prompt runs to its end
}

int Interpreter::runBatch(const std::string& path, const std::vector<std::string>& args) {
    interrupted_ = endBatches_ = false;
    int status = startBatch(path, args, true);
    return batches_.empty() ? status : runBatches();
}

// ---- one command line ------------------------------------------------------

int Interpreter::execute(const std::string& line) {
    std::string s = trimBlanks(line);
    if (s.empty()) return 0;
    auto pipeline = parsePipeline(s);
    if (!pipeline) {
        complain("Syntax error");
        return kFailed;
    }
    return pipeline->redirected() ? runPipeline(*pipeline) : runCommand(pipeline->commands[0]);
}

// Each command of a pipe writes a file the next one reads, one after the
// other, as DOS runs a pipe; each file goes once the command after it has
// read it. A redirection of input feeds the first command, one of output
// takes the last one's.
int Interpreter::runPipeline(const Pipeline& pipeline) {
    int status = 0;
    std::string feeding;  // the file the command before wrote
    const size_t count = pipeline.commands.size();
    for (size_t i = 0; i < count && !stopped(); ++i) {
        StandardStreams streams(calls_);
        std::string error, written;
        if (i > 0) {
            error = streams.readFrom(feeding).empty() ? "" : "Intermediate file error during pipe";
        } else if (pipeline.input) {
            error = streams.readFrom(*pipeline.input);
        }
        if (error.empty() && i + 1 < count) {
            auto file = makePipeFile();
            error = file ? streams.writeTo(file->first) : "Intermediate file error during pipe";
            if (file) written = file->second;
        } else if (error.empty() && pipeline.output) {
            error = streams.writeTo(pipeline.output->file, pipeline.output->append);
        }
        if (error.empty()) status = runCommand(pipeline.commands[i]);
        streams.restore();
        if (!feeding.empty()) calls_.remove(feeding);
        feeding = written;
        if (!error.empty()) {
            complain(error);
            status = kFailed;
            break;
        }
    }
    if (!feeding.empty()) calls_.remove(feeding);
    return status;
}

std::optional<std::pair<uint16_t, std::string>> Interpreter::makePipeFile() {
    if (auto temp = env_.get("TEMP"); temp && !temp->empty())
        if (auto file = calls_.createUnique(*temp)) return file;
    return calls_.createUnique(std::string(1, char('A' + calls_.currentDrive())) + ":\\");
}

int Interpreter::runCommand(const std::string& text) {
    if (trimBlanks(text).empty()) return 0;
    CommandWord cw = splitCommandWord(text);
    const std::string& w = cw.word;
    if (w.size() == 2 && w[1] == ':' && std::isalpha(static_cast<unsigned char>(w[0])) && cw.rest.empty())
        return cmdDrive(w[0]);
    for (const InternalCommand& c : internalCommands())
        if (w == c.name) return (this->*c.run)(cw.tail);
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
        complain("Bad command or file name");
        return kFailed;
    }
    if (isBatchFile(found)) return startBatch(found, splitWords(tail), false);
    uint16_t err = 0;
    auto code = dos_.exec(absolutePath(found), tail.empty() ? "" : " " + tail, &err);
    if (!code) {
        complain(execFailure(err));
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

std::string Interpreter::filesPattern(const std::string& arg) {
    if (arg.empty() || arg.back() == '\\' || arg.back() == ':') return arg + "*.*";
    if (!hasWildcard(arg)) {
        auto hit = calls_.find(arg, kAttrDirectory);
        if (hit.size() == 1 && hit[0].isDir()) return arg + "\\*.*";
    }
    return arg;
}

bool Interpreter::confirm(const std::string& question) {
    for (;;) {
        calls_.print(question);
        Regs flush;
        flush.ax = 0x0C00;  // what was typed before the question does not answer it
        m_.intr(0x21, flush);
        std::string answer = trimBlanks(calls_.readLine(120));
        // A redirected input that gives nothing more (a file that ended,
        // NUL) answers no.
        if (answer.empty() && calls_.isConsoleInput(0)) continue;
        char c = answer.empty() ? 'N' : char(std::toupper(static_cast<unsigned char>(answer[0])));
        calls_.print("\r\n");
        if (c == 'Y' || c == 'N') return c == 'Y';
    }
}

// ---- Ctrl-C ---------------------------------------------------------------

void Interpreter::ctrlBreak(Regs& r) {
    r.setCf(false);
    if (asking_) return;  // a second Ctrl-C while the question waits changes nothing
    if (!batches_.empty() && askEndBatch()) endBatches_ = true;
    Regs current;
    current.ax = 0x6200;
    m_.intr(0x21, current);
    if (current.bx != psp_) {
        r.setCf(true);  // the program running ends
    } else {
        // The interpreter's own call was interrupted, and DOS makes it again
        // when this returns: a status check takes its place, so the command
        // (PAUSE's key, TYPE's output) comes back at once and stops.
        r.ax = 0x0B00;
    }
    interrupted_ = true;  // and the pipe or FOR it ran in
}

// "Terminate batch job (Y/N)?" on the console, answered from the keyboard
// whatever standard input is.
bool Interpreter::askEndBatch() {
    asking_ = true;
    char answer = 0;
    while (answer != 'Y' && answer != 'N') {
        calls_.print(2, "\r\nTerminate batch job (Y/N)? ");
        Regs key;
        key.ax = 0x0000;
        m_.intr(0x16, key);
        answer = char(std::toupper(key.al()));
        if (key.al() >= 0x20) calls_.print(2, std::string(1, char(key.al())));
    }
    calls_.print(2, "\r\n");
    asking_ = false;
    return answer == 'Y';
}

bool Interpreter::breakKeyWaiting() {
    Regs peek;
    peek.ax = 0x0100;
    m_.intr(0x16, peek);
    if (peek.zf() || peek.al() != kCtrlC) return false;
    Regs take;
    take.ax = 0x0000;
    m_.intr(0x16, take);
    calls_.print("^C\r\n");
    return true;
}

}  // namespace vt
