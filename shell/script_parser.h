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

#include "shell/script_registers.h"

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

// `slide`'s steps: how many when none are given, and at most.
constexpr long kDefaultSlideSteps = 10;
constexpr long kMaxSlideSteps = 1000;

// Argument forms shared by the parser's checks and the runner.
std::optional<long> parseDecimal(const std::string& s);
std::optional<unsigned long> parseHex(const std::string& s, size_t maxDigits);
// "SSSS:OOOO" (hex).
std::optional<std::pair<uint16_t, uint16_t>> parseSegOff(const std::string& s);
// "REG=VALUE" split at the first '=', the name upper-cased; nullopt without '='.
std::optional<std::pair<std::string, std::string>> splitRegArg(const std::string& s);
// "RRGGBB" (hex) as red, green and blue.
struct ScriptColour {
    uint8_t r = 0, g = 0, b = 0;
};
std::optional<ScriptColour> parseColour(const std::string& s);
// The escapes of `type`: \r \n \e \t \\ \xNN. nullopt on a bad escape.
std::optional<std::string> unescapeKeys(const std::string& s);

}  // namespace vt
