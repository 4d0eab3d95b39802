// The video BIOS (INT 10h) for the text modes 0-3 and 7, on whichever
// adapter the machine has: mode set, cursor, pages, scrolling, character
// output, blink control, ROM fonts and the EGA/VGA information services.
// Its state lives where a real BIOS keeps it, in the data area at 0040h and
// the adapter's registers, so programs that read those see the truth. What
// the screen shows is the adapter's business: the BIOS keeps the adapter in
// step with the data area (a page change programs the CRTC start address),
// never the other way round.
#pragma once

#include <cstdint>
#include <span>

#include "platform/bios/video_modes.h"
#include "platform/devices/video.h"
#include "platform/machine/machine.h"
#include "platform/machine/profile.h"

namespace vt {

class VideoBios {
public:
    VideoBios(Machine& m, VideoCard& card, const MachineProfile& profile);

    // Video fields of the data area, the INT 10h vector, the font tables in
    // ROM with the INT 1Fh/43h vectors, and the initial mode: 7 on a
    // monochrome display, else 3.
    void install();

    static constexpr FarPtr kInt10{0xF000, 0xF065};
    // The PC BIOS keeps the first 128 glyphs of the 8x8 set here; the second
    // half, which INT 1Fh points at, follows in free ROM space.
    static constexpr FarPtr kPcFont8x8{0xF000, 0xFA6E};
    static constexpr FarPtr kPcFont8x8Upper{0xF000, 0xA000};
    // The EGA/VGA ROM at C000h: signature, then the three character sets.
    static constexpr uint16_t kVideoRomSegment = 0xC000;
    static constexpr FarPtr kRomFont8x8{kVideoRomSegment, 0x0100};
    static constexpr FarPtr kRomFont8x14{kVideoRomSegment, 0x0900};
    static constexpr FarPtr kRomFont8x16{kVideoRomSegment, 0x1700};

private:
    void service(Regs& r);

    // Modes, cursor and pages (video_bios.cpp).
    void setMode(Regs& r);
    void setCursorShape(uint16_t shape);
    void setCursorPosition(Regs& r);
    void getCursorPosition(Regs& r);
    void setActivePage(uint8_t page);
    void getMode(Regs& r);
    void toggleBlink(Regs& r);
    void alternateSelect(Regs& r);
    void displayCombination(Regs& r);
    void functionalityState(Regs& r);
    void programModeControl(const TextMode& mode);
    void clearTextBuffer(uint16_t segment, uint32_t bytes);

    // Character output (video_bios_text.cpp).
    void scroll(Regs& r, bool up);
    void scrollWindow(int top, int left, int bottom, int right, int lines, bool up, uint8_t fill);
    void readCell(Regs& r);
    void writeCells(Regs& r, bool withAttribute);
    void teletype(uint8_t ch);
    void beep();

    // Fonts (video_bios_fonts.cpp).
    void placeRomFonts();
    void fontService(Regs& r);
    void useCharHeight(uint8_t height);
    void fontInfo(Regs& r);
    FarPtr font8x8() const;

    // State as the data area holds it.
    uint8_t mode() const;
    bool monochromeMode() const { return mode() == 7; }
    int columns() const;
    int rows() const;
    uint8_t charHeight() const;
    uint8_t activePage() const;
    uint16_t pageSize() const;
    int pageCount() const;
    uint16_t cursorOf(uint8_t page) const;  // row high, column low
    void putCursor(uint8_t page, int row, int col);
    FarPtr cellAt(uint8_t page, int row, int col) const;

    // Adapter registers.
    void crtcWrite(Crtc::Reg reg, uint8_t value);
    uint8_t crtcRead(Crtc::Reg reg);
    void programDisplayEnd(int scanLines);
    void syncCursorLocation();
    void syncStartAddress();
    void attributeWrite(uint8_t index, uint8_t value);

    Machine& m_;
    VideoCard& card_;
    const MachineProfile& profile_;
};

}  // namespace vt
