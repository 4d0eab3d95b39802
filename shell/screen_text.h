// The text screen as lines of UTF-8 text (code page 437 mapped to Unicode),
// for dumps and for finding text on the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/devices/text_snapshot.h"

namespace vt {

// One line per row, trailing blanks removed.
std::vector<std::string> screenLines(const TextSnapshot& screen);
bool screenContains(const TextSnapshot& screen, const std::string& utf8Text);

}  // namespace vt
