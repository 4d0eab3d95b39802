// An 80 x 25 text cell buffer in guest memory: 2000 words, the character in
// the low byte and the attribute in the high byte, row after row. The
// screen engine draws into the program's off-screen buffer on its heap or
// straight into the text video buffer at B800:0000 through the same view.
//
// The view keeps every access inside its 2000 cells: a write to a cell
// outside 0..1999 is dropped and a read there gives 0, so no position or
// size the engine is given makes it write into the memory beyond.
#pragma once

#include <cstdint>

#include "platform/machine/memory.h"

namespace vt::vtshow {

class CellBuffer {
public:
    static constexpr int kColumns = 80, kRows = 25, kCells = kColumns * kRows;

    CellBuffer(Memory& mem, FarPtr base) : mem_(&mem), base_(base) {}
    static CellBuffer textVideo(Memory& mem) { return CellBuffer(mem, FarPtr(0xB800, 0)); }

    FarPtr base() const { return base_; }

    // The cell of 0-based screen row and column.
    static int index(int row, int column) { return row * kColumns + column; }
    static bool contains(int index) { return index >= 0 && index < kCells; }

    uint16_t cell(int index) const { return contains(index) ? mem_->rd16(at(index)) : 0; }
    void setCell(int index, uint16_t value) {
        if (contains(index)) mem_->wr16(at(index), value);
    }
    uint8_t attribute(int index) const { return contains(index) ? mem_->rd8(at(index) + 1) : 0; }
    void setAttribute(int index, uint8_t value) {
        if (contains(index)) mem_->wr8(at(index) + 1, value);
    }
    void fill(uint16_t value) {
        for (int i = 0; i < kCells; ++i) setCell(i, value);
    }

private:
    FarPtr at(int index) const { return base_ + uint16_t(2 * index); }

    Memory* mem_;
    FarPtr base_;
};

}  // namespace vt::vtshow
