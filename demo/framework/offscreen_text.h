// A text screen built off the screen: cells in a block of the program's
// heap, drawn there whole and then copied to the text video buffer in one
// move, so nobody sees a screen being built.
#pragma once

#include <cstdint>

#include "demo/framework/framework.h"

namespace vt::vtshow {

class OffscreenText {
public:
    // `bytes` of the heap (the first 4000 are the 80x25 cells); a heap that
    // cannot give them ends the program.
    explicit OffscreenText(Framework& fw, uint16_t bytes = 0x8000);
    ~OffscreenText();
    OffscreenText(const OffscreenText&) = delete;
    OffscreenText& operator=(const OffscreenText&) = delete;

    CellBuffer buffer() const { return CellBuffer(fw_.g.mem(), at_); }
    // The whole block to the text video buffer.
    void show();

private:
    Framework& fw_;
    FarPtr at_;
    uint16_t bytes_;
};

}  // namespace vt::vtshow
