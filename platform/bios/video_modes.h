// The text modes of the video BIOS and what each adapter makes of them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/devices/video.h"

namespace vt {

struct TextMode {
    uint8_t number = 3;
    uint8_t columns = 80;
    bool monochrome = false;   // mode 7: the monochrome display at B000h
    uint8_t modeSelect = 0;    // mode control register value (3x8h), kept at 0040:0065h
};

// The text mode `number`, if the BIOS knows it as one.
std::optional<TextMode> findTextMode(uint8_t number);

// Whether the card can show the mode on the monitor attached: mode 7 needs
// a monochrome display, modes 0-3 a colour one.
inline bool canShow(const VideoCard& card, const TextMode& mode) { return mode.monochrome == card.monoDisplay(); }

// Scan lines of a text screen: 200 (CGA), 350 (MDA, Hercules, EGA), 400 (VGA).
int textScanLines(Adapter adapter);
// Character cell height of the adapter's text modes: 8, 14 or 16.
uint8_t defaultCharHeight(Adapter adapter);

// Bytes of one display page for a text screen, rounded up to 256 bytes as
// the BIOS keeps it at 0040:004Ch (80x25: 1000h).
inline uint16_t textPageSize(int cols, int rows) { return uint16_t(((cols * rows * 2) + 0xFF) & ~0xFF); }

// Display pages that fit the text buffer: 32K on the EGA/VGA (at most 8
// pages), 16K on the CGA, one 4K page on the MDA and Hercules.
int textPageCount(const VideoCard& card, uint16_t pageSize);

// Segment of the text buffer.
inline uint16_t textSegment(bool monochrome) { return monochrome ? 0xB000 : 0xB800; }

}  // namespace vt
