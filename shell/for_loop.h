// FOR %V IN (set) DO command: the loop's parts, kept free of the machine.
// At the prompt the variable is written %V; in a batch file %%V, which the
// batch expansion turns into %V before the interpreter sees the line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vt {

struct ForLoop {
    char variable = 0;
    std::vector<std::string> items;  // the set as written: names, words, wildcards
    std::string command;
};

// nullopt for what DOS calls a syntax error (no %V, IN, parentheses, DO or
// command).
std::optional<ForLoop> parseFor(const std::string& rest);

// The command with every %V (V as written, case and all) replaced by `item`.
std::string substituteForVariable(const std::string& command, char variable, const std::string& item);

}  // namespace vt
