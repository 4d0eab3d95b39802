// What VTDRVR's installer shows besides its one-line messages: the quick
// reference (with its key pause) and the invalid-command-line marker.
#pragma once

#include <string>

#include "lib/runtime/dos_calls.h"

namespace vt::vtdrvr {

// The quick reference on standard output; waits for a key after the
// controller lists.
void showQuickReference(DosCalls& dos);

// At the cursor through the video services: three blanks, two horizontal
// lines and a right-pointing triangle, each non-blank with the blink bit
// added to the attribute under the cursor, then two blanks; then
// "Invalid <word>.", and the quick reference.
void reportInvalidCommandLine(Guest& m, DosCalls& dos, const std::string& errorWord);

}  // namespace vt::vtdrvr
