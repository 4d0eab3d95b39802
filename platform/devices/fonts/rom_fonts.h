// The character sets of the PC's video hardware: code page 437 in the three
// cell heights the adapters use, one byte per glyph row, bit 7 the leftmost
// dot. The PC adapters' character generator draws from them
// (character_rom.h) and the video BIOS puts them in its ROM. The arrays are
// generated at build time from the system's console fonts.
#pragma once

#include <array>
#include <cstdint>

namespace vt::fonts {

extern const std::array<uint8_t, 256 * 8> kCp437Font8x8;    // CGA, and 43/50-line EGA/VGA text
extern const std::array<uint8_t, 256 * 14> kCp437Font8x14;  // MDA and EGA text
extern const std::array<uint8_t, 256 * 16> kCp437Font8x16;  // VGA text

}  // namespace vt::fonts
