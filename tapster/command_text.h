// Reading the arguments of TAPSTER's commands: unsigned and signed decimal
// numbers, a comma that may have blanks or tabs around it, and switches
// ("on", "+", "off", "-") that follow their keyword directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt::tapster {

// A run of decimal digits at the start of `text` (taken off it), at most
// 65535; nothing when there is no digit or the number does not fit.
std::optional<uint16_t> takeUnsigned(std::string_view& text);
// The same with an optional minus sign, -32768..32767.
std::optional<int16_t> takeSigned(std::string_view& text);
// A comma with blanks or tabs around it; false (nothing taken) when there is
// no comma.
bool takeComma(std::string_view& text);
// "on"/"+" (true), "off"/"-" (false); nothing for anything else.
std::optional<bool> parseSwitch(std::string_view text);
// Two numbers separated by a comma, and nothing after them.
std::optional<std::pair<uint16_t, uint16_t>> parseNumberPair(std::string_view text);
// A to Z made lower case, nothing else changed.
std::string lowerAscii(std::string_view text);

}  // namespace vt::tapster
