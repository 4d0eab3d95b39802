/*
 * Each service fills a Regs, raises the interrupt through the machine and reads the results back,
 * and the carry flag marks failure. Strings and records travel through fixed regions of one
 * scratch block, which every call reuses. A call therefore overwrites the path or records the
 * previous one left, and find points the DTA at its own region before searching.
 */
#include "shell/dos_calls.h"

#include <algorithm>

namespace vt {

namespace {

// The I/O buffer runs 0x000-0x7FF, the DTA starts at 0x800, the path sits at 0x880-0x8FF and the
// current-directory buffer starts at 0x980, all within kScratchBytes.
constexpr uint16_t kIoBuffer = 0x000, kIoBytes = 0x800;
constexpr uint16_t kDta = 0x800;
constexpr uint16_t kPath = 0x880, kPathBytes = 0x80;
constexpr uint16_t kDirBuf = 0x980;

}  // namespace

Regs DosCalls::regsAt(FarPtr p) const {
    Regs r;
    r.ds = r.es = p.seg;
    r.dx = p.off;
    return r;
}

FarPtr DosCalls::putPath(const std::string& path) {
    // Cut to 127 characters so the path and its NUL fit the 128-byte path region.
    m_.mem().writeAsciiz(at(kPath), path.substr(0, kPathBytes - 1));
    return at(kPath);
}

void DosCalls::write(const std::string& text) {
    // Writes in chunks of at most 2048 bytes through AH=40h on handle 1, and on carry the rest of
    // the text is not written.
    for (size_t done = 0; done < text.size();) {
        size_t n = std::min<size_t>(kIoBytes, text.size() - done);
        m_.mem().write(at(kIoBuffer), std::span(reinterpret_cast<const uint8_t*>(text.data() + done), n));
        Regs r = regsAt(at(kIoBuffer));
        r.ax = 0x4000;
        r.bx = 1;
        r.cx = uint16_t(n);
        m_.intr(0x21, r);
        if (r.cf()) return;
        done += n;
    }
}

std::optional<std::string> DosCalls::readFile(const std::string& path) {
    Regs r = regsAt(putPath(path));
    r.ax = 0x3D00;
    m_.intr(0x21, r);
    if (r.cf()) return std::nullopt;
    uint16_t handle = r.ax;
    std::string data;
    bool ok = true;
    for (;;) {
        Regs rd = regsAt(at(kIoBuffer));
        rd.ax = 0x3F00;
        rd.bx = handle;
        // Reads 2048 bytes at a time until DOS reports 0 bytes. The handle is closed after a read
        // error too, and nullopt is returned then.
        rd.cx = kIoBytes;
        m_.intr(0x21, rd);
        if (rd.cf()) {
            ok = false;
            break;
        }
        if (rd.ax == 0) break;
        auto bytes = m_.mem().read(at(kIoBuffer), rd.ax);
        data.append(bytes.begin(), bytes.end());
    }
    Regs rc;
    rc.ax = 0x3E00;
    rc.bx = handle;
    m_.intr(0x21, rc);
    if (!ok) return std::nullopt;
    return data;
}

std::vector<FoundFile> DosCalls::find(const std::string& pattern, uint16_t attrs) {
    Regs dta = regsAt(at(kDta));
    dta.ax = 0x1A00;
    m_.intr(0x21, dta);
    std::vector<FoundFile> found;
    Regs r = regsAt(putPath(pattern));
    r.ax = 0x4E00;
    r.cx = attrs;
    // Find next (4Fh) takes its state from the DTA, so only AX is set. The 4096-entry cap ends a
    // search that keeps succeeding.
    for (m_.intr(0x21, r); !r.cf() && found.size() < 4096; m_.intr(0x21, r)) {
        RecordView e(m_.mem(), at(kDta));
        FoundFile d;
        d.attr = e.u8(0x15);
        d.time = e.u16(0x16);
        d.date = e.u16(0x18);
        d.size = e.u32(0x1A);
        d.name = m_.mem().readAsciiz(e.at(0x1E), 13);
        found.push_back(d);
        r = Regs{};
        r.ax = 0x4F00;
    }
    return found;
}

bool DosCalls::chdir(const std::string& path) {
    Regs r = regsAt(putPath(path));
    r.ax = 0x3B00;
    m_.intr(0x21, r);
    return !r.cf();
}

std::optional<std::string> DosCalls::cwd(int drive) {
    Regs r = regsAt(at(kDirBuf));
    r.ax = 0x4700;
    // For AH=47h, DL 0 is the default drive, so A: is 1. DOS returns the path without a drive or
    // leading backslash, which is why the prefix is added and the root gives "C:\".
    r.dx = uint16_t(drive + 1);
    r.si = at(kDirBuf).off;
    m_.intr(0x21, r);
    if (r.cf()) return std::nullopt;
    return std::string(1, char('A' + drive)) + ":\\" + m_.mem().readAsciiz(at(kDirBuf), 64);
}

int DosCalls::currentDrive() {
    Regs r;
    r.ax = 0x1900;
    m_.intr(0x21, r);
    return r.al();
}

bool DosCalls::setDrive(int drive) {
    Regs r;
    r.ax = 0x0E00;
    r.dx = uint16_t(drive);
    m_.intr(0x21, r);
    // Success is judged by reading the current drive back.
    return currentDrive() == drive;
}

std::pair<int, int> DosCalls::version() {
    Regs r;
    r.ax = 0x3000;
    m_.intr(0x21, r);
    return {r.al(), r.ah()};
}

std::optional<uint64_t> DosCalls::freeBytes(int drive) {
    Regs r;
    r.ax = 0x3600;
    r.dx = uint16_t(drive + 1);
    m_.intr(0x21, r);
    if (r.ax == 0xFFFF) return std::nullopt;
    // AX holds sectors per cluster (FFFFh for a bad drive), BX free clusters and CX bytes per
    // sector, so 4 x 1000 x 512 gives 2,048,000.
    return uint64_t(r.ax) * r.bx * r.cx;
}

bool DosCalls::keyReady() {
    Regs r;
    r.ax = 0x0100;
    m_.intr(0x16, r);
    return !r.zf();
}

uint16_t DosCalls::readKey() {
    Regs r;
    r.ax = 0x0000;
    m_.intr(0x16, r);
    return r.ax;
}

}  // namespace vt
