// The character generator of the PC adapters (MDA, Hercules, CGA): a ROM on
// the card that their text modes draw every cell from, 14-line glyphs on the
// monochrome adapters (in 9x14 cells) and 8-line ones on the CGA. The EGA and
// VGA draw from font maps in their plane 2 instead, which their BIOS loads.
#pragma once

#include <cstdint>
#include <span>

#include "platform/devices/video_settings.h"

namespace vt {

struct CharacterRom {
    std::span<const uint8_t> glyphs;  // 256 glyphs of `height` rows, bit 7 the leftmost dot
    int height = 0;

    // A glyph's row of dots; blank below the glyph.
    uint8_t row(uint8_t ch, int line) const {
        return line < height ? glyphs[size_t(ch) * size_t(height) + size_t(line)] : uint8_t(0);
    }
};

// The ROM of a PC adapter (the CGA's for the EGA and VGA, which have none).
CharacterRom characterRomOf(Adapter adapter);

}  // namespace vt
