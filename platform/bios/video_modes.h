// The video modes of the BIOS and what each adapter makes of them: the text
// modes 0-3 and 7, the CGA graphics modes 4-6 and the EGA/VGA modes 0Dh-13h,
// with the geometry the BIOS keeps in its data area.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/devices/video.h"

namespace vt {

enum class ModeKind : uint8_t {
    Text,
    Cga4,       // 320x200, 2 bits a pixel in two interleaved banks at B800h
    Cga2,       // 640x200, 1 bit a pixel, interleaved at B800h
    Planar,     // EGA/VGA 16 colours (or 2/4 in 0Fh and 11h) in four planes at A000h
    Packed256,  // VGA mode 13h: a byte a pixel at A000h
};

struct VideoMode {
    uint8_t number = 3;
    ModeKind kind = ModeKind::Text;
    uint16_t width = 80, height = 25;  // character cells in text, pixels in graphics
    bool monochrome = false;           // for the monochrome display (modes 7 and 0Fh)
    uint8_t modeSelect = 0;            // CGA mode control value, kept at 0040:0065h
    uint16_t pageSize = 0;             // bytes a page, as the data area keeps it
    bool vgaOnly = false;              // 11h-13h
    bool egaOnly = false;              // 0Dh-10h and up: needs the EGA/VGA
    // A VESA mode (planar or packed at any resolution): memory past the
    // first 64K is reached through the VBE windows' banks.
    bool banked = false;

    bool text() const { return kind == ModeKind::Text; }
    uint16_t segment() const {
        if (text()) return monochrome ? 0xB000 : 0xB800;
        return kind == ModeKind::Cga4 || kind == ModeKind::Cga2 ? 0xB800 : 0xA000;
    }
    int columns() const { return text() ? width : width / 8; }
    // Bytes of one pixel row in the graphics modes at A000h (one plane's in
    // the planar modes).
    uint32_t pitch() const { return kind == ModeKind::Planar ? width / 8u : width; }
};

// The mode `number` (bit 7 already removed), if the BIOS knows it.
std::optional<VideoMode> findVideoMode(uint8_t number);

// Whether the card can show the mode on the monitor attached: the PC
// adapters only their own modes (the MDA and Hercules mode 7, the CGA 0-6),
// the EGA 0Dh-10h too and the VGA 11h-13h; modes 7 and 0Fh need a
// monochrome display, the others a colour one.
bool canShow(const VideoCard& card, const VideoMode& mode);

// Scan lines of a text screen: 200 (CGA), 350 (MDA, Hercules, EGA), 400 (VGA).
int textScanLines(Adapter adapter);
// Character cell height of the adapter's text modes: 8, 14 or 16.
uint8_t defaultCharHeight(Adapter adapter);
// Character height of a graphics mode's text: 8 for 200 lines, 14 for 350,
// 16 for 480.
uint8_t graphicsCharHeight(const VideoMode& mode);

// Bytes of one display page for a text screen, rounded up to 256 bytes as
// the BIOS keeps it at 0040:004Ch (80x25: 1000h).
inline uint16_t textPageSize(int cols, int rows) { return uint16_t(((cols * rows * 2) + 0xFF) & ~0xFF); }

// Display pages that fit the text buffer: 32K on the EGA/VGA (at most 8
// pages), 16K on the CGA, one 4K page on the MDA and Hercules.
int textPageCount(const VideoCard& card, uint16_t pageSize);

// Display pages of any mode: the text pages above; in the EGA/VGA's planar
// modes as many as a 64K plane holds (8 in 0Dh, 4 in 0Eh, 2 in 0Fh and 10h,
// 1 in 11h and 12h); one in the CGA modes, in 13h and in the VESA modes.
int displayPageCount(const VideoCard& card, const VideoMode& mode, uint16_t pageSize);

// The EGA colour (rgbRGB) of a CGA colour (IRGB): intensity lights the
// secondary outputs, and dark yellow is brown.
inline uint8_t egaColorOfCga(uint8_t c) {
    c &= 0x0F;
    if (c == 6) return 0x14;
    return uint8_t((c & 7) | ((c & 8) ? 0x38 : 0));
}

// Segment of the text buffer.
inline uint16_t textSegment(bool monochrome) { return monochrome ? 0xB000 : 0xB800; }

}  // namespace vt
