// The country DOS answers for: the United States with code page 437. Its
// information record (38h, 65h 01h), the tables programs are handed far
// pointers to (65h 02h-07h: upper case, file-name upper case and
// terminators, collating sequence, DBCS lead bytes) and the case mapping
// of the code page's characters (65h 20h-22h, the country record's
// case-map routine).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine/memory.h"

namespace vt::country {

constexpr uint16_t kUnitedStates = 1;
constexpr uint16_t kCodePage = 437;
constexpr uint16_t kInfoSize = 0x22;  // the 34-byte record 38h fills

// Writes the country tables into the kernel's memory (kernel_layout.h).
void installTables(Memory& mem);
// The country information record, with the far address of the case-map
// routine.
std::vector<uint8_t> info(FarPtr caseMap);

// Upper case of a character of code page 437 (accented letters without an
// upper-case form of their own lose their accent, as DOS maps them).
uint8_t upper(uint8_t c);
// 65h 23h: 'Y' and 'y' are yes (1), 'N' and 'n' no (0), anything else 2.
uint16_t yesNo(uint8_t c);

}  // namespace vt::country
