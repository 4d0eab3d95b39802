// INT 21h handle functions by group: opening (create, open, unique,
// extended), transfers (close, read, write, seek), IOCTL (int21_ioctl.cpp),
// duplication, file date and time, region locks, the handle count and
// commit. Each group answers an error or the
// value AX returns; fileFunction hands it back the DOS way.
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos/dos_errors.h"
#include "platform/dos/file_times.h"
#include "platform/dos/kernel.h"

namespace vt {

bool Dos::Impl::fileFunction(Regs& r) {
    std::optional<CallResult> res;
    switch (r.ah()) {
        case 0x3C: case 0x3D: case 0x5A: case 0x5B: case 0x6C: res = openCall(r); break;
        case 0x3E: case 0x3F: case 0x40: case 0x42: res = transferCall(r); break;
        case 0x44: res = ioctlCall(r); break;
        case 0x45: case 0x46: res = duplicateCall(r); break;
        case 0x57: res = fileTimeCall(r); break;
        case 0x5C: res = lockCall(r); break;
        case 0x67: res = handleCountCall(r); break;
        case 0x68: case 0x6A: res = commitCall(r); break;
        default: return false;
    }
    if (res) finish(r, *res);
    return true;
}

void Dos::Impl::finish(Regs& r, const CallResult& res) {
    if (res.error) {
        fail(r, res.error);
    } else {
        r.ax = res.ax;
        succeed(r);
    }
}

std::optional<Dos::Impl::CallResult> Dos::Impl::openCall(Regs& r) {
    Memory& mem = m.mem();
    CallResult res;
    switch (r.ah()) {
        case 0x3C:
        case 0x5B:
            res.error = createFile(mem.readAsciiz(FarPtr(r.ds, r.dx), 128), uint8_t(r.cx), r.ah() == 0x5B, res.ax);
            break;
        case 0x3D:
            res.error = openFile(mem.readAsciiz(FarPtr(r.ds, r.dx), 128), r.al(), res.ax);
            break;
        case 0x5A: {
            std::string path = mem.readAsciiz(FarPtr(r.ds, r.dx), 128);
            res.error = createUniqueFile(path, uint8_t(r.cx), res.ax);
            if (!res.error) mem.writeAsciiz(FarPtr(r.ds, r.dx), path);
            break;
        }
        case 0x6C: {
            if (r.al() != 0) return CallResult{doserr::kInvalidFunction};
            uint16_t taken = 0;
            res.error = extendedOpen(mem.readAsciiz(FarPtr(r.ds, r.si), 128), r.bl(), uint8_t(r.cx), r.dl(), res.ax,
                                     taken);
            if (!res.error) r.cx = taken;
            break;
        }
    }
    return res;
}

std::optional<Dos::Impl::CallResult> Dos::Impl::transferCall(Regs& r) {
    CallResult res;
    switch (r.ah()) {
        case 0x3E:
            res.error = closeHandle(r.bx);
            res.ax = r.ax;
            break;
        case 0x3F:
            res.error = readHandle(r.bx, FarPtr(r.ds, r.dx), r.cx, res.ax);
            break;
        case 0x40:
            res.error = writeHandle(r.bx, FarPtr(r.ds, r.dx), r.cx, res.ax);
            break;
        case 0x42:
            res.error = seekHandle(r, res.ax);
            break;
    }
    return res;
}

// 42h: AL the origin (start, pointer, end), CX:DX the signed offset; the
// new pointer in DX:AX. Devices keep theirs at 0.
uint16_t Dos::Impl::seekHandle(Regs& r, uint16_t& low) {
    OpenFile* f = fileOf(r.bx);
    if (!f) return doserr::kInvalidHandle;
    uint32_t offset = (uint32_t(r.cx) << 16) | r.dx;
    uint32_t base = 0;
    struct stat st {};
    if (r.al() == 1) {
        base = f->pos;
    } else if (r.al() == 2) {
        base = f->fd >= 0 && ::fstat(f->fd, &st) == 0 ? uint32_t(st.st_size) : 0;
    } else if (r.al() != 0) {
        return doserr::kInvalidFunction;
    }
    if (f->kind == OpenFile::Kind::File) f->pos = base + offset;  // wraps like DOS
    r.dx = uint16_t(f->pos >> 16);
    low = uint16_t(f->pos);
    return 0;
}

// 45h: a new handle for the same open file; 46h: handle CX made a copy of
// BX, closing what CX had.
std::optional<Dos::Impl::CallResult> Dos::Impl::duplicateCall(Regs& r) {
    auto idx = sftOf(r.bx);
    if (r.ah() == 0x45) {
        if (!idx) return CallResult{doserr::kInvalidHandle};
        auto h = newHandle(*idx);
        if (!h) return CallResult{doserr::kTooManyOpenFiles};
        sft.retain(*idx);
        return CallResult{0, *h};
    }
    if (!idx || !currentPsp || r.cx >= PspView(m.mem(), currentPsp).handleCount())
        return CallResult{doserr::kInvalidHandle};
    if (r.cx == r.bx) return CallResult{0, r.ax};  // a handle forced onto itself stays as it is
    if (sftOf(r.cx)) closeHandle(r.cx);
    sft.retain(*idx);
    PspView(m.mem(), currentPsp).setHandle(r.cx, *idx);
    return CallResult{0, r.ax};
}

// 57h: AL 0 reads the file's date and time into DX and CX, AL 1 sets them.
std::optional<Dos::Impl::CallResult> Dos::Impl::fileTimeCall(Regs& r) {
    OpenFile* f = fileOf(r.bx);
    if (!f) return CallResult{doserr::kInvalidHandle};
    if (r.al() == 0) {
        DosDateTime now = clock.at(m.now());
        r.cx = now.packedTime();
        r.dx = now.packedDate();
        if (f->kind == OpenFile::Kind::File) hostFileTime(f->hostPath, r.cx, r.dx);
    } else if (r.al() == 1) {
        if (f->kind == OpenFile::Kind::File) {
            if (!writable(*f->drive)) return CallResult{writeProtected(*f->drive)};
            setHostFileTime(f->fd, r.cx, r.dx);
            f->written = false;  // the stamp given stays
        }
    } else {
        return CallResult{doserr::kInvalidFunction};
    }
    return CallResult{0, r.ax};
}

// 5Ch: AL 0 locks, AL 1 unlocks the CX:DX offset's SI:DI bytes of the
// file. A region may not overlap one locked already through any handle of
// the file, and only a region locked as such can be unlocked.
std::optional<Dos::Impl::CallResult> Dos::Impl::lockCall(Regs& r) {
    OpenFile* f = fileOf(r.bx);
    if (!f) return CallResult{doserr::kInvalidHandle};
    if (r.al() > 1 || f->kind != OpenFile::Kind::File) return CallResult{doserr::kInvalidFunction};
    const std::pair<uint32_t, uint32_t> region{(uint32_t(r.cx) << 16) | r.dx, (uint32_t(r.si) << 16) | r.di};
    if (r.al() == 1) {
        auto it = std::find(f->locks.begin(), f->locks.end(), region);
        if (it == f->locks.end()) return CallResult{doserr::kLockViolation};
        f->locks.erase(it);
        return CallResult{0, r.ax};
    }
    const uint64_t begin = region.first, end = begin + region.second;
    const std::string host = f->hostPath;
    bool overlaps = false;
    for (uint8_t idx : sft.find([&](const OpenFile& o) { return o.kind == OpenFile::Kind::File && o.hostPath == host; }))
        for (auto [off, len] : sft.at(idx)->locks)
            overlaps |= begin < uint64_t(off) + len && uint64_t(off) < end;
    if (overlaps) return CallResult{doserr::kLockViolation};
    f->locks.push_back(region);
    return CallResult{0, r.ax};
}

// 67h: room for BX handles. Above the PSP's 20 the table moves to a memory
// block of the process's; it never shrinks below the handles open.
std::optional<Dos::Impl::CallResult> Dos::Impl::handleCountCall(Regs& r) {
    if (!currentPsp) return CallResult{doserr::kInvalidFunction};
    Memory& mem = m.mem();
    PspView psp(mem, currentPsp);
    const uint16_t want = std::max<uint16_t>(r.bx, PspView::kHandles);
    const uint16_t have = psp.handleCount();
    for (uint16_t h = want; h < have; ++h)
        if (psp.handle(h) != PspView::kFreeHandle) return CallResult{doserr::kTooManyOpenFiles};
    const FarPtr old = psp.handleTable();
    const bool oldOwnBlock = old != psp.at(PspView::kJft);
    FarPtr table = psp.at(PspView::kJft);
    if (want > PspView::kHandles) {
        auto block = memory.allocate(uint16_t((want + 15) / 16), currentPsp);
        if (block.error) return CallResult{block.error};
        table = FarPtr(block.segment, 0);
    }
    if (table != old) {
        std::vector<uint8_t> handles = mem.read(old, std::min(have, want));
        handles.resize(want, PspView::kFreeHandle);
        mem.write(table, handles);
        if (oldOwnBlock) memory.free(old.seg);
    }
    psp.set16(PspView::kJftSize, want);
    psp.setFar(PspView::kJftPointer, table);
    return CallResult{0, r.ax};
}

// 68h and 6Ah: the file's data reaches the disk; here every write already
// has.
std::optional<Dos::Impl::CallResult> Dos::Impl::commitCall(Regs& r) {
    if (!fileOf(r.bx)) return CallResult{doserr::kInvalidHandle};
    return CallResult{0, r.ax};
}

}  // namespace vt
