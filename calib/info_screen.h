// The information screen (Alt+D in the menu): the video BIOS's own lines
// from its option ROM, and what the VBE BIOS reports about itself and the
// mode under the menu cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calib/menu.h"

namespace vt::vtalign {

// The option ROM's text lines: runs of printable bytes (20h-7Fh) of more
// than 3 characters ended by 00h or 0Dh, from the 512 bytes at `rom` + 5;
// at most five. Nothing unless the ROM starts with 55h AAh.
std::vector<std::string> optionRomLines(Memory& mem, FarPtr rom);

void InfoScreen(RunContext& run, const MenuState& menu);

}  // namespace vt::vtalign
