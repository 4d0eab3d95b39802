// INT 21h drive and directory functions: drives, current directory, free
// space, mkdir/rmdir, delete, rename, attributes, find first/next.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

// Free space as DOS reports it: 512-byte sectors, clusters sized so the
// counts fit a word.
void reportSpace(Regs& r, uint64_t total, uint64_t free) {
    uint32_t spc = 1;
    while (total / (512ull * spc) > 0xFFF0 && spc < 64) spc *= 2;  // FAT16 limit: DOS never reports more than 2 GB
    uint64_t clusterBytes = 512ull * spc;
    r.ax = uint16_t(spc);
    r.cx = 512;
    r.dx = uint16_t(std::min<uint64_t>(total / clusterBytes, 0xFFFF));
    r.bx = uint16_t(std::min<uint64_t>(free / clusterBytes, 0xFFFF));
}

}  // namespace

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
        case 0x36: {
            const Drive* d = drives.byIndex(r.dl() ? r.dl() - 1 : drives.currentIndex());
            if (!d) {
                r.ax = 0xFFFF;
                return true;
            }
            uint64_t total = 0, free = 0;
            if (d->sizeLimit) {
                total = *d->sizeLimit;
                uint64_t used = drives.usedBytes(*d);
                free = used < total ? total - used : 0;
            } else {
                struct statvfs vfs {};
                if (::statvfs(d->hostRoot.c_str(), &vfs) == 0) {
                    total = uint64_t(vfs.f_blocks) * vfs.f_frsize;
                    free = uint64_t(vfs.f_bavail) * vfs.f_frsize;
                }
            }
            if (d->readOnly) free = 0;
            reportSpace(r, total, free);
            return true;
        }
        case 0x47: {
            const Drive* d = drives.byIndex(r.dl() ? r.dl() - 1 : drives.currentIndex());
            if (!d) {
                err = doserr::kInvalidDrive;
                break;
            }
            mem.writeAsciiz(FarPtr(r.ds, r.si), joinPath(d->cwd).substr(0, kMaxCurrentDirectory));
            r.ax = 0x0100;
            break;
        }
        case 0x3B: {
            Resolution res = drives.resolve(pathArg());
            if (res.error || res.path.device || !res.path.host) {
                err = doserr::kPathNotFound;
                break;
            }
            auto a = drives.attributes().get(*res.path.host);
            if (!a || !(*a & dosattr::kDirectory) || joinPath(res.path.parts).size() > kMaxCurrentDirectory) {
                err = doserr::kPathNotFound;
                break;
            }
            res.path.drive->cwd = res.path.parts;
            break;
        }
        case 0x39:
        case 0x3A: {
            Resolution res = drives.resolve(pathArg());
            if (res.error) {
                err = res.error;
                break;
            }
            const ResolvedPath& p = res.path;
            if (p.device || p.isRoot()) {
                err = doserr::kAccessDenied;
                break;
            }
            if (!writable(*p.drive)) {
                err = doserr::kWriteProtect;
                break;
            }
            if (r.ah() == 0x39) {
                if (p.host || ::mkdir(p.newHostPath().c_str(), 0777) != 0) err = doserr::kAccessDenied;
                break;
            }
            if (!p.host) {
                err = doserr::kPathNotFound;
                break;
            }
            if (p.drive->cwd == p.parts) {
                err = doserr::kRemoveCurrentDir;
                break;
            }
            auto a = drives.attributes().get(*p.host);
            if (!a || !(*a & dosattr::kDirectory) || ::rmdir(p.host->c_str()) != 0) {
                err = a && (*a & dosattr::kDirectory) ? doserr::kAccessDenied : doserr::kPathNotFound;
                break;
            }
            drives.attributes().forget(*p.host);
            break;
        }
        case 0x41: {
            Resolution res = drives.resolve(pathArg());
            if (res.error) {
                err = res.error;
                break;
            }
            const ResolvedPath& p = res.path;
            if (p.device || p.isRoot()) {
                err = doserr::kAccessDenied;
                break;
            }
            if (!p.host) {
                err = doserr::kFileNotFound;
                break;
            }
            if (!writable(*p.drive)) {
                err = doserr::kWriteProtect;
                break;
            }
            auto a = drives.attributes().get(*p.host);
            if (!a || (*a & (dosattr::kDirectory | dosattr::kReadOnly)) || ::unlink(p.host->c_str()) != 0) {
                err = doserr::kAccessDenied;
                break;
            }
            drives.attributes().forget(*p.host);
            break;
        }
        case 0x43: {
            Resolution res = drives.resolve(pathArg());
            if (res.error) {
                err = res.error;
                break;
            }
            const ResolvedPath& p = res.path;
            if (p.device || !p.host || p.isRoot()) {
                err = p.device || p.isRoot() ? doserr::kAccessDenied : doserr::kFileNotFound;
                break;
            }
            auto a = drives.attributes().get(*p.host);
            if (!a) {
                err = doserr::kFileNotFound;
                break;
            }
            if (r.al() == 0) {
                r.cx = *a;
                r.ax = *a;
            } else if (r.al() == 1) {
                if (r.cx & (dosattr::kVolume | dosattr::kDirectory) & ~*a) {
                    err = doserr::kAccessDenied;
                } else if (!writable(*p.drive)) {
                    err = doserr::kWriteProtect;
                } else if (!drives.attributes().set(*p.host, uint8_t(r.cx))) {
                    err = doserr::kAccessDenied;
                }
            } else {
                err = doserr::kInvalidFunction;
            }
            break;
        }
        case 0x4E:
            err = searches.first(drives, pathArg(), uint8_t(r.cx), mem, dta);
            r.ax = 0;
            break;
        case 0x4F:
            err = searches.next(mem, dta);
            r.ax = 0;
            break;
        case 0x56: {
            Resolution from = drives.resolve(pathArg());
            Resolution to = drives.resolve(mem.readAsciiz(FarPtr(r.es, r.di), 128));
            if (from.error || to.error) {
                err = from.error ? from.error : to.error;
                break;
            }
            if (from.path.device || to.path.device || from.path.isRoot() || to.path.isRoot()) {
                err = doserr::kAccessDenied;
                break;
            }
            if (!from.path.host) {
                err = doserr::kFileNotFound;
                break;
            }
            if (from.path.drive != to.path.drive) {
                err = doserr::kNotSameDevice;
                break;
            }
            if (!writable(*from.path.drive)) {
                err = doserr::kWriteProtect;
                break;
            }
            if (to.path.host) {
                err = doserr::kAccessDenied;  // the new name is taken
                break;
            }
            std::string target = to.path.newHostPath();
            if (std::rename(from.path.host->c_str(), target.c_str()) != 0) {
                err = doserr::kAccessDenied;
                break;
            }
            drives.attributes().moved(*from.path.host, target);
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

}  // namespace vt
