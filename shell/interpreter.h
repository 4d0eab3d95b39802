// The command interpreter's engine: command lines with their pipes and
// redirections, internal commands, batch files with their parameters,
// labels, GOTO and FOR, and programs found through PATH.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"
#include "lib/runtime/dos_calls.h"
#include "shell/environment.h"

namespace vt {

class ShellLink;
struct Pipeline;

class Interpreter {
public:
    Interpreter(Guest& m, Dos& dos, DosCalls& calls, Environment& env, ShellLink& link);

    // Runs one command line as typed at the prompt (a batch file it names
    // runs to its end). Returns the command's outcome: a program's exit
    // code, ERRORLEVEL after a batch file, 0 for an internal command, 1 for
    // a command that failed (not found, bad syntax, ...).
    int runLine(const std::string& line);
    // Runs a batch file from the prompt, as AUTOEXEC.BAT is run at boot.
    int runBatch(const std::string& path, const std::vector<std::string>& args);

    bool exitRequested() const { return exit_; }
    int errorLevel() const { return errorLevel_; }
    // ECHO state at the prompt (ECHO OFF there hides the prompt).
    bool promptEcho() const { return promptEcho_; }
    // The prompt as PROMPT sets it ($P$G when it does not).
    std::string prompt();

    // Ctrl-C, reported through the interpreter's own INT 23h routine (`r`
    // as the routine got it). While a batch file runs it asks on the
    // console whether to end it. A program running then ends (CF set, DOS's
    // abort); an internal command of the interpreter's stops where it next
    // looks, and DOS goes on with the call it was in. Either way the rest of
    // a pipe or a FOR loop does not run.
    void ctrlBreak(Regs& r);

private:
    static constexpr int kFailed = 1;  // the outcome of a command that failed

    struct Batch {
        std::string path;
        std::string hostKey;                                   // absolute upper-case path: one text per file
        std::vector<std::string> params;                       // %0..%n
        std::shared_ptr<const std::vector<std::string>> lines;  // shared by the levels of a file calling itself
        size_t next = 0;
    };
    // An internal command gets the rest of its line after its name, with
    // the blanks that end it (ECHO and SET keep them, as in DOS).
    using Command = int (Interpreter::*)(const std::string& rest);
    struct InternalCommand {
        const char* name;
        Command run;
    };
    static const std::vector<InternalCommand>& internalCommands();

    // ---- command lines (interpreter.cpp) -------------------------------------
    // One line: its pipes and redirections, then its commands.
    int execute(const std::string& line);
    int runPipeline(const Pipeline& pipeline);
    // A file for one step of a pipe, made in %TEMP% or the current drive's
    // root: its handle and name.
    std::optional<std::pair<uint16_t, std::string>> makePipeFile();
    // One command, its redirections already in place.
    int runCommand(const std::string& text);
    int runProgram(const std::string& name, const std::string& tail);
    std::string absolutePath(const std::string& path);
    // A file argument as the pattern of the files it names: a directory, a
    // drive or a path ending in '\' names the files in it.
    std::string filesPattern(const std::string& arg);
    void say(const std::string& line) { calls_.print(line + "\r\n"); }
    // Error messages go to standard error, as DOS's interpreter sends them.
    void complain(const std::string& line) { calls_.print(2, line + "\r\n"); }
    void consoleEcho(const std::string& text);
    // Y or N typed after `question` at standard input (a line, as DOS reads
    // it); asks again after anything else; false once a redirected input
    // gives nothing more (a file that ended, NUL).
    bool confirm(const std::string& question);
    // Ctrl-C typed between two batch lines: taken from the keyboard's buffer.
    bool breakKeyWaiting();
    bool askEndBatch();
    bool stopped() const { return interrupted_ || endBatches_ || exit_; }

    // ---- batch files (interpreter_batch.cpp) -----------------------------------
    // Runs the batch files on the stack, a called one before the rest of
    // its caller, until none is left; returns the outcome of the batch file
    // the prompt started.
    int runBatches();
    // Puts a batch file on the stack (CALL, or the first one) or in place of
    // the running one (a plain batch name chains); runBatches runs it.
    int startBatch(const std::string& path, const std::vector<std::string>& args, bool call);
    std::shared_ptr<const std::vector<std::string>> batchText(const std::string& path, const std::string& hostKey);
    int cmdCall(const std::string& rest);
    int cmdIf(const std::string& rest);
    int cmdGoto(const std::string& rest);
    int cmdShift(const std::string& rest);
    int cmdFor(const std::string& rest);
    int cmdPause(const std::string& rest);
    int cmdExit(const std::string& rest);

    // ---- files and directories (interpreter_files.cpp) -------------------------
    int cmdCd(const std::string& rest);
    int cmdMd(const std::string& rest);
    int cmdRd(const std::string& rest);
    // MD and RD: one directory, the DOS call, the message when it fails.
    int directoryCommand(const std::string& rest, bool (DosCalls::*call)(const std::string&),
                         const std::string& failure);
    int cmdDir(const std::string& rest);
    int cmdType(const std::string& rest);
    int cmdCopy(const std::string& rest);
    // Copies one file through a memory block of the shell's; "" or the
    // message of what failed.
    std::string copyFile(const std::string& from, const std::string& to);
    int cmdDel(const std::string& rest);
    int cmdRen(const std::string& rest);
    int cmdVol(const std::string& rest);
    int cmdDrive(char letter);

    // ---- the session's settings (interpreter_settings.cpp) ---------------------
    int cmdEcho(const std::string& rest);
    int cmdSet(const std::string& rest);
    int cmdPath(const std::string& rest);
    int cmdPrompt(const std::string& rest);
    int cmdCls(const std::string& rest);
    int cmdVer(const std::string& rest);
    int cmdDate(const std::string& rest);
    int cmdTime(const std::string& rest);
    // DATE and TIME: the text given, or lines read after `ask` until one is
    // empty or `set` takes it; each refused is reported as `refused`.
    int setClock(const std::string& given, const std::string& ask, const std::string& refused,
                 const std::function<bool(const std::string&)>& set);
    int cmdBreak(const std::string& rest);
    int cmdVerify(const std::string& rest);
    // BREAK and VERIFY: `setting` sets the flag (nullopt: leaves it) and
    // returns what it is.
    int onOffSetting(const std::string& rest, const std::string& name,
                     const std::function<bool(std::optional<bool>)>& setting);
    int cmdCtty(const std::string& rest);
    int cmdLoadHigh(const std::string& rest);
    int cmdRem(const std::string&) { return 0; }
    std::string versionText();

    Guest& m_;
    Dos& dos_;
    DosCalls& calls_;
    Environment& env_;
    ShellLink& link_;
    uint16_t psp_ = 0;  // the interpreter's own
    std::vector<Batch> batches_;
    bool batchesAborted_ = false;  // nesting too deep ended every batch file
    bool batchEcho_ = true;
    bool promptEcho_ = true;
    bool exit_ = false;
    bool inFor_ = false;
    bool interrupted_ = false;  // Ctrl-C during an internal command
    bool endBatches_ = false;   // Ctrl-C answered Y: every batch file ends
    bool asking_ = false;       // Ctrl-C's question is on the screen
    int errorLevel_ = 0;
};

}  // namespace vt
