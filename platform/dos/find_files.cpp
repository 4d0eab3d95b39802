/*
 * Builds a directory listing at find-first, stores it under a 16-bit id, and walks it on each
 * find-next through the index and id kept in the DTA, so the program's DTA is the only link
 * between the calls. first writes the drive, the template, the mask, index 1 and the id, then the
 * first entry; next reads the index and id back, copies that entry and advances the index. At most
 * 64 searches are kept.
 */
#include "platform/dos/find_files.h"

#include <sys/stat.h>

#include "platform/dos/attributes.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/file_times.h"

namespace vt {

bool FileSearches::attributeMatches(uint8_t entry, uint8_t mask) {
    constexpr uint8_t special = dosattr::kHidden | dosattr::kSystem | dosattr::kDirectory;
    // Only bits among hidden, system and directory that the entry has and the mask lacks reject
    // it; a hidden directory fails under a mask with just the directory bit.
    return (entry & special & ~mask) == 0;
}

void FileSearches::fill(Memory& mem, FarPtr dta, const FoundEntry& e) {
    RecordView v(mem, dta);
    v.set8(0x15, e.attrib);
    v.set16(0x16, e.time);
    v.set16(0x18, e.date);
    v.set32(0x1A, e.size);
    // Zeroing first keeps a longer earlier name from showing through; names are cut to 12
    // characters so the terminator fits in the 13 bytes.
    mem.fill(dta + 0x1E, 13, 0);
    mem.writeAsciiz(dta + 0x1E, e.name.substr(0, 12));
}

FileSearches::Listing FileSearches::list(const DriveTable& drives, const std::string& pattern, uint8_t attrib) {
    Listing out;
    Resolution res = drives.resolve(pattern, true);
    if (res.error) {
        out.error = res.error;
        return out;
    }
    const ResolvedPath& p = res.path;
    out.drive = p.drive;
    // Devices and the root name no entry; drives carry no volume label.
    if (p.device || p.isRoot() || attrib == dosattr::kVolume) return out;
    out.pattern = p.name();
    auto add = [&](const std::string& name, const std::string& host) {
        if (!dosname::matches(p.name(), name)) return;
        auto a = drives.attributes().get(host);
        if (!a || !attributeMatches(*a, attrib)) return;
        FoundEntry e{name, *a, 0, 0, 0};
        hostFileTime(host, e.time, e.date);
        struct stat st {};
        if (!(*a & dosattr::kDirectory) && ::stat(host.c_str(), &st) == 0)
            e.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(st.st_size);
        out.entries.push_back(e);
    };
    if (p.parts.size() > 1) {  // a subdirectory lists itself and its parent first
        // Both dot entries take their attributes and time from the listed directory's host path
        // and pass the same name and mask checks as any entry.
        add(".", p.hostParent);
        add("..", p.hostParent);
    }
    for (const auto& e : drives.list(*p.drive, p.hostParent)) add(e.dosName, e.hostPath);
    return out;
}

uint16_t FileSearches::keep(std::vector<FoundEntry> entries) {
    uint16_t id = nextId_++;
    // Zero is skipped on wraparound, so ids run from 1 to 65535.
    if (nextId_ == 0) nextId_ = 1;
    // The map is ordered by id, so the evicted search has the lowest id, which after wraparound
    // need not be the oldest.
    if (searches_.size() >= kKept) searches_.erase(searches_.begin());
    searches_[id] = Search{std::move(entries)};
    return id;
}

const FoundEntry* FileSearches::entry(uint16_t id, size_t index) {
    auto it = searches_.find(id);
    if (it == searches_.end()) return nullptr;
    if (index >= it->second.entries.size()) {
        // Reading past the end frees the listing, so a search that has run out cannot be
        // continued.
        searches_.erase(it);
        return nullptr;
    }
    return &it->second.entries[index];
}

uint16_t FileSearches::first(const DriveTable& drives, const std::string& pattern, uint8_t attrib, Memory& mem,
                             FarPtr dta) {
    Listing found = list(drives, pattern, attrib);
    if (found.error) return found.error;
    if (found.entries.empty()) return doserr::kNoMoreFiles;
    RecordView v(mem, dta);
    v.set8(0, uint8_t(found.drive->letter - 'A' + 1));
    // A pattern toFcb rejects is written as eleven '?'.
    auto fcb = dosname::toFcb(found.pattern, true).value_or(std::string(11, '?'));
    for (uint16_t i = 0; i < 11; ++i) v.set8(uint16_t(1 + i), uint8_t(fcb[i]));
    v.set8(0x0C, attrib);
    // Index 1 because entry 0 is filled just below; next continues from here.
    v.set16(0x0D, 1);
    fill(mem, dta, found.entries[0]);
    // keep runs after fill because it moves the entries out of the listing.
    v.set16(0x0F, keep(std::move(found.entries)));
    return 0;
}

uint16_t FileSearches::next(Memory& mem, FarPtr dta) {
    RecordView v(mem, dta);
    uint16_t index = v.u16(0x0D);
    const FoundEntry* e = entry(v.u16(0x0F), index);
    if (!e) return doserr::kNoMoreFiles;
    fill(mem, dta, *e);
    v.set16(0x0D, uint16_t(index + 1));
    return 0;
}

}  // namespace vt
