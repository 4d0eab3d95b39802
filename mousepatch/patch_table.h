// The mouse drivers MICEOFF knows: per menu letter, the bytes it expects at
// fixed offsets of MOUSE.COM and what it writes there instead.
#pragma once

#include <cstdint>
#include <vector>

namespace vt::miceoff {

struct PatchEntry {
    uint16_t offset;                   // from the first byte of MOUSE.COM
    std::vector<uint8_t> expected;     // must stand there, every byte
    std::vector<uint8_t> replacement;  // may be longer: it then overwrites the bytes after
};

struct PatchSet {
    char key;                        // the menu letter, 'A' to 'T'
    std::vector<PatchEntry> entries;  // applied in this order
};

// Every known driver version, A to T in order.
const std::vector<PatchSet>& patchTable();
// The set for a menu letter (upper case), or nullptr.
const PatchSet* patchSetFor(char key);

}  // namespace vt::miceoff
