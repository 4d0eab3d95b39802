// Conventional memory, upper memory and the ROM areas of the machine, addressed
// the real-mode way: linear = segment * 16 + offset, wrapping at 1 MiB.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/hw/far_ptr.h"

namespace vt {

std::string toString(FarPtr p);  // "SSSS:OOOO"

// A device that decodes part of the address space itself, as the video
// adapter does with its memory window at A000h-BFFFh: every byte read or
// written there goes to the device (reads may change its state, like the
// EGA/VGA latches), never to the plain memory behind it.
class MemoryMappedDevice {
public:
    virtual uint8_t memRead(uint32_t linear) = 0;
    virtual void memWrite(uint32_t linear, uint8_t value) = 0;

protected:
    ~MemoryMappedDevice() = default;
};

class Memory {
public:
    static constexpr uint32_t kSize = 0x100000;  // 1 MiB address space

    Memory();

    // Plain memory costs one table look-up per access; ROM and device pages
    // take the slower way.
    uint8_t rd8(uint32_t linear) const {
        linear &= kSize - 1;
        if (linear - deviceBegin_ < deviceSize_) [[unlikely]]
            return device_->memRead(linear);
        return bytes_[linear];
    }
    void wr8(uint32_t linear, uint8_t v) {
        linear &= kSize - 1;
        if (pageKind_[linear >> 12] == kRamPage) [[likely]] {
            bytes_[linear] = v;
            written_[linear >> 18] |= uint64_t(1) << ((linear >> 12) & 63);
        } else if (linear - deviceBegin_ < deviceSize_)
            device_->memWrite(linear, v);
    }
    uint16_t rd16(uint32_t linear) const { return uint16_t(rd8(linear) | (rd8(linear + 1) << 8)); }
    uint32_t rd32(uint32_t linear) const { return rd16(linear) | (uint32_t(rd16(linear + 2)) << 16); }
    void wr16(uint32_t linear, uint16_t v) { wr8(linear, uint8_t(v)); wr8(linear + 1, uint8_t(v >> 8)); }
    void wr32(uint32_t linear, uint32_t v) { wr16(linear, uint16_t(v)); wr16(linear + 2, uint16_t(v >> 16)); }

    // Segment:offset accessors. Multi-byte values wrap inside the segment, as
    // the processor does for a word at offset FFFFh.
    uint8_t rd8(FarPtr p) const { return rd8(p.linear()); }
    uint16_t rd16(FarPtr p) const { return uint16_t(rd8(p) | (rd8(p + 1) << 8)); }
    uint32_t rd32(FarPtr p) const { return rd16(p) | (uint32_t(rd16(p + 2)) << 16); }
    FarPtr rdFar(FarPtr p) const { return FarPtr::fromPacked(rd32(p)); }
    void wr8(FarPtr p, uint8_t v) { wr8(p.linear(), v); }
    void wr16(FarPtr p, uint16_t v) { wr8(p, uint8_t(v)); wr8(p + 1, uint8_t(v >> 8)); }
    void wr32(FarPtr p, uint32_t v) { wr16(p, uint16_t(v)); wr16(p + 2, uint16_t(v >> 16)); }
    void wrFar(FarPtr p, FarPtr v) { wr32(p, v.packed()); }

    // Block transfers between host buffers and machine memory (offsets wrap
    // inside the segment like string instructions do).
    void read(FarPtr p, std::span<uint8_t> out) const;
    void write(FarPtr p, std::span<const uint8_t> in);
    std::vector<uint8_t> read(FarPtr p, size_t n) const;
    void fill(FarPtr p, size_t n, uint8_t v);
    void copy(FarPtr dst, FarPtr src, size_t n);  // memmove semantics

    // ASCIIZ and "$"-terminated strings, bounded so a missing terminator never
    // runs away.
    std::string readAsciiz(FarPtr p, size_t maxLen = 0x10000) const;
    std::string readUntil(FarPtr p, char terminator, size_t maxLen = 0x10000) const;
    void writeAsciiz(FarPtr p, const std::string& s);

    // ROM areas ignore writes from the guest; the machine's own set-up code
    // fills them through romWrite.
    void setReadOnly(uint32_t begin, uint32_t end, bool ro);
    bool readOnly(uint32_t linear) const { return pageKind_[(linear & (kSize - 1)) >> 12] == kRomPage; }
    // Moves on whenever setReadOnly is called, so that another view of the
    // address space (the x86 processor's mapping) can follow the ROM areas.
    uint64_t romLayout() const { return romLayout_; }
    void romWrite(uint32_t linear, std::span<const uint8_t> in);

    // Hands the addresses [begin, end) (whole 4 KiB pages) to `device`;
    // one device window at a time, and nullptr gives it back to plain
    // memory. The device must outlive its mapping.
    void mapDevice(uint32_t begin, uint32_t end, MemoryMappedDevice* device);

    // Direct view of plain memory (device pages are not behind it).
    const uint8_t* raw(uint32_t linear) const { return &bytes_[linear & (kSize - 1)]; }
    uint8_t* rawMutable(uint32_t linear) { return &bytes_[linear & (kSize - 1)]; }

    // The 4 KiB pages written through this interface since the last call, a
    // bit a page (256 pages): the x86 processor forgets the code it
    // translated from them, since native code may have loaded new code there.
    using PageSet = std::array<uint64_t, 4>;
    PageSet takeWrittenPages() {
        PageSet out = written_;
        written_ = {};
        return out;
    }

private:
    static constexpr uint8_t kRamPage = 0, kRomPage = 1, kDevicePage = 2;
    static constexpr size_t kPages = kSize >> 12;

    std::vector<uint8_t> bytes_;
    std::array<uint8_t, kPages> pageKind_{};  // one kind per 4 KiB page
    PageSet written_{};
    uint64_t romLayout_ = 0;
    // The device window: a single unsigned compare tells it apart.
    uint32_t deviceBegin_ = 0, deviceSize_ = 0;
    MemoryMappedDevice* device_ = nullptr;
};

// A small typed view over a record that lives in machine memory: fields are
// read and written at their byte offsets, never through host structs.
class RecordView {
public:
    RecordView(Memory& mem, FarPtr base) : mem_(&mem), base_(base) {}
    FarPtr base() const { return base_; }
    FarPtr at(uint16_t off) const { return base_ + off; }
    uint8_t u8(uint16_t off) const { return mem_->rd8(at(off)); }
    uint16_t u16(uint16_t off) const { return mem_->rd16(at(off)); }
    int16_t s16(uint16_t off) const { return int16_t(mem_->rd16(at(off))); }
    uint32_t u32(uint16_t off) const { return mem_->rd32(at(off)); }
    FarPtr far(uint16_t off) const { return mem_->rdFar(at(off)); }
    void set8(uint16_t off, uint8_t v) { mem_->wr8(at(off), v); }
    void set16(uint16_t off, uint16_t v) { mem_->wr16(at(off), v); }
    void set32(uint16_t off, uint32_t v) { mem_->wr32(at(off), v); }
    void setFar(uint16_t off, FarPtr v) { mem_->wrFar(at(off), v); }
    Memory& memory() const { return *mem_; }

private:
    Memory* mem_;
    FarPtr base_;
};

}  // namespace vt
