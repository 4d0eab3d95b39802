// The video BIOS (INT 10h) on whichever adapter the machine has: the text
// modes 0-3 and 7 (43/50 lines with the 8x8 font), the CGA graphics modes
// 4-6, the EGA/VGA modes 0Dh-13h and the VESA modes of VBE 4F00h-4F05h:
// mode set, cursor, pages, scrolling, character and pixel output in every
// mode, palette and DAC, ROM and user fonts and the EGA/VGA information
// services.
// Its state lives where a real BIOS keeps it, in the data area at 0040h and
// the adapter's registers, so programs that read those see the truth. What
// the screen shows is the adapter's business: the BIOS keeps the adapter in
// step with the data area (a page change programs the CRTC start address),
// never the other way round.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/bios/video_modes.h"
#include "platform/devices/video.h"
#include "platform/hw/vga.h"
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
    // Characters the teletype (0Eh) has put on the screen, control codes
    // included: a count that does not move across an INT 10h call means a
    // hook took the character before it reached the screen.
    uint64_t teletypes() const { return teletypes_; }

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
    static constexpr uint8_t kGraphicsCharsVector = 0x1F, kGraphicsFontVector = 0x43;
    static constexpr uint16_t kColorCursor = 0x0607;
    // VBE data in the ROM: OEM string, mode list, the far window function.
    static constexpr FarPtr kVbeOemString{kVideoRomSegment, 0x3000};
    static constexpr FarPtr kVbeModeList{kVideoRomSegment, 0x3040};
    static constexpr FarPtr kVbeWindowFunction{kVideoRomSegment, 0x3100};

private:
    void service(Regs& r);
    void dispatch(Regs& r);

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
    uint16_t displayedColours() const;
    uint8_t scanLineCode() const;
    void applyMode(const VideoMode& mode, bool keepMemory);
    void recordMemoryKept(bool kept);
    void programPcAdapter(const VideoMode& mode);
    void programEga(const VideoMode& mode);
    void programEgaText(int cols, int charHeight, bool mono);
    void loadDefaultDac(const VideoMode& mode);
    void clearScreen(const VideoMode& mode);
    void clearTextBuffer(uint16_t segment, uint32_t bytes);

    // Graphics modes (video_bios_graphics.cpp).
    std::optional<VideoMode> currentGraphicsMode() const;
    struct WindowPositions {
        uint16_t index = 0, a = 0, b = 0;  // the extension index register and both banks
    };
    enum class WindowUse { Read, Write, Both };
    WindowPositions windowPositions();
    void restoreWindows(const WindowPositions& w);
    void setBank(uint16_t reg, uint16_t bank);
    FarPtr graphicsByte(const VideoMode& mode, uint32_t offset, WindowUse use);
    void copyVideo(const VideoMode& mode, uint32_t to, uint32_t from, uint32_t n);
    void fillVideo(const VideoMode& mode, uint32_t to, uint32_t n, uint8_t value);
    uint8_t readGraphicsChar(const VideoMode& mode, int col, int row);
    void writePixel(Regs& r);
    void readPixel(Regs& r);
    void putPixel(const VideoMode& mode, int x, int y, uint8_t colour);
    void beginPlanarPixels(bool xorMode);
    void planarPixel(const VideoMode& mode, int x, int y, uint8_t colour);
    void endPlanarPixels();
    uint8_t getPixel(const VideoMode& mode, int x, int y);
    void drawGlyph(const VideoMode& mode, int col, int row, uint8_t ch, uint8_t colour, bool opaque);
    FarPtr graphicsFont() const;
    FarPtr glyphOf(uint8_t ch, int height) const;  // the glyph drawn for `ch` in a graphics mode
    void scrollGraphics(const VideoMode& mode, int top, int left, int bottom, int right, int lines, bool up,
                        uint8_t fill);
    void copyCellRow(const VideoMode& mode, int toRow, int fromRow, int left, int right);
    void fillCellRow(const VideoMode& mode, int row, int left, int right, uint8_t colour);

    // Palette and DAC (video_bios_palette.cpp).
    void setCgaPalette(Regs& r);
    void paletteService(Regs& r);
    uint8_t attributeRead(uint8_t index);
    void dacWrite(uint8_t index, uint8_t r, uint8_t g, uint8_t b);

    // VBE (video_bios_vbe.cpp).
    void vbeService(Regs& r);
    void vbeControllerInfo(Regs& r);
    void vbeModeInfo(Regs& r);
    void vbeSetMode(Regs& r);
    void vbeWindow(Regs& r);
    void vbeState(Regs& r);  // video_bios_state.cpp
    void saveState(FarPtr buffer, uint8_t parts);
    void restoreState(FarPtr buffer, uint8_t parts);
    bool vbeOffers(uint16_t mode) const;
    void placeVbeRom();

    // Character output (video_bios_text.cpp).
    void scroll(Regs& r, bool up);
    void scrollWindow(int top, int left, int bottom, int right, int lines, bool up, uint8_t fill);
    void readCell(Regs& r);
    void writeCells(Regs& r, bool withAttribute);
    void teletype(uint8_t ch, uint8_t colour);
    void beep();

    // Fonts (video_bios_fonts.cpp).
    void placeRomFonts();
    void fontService(Regs& r);
    void useCharHeight(uint8_t height);
    void loadFont(std::span<const uint8_t> glyphs, int bytesPerChar, int first, int count, uint8_t block);
    void loadRomFont(uint8_t height, uint8_t block);
    void setGraphicsFont(Regs& r);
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
    void crtcWrite(vga::crtc::Reg reg, uint8_t value);
    uint8_t crtcRead(vga::crtc::Reg reg);
    void programDisplayEnd(int scanLines);
    void syncCursorLocation();
    void syncStartAddress();
    void attributeWrite(uint8_t index, uint8_t value);
    void seqWrite(uint8_t index, uint8_t value);
    uint8_t seqRead(uint8_t index);
    void gcWrite(uint8_t index, uint8_t value);
    uint8_t gcRead(uint8_t index);
    void extWrite(uint16_t reg, uint16_t value);
    // The graphics controller's miscellaneous register in the text modes:
    // odd/even chained, the window at B000h or B800h.
    static constexpr uint8_t textMemoryMap(bool mono) {
        return uint8_t((mono ? vga::gc::kMiscMapB000 : vga::gc::kMiscMapB800) | vga::gc::kMiscChainOddEven);
    }

    Machine& m_;
    VideoCard& card_;
    const VideoSettings video_;
    uint16_t vbeMode_ = 0;  // the VESA mode set last, 0 in a BIOS mode
    uint64_t teletypes_ = 0;
};

}  // namespace vt
