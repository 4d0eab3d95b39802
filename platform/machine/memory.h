// Conventional memory, upper memory and the ROM areas of the machine, addressed
// the real-mode way: linear = segment * 16 + offset, wrapping at 1 MiB.
#pragma once

#include <algorithm>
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
    // A run of bytes at consecutive addresses, each read or written as the
    // byte calls would in turn; a device overrides them to do it faster.
    virtual void memReadRun(uint32_t linear, std::span<uint8_t> out) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = memRead(linear + uint32_t(i));
    }
    virtual void memWriteRun(uint32_t linear, std::span<const uint8_t> in) {
        for (size_t i = 0; i < in.size(); ++i) memWrite(linear + uint32_t(i), in[i]);
    }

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
            noteWritten(linear);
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
    // inside the segment like string instructions do). A device's part of
    // the way goes to it as runs of bytes.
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

    // What was written through this interface since the last call: `fn`
    // gets, for each 4 KiB page in `pages` (a bit a page, 256 pages) that
    // was written, the linear addresses [begin, end) that hold every byte
    // written there; the rest is forgotten. The x86 processor forgets the
    // code it translated from those bytes, since native code may have
    // loaded new code there, and keeps the code beside them (a program's
    // loop in the page of the buffer DOS reads into).
    using PageSet = std::array<uint64_t, 4>;
    template <typename Fn>
    void takeWritten(const PageSet& pages, Fn&& fn) {
        for (size_t word = 0; word < written_.size(); ++word) {
            for (uint64_t bits = written_[word]; bits; bits &= bits - 1) {
                const size_t page = word * 64 + size_t(__builtin_ctzll(bits));
                WrittenSpan& span = spans_[page];
                if ((pages[word] >> (page % 64)) & 1) fn(uint32_t(page << 12) + span.begin, uint32_t(page << 12) + span.end);
                span = WrittenSpan{};
            }
            written_[word] = 0;
        }
    }

private:
    static constexpr uint8_t kRamPage = 0, kRomPage = 1, kDevicePage = 2;
    static constexpr size_t kPages = kSize >> 12;
    static constexpr uint16_t kPageSize = 0x1000;

    // Calls fn(linear, index, count) for each piece of the `n` bytes from
    // `p` that is consecutive in the address space (a segment's wrap and the
    // top of memory end a piece), and whether the device takes all of it.
    template <typename Fn>
    void forEachRun(FarPtr p, size_t n, Fn&& fn) const {
        for (size_t done = 0; done < n;) {
            const FarPtr at = p + uint16_t(done);
            const uint32_t linear = at.linear() & (kSize - 1);
            const size_t count = std::min({n - done, size_t(0x10000 - at.off), size_t(kSize - linear)});
            fn(linear, done, count, linear - deviceBegin_ < deviceSize_ && linear + count - deviceBegin_ <= deviceSize_);
            done += count;
        }
    }

    // The offsets in its page that hold every byte written there.
    struct WrittenSpan {
        uint16_t begin = kPageSize, end = 0;
    };
    void noteWritten(uint32_t linear) {
        const uint32_t page = linear >> 12;
        const uint16_t offset = uint16_t(linear & (kPageSize - 1));
        WrittenSpan& span = spans_[page];
        span.begin = std::min(span.begin, offset);
        span.end = std::max(span.end, uint16_t(offset + 1));
        written_[page >> 6] |= uint64_t(1) << (page & 63);
    }

    std::vector<uint8_t> bytes_;
    std::array<uint8_t, kPages> pageKind_{};  // one kind per 4 KiB page
    PageSet written_{};                       // the pages with a span
    std::array<WrittenSpan, kPages> spans_{};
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
