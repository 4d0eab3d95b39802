// A command line split as the interpreter runs it: the commands of a pipe
// (A | B | C) and the redirections of standard input and output, kept free
// of the machine so it can be checked on its own.
//
// As in DOS, a redirection may stand anywhere on the line and is taken out
// of the command's text (the blank before it stays): the input file feeds
// the first command, the output file takes the last command's output, and a
// later redirection of a kind replaces an earlier one. Text between double
// quotes is taken as it stands, so FIND "a|b" searches for "a|b".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vt {

struct OutputRedirection {
    std::string file;
    bool append = false;  // >> rather than >
};

struct Pipeline {
    std::vector<std::string> commands;  // one or more, in pipe order
    std::optional<std::string> input;
    std::optional<OutputRedirection> output;
    bool redirected() const { return commands.size() > 1 || input || output; }
};

// nullopt for a line DOS calls a syntax error: a redirection without a file
// name (or with a quote in it), a pipe with nothing on one side of it.
std::optional<Pipeline> parsePipeline(const std::string& line);

}  // namespace vt
