// The CRT controller (Motorola 6845 on the MDA, Hercules and CGA; its
// register-compatible descendants on the EGA and VGA): an index register
// selecting one of the data registers behind a second port.
#pragma once

#include <array>
#include <cstdint>

namespace vt {

class Crtc {
public:
    // Register numbers, as in the 6845 data sheet (R0-R17); 14h and beyond
    // exist only on the EGA and VGA.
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
        kCursorStart = 0x0A,  // bit 5: cursor off
        kCursorEnd = 0x0B,
        kStartAddressHigh = 0x0C,
        kStartAddressLow = 0x0D,
        kCursorLocationHigh = 0x0E,
        kCursorLocationLow = 0x0F,
        kLightPenHigh = 0x10,
        kLightPenLow = 0x11,
        kVerticalDisplayEnd = 0x12,  // EGA/VGA
        kOffset = 0x13,
        kUnderlineLocation = 0x14,  // bit 6 (VGA): double-word addressing
        kModeControl = 0x17,        // bit 0 clear: CGA addressing (row bit 0 as address bit 13)
        kRegisterCount = 0x19,
    };
    static constexpr uint8_t kCursorOff = 0x20;
    // Overflow register bits carrying bits 8 (EGA/VGA) and 9 (VGA) of the
    // vertical display end.
    static constexpr uint8_t kOverflowDisplayEnd8 = 0x02;
    static constexpr uint8_t kOverflowDisplayEnd9 = 0x40;

    void selectIndex(uint8_t index) { index_ = index; }
    uint8_t index() const { return index_; }
    uint8_t readData() const { return index_ < kRegisterCount ? regs_[index_] : 0xFF; }
    void writeData(uint8_t v) {
        if (index_ < kRegisterCount) regs_[index_] = v;
    }

    uint8_t reg(Reg r) const { return regs_[r]; }
    void setReg(Reg r, uint8_t v) { regs_[r] = v; }

    uint8_t cursorStartLine() const { return regs_[kCursorStart] & 0x1F; }
    uint8_t cursorEndLine() const { return regs_[kCursorEnd] & 0x1F; }
    bool cursorDisabled() const { return regs_[kCursorStart] & kCursorOff; }
    uint16_t startAddress() const { return pair(kStartAddressHigh); }
    uint16_t cursorLocation() const { return pair(kCursorLocationHigh); }
    // Cell height in scan lines (EGA/VGA: bit 7 of register 09h doubles
    // scan lines and is not part of it).
    int charHeight() const { return (regs_[kMaxScanLine] & 0x1F) + 1; }
    // The last displayed scan line of an EGA (9 bits) or VGA (10 bits).
    int verticalDisplayEnd(bool vga) const {
        int v = regs_[kVerticalDisplayEnd];
        if (regs_[kOverflow] & kOverflowDisplayEnd8) v |= 0x100;
        if (vga && (regs_[kOverflow] & kOverflowDisplayEnd9)) v |= 0x200;
        return v;
    }

private:
    uint16_t pair(Reg high) const { return uint16_t((regs_[high] << 8) | regs_[high + 1]); }

    uint8_t index_ = 0;
    std::array<uint8_t, kRegisterCount> regs_{};
};

}  // namespace vt
