// Where the DOS kernel keeps what programs may point into, in the low
// memory of its own segment (0070h), below the first memory control block
// (0100h): the entry points of its interrupt routines, the list of lists,
// the InDOS and critical-error flags, the block device driver header, the
// country tables and one drive parameter block per drive letter. Programs
// are handed far pointers to these records, so they live in machine memory
// at DOS's byte layouts.
#pragma once

#include <cstdint>

namespace vt::kernel {

constexpr uint16_t kSegment = 0x0070;
constexpr uint16_t kFirstMcb = 0x0100;  // segment of the first memory control block

// The interrupt routines' entry points, 16 bytes apart.
constexpr uint16_t kEntries = 0x0000;
constexpr uint16_t kEntrySize = 0x10;
constexpr uint16_t kMaxEntries = 16;

// The list of lists (52h); the word before it holds the first MCB.
constexpr uint16_t kListOfLists = 0x0102;
namespace lol {
constexpr uint16_t kFirstDpb = 0x00;       // far pointer
constexpr uint16_t kFirstSft = 0x04;       // far pointer
constexpr uint16_t kMaxSectorBytes = 0x10;
constexpr uint16_t kBlockDevices = 0x20;
constexpr uint16_t kLastDrive = 0x21;
constexpr uint16_t kNulDevice = 0x22;      // the NUL device's 18-byte header
constexpr uint16_t kSize = 0x40;
}  // namespace lol

// 34h hands out the InDOS byte; DOS 3.1+ keeps the critical-error flag in
// the byte before it.
constexpr uint16_t kCriticalErrorFlag = 0x0150;
constexpr uint16_t kInDos = 0x0151;
// An empty system file table header (the next pointer FFFF:FFFF, no
// entries): the chain the list of lists names for programs that walk it.
constexpr uint16_t kSftHeader = 0x0154;
// The drives' block device driver header (18 bytes), BP:SI of INT 24h.
constexpr uint16_t kBlockDevice = 0x0160;

// Country tables (65h): a size word, then the table.
constexpr uint16_t kUppercaseTable = 0x0180;          // 2 + 128: characters 80h-FFh
constexpr uint16_t kFilenameUppercaseTable = 0x0210;  // 2 + 128
constexpr uint16_t kFilenameTerminators = 0x02A0;     // 2 + 22
constexpr uint16_t kCollatingTable = 0x02C0;          // 2 + 256
constexpr uint16_t kDbcsTable = 0x03C4;               // 2 + 2: no lead-byte ranges
constexpr uint16_t kCaseMapRoutine = 0x03C8;          // far routine in the country information

// Drive parameter blocks, one per letter A: to Z:, chained.
constexpr uint16_t kDpbs = 0x0400;
constexpr uint16_t kDpbSize = 0x21;
constexpr uint16_t kDpbEnd = kDpbs + 26 * kDpbSize;

static_assert(kListOfLists + lol::kSize <= kCriticalErrorFlag);
static_assert(kDpbEnd <= uint16_t((kFirstMcb - kSegment) * 16), "the kernel's data ends below the first MCB");

}  // namespace vt::kernel
