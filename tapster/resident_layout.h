// Where TAPSTER's resident part keeps what other code can see, as offsets in
// its segment (the paragraph after its program prefix, the "code segment" the
// multiplex call hands out). The hooks' entry points, the saved-vector table,
// the command text, the key queue, the records handed to VTDRVR and the file
// run-time library's scratch lie below kResidentEnd; the target buffers follow, then the
// 2048-byte stack.
#pragma once

#include <cstdint>

#include "lib/dataarea/data_area.h"
#include "lib/driverinterface/driver_info.h"
#include "lib/runtime/dos_calls.h"
#include "tapster/target_file.h"

namespace vt::tapster::layout {

constexpr uint16_t kCommandBytes = 41;  // positions 0..40
constexpr uint16_t kKeyQueueKeys = 25;
constexpr uint16_t kMaxBuffers = 20;

// The segment below the target buffers. Others find their way into it (the
// vectors and the driver's user-routine pointer lead to the entry points,
// the multiplex call hands out the saved-vector table, VTDRVR reads the
// records with DS = this segment), so its offsets are pinned below; the
// buffer table and the DOS scratch keep their places after a gap.
constexpr dataarea::DataArea kResident{{
    // Entry points.
    {"video hook", 2},
    {"keyboard hook", 2},
    {"dos hook", 2},
    {"multiplex hook", 2},
    {"user routine", 2},
    // The previous handlers of 10h, 16h, 21h and 2Fh: four far pointers.
    {"saved vectors", 4 * 4, 16},
    {"command text", kCommandBytes},
    // The key queue's words, then its count and read position (words) and
    // the release flag (a byte).
    {"key queue", 2 * kKeyQueueKeys, 16},
    {"key count", 2},
    {"key read position", 2},
    {"key release", 1},
    // Records handed to the driver.
    {"driver info", vtdrvr::info::kSize, 16},
    {"range", vtdrvr::range::kSize, 4},
    // The target buffers' offsets (words) and loaded flags (bytes).
    {.name = "buffer table", .bytes = 2 * kMaxBuffers, .at = 0x1F0},
    {"loaded flags", kMaxBuffers},
    // The run-time library's DOS scratch (names, transfer area) and the
    // window header a target file is checked in before it is read.
    {.name = "dos scratch", .bytes = DosCalls::kScratchBytes, .at = 0x240},
    {"target scratch", kTargetScratchBytes},
    // The target buffers start on a paragraph.
    {"target buffers", 0, 16},
}};

constexpr uint16_t kVideoHook = kResident.offset("video hook");
constexpr uint16_t kKeyboardHook = kResident.offset("keyboard hook");
constexpr uint16_t kDosHook = kResident.offset("dos hook");
constexpr uint16_t kMultiplexHook = kResident.offset("multiplex hook");
constexpr uint16_t kUserRoutine = kResident.offset("user routine");
constexpr uint16_t kSavedVectors = kResident.offset("saved vectors");
constexpr uint8_t kHookedInterrupts[4] = {0x10, 0x16, 0x21, 0x2F};
constexpr uint16_t kCommandText = kResident.offset("command text");
constexpr uint16_t kKeyQueue = kResident.offset("key queue");
constexpr uint16_t kKeyCount = kResident.offset("key count");
constexpr uint16_t kKeyReadPosition = kResident.offset("key read position");
constexpr uint16_t kKeyRelease = kResident.offset("key release");
constexpr uint16_t kDriverInfo = kResident.offset("driver info");
constexpr uint16_t kRange = kResident.offset("range");
constexpr uint16_t kBufferTable = kResident.offset("buffer table");
constexpr uint16_t kLoadedFlags = kResident.offset("loaded flags");
constexpr uint16_t kDosScratch = kResident.offset("dos scratch");
constexpr uint16_t kTargetScratch = kResident.offset("target scratch");
constexpr uint16_t kResidentEnd = kResident.offset("target buffers");

// The segment's public layout.
static_assert(kVideoHook == 0x00 && kKeyboardHook == 0x02 && kDosHook == 0x04 && kMultiplexHook == 0x06 &&
              kUserRoutine == 0x08);
static_assert(kSavedVectors == 0x10 && kCommandText == 0x20);
static_assert(kKeyQueue == 0x50 && kKeyCount == 0x82 && kKeyReadPosition == 0x84 && kKeyRelease == 0x86);
static_assert(kDriverInfo == 0x90 && kRange == 0xD4);
static_assert(kBufferTable == 0x1F0 && kLoadedFlags == 0x218);
static_assert(kDosScratch == 0x240 && kTargetScratch == 0xC40 && kResidentEnd == 0xC70);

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
