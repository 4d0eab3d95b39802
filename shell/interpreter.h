// The command interpreter's engine: internal commands, batch files with
// their parameters, labels and GOTO, and programs found through PATH.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "lib/runtime/dos_calls.h"
#include "shell/environment.h"

namespace vt {

class ShellLink;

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
    std::string prompt();

private:
    struct Batch {
        std::string path;
        std::string hostKey;                                   // absolute upper-case path: one text per file
        std::vector<std::string> params;                       // %0..%n
        std::shared_ptr<const std::vector<std::string>> lines;  // shared by the levels of a file calling itself
        size_t next = 0;
    };

    int execute(const std::string& line);
    // Runs the batch files on the stack, a called one before the rest of
    // its caller, until none is left; returns the outcome of the batch file
    // the prompt started.
    int runBatches();
    // Puts a batch file on the stack (CALL, or the first one) or in place of
    // the running one (a plain batch name chains); runBatches runs it.
    int startBatch(const std::string& path, const std::vector<std::string>& args, bool call);
    std::shared_ptr<const std::vector<std::string>> batchText(const std::string& path, const std::string& hostKey);
    int runProgram(const std::string& name, const std::string& tail);
    std::string absolutePath(const std::string& path);
    void say(const std::string& line) { calls_.print(line + "\r\n"); }
    void consoleEcho(const std::string& text);

    int cmdEcho(const std::string& rest);
    int cmdSet(const std::string& rest);
    int cmdPath(const std::string& rest);
    int cmdCd(const std::string& rest);
    int cmdDir(const std::string& rest);
    int cmdType(const std::string& rest);
    int cmdCopy(const std::string& rest);
    // Copies one file through a memory block of the shell's; "" or the
    // message of what failed.
    std::string copyFile(const std::string& from, const std::string& to);
    int cmdCls();
    int cmdVer();
    int cmdIf(const std::string& rest);
    int cmdGoto(const std::string& rest);
    int cmdShift();
    int cmdDrive(char letter);

    Guest& m_;
    Dos& dos_;
    DosCalls& calls_;
    Environment& env_;
    ShellLink& link_;
    std::vector<Batch> batches_;
    bool batchesAborted_ = false;  // nesting too deep ended every batch file
    bool batchEcho_ = true;
    bool promptEcho_ = true;
    bool exit_ = false;
    int errorLevel_ = 0;
};

}  // namespace vt
