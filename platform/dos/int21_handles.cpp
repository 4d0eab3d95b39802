// INT 21h handle functions by group: opening (create, open, unique,
// extended), transfers (close, read, write, seek), device information,
// duplication and file date and time. Each group answers an error or the
// value AX returns; fileFunction hands it back the DOS way.
#include <sys/stat.h>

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

// 44h, device information only.
std::optional<Dos::Impl::CallResult> Dos::Impl::ioctlCall(Regs& r) {
    if (r.al() > 1) {
        unimplemented(r);
        return std::nullopt;
    }
    OpenFile* f = fileOf(r.bx);
    if (!f) return CallResult{doserr::kInvalidHandle};
    if (f->kind == OpenFile::Kind::Console) r.dx = 0x80D3;  // device: console in and out
    else if (f->kind == OpenFile::Kind::Null) r.dx = 0x8084;
    else r.dx = uint16_t((f->drive->letter - 'A') | (f->written ? 0 : 0x40));
    return CallResult{0, r.dx};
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
            if (!writable(*f->drive)) return CallResult{doserr::kWriteProtect};
            setHostFileTime(f->fd, r.cx, r.dx);
            f->written = false;  // the stamp given stays
        }
    } else {
        return CallResult{doserr::kInvalidFunction};
    }
    return CallResult{0, r.ax};
}

}  // namespace vt
