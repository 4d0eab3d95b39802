// The EGA/VGA register files at 3C0h-3CFh as storage: the index and data
// registers of the sequencer and graphics controller, the attribute
// controller's flip-flop, the VGA DAC's auto-incrementing indices. What the
// registers mean is the card's: the memory path (video_memory.cpp) and the
// picture (video_render.cpp) read them; their names and bits are in
// platform/hw/vga.h.
#pragma once

#include <array>
#include <cstdint>

#include "platform/hw/vga.h"

namespace vt {

// An index port selecting one of N data registers behind the next port.
template <uint8_t N>
class IndexedRegisters {
public:
    void selectIndex(uint8_t index) { index_ = index; }
    uint8_t index() const { return index_; }
    uint8_t readData() const { return index_ < N ? regs_[index_] : 0xFF; }
    // Writes the selected register; returns the bits that changed.
    uint8_t writeData(uint8_t v) {
        if (index_ >= N) return 0;
        uint8_t changed = uint8_t(regs_[index_] ^ v);
        regs_[index_] = v;
        return changed;
    }
    uint8_t reg(uint8_t r) const { return regs_[r]; }
    void setReg(uint8_t r, uint8_t v) { regs_[r] = v; }

private:
    uint8_t index_ = 0;
    std::array<uint8_t, N> regs_{};
};

// Attribute controller (3C0h): one port for index and data, told apart by
// a flip-flop that reading the input status register resets to "index".
class AttributeController {
public:
    void resetFlipFlop() { expectData_ = false; }
    // An index or a data write as the flip-flop says; true when a register
    // changed.
    bool write(uint8_t v) {
        bool changed = false;
        if (expectData_) changed = regs_.writeData(v) != 0;
        else {
            regs_.selectIndex(v & vga::attr::kIndex);
            paletteSource_ = v & vga::attr::kPaletteAddressSource;
        }
        expectData_ = !expectData_;
        return changed;
    }
    uint8_t readIndex() const { return uint8_t(regs_.index() | (paletteSource_ ? vga::attr::kPaletteAddressSource : 0)); }
    uint8_t readData() const { return regs_.readData(); }
    uint8_t reg(uint8_t r) const { return regs_.reg(r); }
    void setReg(uint8_t r, uint8_t v) { regs_.setReg(r, v); }

private:
    IndexedRegisters<vga::attr::kRegisterCount> regs_;
    bool expectData_ = false;
    bool paletteSource_ = true;
};

// The VGA DAC: 256 colours of three 6-bit components, written and read
// through auto-incrementing indices, one component per access.
class Dac {
public:
    void setWriteIndex(uint8_t i) { writeIndex_ = i; writeStep_ = 0; reading_ = false; }
    void setReadIndex(uint8_t i) { readIndex_ = i; readStep_ = 0; reading_ = true; }
    uint8_t writeIndex() const { return writeIndex_; }
    // 3C7h read: 3 after a read index was set, 0 after a write index.
    uint8_t state() const { return reading_ ? 0x03 : 0x00; }
    // Writes the next component; true when it changed.
    bool writeData(uint8_t v) {
        uint8_t& component = rgb_[writeIndex_][writeStep_];
        bool changed = component != (v & 0x3F);
        component = v & 0x3F;
        if (++writeStep_ == 3) { writeStep_ = 0; ++writeIndex_; }
        return changed;
    }
    uint8_t readData() {
        uint8_t v = rgb_[readIndex_][readStep_];
        if (++readStep_ == 3) { readStep_ = 0; ++readIndex_; }
        return v;
    }
    uint8_t pixelMask = 0xFF;
    const std::array<uint8_t, 3>& colour(uint8_t i) const { return rgb_[i]; }

private:
    std::array<std::array<uint8_t, 3>, 256> rgb_{};
    uint8_t writeIndex_ = 0, readIndex_ = 0;
    int writeStep_ = 0, readStep_ = 0;
    bool reading_ = false;
};

}  // namespace vt
