// INT 21h handle functions: create, open, close, read, write, seek, device
// information, duplicate handles, file date and time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

timespec hostTimeOf(uint16_t time, uint16_t date) {
    std::tm tm{};
    tm.tm_year = ((date >> 9) & 0x7F) + 80;
    tm.tm_mon = ((date >> 5) & 0x0F) - 1;
    tm.tm_mday = date & 0x1F;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 0x3F;
    tm.tm_sec = (time & 0x1F) * 2;
    tm.tm_isdst = -1;
    return timespec{std::mktime(&tm), 0};
}

void setFileTime(int fd, uint16_t time, uint16_t date) {
    timespec ts[2] = {hostTimeOf(time, date), hostTimeOf(time, date)};
    ::futimens(fd, ts);
}

}  // namespace

std::optional<uint8_t> Dos::Impl::sftOf(uint16_t handle) const {
    if (!currentPsp) return handle < 3 ? std::optional<uint8_t>(kSftCon) : std::nullopt;
    PspView psp(const_cast<Memory&>(m.mem()), currentPsp);
    if (handle >= psp.handleCount()) return std::nullopt;
    uint8_t idx = psp.handle(handle);
    if (idx == PspView::kFreeHandle) return std::nullopt;
    return idx;
}

OpenFile* Dos::Impl::fileOf(uint16_t handle) {
    auto idx = sftOf(handle);
    return idx ? sft.at(*idx) : nullptr;
}

std::optional<uint16_t> Dos::Impl::newHandle(uint8_t sftIndex) {
    if (!currentPsp) return std::nullopt;
    PspView psp(m.mem(), currentPsp);
    for (uint16_t h = 0; h < psp.handleCount(); ++h) {
        if (psp.handle(h) != PspView::kFreeHandle) continue;
        psp.setHandle(h, sftIndex);
        return h;
    }
    return std::nullopt;
}

// Puts an opened file into the system file table and the program's handle
// table; on failure the host file is closed again.
uint16_t Dos::Impl::installHandle(OpenFile f, uint16_t& handle) {
    int fd = f.fd;
    auto idx = sft.add(std::move(f));
    if (!idx) {
        if (fd >= 0) ::close(fd);
        return doserr::kTooManyOpenFiles;
    }
    auto h = newHandle(*idx);
    if (!h) {
        sft.release(*idx, nullptr);
        return doserr::kTooManyOpenFiles;
    }
    handle = *h;
    return 0;
}

uint16_t Dos::Impl::openFile(const std::string& path, uint8_t mode, uint16_t& handle) {
    if ((mode & 7) > 2) return doserr::kInvalidAccess;
    Resolution res = drives.resolve(path);
    if (res.error) return res.error;
    OpenFile f;
    f.mode = mode;
    if (res.path.device) {
        f.kind = *res.path.device == "CON" ? OpenFile::Kind::Console : OpenFile::Kind::Null;
        f.hostPath = *res.path.device;
    } else {
        if (!res.path.host) return doserr::kFileNotFound;
        auto attrib = drives.attributes().get(*res.path.host);
        if (!attrib || (*attrib & dosattr::kDirectory)) return doserr::kAccessDenied;
        if (f.canWrite() && !writable(*res.path.drive)) return doserr::kWriteProtect;
        if (f.canWrite() && (*attrib & dosattr::kReadOnly)) return doserr::kAccessDenied;
        int flags = (mode & 7) == 0 ? O_RDONLY : (mode & 7) == 1 ? O_WRONLY : O_RDWR;
        f.fd = ::open(res.path.host->c_str(), flags | O_CLOEXEC);
        if (f.fd < 0) return doserr::kAccessDenied;
        f.hostPath = *res.path.host;
        f.drive = res.path.drive;
    }
    return installHandle(std::move(f), handle);
}

uint16_t Dos::Impl::createFile(const std::string& path, uint8_t attrib, bool mustBeNew, uint16_t& handle,
                               uint8_t mode) {
    Resolution res = drives.resolve(path);
    if (res.error) return res.error;
    if (res.path.device) return openFile(path, mode, handle);
    if (res.path.isRoot() || (attrib & (dosattr::kVolume | dosattr::kDirectory))) return doserr::kAccessDenied;
    if (!writable(*res.path.drive)) return doserr::kWriteProtect;
    if (res.path.hidden) return doserr::kAccessDenied;
    if (res.path.host) {
        if (mustBeNew) return doserr::kFileExists;
        auto existing = drives.attributes().get(*res.path.host);
        if (!existing || (*existing & (dosattr::kDirectory | dosattr::kReadOnly))) return doserr::kAccessDenied;
    }
    std::string target = res.path.host ? *res.path.host : res.path.newHostPath();
    OpenFile f;
    f.mode = mode;
    // A new name is made new: it never follows or opens what took the name
    // meanwhile (a link may point anywhere, a pipe is no file).
    int follow = res.path.host ? 0 : O_NOFOLLOW | O_EXCL;
    f.fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | follow, 0666);
    if (f.fd < 0) return doserr::kAccessDenied;
    f.hostPath = target;
    f.drive = res.path.drive;
    f.written = true;
    drives.attributes().set(target, uint8_t(attrib | dosattr::kArchive));
    return installHandle(std::move(f), handle);
}

uint16_t Dos::Impl::createUniqueFile(std::string& path, uint8_t attrib, uint16_t& handle) {
    if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '\\';
    Resolution dir = drives.resolve(path + "*.*", true);
    if (dir.error) return dir.error;
    // Names from the clock, as DOS makes them: the first one the directory
    // does not hold yet (one of its count + 1 candidates always qualifies).
    std::set<std::string> names;
    for (const auto& e : drives.list(*dir.path.drive, dir.path.hostParent)) names.insert(e.dosName);
    DosDateTime t = clock.at(m.now());
    uint32_t seed = (uint32_t(t.packedDate()) << 16) | uint32_t(t.packedTime() + t.hundredths);
    std::string name;
    for (uint32_t i = 0; name.empty() || names.count(name); ++i) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", seed + i);
        name = hex;
    }
    uint16_t err = createFile(path + name, attrib, true, handle);
    if (!err) path += name;
    return err;
}

uint16_t Dos::Impl::extendedOpen(const std::string& path, uint8_t mode, uint8_t attrib, uint8_t action,
                                 uint16_t& handle, uint16_t& taken) {
    uint8_t ifExists = action & 0x0F, ifAbsent = action >> 4;
    if (ifExists > 2 || ifAbsent > 1) return doserr::kInvalidFunction;
    if ((mode & 7) > 2) return doserr::kInvalidAccess;
    Resolution res = drives.resolve(path);
    if (res.error) return res.error;
    if (!res.path.device && !res.path.host) {
        if (!ifAbsent) return doserr::kFileNotFound;
        taken = 2;
        return createFile(path, attrib, true, handle, mode);
    }
    if (!ifExists) return doserr::kFileExists;
    if (ifExists == 2 && !res.path.device) {
        taken = 3;
        return createFile(path, attrib, false, handle, mode);
    }
    taken = 1;
    return openFile(path, mode, handle);
}

void Dos::Impl::stampClose(OpenFile& f) {
    // DOS stamps a file it wrote with its own date and time when it closes it.
    if (f.kind != OpenFile::Kind::File || !f.written || f.fd < 0) return;
    DosDateTime t = clock.at(m.now());
    setFileTime(f.fd, t.packedTime(), t.packedDate());
}

uint16_t Dos::Impl::closeHandle(uint16_t handle) {
    auto idx = sftOf(handle);
    if (!idx || !currentPsp) return doserr::kInvalidHandle;
    PspView(m.mem(), currentPsp).setHandle(handle, PspView::kFreeHandle);
    // The handle is gone either way; a write the host only failed at the
    // close is reported as DOS reports a failed write.
    return sft.release(*idx, [this](OpenFile& f) { stampClose(f); }) ? 0 : doserr::kWriteFault;
}

void Dos::Impl::closeAllHandles(uint16_t pspSeg) {
    PspView psp(m.mem(), pspSeg);
    for (uint16_t h = 0; h < psp.handleCount(); ++h) {
        uint8_t idx = psp.handle(h);
        if (idx == PspView::kFreeHandle) continue;
        psp.setHandle(h, PspView::kFreeHandle);
        sft.release(idx, [this](OpenFile& f) { stampClose(f); });
    }
}

uint16_t Dos::Impl::readHandle(uint16_t handle, FarPtr buf, uint16_t count, uint16_t& done) {
    done = 0;
    OpenFile* f = fileOf(handle);
    if (!f) return doserr::kInvalidHandle;
    if (!f->canRead()) return doserr::kAccessDenied;
    std::vector<uint8_t> data;
    if (f->kind == OpenFile::Kind::Console) {
        std::string s = console.readCooked(count);
        data.assign(s.begin(), s.end());
    } else if (f->kind == OpenFile::Kind::File) {
        data.resize(count);
        ssize_t n = ::pread(f->fd, data.data(), count, off_t(f->pos));
        if (n < 0) return doserr::kAccessDenied;
        data.resize(size_t(n));
        f->pos += uint32_t(n);
    }
    m.mem().write(buf, data);
    done = uint16_t(data.size());
    return 0;
}

uint16_t Dos::Impl::writeHandle(uint16_t handle, FarPtr buf, uint16_t count, uint16_t& done) {
    done = 0;
    OpenFile* f = fileOf(handle);
    if (!f) return doserr::kInvalidHandle;
    if (!f->canWrite()) return doserr::kAccessDenied;
    if (f->kind == OpenFile::Kind::Console) {
        for (uint8_t c : m.mem().read(buf, count)) console.put(c);
        done = count;
        return 0;
    }
    if (f->kind == OpenFile::Kind::Null) {
        done = count;
        return 0;
    }
    if (!writable(*f->drive)) return doserr::kWriteProtect;
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return doserr::kAccessDenied;
    uint64_t size = uint64_t(st.st_size);
    uint64_t end = uint64_t(f->pos) + count;
    if (f->drive->sizeLimit && end > size) {
        uint64_t used = drives.usedBytes(*f->drive);
        uint64_t room = *f->drive->sizeLimit > used ? *f->drive->sizeLimit - used : 0;
        if (end - size > room) {
            // A write of nothing that would extend the file past the room
            // left fails whole; a write of data takes what fits (nothing
            // when the pointer lies beyond it) and reports the short count.
            if (count == 0) return doserr::kDiskFull;
            end = std::max<uint64_t>(size + room, f->pos);
        }
    }
    f->written = true;
    if (count == 0) {  // a write of nothing sets the file's end at the pointer
        if (::ftruncate(f->fd, off_t(end)) != 0) return doserr::kAccessDenied;
        return 0;
    }
    uint32_t n = uint32_t(end - f->pos);
    std::vector<uint8_t> data = m.mem().read(buf, n);
    ssize_t w = n ? ::pwrite(f->fd, data.data(), n, off_t(f->pos)) : 0;
    if (w < 0) return doserr::kAccessDenied;
    f->pos += uint32_t(w);
    done = uint16_t(w);
    return 0;
}

bool Dos::Impl::fileFunction(Regs& r) {
    Memory& mem = m.mem();
    uint16_t err = 0, n = 0;
    switch (r.ah()) {
        case 0x3C:
        case 0x5B:
            err = createFile(mem.readAsciiz(FarPtr(r.ds, r.dx), 128), uint8_t(r.cx), r.ah() == 0x5B, n);
            break;
        case 0x3D:
            err = openFile(mem.readAsciiz(FarPtr(r.ds, r.dx), 128), r.al(), n);
            break;
        case 0x5A: {
            std::string path = mem.readAsciiz(FarPtr(r.ds, r.dx), 128);
            err = createUniqueFile(path, uint8_t(r.cx), n);
            if (!err) mem.writeAsciiz(FarPtr(r.ds, r.dx), path);
            break;
        }
        case 0x6C: {
            if (r.al() != 0) {
                err = doserr::kInvalidFunction;
                break;
            }
            uint16_t taken = 0;
            err = extendedOpen(mem.readAsciiz(FarPtr(r.ds, r.si), 128), r.bl(), uint8_t(r.cx), r.dl(), n, taken);
            if (!err) r.cx = taken;
            break;
        }
        case 0x3E:
            err = closeHandle(r.bx);
            n = r.ax;
            break;
        case 0x3F:
            err = readHandle(r.bx, FarPtr(r.ds, r.dx), r.cx, n);
            break;
        case 0x40:
            err = writeHandle(r.bx, FarPtr(r.ds, r.dx), r.cx, n);
            break;
        case 0x42: {
            OpenFile* f = fileOf(r.bx);
            if (!f) {
                err = doserr::kInvalidHandle;
                break;
            }
            uint32_t offset = (uint32_t(r.cx) << 16) | r.dx;
            uint32_t base = 0;
            struct stat st {};
            if (r.al() == 1) {
                base = f->pos;
            } else if (r.al() == 2) {
                base = f->fd >= 0 && ::fstat(f->fd, &st) == 0 ? uint32_t(st.st_size) : 0;
            } else if (r.al() != 0) {
                err = doserr::kInvalidFunction;
                break;
            }
            if (f->kind == OpenFile::Kind::File) f->pos = base + offset;  // wraps like DOS
            r.dx = uint16_t(f->pos >> 16);
            n = uint16_t(f->pos);
            break;
        }
        case 0x44: {
            if (r.al() > 1) {  // device information only
                unimplemented(r);
                return true;
            }
            OpenFile* f = fileOf(r.bx);
            if (!f) {
                err = doserr::kInvalidHandle;
                break;
            }
            if (f->kind == OpenFile::Kind::Console) r.dx = 0x80D3;  // device: console in and out
            else if (f->kind == OpenFile::Kind::Null) r.dx = 0x8084;
            else r.dx = uint16_t((f->drive->letter - 'A') | (f->written ? 0 : 0x40));
            n = r.dx;
            break;
        }
        case 0x45: {
            auto idx = sftOf(r.bx);
            if (!idx) {
                err = doserr::kInvalidHandle;
                break;
            }
            auto h = newHandle(*idx);
            if (!h) {
                err = doserr::kTooManyOpenFiles;
                break;
            }
            sft.retain(*idx);
            n = *h;
            break;
        }
        case 0x46: {
            auto idx = sftOf(r.bx);
            if (!idx || !currentPsp || r.cx >= PspView(mem, currentPsp).handleCount()) {
                err = doserr::kInvalidHandle;
                break;
            }
            if (sftOf(r.cx)) closeHandle(r.cx);
            sft.retain(*idx);
            PspView(mem, currentPsp).setHandle(r.cx, *idx);
            n = r.ax;
            break;
        }
        case 0x57: {
            OpenFile* f = fileOf(r.bx);
            if (!f) {
                err = doserr::kInvalidHandle;
                break;
            }
            if (r.al() == 0) {
                DosDateTime now = clock.at(m.now());
                r.cx = now.packedTime();
                r.dx = now.packedDate();
                if (f->kind == OpenFile::Kind::File) hostFileTime(f->hostPath, r.cx, r.dx);
            } else if (r.al() == 1) {
                if (f->kind == OpenFile::Kind::File) {
                    if (!writable(*f->drive)) {
                        err = doserr::kWriteProtect;
                        break;
                    }
                    setFileTime(f->fd, r.cx, r.dx);
                    f->written = false;  // the stamp given stays
                }
            } else {
                err = doserr::kInvalidFunction;
            }
            n = r.ax;
            break;
        }
        default:
            return false;
    }
    if (err) {
        fail(r, err);
    } else {
        r.ax = n;
        succeed(r);
    }
    return true;
}

}  // namespace vt
