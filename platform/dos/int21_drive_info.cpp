// INT 21h drive information: allocation (1Bh, 1Ch), free space (36h) and
// the drive parameter block (1Fh, 32h), all from one geometry DOS gives a
// host directory: 512-byte sectors in clusters sized so the counts fit a
// word, on a FAT16 layout; and INT 25h/26h, absolute sector access, which a
// drive without sectors answers with an error.
#include <sys/statvfs.h>

#include <algorithm>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

constexpr uint16_t kSectorBytes = 512;
constexpr uint8_t kFixedDiskMedia = 0xF8;
constexpr uint16_t kReservedSectors = 1, kRootEntries = 512;
constexpr uint8_t kFats = 2;

struct Geometry {
    uint16_t sectorsPerCluster = 1;
    uint16_t clusters = 0, freeClusters = 0;
};

// DOS never reports more than 2 GB: clusters of up to 64 sectors.
Geometry geometryOf(uint64_t total, uint64_t free) {
    Geometry g;
    uint32_t spc = 1;
    while (total / (uint64_t(kSectorBytes) * spc) > 0xFFF0 && spc < 64) spc *= 2;
    uint64_t clusterBytes = uint64_t(kSectorBytes) * spc;
    g.sectorsPerCluster = uint16_t(spc);
    // The highest cluster number (the count + 1) must fit a word too.
    g.clusters = uint16_t(std::min<uint64_t>(total / clusterBytes, 0xFFFE));
    g.freeClusters = uint16_t(std::min<uint64_t>(free / clusterBytes, g.clusters));
    return g;
}

Geometry driveGeometry(const DriveTable& drives, const Drive& d) {
    uint64_t total = 0, free = 0;
    if (d.sizeLimit) {
        total = *d.sizeLimit;
        uint64_t used = drives.usedBytes(d);
        free = used < total ? total - used : 0;
    } else {
        struct statvfs vfs {};
        if (::statvfs(d.hostRoot.c_str(), &vfs) == 0) {
            total = uint64_t(vfs.f_blocks) * vfs.f_frsize;
            free = uint64_t(vfs.f_bavail) * vfs.f_frsize;
        }
    }
    if (d.readOnly) free = 0;
    return geometryOf(total, free);
}

// The drive parameter block's fields (DOS 4 and later).
void fillDpb(RecordView dpb, const Geometry& g) {
    uint16_t shift = 0;
    while ((1u << shift) < g.sectorsPerCluster) ++shift;
    uint16_t fatSectors = uint16_t((uint32_t(g.clusters) + 2) * 2 / kSectorBytes + 1);
    uint16_t rootSector = uint16_t(kReservedSectors + kFats * fatSectors);
    dpb.set8(0x01, dpb.u8(0x00));  // unit: the drive's own
    dpb.set16(0x02, kSectorBytes);
    dpb.set8(0x04, uint8_t(g.sectorsPerCluster - 1));
    dpb.set8(0x05, uint8_t(shift));
    dpb.set16(0x06, kReservedSectors);
    dpb.set8(0x08, kFats);
    dpb.set16(0x09, kRootEntries);
    dpb.set16(0x0B, uint16_t(rootSector + kRootEntries * 32 / kSectorBytes));  // first data sector
    dpb.set16(0x0D, uint16_t(g.clusters + 1));                                // highest cluster
    dpb.set16(0x0F, fatSectors);
    dpb.set16(0x11, rootSector);
    dpb.set8(0x17, kFixedDiskMedia);
    dpb.set8(0x18, 0);  // accessed
    dpb.set16(0x1D, 2);
    dpb.set16(0x1F, g.freeClusters);
}

}  // namespace

uint16_t Dos::Impl::describeDrive(int index, FarPtr& dpb) {
    if (index < 0) index = drives.currentIndex();
    if (!drives.present(index)) return doserr::kInvalidDrive;
    const Drive* d = drives.byIndex(index);
    if (!d) {
        critical = CriticalError{uint8_t(index), 2, false};
        return doserr::kDriveNotReady;
    }
    dpb = FarPtr(kKernelSeg, uint16_t(kernel::kDpbs + index * kernel::kDpbSize));
    fillDpb(RecordView(m.mem(), dpb), driveGeometry(drives, *d));
    return 0;
}

bool Dos::Impl::driveInfoFunction(Regs& r) {
    FarPtr dpb;
    switch (r.ah()) {
        case 0x1B:
        case 0x1C: {  // AL sectors a cluster, CX bytes a sector, DX clusters, DS:BX the media byte
            int index = r.ah() == 0x1C && r.dl() ? r.dl() - 1 : -1;
            if (uint16_t err = describeDrive(index, dpb)) {
                noteError(err);
                r.setAl(0xFF);
                return true;
            }
            RecordView v(m.mem(), dpb);
            r.setAl(uint8_t(v.u8(0x04) + 1));
            r.cx = v.u16(0x02);
            r.dx = uint16_t(v.u16(0x0D) - 1);
            r.ds = dpb.seg;
            r.bx = uint16_t(dpb.off + 0x17);
            return true;
        }
        case 0x1F:
        case 0x32: {  // DS:BX the drive parameter block, AL 0, or AL FFh
            int index = r.ah() == 0x32 && r.dl() ? r.dl() - 1 : -1;
            if (uint16_t err = describeDrive(index, dpb)) {
                noteError(err);
                r.setAl(0xFF);
                return true;
            }
            r.setAl(0);
            r.ds = dpb.seg;
            r.bx = dpb.off;
            return true;
        }
        case 0x36: {  // AX sectors a cluster, BX free clusters, CX bytes a sector, DX clusters; AX FFFFh
            if (uint16_t err = describeDrive(r.dl() ? r.dl() - 1 : -1, dpb)) {
                noteError(err);
                r.ax = 0xFFFF;
                return true;
            }
            RecordView v(m.mem(), dpb);
            r.ax = uint16_t(v.u8(0x04) + 1);
            r.bx = v.u16(0x1F);
            r.cx = v.u16(0x02);
            r.dx = uint16_t(v.u16(0x0D) - 1);
            return true;
        }
        default:
            return false;
    }
}

void Dos::Impl::absoluteDisk(Regs& r, bool write) {
    // AH the BIOS's status, AL the critical error's code: no such unit, no
    // diskette (not ready), a write-protected drive, or no sector here.
    const int index = r.al();
    const Drive* d = drives.byIndex(index);
    if (!drives.present(index)) r.ax = 0x8001;
    else if (!d) r.ax = 0x8002;
    else if (write && d->readOnly) r.ax = 0x0300;
    else r.ax = 0x0408;
    const uint16_t flags = r.flags;
    r.setCf(true);
    // DOS returns from these with RETF: the caller's flags stay on its
    // stack, for it to pop.
    if (m.ss || m.sp) {
        m.sp = uint16_t(m.sp - 2);
        m.mem().wr16(FarPtr(m.ss, m.sp), flags);
    }
}

}  // namespace vt
