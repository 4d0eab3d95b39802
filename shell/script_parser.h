// Scenario scripts: one command per line, '#' starts a comment line, an
// argument with blanks is written in double quotes. The whole script is
// checked before anything runs, so a malformed line never leaves a half-run
// scenario behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/regs.h"

namespace vt {

struct ScriptStep {
    int line = 0;                   // 1-based line in the script file
    std::string verb;               // "exec", "wait-text", ...
    std::vector<std::string> args;  // quotes removed
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::optional<ScriptError> error;  // the first malformed line
};

ParsedScript parseScript(const std::string& text);

// Argument forms shared by the parser's checks and the runner.
std::optional<long> parseDecimal(const std::string& s);
std::optional<unsigned long> parseHex(const std::string& s, size_t maxDigits);
// "SSSS:OOOO" (hex).
std::optional<std::pair<uint16_t, uint16_t>> parseSegOff(const std::string& s);
// "REG=VALUE" split at the first '=', the name upper-cased; nullopt without '='.
std::optional<std::pair<std::string, std::string>> splitRegArg(const std::string& s);
// The registers `int` prints after the interrupt, in printing order; `int`
// also sets BP, which it does not print.
struct ScriptRegister {
    const char* name;
    uint16_t Regs::*field;
};
extern const ScriptRegister kPrintedRegisters[8];
// The 16-bit register with that upper-case name (a printed one, or BP when
// `withBp`), or nullptr.
uint16_t Regs::*findRegister(const std::string& name, bool withBp);
// The escapes of `type`: \r \n \e \t \\ \xNN. nullopt on a bad escape.
std::optional<std::string> unescapeKeys(const std::string& s);

}  // namespace vt
