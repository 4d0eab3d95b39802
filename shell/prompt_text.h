// The prompt from its PROMPT text: characters as they stand, and $ codes
// for what changes (DOS's set). Kept free of the machine.
#pragma once

#include <string>

namespace vt {

// What the codes show, gathered by the interpreter before it writes the prompt.
struct PromptFacts {
    std::string directory;  // $P: "C:\TOUCH"
    char drive = 'C';       // $N
    std::string date;       // $D: "Tue 03-05-1996"
    std::string time;       // $T: "13:45:07.12"
    std::string version;    // $V
};

// The prompt when PROMPT is not set: the drive and directory, then ">".
inline constexpr const char* kDefaultPrompt = "$P$G";

// $P directory, $N drive, $G >, $L <, $B |, $Q =, $$ $, $_ a new line,
// $E Esc, $H a backspace that erases, $D date, $T time, $V version; the
// letter in either case. An unknown code shows nothing.
std::string expandPrompt(const std::string& format, const PromptFacts& facts);

}  // namespace vt
