// INT 21h drive and directory functions: drives, current directory,
// mkdir/rmdir, delete, rename, attributes, find first/next, true name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

// A path a call changes or inspects by name: resolved, and neither a device
// nor a drive's root (access denied). 0 with `out` set, or the DOS error.
uint16_t Dos::Impl::resolveEntry(const std::string& path, ResolvedPath& out) {
    Resolution res = drives.resolve(path);
    if (res.error) return res.error;
    if (res.path.device || res.path.isRoot()) return doserr::kAccessDenied;
    out = std::move(res.path);
    return 0;
}

bool Dos::Impl::directoryFunction(Regs& r) {
    Memory& mem = m.mem();
    auto pathArg = [&] { return mem.readAsciiz(FarPtr(r.ds, r.dx), 128); };
    uint16_t err = 0;
    switch (r.ah()) {
        case 0x0E:
            drives.select(r.dl());
            r.setAl(uint8_t(std::max(5, drives.lastIndex() + 1)));
            return true;
        case 0x19:
            r.setAl(uint8_t(drives.currentIndex()));
            return true;
        case 0x47: err = currentDirectory(r); break;
        case 0x3B: err = changeDirectory(pathArg()); break;
        case 0x39: err = makeDirectory(pathArg()); break;
        case 0x3A: err = removeDirectory(pathArg()); break;
        case 0x41: err = deleteFile(pathArg()); break;
        case 0x43: err = fileAttributes(pathArg(), r); break;
        case 0x4E:
            err = searches.first(drives, pathArg(), uint8_t(r.cx), mem, dta);
            r.ax = 0;
            break;
        case 0x4F:
            err = searches.next(mem, dta);
            r.ax = 0;
            break;
        case 0x56: err = renameEntry(pathArg(), mem.readAsciiz(FarPtr(r.es, r.di), 128)); break;
        case 0x60: {
            std::string name;
            err = trueName(mem.readAsciiz(FarPtr(r.ds, r.si), 128), name);
            if (!err) mem.writeAsciiz(FarPtr(r.es, r.di), name);
            break;
        }
        default:
            return false;
    }
    if (err) {
        fail(r, err);
    } else {
        succeed(r);
    }
    return true;
}

// 47h: the current directory of drive DL (0 the current one) at DS:SI,
// without drive and leading backslash.
uint16_t Dos::Impl::currentDirectory(Regs& r) {
    const Drive* d = drives.byIndex(r.dl() ? r.dl() - 1 : drives.currentIndex());
    if (!d) return doserr::kInvalidDrive;
    m.mem().writeAsciiz(FarPtr(r.ds, r.si), joinPath(d->cwd).substr(0, kMaxCurrentDirectory));
    r.ax = 0x0100;
    return 0;
}

// 3Bh: a directory that exists and whose path fits the current-directory field.
uint16_t Dos::Impl::changeDirectory(const std::string& path) {
    Resolution res = drives.resolve(path);
    if (res.error || res.path.device || !res.path.host) return doserr::kPathNotFound;
    auto a = drives.attributes().get(*res.path.host);
    if (!a || !(*a & dosattr::kDirectory) || joinPath(res.path.parts).size() > kMaxCurrentDirectory)
        return doserr::kPathNotFound;
    res.path.drive->cwd = res.path.parts;
    return 0;
}

// 39h.
uint16_t Dos::Impl::makeDirectory(const std::string& path) {
    ResolvedPath p;
    if (uint16_t err = resolveEntry(path, p)) return err;
    if (!writable(*p.drive)) return writeProtected(*p.drive);
    if (p.host || p.hidden || ::mkdir(p.newHostPath().c_str(), 0777) != 0) return doserr::kAccessDenied;
    return 0;
}

// 3Ah: an empty directory that is not its drive's current one.
uint16_t Dos::Impl::removeDirectory(const std::string& path) {
    ResolvedPath p;
    if (uint16_t err = resolveEntry(path, p)) return err;
    if (!writable(*p.drive)) return writeProtected(*p.drive);
    if (!p.host) return doserr::kPathNotFound;
    if (p.drive->cwd == p.parts) return doserr::kRemoveCurrentDir;
    auto a = drives.attributes().get(*p.host);
    bool directory = a && (*a & dosattr::kDirectory);
    if (!directory || ::rmdir(p.host->c_str()) != 0) return directory ? doserr::kAccessDenied : doserr::kPathNotFound;
    drives.attributes().forget(*p.host);
    return 0;
}

// 41h: a file that is neither a directory nor read-only.
uint16_t Dos::Impl::deleteFile(const std::string& path) {
    ResolvedPath p;
    if (uint16_t err = resolveEntry(path, p)) return err;
    if (!p.host) return doserr::kFileNotFound;
    if (!writable(*p.drive)) return writeProtected(*p.drive);
    auto a = drives.attributes().get(*p.host);
    if (!a || (*a & (dosattr::kDirectory | dosattr::kReadOnly)) || ::unlink(p.host->c_str()) != 0)
        return doserr::kAccessDenied;
    drives.attributes().forget(*p.host);
    return 0;
}

// 43h: AL 0 reads the attributes into CX (and AX), AL 1 sets them from CX;
// the directory and volume bits cannot be given to an entry that lacks them.
uint16_t Dos::Impl::fileAttributes(const std::string& path, Regs& r) {
    ResolvedPath p;
    if (uint16_t err = resolveEntry(path, p)) return err;
    if (!p.host) return doserr::kFileNotFound;
    auto a = drives.attributes().get(*p.host);
    if (!a) return doserr::kFileNotFound;
    if (r.al() == 0) {
        r.cx = *a;
        r.ax = *a;
        return 0;
    }
    if (r.al() != 1) return doserr::kInvalidFunction;
    if (r.cx & (dosattr::kVolume | dosattr::kDirectory) & ~*a) return doserr::kAccessDenied;
    if (!writable(*p.drive)) return writeProtected(*p.drive);
    if (!drives.attributes().set(*p.host, uint8_t(r.cx))) return doserr::kAccessDenied;
    return 0;
}

// 56h: within one drive, to a name nothing has yet, not even an entry the
// drive hides.
uint16_t Dos::Impl::renameEntry(const std::string& fromPath, const std::string& toPath) {
    Resolution from = drives.resolve(fromPath);
    Resolution to = drives.resolve(toPath);
    if (from.error || to.error) return from.error ? from.error : to.error;
    if (from.path.device || to.path.device || from.path.isRoot() || to.path.isRoot()) return doserr::kAccessDenied;
    if (!from.path.host) return doserr::kFileNotFound;
    if (from.path.drive != to.path.drive) return doserr::kNotSameDevice;
    if (!writable(*from.path.drive)) return writeProtected(*from.path.drive);
    if (to.path.host || to.path.hidden) return doserr::kAccessDenied;  // the new name is taken
    std::string target = to.path.newHostPath();
    // The host refuses to replace what appeared under the name meanwhile,
    // where its file system can say so.
    int moved = ::renameat2(AT_FDCWD, from.path.host->c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) moved = std::rename(from.path.host->c_str(), target.c_str());
    if (moved != 0) return doserr::kAccessDenied;
    drives.attributes().moved(*from.path.host, target);
    return 0;
}

// 60h: the full name DOS knows an entry by: drive, the path from the root
// with "." and ".." taken out, upper case; a device as "X:/NAME". The last
// part may hold wildcards and need not exist; the directories before it
// must.
uint16_t Dos::Impl::trueName(const std::string& path, std::string& out) {
    Resolution res = drives.resolve(path, true);
    if (res.error) return res.error;
    if (res.path.device) {
        out = std::string{char('A' + drives.currentIndex()), ':', '/'} + *res.path.device;
        return 0;
    }
    out = res.path.dosPath();
    return 0;
}

}  // namespace vt
