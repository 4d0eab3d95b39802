// The command interpreter's engine: internal commands, batch files with
// their parameters, labels and GOTO, and programs found through PATH.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/runtime/dos_calls.h"
#include "shell/environment.h"

namespace vt {

class ShellLink;

class Interpreter {
public:
    Interpreter(Machine& m, Dos& dos, DosCalls& calls, Environment& env, ShellLink& link);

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
        std::vector<std::string> params;  // %0..%n
        std::vector<std::string> lines;
        size_t next = 0;
    };

    int execute(const std::string& line);
    void runBatches(size_t depth);
    int startBatch(const std::string& path, const std::vector<std::string>& args, bool call);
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
    int cmdCls();
    int cmdVer();
    int cmdIf(const std::string& rest);
    int cmdGoto(const std::string& rest);
    int cmdShift();
    int cmdDrive(char letter);

    Machine& m_;
    Dos& dos_;
    DosCalls& calls_;
    Environment& env_;
    ShellLink& link_;
    std::vector<Batch> batches_;
    bool batchEcho_ = true;
    bool promptEcho_ = true;
    bool exit_ = false;
    int errorLevel_ = 0;
};

}  // namespace vt
