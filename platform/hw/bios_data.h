// Offsets of the BIOS data area fields (segment 0040h) the BIOS and the
// programs use.
#pragma once

#include <cstdint>

#include "platform/hw/far_ptr.h"

namespace vt::bda {

constexpr uint16_t kSegment = 0x0040;
inline constexpr FarPtr at(uint16_t off) { return FarPtr(kSegment, off); }

constexpr uint16_t kComPorts = 0x00;        // 4 words
constexpr uint16_t kLptPorts = 0x08;        // 3 words
constexpr uint16_t kEquipment = 0x10;       // word
constexpr uint16_t kMemoryKiB = 0x13;       // word
constexpr uint16_t kKbdFlags1 = 0x17;       // shift, ctrl, alt, locks
constexpr uint16_t kKbdFlags2 = 0x18;
constexpr uint16_t kKbdHead = 0x1A;         // word: offset of the next key to read
constexpr uint16_t kKbdTail = 0x1C;         // word: offset where the next key goes
constexpr uint16_t kKbdBuffer = 0x1E;       // 16 words
constexpr uint16_t kVideoMode = 0x49;
constexpr uint16_t kColumns = 0x4A;         // word
constexpr uint16_t kPageSize = 0x4C;        // word
constexpr uint16_t kPageStart = 0x4E;       // word
constexpr uint16_t kCursorPos = 0x50;       // 8 words: column low, row high
constexpr uint16_t kCursorShape = 0x60;     // word: end line low, start line high
constexpr uint16_t kActivePage = 0x62;
constexpr uint16_t kCrtcPort = 0x63;        // word
constexpr uint16_t kModeSelect = 0x65;      // last value written to the mode control register
constexpr uint16_t kPalette = 0x66;
constexpr uint16_t kTicks = 0x6C;           // dword
constexpr uint16_t kMidnight = 0x70;
constexpr uint16_t kBreakFlag = 0x71;
constexpr uint16_t kKbdStart = 0x80;        // word
constexpr uint16_t kKbdEnd = 0x82;          // word
constexpr uint16_t kRowsMinus1 = 0x84;
constexpr uint16_t kCharHeight = 0x85;      // word
constexpr uint16_t kEgaControl = 0x87;
constexpr uint16_t kEgaSwitches = 0x88;
constexpr uint16_t kVideoDisplayData = 0x89;
constexpr uint16_t kKbdFlags3 = 0x96;       // enhanced keyboard, E0 prefix seen
constexpr uint16_t kKbdLeds = 0x97;

constexpr uint32_t kTicksPerDay = 0x1800B0;  // 1573040

}  // namespace vt::bda
