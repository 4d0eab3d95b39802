/*
 * Wraps INT 21h and INT 16h functions: each method loads Regs, calls Guest::intr and reads the
 * answer. Every name and buffer is staged at fixed offsets in the caller's scratch block: a 2K I/O
 * buffer at 0, the DTA at 800h, two 128-byte path slots at 880h and 900h, and the
 * current-directory buffer at 980h. A carry flag marks failure, and failed keeps the DOS error
 * code from it. Methods reuse the same slots, so anything read back from scratch is copied into a
 * string before the next call.
 */
#include "lib/runtime/dos_calls.h"

#include <algorithm>

#include "platform/dos/dos_errors.h"

namespace vt {

namespace {

constexpr uint16_t kIoBuffer = 0x000, kIoBytes = 0x800;
constexpr uint16_t kDta = 0x800;
constexpr uint16_t kPath = 0x880, kPathBytes = 0x80;  // two path slots: 880h and 900h
constexpr uint16_t kDirBuf = 0x980;
// farAdvance leaves an offset below 10h, so a piece at offset 0Fh ends at FE0Fh and never crosses
// its segment.
constexpr uint32_t kPieceBytes = 0xFE00;  // one call's worth at any offset below 200h

}  // namespace

// Goes through the linear address: 1234h:0010h advanced by 20h is linear 12370h, which becomes
// 1237h:0000h.
FarPtr farAdvance(FarPtr base, uint32_t advance) {
    uint32_t linear = base.linear() + advance;
    return FarPtr(uint16_t(linear >> 4), uint16_t(linear & 0x0F));
}

Regs DosCalls::regsAt(FarPtr p) const {
    Regs r;
    r.ds = r.es = p.seg;
    r.dx = p.off;
    return r;
}

// A successful call leaves lastError_ as it was, so it always holds the most recent failure.
bool DosCalls::failed(const Regs& r) {
    if (r.cf()) lastError_ = r.ax;
    return r.cf();
}

// Slot 0 is at 880h and slot 1 at 900h; the path is cut to 127 characters so its terminating zero
// still fits the 128-byte slot.
FarPtr DosCalls::putPath(const std::string& path, uint16_t slot) {
    FarPtr p = at(uint16_t(kPath + slot * kPathBytes));
    m_.mem().writeAsciiz(p, path.substr(0, kPathBytes - 1));
    return p;
}

// Sends the text in 2K chunks through the I/O buffer with function 40h: 5000 bytes go as 2048,
// 2048 and 904. It stops at the first carry without recording the error.
void DosCalls::print(uint16_t handle, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        size_t n = std::min<size_t>(kIoBytes, text.size() - done);
        m_.mem().write(at(kIoBuffer), std::span(reinterpret_cast<const uint8_t*>(text.data() + done), n));
        Regs r = regsAt(at(kIoBuffer));
        r.ax = 0x4000;
        r.bx = handle;
        r.cx = uint16_t(n);
        m_.intr(0x21, r);
        if (r.cf()) return;
        done += n;
    }
}

std::optional<uint16_t> DosCalls::openCall(uint16_t ax, const std::string& name) {
    Regs r = regsAt(putPath(name));
    r.ax = ax;
    // CX matters only to 3Ch; the open functions ignore it.
    r.cx = 0;  // normal attributes for a created file
    m_.intr(0x21, r);
    if (failed(r)) return std::nullopt;
    return r.ax;
}

std::optional<uint16_t> DosCalls::openForReading(const std::string& name) { return openCall(0x3D00, name); }

std::optional<uint16_t> DosCalls::create(const std::string& name) { return openCall(0x3C00, name); }

std::optional<uint16_t> DosCalls::openForWriting(const std::string& name) { return openCall(0x3D02, name); }

std::optional<std::pair<uint16_t, std::string>> DosCalls::createUnique(const std::string& directory) {
    FarPtr path = putPath(directory);
    Regs r = regsAt(path);
    r.ax = 0x5A00;
    r.cx = 0;
    m_.intr(0x21, r);
    if (failed(r)) return std::nullopt;
    // Function 5Ah appends the name it made to the directory path in the buffer, so reading the
    // same slot back gives the full name.
    return std::make_pair(r.ax, m_.mem().readAsciiz(path, kPathBytes));
}

std::optional<uint16_t> DosCalls::duplicate(uint16_t handle) {
    Regs r;
    r.ax = 0x4500;
    r.bx = handle;
    m_.intr(0x21, r);
    if (failed(r)) return std::nullopt;
    return r.ax;
}

bool DosCalls::forceDuplicate(uint16_t from, uint16_t to) {
    Regs r;
    r.ax = 0x4600;
    r.bx = from;
    r.cx = to;
    m_.intr(0x21, r);
    return !failed(r);
}

std::optional<uint16_t> DosCalls::deviceInformation(uint16_t handle) {
    Regs r;
    r.ax = 0x4400;
    r.bx = handle;
    m_.intr(0x21, r);
    if (failed(r)) return std::nullopt;
    return r.dx;
}

// Bit 7 of the device word marks a device; a failed query counts as not a device.
bool DosCalls::isDevice(uint16_t handle) {
    constexpr uint16_t kDevice = 0x80;
    auto info = deviceInformation(handle);
    return info && (*info & kDevice);
}

bool DosCalls::isConsoleInput(uint16_t handle) {
    constexpr uint16_t kConsoleInput = 0x81;  // a device, and the standard input one
    auto info = deviceInformation(handle);
    // Both bits must be set: a file on drive B has device word 01h, and 01h & 81h is 01h, so it is
    // not console input.
    return info && (*info & kConsoleInput) == kConsoleInput;
}

std::optional<std::string> DosCalls::readText(uint16_t handle, uint16_t count) {
    auto got = read(handle, at(kIoBuffer), std::min<uint32_t>(count, kIoBytes));
    if (!got) return std::nullopt;
    auto bytes = m_.mem().read(at(kIoBuffer), *got);
    return std::string(bytes.begin(), bytes.end());
}

// Function 0Ah uses a buffer whose byte 0 is its size including the CR and whose byte 1 returns
// the count. Byte 1 is zeroed so DOS offers no earlier line for editing. With maxChars 80 the size
// is 81, and the CR is not part of the returned count.
std::string DosCalls::readLine(uint8_t maxChars) {
    FarPtr buffer = at(kIoBuffer);
    m_.mem().wr8(buffer, uint8_t(std::min(maxChars + 1, 255)));
    m_.mem().wr8(buffer + 1, 0);
    Regs r = regsAt(buffer);
    r.ax = 0x0A00;
    m_.intr(0x21, r);
    auto bytes = m_.mem().read(buffer + 2, m_.mem().rd8(buffer + 1));
    return std::string(bytes.begin(), bytes.end());
}

std::optional<uint32_t> DosCalls::seek(uint16_t handle, uint8_t origin, uint32_t offset) {
    Regs r;
    // The origin goes in AL, the offset is split into CX:DX (12345h gives CX 1, DX 2345h), and the
    // new position comes back in DX:AX.
    r.ax = uint16_t(0x4200 | origin);
    r.bx = handle;
    r.cx = uint16_t(offset >> 16);
    r.dx = uint16_t(offset);
    m_.intr(0x21, r);
    if (failed(r)) return std::nullopt;
    return (uint32_t(r.dx) << 16) | r.ax;
}

std::optional<uint32_t> DosCalls::length(uint16_t handle) {
    auto end = seek(handle, 2, 0);
    // Rewinds to the start, not to the earlier position; a failure of either seek fails the whole
    // call.
    if (!end || !seek(handle, 0, 0)) return std::nullopt;
    return end;
}

// Moves up to FE00h bytes per call, each piece's pointer normalized by farAdvance: 20000h bytes go
// as FE00h, FE00h and 400h. A count of 0 makes no call, and an error part way discards the bytes
// already counted.
std::optional<uint32_t> DosCalls::transfer(uint8_t function, uint16_t handle, FarPtr buffer, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        uint16_t piece = uint16_t(std::min(count - done, kPieceBytes));
        Regs r = regsAt(farAdvance(buffer, done));
        r.ax = uint16_t(function << 8);
        r.bx = handle;
        r.cx = piece;
        m_.intr(0x21, r);
        if (failed(r)) return std::nullopt;
        done += r.ax;
        if (r.ax < piece) break;  // end of file, or the disk is full
    }
    return done;
}

std::optional<uint32_t> DosCalls::read(uint16_t handle, FarPtr buffer, uint32_t count) {
    return transfer(0x3F, handle, buffer, count);
}

std::optional<uint32_t> DosCalls::write(uint16_t handle, FarPtr buffer, uint32_t count) {
    return transfer(0x40, handle, buffer, count);
}

void DosCalls::close(uint16_t handle) {
    Regs r;
    r.ax = 0x3E00;
    r.bx = handle;
    m_.intr(0x21, r);
}

// The error code goes both to lastError and, when asked, to *error.
bool DosCalls::remove(const std::string& name, uint16_t* error) {
    Regs r = regsAt(putPath(name));
    r.ax = 0x4100;
    m_.intr(0x21, r);
    if (failed(r) && error) *error = r.ax;
    return !r.cf();
}

bool DosCalls::rename(const std::string& from, const std::string& to) {
    Regs r = regsAt(putPath(from));
    // The second name needs its own slot because DS:DX and ES:DI must both point to live names
    // during the call.
    FarPtr target = putPath(to, 1);
    r.ax = 0x5600;
    r.es = target.seg;
    r.di = target.off;
    m_.intr(0x21, r);
    return !failed(r);
}

std::optional<std::string> DosCalls::readFile(const std::string& path) {
    auto handle = openForReading(path);
    if (!handle) return std::nullopt;
    std::string data;
    std::optional<uint32_t> got;
    // got keeps the last read's result, so after the loop nullopt means a read failed rather than
    // the end of the file; the handle is closed in both cases.
    while ((got = read(*handle, at(kIoBuffer), kIoBytes)) && *got > 0) {
        auto bytes = m_.mem().read(at(kIoBuffer), *got);
        data.append(bytes.begin(), bytes.end());
    }
    close(*handle);
    if (!got) return std::nullopt;
    return data;
}

std::vector<FoundFile> DosCalls::find(const std::string& pattern, uint16_t attrs) {
    // Functions 4Eh and 4Fh write each match into the current DTA, so the DTA is pointed at the
    // scratch first and is left there.
    Regs dta = regsAt(at(kDta));
    dta.ax = 0x1A00;
    m_.intr(0x21, dta);
    std::vector<FoundFile> found;
    Regs r = regsAt(putPath(pattern));
    r.ax = 0x4E00;
    r.cx = attrs;
    // Ends on the first carry (no more matches or an error, neither recorded) or at 4096 entries.
    for (m_.intr(0x21, r); !r.cf() && found.size() < 4096; m_.intr(0x21, r)) {
        RecordView e(m_.mem(), at(kDta));
        FoundFile d;
        d.attr = e.u8(0x15);
        d.time = e.u16(0x16);
        d.date = e.u16(0x18);
        d.size = e.u32(0x1A);
        d.name = m_.mem().readAsciiz(e.at(0x1E), 13);
        found.push_back(d);
        // Find-next continues from the search state DOS keeps in the DTA, so it takes no pattern.
        r = Regs{};
        r.ax = 0x4F00;
    }
    return found;
}

bool DosCalls::pathCall(uint16_t ax, const std::string& path) {
    Regs r = regsAt(putPath(path));
    r.ax = ax;
    m_.intr(0x21, r);
    return !failed(r);
}

bool DosCalls::chdir(const std::string& path) { return pathCall(0x3B00, path); }

bool DosCalls::makeDirectory(const std::string& path) { return pathCall(0x3900, path); }

bool DosCalls::removeDirectory(const std::string& path) { return pathCall(0x3A00, path); }

std::optional<std::string> DosCalls::cwd(int drive) {
    Regs r = regsAt(at(kDirBuf));
    r.ax = 0x4700;
    // Function 47h numbers drives from 1 (0 is the default drive) and returns the path without its
    // drive or leading backslash: drive 2 with GAMES gives C:\GAMES.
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

// Function 0Eh reports no failure by carry, so success is checked by reading the current drive
// back.
bool DosCalls::setDrive(int drive) {
    Regs r;
    r.ax = 0x0E00;
    r.dx = uint16_t(drive);
    m_.intr(0x21, r);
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
    // AX is sectors per cluster (FFFFh for a bad drive), BX free clusters and CX bytes per sector:
    // 4 × 1000 × 512 gives 2,048,000 bytes, and 64-bit arithmetic keeps the product from
    // overflowing.
    if (r.ax == 0xFFFF) return std::nullopt;
    return uint64_t(r.ax) * r.bx * r.cx;
}

std::optional<uint16_t> DosCalls::allocate(uint16_t paras) {
    Regs r;
    r.ax = 0x4800;
    r.bx = paras;
    m_.intr(0x21, r);
    if (failedForMemory(r)) return std::nullopt;
    return r.ax;
}

bool DosCalls::free(uint16_t segment) {
    Regs r;
    r.ax = 0x4900;
    r.es = segment;
    m_.intr(0x21, r);
    return !failed(r);
}

bool DosCalls::resize(uint16_t segment, uint16_t paras) {
    Regs r;
    r.ax = 0x4A00;
    r.es = segment;
    r.bx = paras;
    m_.intr(0x21, r);
    return !failedForMemory(r);
}

bool DosCalls::failedForMemory(const Regs& r) {
    if (!failed(r)) return false;
    // Only error 8 updates largestAvailable_; a bad segment (error 9) leaves it as it was.
    if (r.ax == doserr::kInsufficientMemory) largestAvailable_ = r.bx;
    return true;
}

DosDate DosCalls::date() {
    Regs r;
    r.ax = 0x2A00;
    m_.intr(0x21, r);
    return DosDate{r.cx, r.dh(), r.dl(), r.al()};
}

DosTime DosCalls::time() {
    Regs r;
    r.ax = 0x2C00;
    m_.intr(0x21, r);
    return DosTime{r.ch(), r.cl(), r.dh(), r.dl()};
}

bool DosCalls::keyReady() {
    Regs r;
    r.ax = 0x0100;
    m_.intr(0x16, r);
    // INT 16h function 01h sets ZF when no key waits and leaves the key in the buffer; function
    // 00h waits for a key and removes it.
    return !r.zf();
}

uint16_t DosCalls::readKey() {
    Regs r;
    r.ax = 0x0000;
    m_.intr(0x16, r);
    return r.ax;
}

}  // namespace vt
