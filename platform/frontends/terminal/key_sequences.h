// Key names for the escape sequences terminals send for cursor, editing and
// function keys, in the session's naming ("Up", "Ctrl+F5", "Shift+Tab").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vt {

// "CSI params final", params already split at ';' (an empty one is 0).
std::optional<std::string> csiKeyName(const std::vector<int>& params, char final);

// "ESC O final" (application cursor keys, xterm F1-F4).
std::optional<std::string> ss3KeyName(char final);

// "ESC [ [ final": the Linux console's F1-F5.
std::optional<std::string> linuxConsoleKeyName(char final);

// The key for ESC followed by `byte` (Alt held, sent as an ESC prefix), or
// nullopt when the pair means nothing more than Esc and then that byte.
std::optional<std::string> altKeyName(char byte);

}  // namespace vt
