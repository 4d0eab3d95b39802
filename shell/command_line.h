// Text handling of command lines and batch lines, kept free of the machine
// so it can be checked on its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt {

std::string upperAscii(std::string s);
std::string trimBlanks(const std::string& s);
bool hasWildcard(const std::string& name);  // '*' or '?'
bool isBatchFile(const std::string& path);  // named .BAT

// The longest command line: what the prompt takes, and where an expanded
// batch line is cut.
constexpr size_t kMaxCommandLine = 127;

// Batch expansion: %0-%9 from `params` (missing ones expand to nothing),
// %NAME% from the environment (undefined: nothing), %% to %. A lone % with
// no closing % is dropped, as DOS does. The result is cut at
// kMaxCommandLine characters, as DOS cuts a batch line: a file that calls
// itself with its own line as its parameters cannot double it level after
// level.
std::string expandBatchLine(const std::string& line, const std::vector<std::string>& params,
                            const std::function<std::optional<std::string>(const std::string&)>& lookup);

// The command word and the rest of the line. The word ends at a blank or a
// switch; "CD.." / "CD\" / "ECHO." split the internal command from its
// argument, which is returned with the separator ("." or "\").
struct CommandWord {
    std::string word;  // upper case
    std::string rest;  // after the word, leading blanks removed
    std::string raw;   // the word as written
    std::string tail;  // the rest with the blanks that end the line, which ECHO shows
};
CommandWord splitCommandWord(const std::string& line);

// Blank-separated words (batch parameters, command tails).
std::vector<std::string> splitWords(const std::string& s);

// IF [NOT] ERRORLEVEL n | EXIST file | s1==s2, then the command.
struct IfClause {
    enum class Kind { ErrorLevel, Exist, Equal } kind = Kind::Equal;
    bool negate = false;
    int level = 0;
    std::string left, right;  // EXIST: left is the file
    std::string command;
};
std::optional<IfClause> parseIf(const std::string& rest);

// What COMMAND's own command tail asks for: /P runs AUTOEXEC.BAT first,
// /C runs the rest of the tail as one command line and ends with its exit
// code (the C library's system() and spawn start COMSPEC so). Other words
// (the interpreter's directory, /E:size) change nothing here.
struct ShellStart {
    bool autoexec = false;
    std::optional<std::string> command;
};
ShellStart parseShellTail(const std::string& tail);

// PATH entries in order, empty ones skipped, each ending in a separator.
std::vector<std::string> pathDirectories(const std::string& path);

// Where to look for a command: the names to try (NAME.COM, NAME.EXE,
// NAME.BAT when no extension is given) in each directory to try (the
// current one, then PATH, unless the name carries a drive or directory).
std::vector<std::string> programCandidates(const std::string& name, const std::string& path);

}  // namespace vt
