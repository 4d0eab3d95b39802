// How one text attribute byte looks on an ANSI terminal: the SGR sequence
// that sets it, and whether the character is shown at all.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

struct CellStyle {
    std::string sgr;      // complete "ESC [ ... m", starting from a reset
    bool hidden = false;  // draw a blank instead of the character
};

// Colour adapters: foreground in bits 0-3, background in bits 4-6, bit 7
// blinks when `blinkEnabled`, else it brightens the background.
// Monochrome adapters: the MDA meanings (underline, intense, reverse,
// invisible) on the terminal's own colours.
CellStyle styleForAttribute(uint8_t attribute, bool blinkEnabled, bool monochrome);

}  // namespace vt
