// VTSHOW's command line: the arguments joined into one text, each behind
// one blank, scanned left to right; blanks and '-' are skipped and the next
// character, in either case, names an option.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "demo/framework/settings.h"

namespace vt::vtshow {

struct CommandLineResult {
    enum class Outcome { Run, Usage, Message } outcome = Outcome::Run;
    std::string message;  // Outcome::Message: the one line to print (exit code 1)
};

// The command tail as DOS hands it over, rejoined: every argument behind one
// blank.
std::string JoinArguments(const std::string& commandTail);

// Scans `text` into `settings`. `driverAt(n)` tells whether the driver
// answers at interrupt n (for -i).
CommandLineResult ParseCommandLine(const std::string& text, Settings& settings,
                                   const std::function<bool(uint8_t)>& driverAt);

// The usage text, a line an entry.
const std::vector<std::string>& UsageText();

}  // namespace vt::vtshow
