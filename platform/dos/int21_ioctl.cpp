// INT 21h 44h, IOCTL: what a handle is (device information, binary mode,
// input and output status, remote or not) and what a drive is (removable,
// remote, its logical drive map). The control-data reads and writes and
// the generic requests are not offered (no device here has them).
#include <sys/stat.h>

#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

// The device information word (AL 00h): for a device bit 7, then what it
// is (console in and out, NUL) and whether it is in binary mode; for a
// file its drive and bit 6 while nothing was written to it.
constexpr uint16_t kConsoleDevice = 0x80D3, kNulDevice = 0x8084, kBinary = 0x0020,
                   kNotWritten = 0x0040;
constexpr uint8_t kReady = 0xFF, kNotReady = 0x00;

uint16_t deviceInformation(const OpenFile& f) {
    switch (f.kind) {
        case OpenFile::Kind::Console: return uint16_t(kConsoleDevice | (f.raw ? kBinary : 0));
        case OpenFile::Kind::Null: return uint16_t(kNulDevice | (f.raw ? kBinary : 0));
        default: return uint16_t((f.drive->letter - 'A') | (f.written ? 0 : kNotWritten));
    }
}

}  // namespace

std::optional<Dos::Impl::CallResult> Dos::Impl::ioctlCall(Regs& r) {
    switch (r.al()) {
        case 0x00: case 0x01: case 0x06: case 0x07: case 0x0A: {
            OpenFile* f = fileOf(r.bx);
            if (!f) return CallResult{doserr::kInvalidHandle};
            return deviceIoctl(r, *f);
        }
        case 0x08: case 0x09: case 0x0E: case 0x0F:
            return driveIoctl(r);
        case 0x0B:  // sharing retry count and delay: nothing is shared
            return CallResult{0, r.ax};
        default:
            unimplemented(r);
            return std::nullopt;
    }
}

std::optional<Dos::Impl::CallResult> Dos::Impl::deviceIoctl(Regs& r, OpenFile& f) {
    switch (r.al()) {
        case 0x00:
            r.dx = deviceInformation(f);
            return CallResult{0, r.dx};
        case 0x01:  // a device's binary mode; a file's information is not set
            if (r.dh() != 0 || f.kind == OpenFile::Kind::File) return CallResult{doserr::kInvalidFunction};
            f.raw = r.dl() & kBinary;
            return CallResult{0, r.ax};
        case 0x06: {  // input status: a file until its end, the console while a key waits
            bool ready = true;
            struct stat st {};
            if (f.kind == OpenFile::Kind::File) {
                ready = f.canRead() && ::fstat(f.fd, &st) == 0 && f.pos < uint64_t(st.st_size);
            } else if (f.kind == OpenFile::Kind::Console) {
                ready = console.keyReady();
                if (!ready) m.idlePoll();
            }
            return CallResult{0, uint16_t((r.ax & 0xFF00) | (ready ? kReady : kNotReady))};
        }
        case 0x07:  // output status: always ready
            return CallResult{0, uint16_t((r.ax & 0xFF00) | kReady)};
        default:  // 0Ah: local, not on a network
            r.dx = 0;
            return CallResult{0, r.ax};
    }
}

std::optional<Dos::Impl::CallResult> Dos::Impl::driveIoctl(Regs& r) {
    int index = r.bl() ? r.bl() - 1 : drives.currentIndex();
    if (!drives.present(index)) return CallResult{doserr::kInvalidDrive};
    switch (r.al()) {
        case 0x08:  // 0 removable (the diskette drives), 1 fixed
            return CallResult{0, uint16_t(index < kDisketteDrives ? 0 : 1)};
        case 0x09:  // local, not SUBSTituted
            r.dx = 0;
            return CallResult{0, r.ax};
        default:  // 0Eh, 0Fh: one letter for each drive
            return CallResult{0, uint16_t(r.ax & 0xFF00)};
    }
}

}  // namespace vt
