// TAPSTER's command line: -b count,bytes, -c lead-in, -i interrupt (hex),
// -x and -h; letters in either case, blanks allowed between the minus sign,
// the letter and the value; after the flags only blanks or a semicolon.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vt::tapster {

struct Flags {
    enum class Action { Install, Remove, Usage } action = Action::Install;
    std::optional<std::pair<uint16_t, uint16_t>> buffers;  // count, bytes
    std::optional<uint8_t> leadIn;
    std::optional<uint8_t> interrupt;
};

struct ParsedFlags {
    Flags flags;
    std::string errorWord;  // "flag", "buffer flag", ...; empty when valid
    bool valid() const { return errorWord.empty(); }
};

// At most the first 40 characters of the tail are read.
ParsedFlags parseFlags(const std::string& commandTail);

}  // namespace vt::tapster
