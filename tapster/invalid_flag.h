// What TAPSTER shows for a command line it cannot use: the blinking marker
// at the cursor and "Invalid <word>.", and the usage text.
#pragma once

#include <string>

#include "lib/runtime/dos_calls.h"

namespace vt::tapster {

extern const char kUsageText[];

// Three blanks, two horizontal lines and a right-pointing triangle (the
// non-blanks blinking on the attribute under the cursor), two blanks, then
// "Invalid <word>." through DOS.
void reportInvalidFlag(Guest& m, DosCalls& dos, const std::string& errorWord);

}  // namespace vt::tapster
