// Where TAPSTER's resident part keeps what other code can see, as offsets in
// its segment (the paragraph after its program prefix, the "code segment" the
// multiplex call hands out). The hooks' entry points, the saved-vector table,
// the command text, the key queue, the records handed to VTDRVR and the file
// run-time library's scratch lie below kResidentEnd; the target buffers follow, then the
// 2048-byte stack.
#pragma once

#include <cstdint>

namespace vt::tapster::layout {

// Entry points (the vectors and the driver's user-routine pointer lead here).
constexpr uint16_t kVideoHook = 0x00;
constexpr uint16_t kKeyboardHook = 0x02;
constexpr uint16_t kDosHook = 0x04;
constexpr uint16_t kMultiplexHook = 0x06;
constexpr uint16_t kUserRoutine = 0x08;

// The previous handlers of 10h, 16h, 21h and 2Fh: four far pointers.
constexpr uint16_t kSavedVectors = 0x10;
constexpr uint8_t kHookedInterrupts[4] = {0x10, 0x16, 0x21, 0x2F};

constexpr uint16_t kCommandText = 0x20;  // 41 bytes, positions 0..40
constexpr uint16_t kCommandBytes = 41;

// The key queue: 25 words, then the count and read position (words) and the
// release flag (byte).
constexpr uint16_t kKeyQueue = 0x50;
constexpr uint16_t kKeyQueueKeys = 25;
constexpr uint16_t kKeyCount = kKeyQueue + 2 * kKeyQueueKeys;  // 82h
constexpr uint16_t kKeyReadPosition = kKeyCount + 2;            // 84h
constexpr uint16_t kKeyRelease = kKeyReadPosition + 2;          // 86h

// Records handed to the driver with DS = this segment.
constexpr uint16_t kDriverInfo = 0x90;  // 66 bytes
constexpr uint16_t kRange = 0xD4;       // a TranslationRange, 12 bytes

// The target buffers: their offsets (20 words) and loaded flags (20 bytes).
constexpr uint16_t kMaxBuffers = 20;
constexpr uint16_t kBufferTable = 0x1F0;
constexpr uint16_t kLoadedFlags = kBufferTable + 2 * kMaxBuffers;  // 218h

// The run-time library's DOS scratch (names, transfer area) and the window
// header a target file is checked in before it is read.
constexpr uint16_t kDosScratch = 0x240;      // DosCalls::kScratchBytes (A00h)
constexpr uint16_t kTargetScratch = 0xC40;   // 48 bytes

constexpr uint16_t kResidentEnd = 0xC70;  // the first target buffer
constexpr uint16_t kStackBytes = 2048;

// The end of the stack for `count` buffers of `bytes`; beyond FFFFh does not
// fit the segment.
constexpr uint32_t stackTop(uint32_t count, uint32_t bytes) { return kResidentEnd + count * bytes + kStackBytes; }
// A picture's header and colours are read into the deep end of the stack,
// as a command's local variables would be.
constexpr uint32_t stackScratch(uint32_t stackTopOffset) { return stackTopOffset - kStackBytes; }
// Paragraphs kept resident, the program prefix included.
constexpr uint16_t residentParas(uint32_t stackTopOffset) { return uint16_t(0x10 + (stackTopOffset + 15) / 16); }

}  // namespace vt::tapster::layout
