// Find first / find next (4Eh/4Fh): directory searches with wildcards and
// the attribute mask, and the 43-byte find data in the DTA:
//   00h drive (1 = A)       01h search template (11 bytes, FCB form)
//   0Ch search attributes   0Dh index of the next entry   0Fh search id
//   15h attribute  16h time  18h date  1Ah size (dword)  1Eh name (13 bytes ASCIIZ)
// The directory listing of a search is taken at find-first and kept by id.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/machine/memory.h"

namespace vt {

struct FoundEntry {
    std::string name;
    uint8_t attrib = 0;
    uint16_t time = 0, date = 0;
    uint32_t size = 0;
};

class FileSearches {
public:
    // The entries of the directory `pattern` names whose names match its
    // last part and whose attributes the mask lets through, in listing
    // order (a subdirectory's "." and ".." first).
    struct Listing {
        uint16_t error = 0;
        const Drive* drive = nullptr;
        std::string pattern;  // the last part, upper case
        std::vector<FoundEntry> entries;
    };
    static Listing list(const DriveTable& drives, const std::string& pattern, uint8_t attrib);

    // Keeps a listing for a search that goes on later; its id.
    uint16_t keep(std::vector<FoundEntry> entries);
    // Entry `index` of a kept search, or nullptr past its end (the search is
    // then forgotten) or for one no longer kept.
    const FoundEntry* entry(uint16_t id, size_t index);

    // Returns a DOS error, 0 when the first entry is in the DTA.
    uint16_t first(const DriveTable& drives, const std::string& pattern, uint8_t attrib, Memory& mem, FarPtr dta);
    uint16_t next(Memory& mem, FarPtr dta);

    // The attribute mask rule: plain files always match; hidden, system and
    // directory entries only when the mask has their bit; read-only and
    // archive never matter. A mask of exactly 08h asks for the volume label.
    static bool attributeMatches(uint8_t entry, uint8_t mask);

private:
    struct Search {
        std::vector<FoundEntry> entries;
    };
    static void fill(Memory& mem, FarPtr dta, const FoundEntry& e);

    std::map<uint16_t, Search> searches_;
    uint16_t nextId_ = 1;
    static constexpr size_t kKept = 64;
};

}  // namespace vt
