// TAPDEMO: the kit's demonstration of TAPSTER. An ordinary text-mode menu
// program with no touch code of its own: it prints Tapster's commands (two
// lead-in characters, the command, "/") to load its target file and wait
// for a touch, and reads the zone's text back as keys with the ordinary
// keyboard input. Without Tapster it works from the keyboard alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos/program.h"

namespace vt {

// The menu's target file, shipped beside the program as TAPDEMO.BIN: one
// zone a menu box, in text cells (1-80 x 1-25), typing the box's key.
std::vector<uint8_t> tapdemoTargetFile();

ProgramEntry tapdemoEntry();
// Adds TAPDEMO to the programs DOS can run.
void registerTapdemo(ProgramRegistry& registry);

}  // namespace vt
