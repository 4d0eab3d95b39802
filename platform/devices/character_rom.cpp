/*
 * Maps each adapter to its character ROM: the 14-line font for MDA and Hercules, the 8-line font
 * for any other adapter.
 */
#include "platform/devices/character_rom.h"

#include "platform/devices/fonts/rom_fonts.h"

namespace vt {

CharacterRom characterRomOf(Adapter adapter) {
    if (adapter == Adapter::MDA || adapter == Adapter::Hercules) return {fonts::kCp437Font8x14, 14};
    return {fonts::kCp437Font8x8, 8};
}

}  // namespace vt
