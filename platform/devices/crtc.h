// The CRT controller (Motorola 6845 on the MDA, Hercules and CGA; its
// register-compatible descendants on the EGA and VGA): an index register
// selecting one of the data registers behind a second port. The registers
// are named in platform/hw/vga.h (vga::crtc).
#pragma once

#include <array>
#include <cstdint>

#include "platform/hw/vga.h"

namespace vt {

class Crtc {
public:
    void selectIndex(uint8_t index) { index_ = index; }
    uint8_t index() const { return index_; }
    uint8_t readData() const { return index_ < vga::crtc::kRegisterCount ? regs_[index_] : 0xFF; }
    // Writes the selected register; true when its value changed.
    bool writeData(uint8_t v) {
        if (index_ >= vga::crtc::kRegisterCount || regs_[index_] == v) return false;
        regs_[index_] = v;
        return true;
    }

    uint8_t reg(vga::crtc::Reg r) const { return regs_[r]; }
    void setReg(vga::crtc::Reg r, uint8_t v) { regs_[r] = v; }

    uint8_t cursorStartLine() const { return regs_[vga::crtc::kCursorStart] & vga::crtc::kScanLine; }
    uint8_t cursorEndLine() const { return regs_[vga::crtc::kCursorEnd] & vga::crtc::kScanLine; }
    bool cursorDisabled() const { return regs_[vga::crtc::kCursorStart] & vga::crtc::kCursorOff; }
    uint16_t startAddress() const { return pair(vga::crtc::kStartAddressHigh); }
    uint16_t cursorLocation() const { return pair(vga::crtc::kCursorLocationHigh); }
    // Cell height in scan lines (EGA/VGA: bit 7 of register 09h doubles
    // scan lines and is not part of it).
    int charHeight() const { return (regs_[vga::crtc::kMaxScanLine] & vga::crtc::kScanLine) + 1; }
    bool doubleScan() const { return regs_[vga::crtc::kMaxScanLine] & vga::crtc::kDoubleScan; }
    // The last displayed scan line of an EGA (9 bits) or VGA (10 bits).
    int verticalDisplayEnd(bool tenBits) const {
        int v = regs_[vga::crtc::kVerticalDisplayEnd];
        if (regs_[vga::crtc::kOverflow] & vga::crtc::kOverflowDisplayEnd8) v |= 0x100;
        if (tenBits && (regs_[vga::crtc::kOverflow] & vga::crtc::kOverflowDisplayEnd9)) v |= 0x200;
        return v;
    }

private:
    uint16_t pair(vga::crtc::Reg high) const { return uint16_t((regs_[high] << 8) | regs_[high + 1]); }

    uint8_t index_ = 0;
    std::array<uint8_t, vga::crtc::kRegisterCount> regs_{};
};

}  // namespace vt
