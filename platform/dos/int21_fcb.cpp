// INT 21h file control block functions: open, close, create (0Fh, 10h,
// 16h), search (11h, 12h), delete and rename with wildcards (13h, 17h),
// sequential, random and block transfers of records through the DTA (14h,
// 15h, 21h, 22h, 27h, 28h), the file's size in records and the random
// record field (23h, 24h), and parsing a name into an FCB (29h). The files
// are the same host files, under the same drives and confinement, as the
// handle functions'.
//
// An FCB (after the seven bytes of an extended FCB's header: FFh, five
// reserved, the attribute):
//   00h drive (0 default, 1 = A:)  01h name, 09h extension (blank padded)
//   0Ch current block   0Eh record size   10h file size   14h date   16h time
//   18h reserved (here: the file's entry, its serial, a search's place)
//   20h current record   21h random record (4 bytes below 64-byte records, else 3)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "platform/dos/attributes.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/file_times.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

constexpr uint16_t kDrive = 0x00, kName = 0x01, kCurrentBlock = 0x0C, kRecordSize = 0x0E, kFileSize = 0x10,
                   kDate = 0x14, kTime = 0x16, kEntry = 0x18, kSerial = 0x19, kSearchPlace = 0x1B,
                   kCurrentRecord = 0x20, kRandomRecord = 0x21, kNewName = 0x11;
constexpr uint8_t kExtendedFlag = 0xFF;
constexpr uint16_t kExtendedHeader = 7;
constexpr uint16_t kDefaultRecordSize = 128;
constexpr uint8_t kOk = 0x00, kFailed = 0xFF;
// Transfers: end of file (nothing read) or disk full, the DTA's segment
// too small, a last record only partly there (padded with zeros).
constexpr uint8_t kEndOrFull = 1, kSegmentWrap = 2, kPartial = 3;
// FCB files open at once; past that the least recently used one is closed
// (and opened again by its name when its FCB is used).
constexpr size_t kMaxFcbFiles = 16;

// The FCB proper at `at`, and the attribute an extended header gives it
// (a plain FCB sees plain files only).
struct FcbAt {
    FarPtr fcb;
    uint8_t attrib = 0;
    bool extended = false;
};

FcbAt locate(const Memory& mem, FarPtr at) {
    if (mem.rd8(at) != kExtendedFlag) return {at, 0, false};
    return {at + kExtendedHeader, mem.rd8(at + 6), true};
}

uint32_t randomRecord(const RecordView& v) {
    uint32_t n = v.u32(kRandomRecord);
    return v.u16(kRecordSize) >= 64 ? n & 0xFFFFFF : n;
}

void setRandomRecord(RecordView& v, uint32_t n) {
    v.set16(kRandomRecord, uint16_t(n));
    v.set8(kRandomRecord + 2, uint8_t(n >> 16));
    if (v.u16(kRecordSize) < 64) v.set8(kRandomRecord + 3, uint8_t(n >> 24));
}

uint32_t currentRecordNumber(const RecordView& v) { return uint32_t(v.u16(kCurrentBlock)) * 128 + v.u8(kCurrentRecord); }

void setCurrentRecordNumber(RecordView& v, uint32_t n) {
    v.set16(kCurrentBlock, uint16_t(n / 128));
    v.set8(kCurrentRecord, uint8_t(n % 128));
}

}  // namespace

bool Dos::Impl::fcbFunction(Regs& r) {
    const FarPtr at(r.ds, r.dx);
    uint16_t records = 1;
    switch (r.ah()) {
        case 0x0F: r.setAl(fcbOpen(at, false)); return true;
        case 0x10: r.setAl(fcbClose(at)); return true;
        case 0x11: r.setAl(fcbSearch(at, true)); return true;
        case 0x12: r.setAl(fcbSearch(at, false)); return true;
        case 0x13: r.setAl(fcbDelete(at)); return true;
        case 0x14: r.setAl(fcbTransfer(at, false, FcbAccess::Sequential, records)); return true;
        case 0x15: r.setAl(fcbTransfer(at, true, FcbAccess::Sequential, records)); return true;
        case 0x16: r.setAl(fcbOpen(at, true)); return true;
        case 0x17: r.setAl(fcbRename(at)); return true;
        case 0x21: r.setAl(fcbTransfer(at, false, FcbAccess::Random, records)); return true;
        case 0x22: r.setAl(fcbTransfer(at, true, FcbAccess::Random, records)); return true;
        case 0x23: r.setAl(fcbFileSize(at)); return true;
        case 0x24: fcbSetRandomRecord(at); return true;
        case 0x27:
        case 0x28:
            records = r.cx;
            r.setAl(fcbTransfer(at, r.ah() == 0x28, FcbAccess::Block, records));
            r.cx = records;
            return true;
        case 0x29: {
            Memory& mem = m.mem();
            fcbname::FcbHead head{};
            std::vector<uint8_t> current = mem.read(FarPtr(r.es, r.di), head.size());
            std::copy(current.begin(), current.end(), head.begin());
            std::vector<uint8_t> text = mem.read(FarPtr(r.ds, r.si), 128);
            auto res = fcbname::parse(text, r.al(), head, [this](int d) { return driveExists(d); });
            mem.write(FarPtr(r.es, r.di), std::vector<uint8_t>(head.begin(), head.end()));
            r.si = uint16_t(r.si + res.consumed);
            r.setAl(res.al);
            return true;
        }
        default:
            return false;
    }
}

std::string Dos::Impl::fcbPath(FarPtr fcb) const {
    const Memory& mem = m.mem();
    uint8_t drive = mem.rd8(fcb + kDrive);
    int index = drive ? drive - 1 : drives.currentIndex();
    return std::string{char('A' + index), ':'} + fcbname::fcbFieldsToName(mem.read(fcb + kName, 11));
}

// Opens (or creates) the FCB's file into a system file table entry of its
// own, the least recently used FCB file giving way when too many are open.
uint16_t Dos::Impl::fcbOpenHost(FarPtr fcb, uint8_t attrib, bool create, uint8_t& sftIndex) {
    std::string path = fcbPath(fcb);
    OpenFile f;
    if (create) {
        if (uint16_t err = createHostFile(path, uint8_t(attrib & ~dosattr::kDirectory), false, 2, f)) return err;
    } else if (Resolution res = drives.resolve(path); !res.error && res.path.device) {
        if (uint16_t err = openHostFile(path, 2, f)) return err;  // a device (CON, NUL, PRN...)
    } else {
        // A name with wildcards opens the first file it matches.
        auto found = FileSearches::list(drives, path, attrib);
        if (found.error) return found.error;
        auto file = std::find_if(found.entries.begin(), found.entries.end(),
                                 [](const FoundEntry& e) { return !(e.attrib & dosattr::kDirectory); });
        if (file == found.entries.end()) return doserr::kFileNotFound;
        std::string name = path.substr(0, 2) + file->name;  // the drive, in its current directory
        // Read and write where the file and the drive allow it, else read only.
        bool readOnly = (file->attrib & dosattr::kReadOnly) || (found.drive && found.drive->readOnly);
        if (uint16_t err = openHostFile(name, readOnly ? 0 : 2, f)) return err;
    }
    std::vector<uint8_t> open = sft.find([](const OpenFile& o) { return o.fcb; });
    if (open.size() >= kMaxFcbFiles) {
        auto oldest = std::min_element(open.begin(), open.end(),
                                       [&](uint8_t a, uint8_t b) { return sft.at(a)->lastUse < sft.at(b)->lastUse; });
        sft.release(*oldest, [this](OpenFile& o) { stampClose(o); });
    }
    f.fcb = true;
    f.owner = currentPsp;
    f.fcbSerial = nextFcbSerial++;
    if (nextFcbSerial == 0) nextFcbSerial = 1;
    f.lastUse = ++fcbUses;
    int fd = f.fd;
    auto idx = sft.add(std::move(f));
    if (!idx) {
        if (fd >= 0) ::close(fd);
        return doserr::kTooManyOpenFiles;
    }
    sftIndex = *idx;
    Memory& mem = m.mem();
    mem.wr8(fcb + kEntry, *idx);
    mem.wr16(fcb + kSerial, sft.at(*idx)->fcbSerial);
    return 0;
}

OpenFile* Dos::Impl::fcbFile(FarPtr fcb, uint8_t attrib) {
    Memory& mem = m.mem();
    OpenFile* f = sft.at(mem.rd8(fcb + kEntry));
    if (!f || !f->fcb || f->fcbSerial != mem.rd16(fcb + kSerial)) {
        uint8_t idx = 0;
        uint16_t err = fcbOpenHost(fcb, attrib, false, idx);
        if (err) {
            noteError(err);
            return nullptr;
        }
        f = sft.at(idx);
    }
    f->lastUse = ++fcbUses;
    return f;
}

// 0Fh and 16h: the FCB filled in: its drive, the current block 0, records
// of 128 bytes, the file's size, date and time.
uint8_t Dos::Impl::fcbOpen(FarPtr at, bool create) {
    FcbAt ref = locate(m.mem(), at);
    uint8_t idx = 0;
    if (uint16_t err = fcbOpenHost(ref.fcb, ref.attrib, create, idx)) {
        noteError(err);
        return kFailed;
    }
    const OpenFile& f = *sft.at(idx);
    RecordView v(m.mem(), ref.fcb);
    if (v.u8(kDrive) == 0) v.set8(kDrive, uint8_t(drives.currentIndex() + 1));
    v.set16(kCurrentBlock, 0);
    v.set16(kRecordSize, kDefaultRecordSize);
    struct stat st {};
    v.set32(kFileSize, f.fd >= 0 && ::fstat(f.fd, &st) == 0 ? uint32_t(std::min<off_t>(st.st_size, 0xFFFFFFFF)) : 0);
    uint16_t time = 0, date = 0;
    if (f.kind == OpenFile::Kind::File) hostFileTime(f.hostPath, time, date);
    v.set16(kDate, date);
    v.set16(kTime, time);
    return kOk;
}

// 10h: an FCB whose file is open closes it; one that names no open file
// closes nothing, and is right when its file is there.
uint8_t Dos::Impl::fcbClose(FarPtr at) {
    FcbAt ref = locate(m.mem(), at);
    Memory& mem = m.mem();
    uint8_t idx = mem.rd8(ref.fcb + kEntry);
    OpenFile* f = sft.at(idx);
    if (f && f->fcb && f->fcbSerial == mem.rd16(ref.fcb + kSerial)) {
        bool closed = sft.release(idx, [this](OpenFile& o) { stampClose(o); });
        mem.wr16(ref.fcb + kSerial, 0);
        return closed ? kOk : kFailed;
    }
    Resolution res = drives.resolve(fcbPath(ref.fcb));
    if (res.error || !res.path.host) {
        noteError(res.error ? res.error : doserr::kFileNotFound);
        return kFailed;
    }
    return kOk;
}

// 11h and 12h: the next entry the FCB's name matches, as an unopened FCB
// in the DTA (an extended one for an extended search): the drive, then the
// directory entry (name, attribute, time, date, size).
uint8_t Dos::Impl::fcbSearch(FarPtr at, bool first) {
    Memory& mem = m.mem();
    FcbAt ref = locate(mem, at);
    RecordView v(mem, ref.fcb);
    uint16_t id = v.u16(kSerial), place = v.u16(kSearchPlace);
    if (first) {
        auto found = FileSearches::list(drives, fcbPath(ref.fcb), ref.attrib);
        if (found.error || found.entries.empty()) {
            noteError(found.error ? found.error : doserr::kNoMoreFiles);
            return kFailed;
        }
        id = searches.keep(std::move(found.entries));
        place = 0;
        v.set8(kEntry, 0xFF);
        v.set16(kSerial, id);
    }
    const FoundEntry* e = searches.entry(id, place);
    if (!e) {
        noteError(doserr::kNoMoreFiles);
        return kFailed;
    }
    v.set16(kSearchPlace, uint16_t(place + 1));
    FarPtr out = dta;
    if (ref.extended) {
        mem.wr8(out, kExtendedFlag);
        mem.fill(out + 1, 5, 0);
        mem.wr8(out + 6, ref.attrib);
        out = out + kExtendedHeader;
    }
    uint8_t drive = v.u8(kDrive);
    mem.fill(out, 33, 0);
    mem.wr8(out, drive ? drive : uint8_t(drives.currentIndex() + 1));
    auto eleven = dosname::toFcb(e->name, false).value_or(e->name + std::string(11, ' '));
    for (uint16_t i = 0; i < 11; ++i) mem.wr8(out + uint16_t(1 + i), uint8_t(eleven[i]));
    RecordView entry(mem, out + 1);
    entry.set8(0x0B, e->attrib);
    entry.set16(0x16, e->time);
    entry.set16(0x18, e->date);
    entry.set32(0x1C, e->size);
    return kOk;
}

// The files (never a directory) an FCB's name matches, each handed to
// `act` with its DOS name in the drive's current directory: how many `act`
// did and refused. A name that matches nothing is "file not found".
Dos::Impl::FcbMatches Dos::Impl::fcbForEachFile(FarPtr fcb, uint8_t attrib, const FcbFileAction& act) {
    FcbMatches out;
    std::string path = fcbPath(fcb);
    auto found = FileSearches::list(drives, path, uint8_t(attrib & ~dosattr::kDirectory));
    if (!found.error && found.entries.empty()) found.error = doserr::kFileNotFound;
    if (found.error) {
        noteError(found.error);
        return out;
    }
    for (const FoundEntry& e : found.entries) {
        if (e.attrib & dosattr::kDirectory) continue;
        uint16_t err = act(path.substr(0, 2) + e.name, e);
        if (err) noteError(err);
        ++(err ? out.failed : out.done);
    }
    return out;
}

// 13h: every file the name matches (a plain FCB: no hidden or system
// ones); done when one was deleted.
uint8_t Dos::Impl::fcbDelete(FarPtr at) {
    FcbAt ref = locate(m.mem(), at);
    auto res = fcbForEachFile(ref.fcb, ref.attrib, [this](const std::string& path, const FoundEntry&) { return deleteFile(path); });
    return res.done ? kOk : kFailed;
}

// 17h: the name at 01h to the one at 11h, where a '?' keeps the old
// name's character; every file a wildcard name matches, all or it fails.
uint8_t Dos::Impl::fcbRename(FarPtr at) {
    Memory& mem = m.mem();
    FcbAt ref = locate(mem, at);
    std::vector<uint8_t> pattern = mem.read(ref.fcb + kNewName, 11);
    auto res = fcbForEachFile(ref.fcb, ref.attrib, [&](const std::string& path, const FoundEntry& e) {
        std::string old = dosname::toFcb(e.name, false).value_or(std::string(11, ' '));
        std::vector<uint8_t> fresh(11);
        for (size_t i = 0; i < 11; ++i) fresh[i] = pattern[i] == '?' ? uint8_t(old[i]) : pattern[i];
        return renameEntry(path, path.substr(0, 2) + fcbname::fcbFieldsToName(fresh));
    });
    return res.done && !res.failed ? kOk : kFailed;
}

// 14h/15h from the current block and record, which move on; 21h/22h one
// record at the random record, which the current ones are set to; 27h/28h
// `records` records from the random record, which moves past them (a block
// write of none sets the file's size there).
uint8_t Dos::Impl::fcbTransfer(FarPtr at, bool write, FcbAccess how, uint16_t& records) {
    Memory& mem = m.mem();
    FcbAt ref = locate(mem, at);
    RecordView v(mem, ref.fcb);
    const uint16_t asked = records;
    records = 0;
    if (v.u16(kRecordSize) == 0) v.set16(kRecordSize, kDefaultRecordSize);
    const uint32_t size = v.u16(kRecordSize);
    const bool random = how != FcbAccess::Sequential, block = how == FcbAccess::Block;
    uint32_t number = random ? randomRecord(v) : currentRecordNumber(v);
    if (random) setCurrentRecordNumber(v, number);

    OpenFile* f = fcbFile(ref.fcb, ref.attrib);
    if (!f) return kEndOrFull;
    // The records that fit the DTA's segment.
    uint32_t count = std::min<uint32_t>(asked, (0x10000u - dta.off) / size);
    const bool wraps = count < asked;
    const uint64_t pos = uint64_t(number) * size;
    uint8_t result = kOk;
    if (!write) {
        std::vector<uint8_t> data(size_t(count) * size);
        ssize_t n = count ? ::pread(f->fd, data.data(), data.size(), off_t(pos)) : 0;
        if (n < 0 || f->kind != OpenFile::Kind::File) n = 0;
        records = uint16_t((uint32_t(n) + size - 1) / size);
        data.resize(size_t(records) * size);  // a last record padded with the zeros it was made of
        mem.write(dta, data);
        result = n == 0 ? kEndOrFull : uint32_t(n) % size ? kPartial : records < count ? kEndOrFull : kOk;
    } else if (block && asked == 0) {
        uint16_t err = f->kind == OpenFile::Kind::File ? setFileSize(*f, uint32_t(pos)) : 0;
        if (err) noteError(err);
        result = err ? kEndOrFull : kOk;
    } else if (f->kind != OpenFile::Kind::File) {
        records = uint16_t(count);  // a device takes everything; the console shows it
        if (f->kind == OpenFile::Kind::Console)
            for (uint8_t c : mem.read(dta, size_t(count) * size)) console.put(c);
    } else if (!f->canWrite()) {
        noteError(f->drive->readOnly ? writeProtected(*f->drive) : doserr::kAccessDenied);
        result = kEndOrFull;
    } else {
        uint32_t written = 0;
        uint16_t err = writeAt(*f, uint32_t(pos), mem.read(dta, size_t(count) * size), written);
        if (err) noteError(err);
        records = uint16_t(written / size);
        result = err || records < count ? kEndOrFull : kOk;
        if (written) v.set32(kFileSize, std::max<uint32_t>(v.u32(kFileSize), uint32_t(pos + written)));
    }
    if (result == kOk && wraps) result = kSegmentWrap;
    if (!random) {
        if (records) setCurrentRecordNumber(v, number + records);
    } else if (block) {
        setRandomRecord(v, number + records);
        setCurrentRecordNumber(v, number + records);
    }
    return result;
}

// 23h: the file's size in records of the FCB's record size (the last one
// counted whole) into the random record field.
uint8_t Dos::Impl::fcbFileSize(FarPtr at) {
    Memory& mem = m.mem();
    FcbAt ref = locate(mem, at);
    RecordView v(mem, ref.fcb);
    auto found = FileSearches::list(drives, fcbPath(ref.fcb), ref.attrib);
    auto file = std::find_if(found.entries.begin(), found.entries.end(),
                             [](const FoundEntry& e) { return !(e.attrib & dosattr::kDirectory); });
    if (found.error || file == found.entries.end()) {
        noteError(found.error ? found.error : doserr::kFileNotFound);
        return kFailed;
    }
    uint32_t size = v.u16(kRecordSize) ? v.u16(kRecordSize) : kDefaultRecordSize;
    setRandomRecord(v, uint32_t((uint64_t(file->size) + size - 1) / size));
    return kOk;
}

// 24h: the random record field from the current block and record.
void Dos::Impl::fcbSetRandomRecord(FarPtr at) {
    FcbAt ref = locate(m.mem(), at);
    RecordView v(m.mem(), ref.fcb);
    setRandomRecord(v, currentRecordNumber(v));
}

}  // namespace vt
