// The display adapters' registers as their data sheets name them, for the
// adapter model, the video BIOS and the programs that program the card
// themselves: the PC adapters' register set (MDA, Hercules, CGA) at 3B0h
// (monochrome) or 3D0h (colour), which the EGA and VGA keep for their CRT
// controller and status register, and the EGA/VGA register files at
// 3C0h-3CFh: attribute controller, sequencer, graphics controller, the
// VGA's DAC. Register indices live in one namespace per register file
// (seq, gc, attr, crtc) with the bits of those registers beside them.
#pragma once

#include <cstdint>

namespace vt::vga {

// ---- The PC adapters' register set -------------------------------------------

constexpr uint16_t kMonoBase = 0x3B0, kColorBase = 0x3D0;
// Offsets from the base. The 6845 decodes 3x0h-3x7h, even ports selecting
// and odd ports reaching the data register; 4 and 5 are the ones in use.
constexpr uint16_t kCrtcIndexOffset = 0x4, kCrtcDataOffset = 0x5;
constexpr uint16_t kModeControlOffset = 0x8;     // MDA, Hercules, CGA
constexpr uint16_t kColorSelectOffset = 0x9;     // CGA
constexpr uint16_t kStatusOffset = 0xA;          // input status 1; feature control when written (EGA/VGA)
constexpr uint16_t kHerculesConfigOffset = 0xF;  // Hercules

constexpr uint16_t kMonoCrtcIndex = kMonoBase + kCrtcIndexOffset, kMonoCrtcData = kMonoBase + kCrtcDataOffset;
constexpr uint16_t kMonoModeControl = kMonoBase + kModeControlOffset;
constexpr uint16_t kMonoStatus = kMonoBase + kStatusOffset;
constexpr uint16_t kHerculesConfig = kMonoBase + kHerculesConfigOffset;
constexpr uint16_t kColorCrtcIndex = kColorBase + kCrtcIndexOffset, kColorCrtcData = kColorBase + kCrtcDataOffset;
constexpr uint16_t kColorModeControl = kColorBase + kModeControlOffset;
constexpr uint16_t kColorSelect = kColorBase + kColorSelectOffset;
constexpr uint16_t kColorStatus = kColorBase + kStatusOffset;

// The register set whose CRTC index port is `crtcIndex` (the port the BIOS
// keeps at 0040:0063h).
constexpr uint16_t baseOfCrtc(uint16_t crtcIndex) { return uint16_t(crtcIndex - kCrtcIndexOffset); }

// Mode control (3x8h).
constexpr uint8_t kModeControl80Columns = 0x01;    // CGA text: 80 columns
constexpr uint8_t kModeControlGraphics = 0x02;     // CGA and Hercules: graphics
constexpr uint8_t kModeControlBlackWhite = 0x04;   // CGA: colour burst off
constexpr uint8_t kModeControlVideoOn = 0x08;
constexpr uint8_t kModeControl640Dots = 0x10;      // CGA: 640x200 two-colour graphics
constexpr uint8_t kModeControlBlink = 0x20;        // attribute bit 7 blinks (else bright background)
constexpr uint8_t kModeControlSecondPage = 0x80;   // Hercules: graphics from the page at B800h

// CGA colour select (3D9h): the background (border in text) with its
// intensity in bits 3-0, the foreground intensity and the palette of the
// four-colour graphics.
constexpr uint8_t kColorSelectBackground = 0x0F;
constexpr uint8_t kColorSelectIntense = 0x10;
constexpr uint8_t kColorSelectPalette1 = 0x20;     // cyan, magenta, white (else green, red, brown)

// Hercules configuration switch (3BFh).
constexpr uint8_t kHerculesAllowGraphics = 0x01;
constexpr uint8_t kHerculesAllowSecondPage = 0x02;  // the page at B800h answers

// Input status 1 (3xAh).
constexpr uint8_t kStatusDisplayInactive = 0x01;   // horizontal or vertical retrace
constexpr uint8_t kStatusVerticalRetrace = 0x08;
constexpr uint8_t kStatusHerculesVSync = 0x80;     // Hercules: low during the vertical retrace

// ---- The EGA/VGA register files at 3C0h-3CFh ------------------------------------

constexpr uint16_t kAttrIndexData = 0x3C0;   // index and data through one flip-flop
constexpr uint16_t kAttrDataRead = 0x3C1;
constexpr uint16_t kMiscOutputWrite = 0x3C2;
constexpr uint16_t kInputStatus0 = 0x3C2;    // when read
constexpr uint16_t kSeqIndex = 0x3C4, kSeqData = 0x3C5;
constexpr uint16_t kDacPixelMask = 0x3C6;
constexpr uint16_t kDacReadIndex = 0x3C7;
constexpr uint16_t kDacState = 0x3C7;        // when read: 3 after a read index, 0 after a write index
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kFeatureControlRead = 0x3CA;
constexpr uint16_t kMiscOutputRead = 0x3CC;
constexpr uint16_t kGcIndex = 0x3CE, kGcData = 0x3CF;
constexpr uint16_t kRegisterFilesFirst = 0x3C0, kRegisterFilesCount = 16;

// Miscellaneous output.
constexpr uint8_t kMiscColorIo = 0x01;       // CRTC and status at 3Dxh (else 3Bxh)
// Input status 0.
constexpr uint8_t kInputStatus0SwitchSense = 0x10;

constexpr uint8_t kAllPlanes = 0x0F;

// The sequencer.
namespace seq {
enum Reg : uint8_t {
    kReset = 0x00,
    kClockingMode = 0x01,
    kMapMask = 0x02,
    kCharacterMapSelect = 0x03,
    kMemoryMode = 0x04,
    kRegisterCount = 0x05,
};
constexpr uint8_t kClocking8Dots = 0x01;        // 8-dot character cells (else 9)
constexpr uint8_t kClockingHalfDotClock = 0x08; // 320- and 360-dot modes, 40 columns
constexpr uint8_t kClockingScreenOff = 0x20;
constexpr uint8_t kMemoryAlphanumeric = 0x01;   // EGA: the text modes' character generator
constexpr uint8_t kMemoryExtended = 0x02;       // more than 64K
constexpr uint8_t kMemorySequential = 0x04;     // odd/even addressing off
constexpr uint8_t kMemoryChain4 = 0x08;         // byte n in plane n & 3
}  // namespace seq

// The graphics controller.
namespace gc {
enum Reg : uint8_t {
    kSetReset = 0x00,
    kEnableSetReset = 0x01,
    kColorCompare = 0x02,
    kDataRotate = 0x03,
    kReadMapSelect = 0x04,
    kMode = 0x05,
    kMiscellaneous = 0x06,
    kColorDontCare = 0x07,
    kBitMask = 0x08,
    kRegisterCount = 0x09,
};
// Data rotate: the count in bits 2-0, the logical operation in bits 4-3.
constexpr uint8_t kRotateCount = 0x07;
constexpr uint8_t kFunction = 0x18;
constexpr uint8_t kFunctionReplace = 0x00, kFunctionAnd = 0x08, kFunctionOr = 0x10, kFunctionXor = 0x18;
// Mode: the write mode in bits 1-0.
constexpr uint8_t kWriteMode = 0x03;
constexpr uint8_t kWriteMode0 = 0x00, kWriteMode1 = 0x01, kWriteMode2 = 0x02, kWriteMode3 = 0x03;
constexpr uint8_t kModeReadCompare = 0x08;      // read mode 1
constexpr uint8_t kModeOddEven = 0x10;
constexpr uint8_t kModeCgaShift = 0x20;         // shift register interleave: 2-bit pixels of modes 4 and 5
constexpr uint8_t kMode256Colors = 0x40;
// Miscellaneous: the memory map in bits 3-2 (A000h for 128K or 64K, B000h
// or B800h for 32K).
constexpr uint8_t kMiscGraphics = 0x01;
constexpr uint8_t kMiscChainOddEven = 0x02;
constexpr uint8_t kMiscMemoryMapShift = 2;
constexpr uint8_t kMiscMemoryMap = 0x0C;
constexpr uint8_t kMiscMapA000For128K = 0x00, kMiscMapA000 = 0x04, kMiscMapB000 = 0x08, kMiscMapB800 = 0x0C;
}  // namespace gc

// The attribute controller: 16 palette registers, then the others.
namespace attr {
constexpr uint8_t kPaletteCount = 16;
enum Reg : uint8_t {
    kModeControl = 0x10,
    kOverscan = 0x11,
    kColorPlaneEnable = 0x12,
    kHorizontalPanning = 0x13,
    kColorSelect = 0x14,
    kRegisterCount = 0x15,
};
// The index written to 3C0h: the register in bits 4-0, and bit 5 to give
// the palette back to the display (clear while the palette is loaded).
constexpr uint8_t kIndex = 0x1F;
constexpr uint8_t kPaletteAddressSource = 0x20;
// Mode control.
constexpr uint8_t kModeGraphics = 0x01;
constexpr uint8_t kModeMonochrome = 0x02;       // the monochrome display's attributes
constexpr uint8_t kModeLineGraphics = 0x04;     // 9th dot of C0h-DFh repeats the 8th
constexpr uint8_t kModeBlink = 0x08;            // attribute bit 7 blinks (else bright background)
constexpr uint8_t kMode256Colors = 0x40;        // two 4-bit pixels make one 8-bit one
constexpr uint8_t kModeP54Select = 0x80;        // colour select bits 1-0 give DAC index bits 5-4
}  // namespace attr

// The CRT controller: register numbers as in the 6845 data sheet (R0-R17);
// 12h and beyond exist only on the EGA and VGA, which also give 07h, 10h
// and 11h other meanings.
namespace crtc {
enum Reg : uint8_t {
    kHorizontalTotal = 0x00,
    kHorizontalDisplayed = 0x01,
    kHorizontalSyncPosition = 0x02,
    kSyncWidth = 0x03,
    kVerticalTotal = 0x04,
    kVerticalTotalAdjust = 0x05,
    kVerticalDisplayed = 0x06,
    kVerticalSyncPosition = 0x07,
    kOverflow = 0x07,  // EGA/VGA: the high bits of the vertical counts
    kInterlaceMode = 0x08,
    kMaxScanLine = 0x09,
    kCursorStart = 0x0A,
    kCursorEnd = 0x0B,
    kStartAddressHigh = 0x0C,
    kStartAddressLow = 0x0D,
    kCursorLocationHigh = 0x0E,
    kCursorLocationLow = 0x0F,
    kLightPenHigh = 0x10,
    kLightPenLow = 0x11,
    kVerticalRetraceStart = 0x10,  // EGA/VGA, when written
    kVerticalRetraceEnd = 0x11,
    kVerticalDisplayEnd = 0x12,
    kOffset = 0x13,
    kUnderlineLocation = 0x14,
    kModeControl = 0x17,
    kRegisterCount = 0x19,
};
// Maximum scan line, cursor start and end and underline location hold a
// scan line of the cell in bits 4-0. Bit 5 of the cursor start turns the
// cursor off; bit 7 of the maximum scan line (VGA) scans each line twice.
constexpr uint8_t kScanLine = 0x1F;
constexpr uint8_t kCursorOff = 0x20;
constexpr uint8_t kDoubleScan = 0x80;
// Overflow bits carrying bits 8 (EGA/VGA) and 9 (VGA) of the vertical
// display end.
constexpr uint8_t kOverflowDisplayEnd8 = 0x02;
constexpr uint8_t kOverflowDisplayEnd9 = 0x40;
constexpr uint8_t kRetraceEndProtect = 0x80;    // VGA: registers 00h-07h read-only
constexpr uint8_t kUnderlineOff = 0x1F;         // a scan line no cell reaches
constexpr uint8_t kUnderlineDoubleWord = 0x40;  // VGA: double-word addressing (mode 13h)
// Mode control: bit 0 clear takes row bit 0 as address bit 13 (the CGA's
// two banks).
constexpr uint8_t kModeNoCgaAddressing = 0x01;
}  // namespace crtc

}  // namespace vt::vga
