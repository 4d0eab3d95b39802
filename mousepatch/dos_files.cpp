/*
 * Wraps the INT 21h file calls MICEOFF needs, turning a set carry flag into nullopt or false.
 * Names and printed text are copied into the scratch area first: a name at offset 0, a second name
 * at 80h for rename, and print reuses the whole 100h bytes, so each call overwrites what an
 * earlier one staged. read and write share transfer, which splits any count into pieces that each
 * fit one DOS call.
 */
#include "mousepatch/dos_files.h"

#include <algorithm>

namespace vt::miceoff {

namespace {

constexpr uint16_t kNameBytes = 0x80;
constexpr uint32_t kPieceBytes = 0xFE00;  // fits one call at any buffer offset below 200h

}  // namespace

// With the smallest offset, a piece of up to FE00h bytes never wraps inside
// its segment.
FarPtr farAdvance(FarPtr base, uint32_t advance) {
    // Example: base 1234:0010 advanced by 20h is linear 12370h, returned as 1237:0000, so the
    // offset is always 0 to 0Fh.
    uint32_t linear = base.linear() + advance;
    return FarPtr(uint16_t(linear >> 4), uint16_t(linear & 0x0F));
}

FarPtr DosFiles::putName(const std::string& name, uint16_t at) {
    FarPtr p = scratch_ + at;
    // At most 7Fh characters are kept, leaving room for the terminating zero inside the 80h-byte
    // slot.
    m_.mem().writeAsciiz(p, name.substr(0, kNameBytes - 1));
    return p;
}

std::optional<uint16_t> DosFiles::openCall(uint16_t ax, uint16_t cx, const std::string& name) {
    FarPtr p = putName(name);
    Regs r;
    r.ax = ax;
    r.cx = cx;
    r.ds = p.seg;
    r.dx = p.off;
    m_.intr(0x21, r);
    if (r.cf()) return std::nullopt;
    return r.ax;
}

std::optional<uint16_t> DosFiles::openForReading(const std::string& name) { return openCall(0x3D00, 0, name); }

std::optional<uint16_t> DosFiles::create(const std::string& name) { return openCall(0x3C00, 0x0000, name); }

std::optional<uint32_t> DosFiles::seek(uint16_t handle, uint8_t origin, uint32_t position) {
    Regs r;
    r.ax = uint16_t(0x4200 | origin);
    r.bx = handle;
    r.cx = uint16_t(position >> 16);
    r.dx = uint16_t(position);
    m_.intr(0x21, r);
    if (r.cf()) return std::nullopt;
    return (uint32_t(r.dx) << 16) | r.ax;
}

std::optional<uint32_t> DosFiles::length(uint16_t handle) {
    auto end = seek(handle, 2, 0);
    // The seek to the end (origin 2) yields the length from DX:AX; the rewind to 0 must also
    // succeed, or no length is returned.
    if (!end || !seek(handle, 0, 0)) return std::nullopt;
    return end;
}

std::optional<uint32_t> DosFiles::transfer(uint8_t function, uint16_t handle, FarPtr buffer, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        // Example: a count of 20000h moves FE00h, FE00h, then 400h. A DOS error in any piece
        // returns nullopt, and the bytes already moved go unreported.
        uint16_t piece = uint16_t(std::min(count - done, kPieceBytes));
        FarPtr p = farAdvance(buffer, done);
        Regs r;
        r.ax = uint16_t(function << 8);
        r.bx = handle;
        r.cx = piece;
        r.ds = p.seg;
        r.dx = p.off;
        m_.intr(0x21, r);
        if (r.cf()) return std::nullopt;
        done += r.ax;
        if (r.ax < piece) break;  // end of file, or the disk is full
    }
    return done;
}

std::optional<uint32_t> DosFiles::read(uint16_t handle, FarPtr buffer, uint32_t count) {
    return transfer(0x3F, handle, buffer, count);
}

std::optional<uint32_t> DosFiles::write(uint16_t handle, FarPtr buffer, uint32_t count) {
    return transfer(0x40, handle, buffer, count);
}

void DosFiles::close(uint16_t handle) {
    Regs r;
    r.ax = 0x3E00;
    r.bx = handle;
    m_.intr(0x21, r);
}

bool DosFiles::remove(const std::string& name, uint16_t* error) {
    FarPtr p = putName(name);
    Regs r;
    r.ax = 0x4100;
    r.ds = p.seg;
    r.dx = p.off;
    m_.intr(0x21, r);
    if (r.cf() && error) *error = r.ax;
    return !r.cf();
}

bool DosFiles::rename(const std::string& from, const std::string& to) {
    // The second name goes at offset 80h, just past the slot the first may fill, so DOS sees both
    // at once.
    FarPtr source = putName(from), target = putName(to, kNameBytes);
    Regs r;
    r.ax = 0x5600;
    r.ds = source.seg;
    r.dx = source.off;
    r.es = target.seg;
    r.di = target.off;
    m_.intr(0x21, r);
    return !r.cf();
}

void DosFiles::print(const std::string& text) {
    // Text longer than the scratch area goes out in 100h-byte pieces; DOS's result for each write
    // is not checked.
    for (size_t at = 0; at < text.size(); at += kScratchBytes) {
        std::string piece = text.substr(at, kScratchBytes);
        m_.mem().write(scratch_, {reinterpret_cast<const uint8_t*>(piece.data()), piece.size()});
        Regs r;
        r.ax = 0x4000;
        r.bx = 1;
        r.cx = uint16_t(piece.size());
        r.ds = scratch_.seg;
        r.dx = scratch_.off;
        m_.intr(0x21, r);
    }
}

}  // namespace vt::miceoff
