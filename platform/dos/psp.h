// The program segment prefix: the 256-byte record DOS puts in front of every
// program, read and written at its offsets in machine memory.
#pragma once

#include <cstdint>

#include "platform/machine/memory.h"

namespace vt {

class PspView : public RecordView {
public:
    static constexpr uint16_t kInt20 = 0x00;         // CD 20
    static constexpr uint16_t kTopOfMemory = 0x02;   // first segment after the block
    static constexpr uint16_t kTerminate = 0x0A;     // INT 22h at start
    static constexpr uint16_t kBreak = 0x0E;         // INT 23h at start
    static constexpr uint16_t kCriticalError = 0x12; // INT 24h at start
    static constexpr uint16_t kParent = 0x16;
    static constexpr uint16_t kJft = 0x18;           // 20 handle bytes, FFh = free
    static constexpr uint16_t kEnvironment = 0x2C;
    static constexpr uint16_t kJftSize = 0x32;
    static constexpr uint16_t kJftPointer = 0x34;
    static constexpr uint16_t kPrevious = 0x38;
    static constexpr uint16_t kDosCall = 0x50;       // INT 21h, RETF
    static constexpr uint16_t kFcb1 = 0x5C;
    static constexpr uint16_t kFcb2 = 0x6C;
    static constexpr uint16_t kTail = 0x80;
    static constexpr uint16_t kHandles = 20;
    static constexpr uint8_t kFreeHandle = 0xFF;

    PspView(Memory& mem, uint16_t seg) : RecordView(mem, FarPtr(seg, 0)) {}

    uint16_t handleCount() const { return u16(kJftSize) ? u16(kJftSize) : kHandles; }
    FarPtr handleTable() const { return far(kJftPointer).isNull() ? at(kJft) : far(kJftPointer); }
    uint8_t handle(uint16_t h) const { return memory().rd8(handleTable() + h); }
    void setHandle(uint16_t h, uint8_t sft) { memory().wr8(handleTable() + h, sft); }
};

}  // namespace vt
