// Files behind handles: create, open, close, read and write, the system
// file table and the job file table of the current process.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/dos/dos_errors.h"
#include "platform/dos/file_times.h"
#include "platform/dos/kernel.h"

namespace vt {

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
    OpenFile f;
    if (uint16_t err = openHostFile(path, mode, f)) return err;
    return installHandle(std::move(f), handle);
}

uint16_t Dos::Impl::openHostFile(const std::string& path, uint8_t mode, OpenFile& f) {
    if ((mode & 7) > 2) return doserr::kInvalidAccess;
    Resolution res = drives.resolve(path);
    if (res.error) return res.error;
    f.mode = mode;
    if (res.path.device) {
        f.kind = *res.path.device == "CON" ? OpenFile::Kind::Console : OpenFile::Kind::Null;
        f.hostPath = *res.path.device;
    } else {
        if (!res.path.host) return doserr::kFileNotFound;
        auto attrib = drives.attributes().get(*res.path.host);
        if (!attrib || (*attrib & dosattr::kDirectory)) return doserr::kAccessDenied;
        if (f.canWrite() && !writable(*res.path.drive)) return writeProtected(*res.path.drive);
        if (f.canWrite() && (*attrib & dosattr::kReadOnly)) return doserr::kAccessDenied;
        int flags = (mode & 7) == 0 ? O_RDONLY : (mode & 7) == 1 ? O_WRONLY : O_RDWR;
        f.fd = ::open(res.path.host->c_str(), flags | O_CLOEXEC);
        if (f.fd < 0) return doserr::kAccessDenied;
        f.hostPath = *res.path.host;
        f.drive = res.path.drive;
    }
    return 0;
}

uint16_t Dos::Impl::createFile(const std::string& path, uint8_t attrib, bool mustBeNew, uint16_t& handle,
                               uint8_t mode) {
    OpenFile f;
    if (uint16_t err = createHostFile(path, attrib, mustBeNew, mode, f)) return err;
    return installHandle(std::move(f), handle);
}

uint16_t Dos::Impl::createHostFile(const std::string& path, uint8_t attrib, bool mustBeNew, uint8_t mode,
                                   OpenFile& f) {
    Resolution res = drives.resolve(path);
    if (res.error) return res.error;
    if (res.path.device) return openHostFile(path, mode, f);
    if (res.path.isRoot() || (attrib & (dosattr::kVolume | dosattr::kDirectory))) return doserr::kAccessDenied;
    if (!writable(*res.path.drive)) return writeProtected(*res.path.drive);
    if (res.path.hidden) return doserr::kAccessDenied;
    if (res.path.host) {
        if (mustBeNew) return doserr::kFileExists;
        auto existing = drives.attributes().get(*res.path.host);
        if (!existing || (*existing & (dosattr::kDirectory | dosattr::kReadOnly))) return doserr::kAccessDenied;
    }
    std::string target = res.path.host ? *res.path.host : res.path.newHostPath();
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
    return 0;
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
    setHostFileTime(f.fd, t.packedTime(), t.packedDate());
}

uint16_t Dos::Impl::closeHandle(uint16_t handle) {
    auto idx = sftOf(handle);
    if (!idx || !currentPsp) return doserr::kInvalidHandle;
    PspView(m.mem(), currentPsp).setHandle(handle, PspView::kFreeHandle);
    // The handle is gone either way; a write the host only failed at the
    // close is reported as DOS reports a failed write.
    return sft.release(*idx, [this](OpenFile& f) { stampClose(f); }) ? 0 : doserr::kWriteFault;
}

// A process's handles, and the files it opened through FCBs.
void Dos::Impl::closeAllHandles(uint16_t pspSeg) {
    PspView psp(m.mem(), pspSeg);
    for (uint16_t h = 0; h < psp.handleCount(); ++h) {
        uint8_t idx = psp.handle(h);
        if (idx == PspView::kFreeHandle) continue;
        psp.setHandle(h, PspView::kFreeHandle);
        sft.release(idx, [this](OpenFile& f) { stampClose(f); });
    }
    for (uint8_t idx : sft.find([&](const OpenFile& f) { return f.fcb && f.owner == pspSeg; }))
        sft.release(idx, [this](OpenFile& f) { stampClose(f); });
}

uint16_t Dos::Impl::readHandle(uint16_t handle, FarPtr buf, uint16_t count, uint16_t& done) {
    done = 0;
    OpenFile* f = fileOf(handle);
    if (!f) return doserr::kInvalidHandle;
    std::vector<uint8_t> data;
    if (uint16_t err = readBytes(*f, count, data)) return err;
    m.mem().write(buf, data);
    done = uint16_t(data.size());
    return 0;
}

uint16_t Dos::Impl::readBytes(OpenFile& f, uint16_t count, std::vector<uint8_t>& data) {
    if (!f.canRead()) return doserr::kAccessDenied;
    if (count == 0) return 0;  // nothing asked, nothing waited for
    if (f.kind == OpenFile::Kind::Console) {
        std::string s = f.raw ? console.readRaw(count) : console.readCooked(count);
        data.assign(s.begin(), s.end());
    } else if (f.kind == OpenFile::Kind::File) {
        data.resize(count);
        ssize_t n = ::pread(f.fd, data.data(), count, off_t(f.pos));
        if (n < 0) return doserr::kAccessDenied;
        data.resize(size_t(n));
        f.pos += uint32_t(n);
    }
    return 0;
}

uint16_t Dos::Impl::writeHandle(uint16_t handle, FarPtr buf, uint16_t count, uint16_t& done) {
    done = 0;
    OpenFile* f = fileOf(handle);
    if (!f) return doserr::kInvalidHandle;
    return writeBytes(*f, m.mem().read(buf, count), done);
}

uint16_t Dos::Impl::writeBytes(OpenFile& f, const std::vector<uint8_t>& data, uint16_t& done) {
    done = 0;
    if (!f.canWrite()) return doserr::kAccessDenied;
    uint16_t count = uint16_t(data.size());
    if (f.kind == OpenFile::Kind::Console) {
        // Cooked output looks for Ctrl-C before each character.
        for (uint8_t c : data) {
            if (!f.raw) checkBreak();
            console.put(c);
        }
        done = count;
        return 0;
    }
    if (f.kind == OpenFile::Kind::Null) {
        done = count;
        return 0;
    }
    if (count == 0) return setFileSize(f, f.pos);  // a write of nothing sets the file's end at the pointer
    uint32_t written = 0;
    uint16_t err = writeAt(f, f.pos, data, written);
    f.pos += written;
    done = uint16_t(written);
    return err;
}

namespace {

// The bytes a drive with a size limit has left, 0 when it has none spare.
uint64_t roomLeft(const DriveTable& drives, const Drive& d) {
    uint64_t used = drives.usedBytes(d);
    return *d.sizeLimit > used ? *d.sizeLimit - used : 0;
}

}  // namespace

uint16_t Dos::Impl::writeAt(OpenFile& f, uint32_t pos, const std::vector<uint8_t>& data, uint32_t& written) {
    written = 0;
    if (!writable(*f.drive)) return writeProtected(*f.drive);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return doserr::kAccessDenied;
    uint64_t size = uint64_t(st.st_size);
    uint64_t end = uint64_t(pos) + data.size();
    // On a drive with a size limit a write takes what fits (nothing when
    // the position lies beyond it) and reports the short count.
    if (f.drive->sizeLimit && end > size) {
        uint64_t room = roomLeft(drives, *f.drive);
        if (end - size > room) end = std::max<uint64_t>(size + room, pos);
    }
    f.written = true;
    uint32_t n = uint32_t(end - pos);
    ssize_t w = n ? ::pwrite(f.fd, data.data(), n, off_t(pos)) : 0;
    if (w < 0) return doserr::kAccessDenied;
    written = uint32_t(w);
    return 0;
}

// A file cut or extended to `size`; extending past the room a drive with
// a size limit has left fails whole.
uint16_t Dos::Impl::setFileSize(OpenFile& f, uint32_t size) {
    if (!writable(*f.drive)) return writeProtected(*f.drive);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return doserr::kAccessDenied;
    if (f.drive->sizeLimit && size > uint64_t(st.st_size) && size - uint64_t(st.st_size) > roomLeft(drives, *f.drive))
        return doserr::kDiskFull;
    f.written = true;
    return ::ftruncate(f.fd, off_t(size)) == 0 ? 0 : doserr::kAccessDenied;
}

}  // namespace vt
