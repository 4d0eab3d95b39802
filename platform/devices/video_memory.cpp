// How the adapters decode the memory window A000h-BFFFh. The PC adapters
// hold plain byte arrays mirrored across their window; the EGA/VGA route a
// byte through the sequencer and the graphics controller to four planes:
// odd/even order for the text and CGA modes, chain-4 for mode 13h, the
// plain planar path with latches, write modes, set/reset, logical operation
// and bit mask for the 16-colour modes, and banked windows in the VBE modes.
#include "platform/devices/video.h"

namespace vt {

namespace {

namespace seq = vga::seq;
namespace gc = vga::gc;

// Each bit of a 4-bit plane set widened to its plane's byte.
constexpr uint32_t widen(uint8_t planes) {
    return ((planes & 1) ? 0x000000FFu : 0) | ((planes & 2) ? 0x0000FF00u : 0) | ((planes & 4) ? 0x00FF0000u : 0) |
           ((planes & 8) ? 0xFF000000u : 0);
}
constexpr uint32_t everyPlane(uint8_t v) { return v * 0x01010101u; }

uint8_t rotateRight(uint8_t v, int n) { return n ? uint8_t((v >> n) | (v << (8 - n))) : v; }

}  // namespace

uint8_t* VideoCard::pcByte(uint32_t linear) {
    switch (adapter_) {
        case Adapter::MDA:  // 4K, seen eight times over B0000h-B7FFFh
            return linear >= 0xB0000 && linear < 0xB8000 ? &vram_[linear & 0xFFF] : nullptr;
        case Adapter::CGA:  // 16K, seen twice over B8000h-BFFFFh
            return linear >= 0xB8000 ? &vram_[linear & 0x3FFF] : nullptr;
        case Adapter::Hercules:
            // The second 32K page answers at B8000h only when the
            // configuration switch allows it (3BFh bit 1).
            if (linear < 0xB0000) return nullptr;
            if (linear >= 0xB8000 && !(herculesConfig_ & vga::kHerculesAllowSecondPage)) return nullptr;
            return &vram_[linear - 0xB0000];
        default: return nullptr;
    }
}

// The window the graphics controller's memory map selects: A000h for 128K
// or 64K, B000h or B800h for 32K. In the VBE modes the window's bank adds
// its position (window B, when split, for writing).
bool VideoCard::egaWindow(uint32_t linear, bool write, uint32_t& offset) const {
    static constexpr uint32_t kBase[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
    static constexpr uint32_t kSize[4] = {0x20000, 0x10000, 0x8000, 0x8000};
    int map = (gc_.reg(gc::kMiscellaneous) & gc::kMiscMemoryMap) >> gc::kMiscMemoryMapShift;
    if (linear < kBase[map] || linear >= kBase[map] + kSize[map]) return false;
    offset = linear - kBase[map];
    if (extEnabled()) {
        bool useB = write && (ext_[kExtEnable] & kExtSplitWindows);
        offset += uint32_t(ext_[useB ? kExtBankB : kExtBankA]) * kExtGranule;
    }
    return true;
}

uint8_t VideoCard::memRead(uint32_t linear) {
    uint8_t value = 0xFF;
    uint32_t offset = 0;
    if (!egaClass()) {
        if (const uint8_t* b = pcByte(linear)) value = *b;
    } else if (egaWindow(linear, false, offset)) {
        egaRead(offset, {&value, 1});
    }
    return value;
}

void VideoCard::memWrite(uint32_t linear, uint8_t value) {
    uint32_t offset = 0;
    if (!egaClass()) {
        if (uint8_t* b = pcByte(linear)) storeShown(*b, value);
    } else if (egaWindow(linear, true, offset)) {
        egaWrite(offset, {&value, 1});
    }
}

// A run of bytes decodes as the bytes would one after another; inside the
// EGA/VGA window the registers cannot change in between, so they are
// looked at once.
bool VideoCard::egaWindowRun(uint32_t linear, size_t n, bool write, uint32_t& offset) const {
    return egaClass() && n > 0 && egaWindow(uint32_t(linear + n - 1), write, offset) &&
           egaWindow(linear, write, offset);
}

void VideoCard::memReadRun(uint32_t linear, std::span<uint8_t> out) {
    uint32_t offset = 0;
    if (egaWindowRun(linear, out.size(), false, offset)) return egaRead(offset, out);
    for (size_t i = 0; i < out.size(); ++i) out[i] = memRead(linear + uint32_t(i));
}

void VideoCard::memWriteRun(uint32_t linear, std::span<const uint8_t> in) {
    uint32_t offset = 0;
    if (egaWindowRun(linear, in.size(), true, offset)) return egaWrite(offset, in);
    for (size_t i = 0; i < in.size(); ++i) memWrite(linear + uint32_t(i), in[i]);
}

// The four planes' bytes at `offset`, plane 0 lowest.
inline uint32_t VideoCard::loadPlanes(uint32_t offset) const {
    const uint32_t base = (offset * 4) & vramMask_;
    return uint32_t(vram_[base]) | (uint32_t(vram_[base + 1]) << 8) | (uint32_t(vram_[base + 2]) << 16) |
           (uint32_t(vram_[base + 3]) << 24);
}

// `data` into the planes `planes` selects (a byte a plane), counting a change.
inline void VideoCard::storePlanes(uint32_t offset, uint32_t data, uint32_t planes) {
    const uint32_t was = loadPlanes(offset);
    const uint32_t now = (was & ~planes) | (data & planes);
    if (now == was) return;
    const uint32_t base = (offset * 4) & vramMask_;
    for (int p = 0; p < 4; ++p) vram_[base + uint32_t(p)] = uint8_t(now >> (8 * p));
    ++generation_;
}

void VideoCard::readThenWrite(uint32_t dst, uint32_t src, size_t n, uint8_t value) {
    uint32_t from = 0, to = 0;
    if (egaWindowRun(src, n, false, from) && egaWindowRun(dst, n, true, to)) {
        const uint8_t memoryMode = seq_.reg(seq::kMemoryMode);
        const bool planar = (memoryMode & seq::kMemorySequential) && !(memoryMode & seq::kMemoryChain4) &&
                            !packedWindow();
        if (planar && (gc_.reg(gc::kMode) & gc::kWriteMode) == gc::kWriteMode1) {
            // Each byte read fills the latches and each written stores them.
            const uint32_t planes = widen(seq_.reg(seq::kMapMask) & vga::kAllPlanes);
            for (size_t i = 0; i < n; ++i) {
                latches_ = loadPlanes(from + uint32_t(i));
                storePlanes(to + uint32_t(i), latches_, planes);
            }
            return;
        }
        uint8_t ignored = 0;
        for (size_t i = 0; i < n; ++i) {
            egaRead(from + uint32_t(i), {&ignored, 1});
            egaWrite(to + uint32_t(i), {&value, 1});
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        (void)memRead(src + uint32_t(i));
        memWrite(dst + uint32_t(i), value);
    }
}

// Inlined where it is called, so a single byte's access (x86 code writes
// video memory a byte at a time) pays for no loop set-up and no run checks.
[[gnu::always_inline]] inline void VideoCard::egaRead(uint32_t offset, std::span<uint8_t> out) {
    const uint8_t memoryMode = seq_.reg(seq::kMemoryMode);
    const bool packed = packedWindow();
    const uint8_t readMap = gc_.reg(gc::kReadMapSelect);
    if (packed || (memoryMode & seq::kMemoryChain4)) {  // one linear byte array
        for (size_t i = 0; i < out.size(); ++i, ++offset) out[i] = offset < vram_.size() ? vram_[offset] : 0xFF;
        return;
    }
    if (!(memoryMode & seq::kMemorySequential)) {  // odd/even: even bytes plane 0, odd bytes plane 1
        for (size_t i = 0; i < out.size(); ++i, ++offset)
            out[i] = vram_[((offset & ~1u) * 4 + (offset & 1) + (readMap & 2)) & vramMask_];
        return;
    }
    // Read mode 1: a 1 for each pixel whose colour, in the planes that
    // count, equals the compare colour.
    const bool compare = gc_.reg(gc::kMode) & gc::kModeReadCompare;
    const uint32_t care = widen(gc_.reg(gc::kColorDontCare) & vga::kAllPlanes);
    const uint32_t colour = widen(gc_.reg(gc::kColorCompare) & vga::kAllPlanes);
    for (size_t i = 0; i < out.size(); ++i, ++offset) {
        latches_ = loadPlanes(offset);
        if (!compare) {
            out[i] = uint8_t(latches_ >> (8 * (readMap & 3)));
            continue;
        }
        const uint32_t diff = (latches_ ^ colour) & care;
        out[i] = uint8_t(~(diff | (diff >> 8) | (diff >> 16) | (diff >> 24)));
    }
}

[[gnu::always_inline]] inline void VideoCard::egaWrite(uint32_t offset, std::span<const uint8_t> in) {
    const uint8_t memoryMode = seq_.reg(seq::kMemoryMode);
    const uint8_t mapMask = seq_.reg(seq::kMapMask) & vga::kAllPlanes;
    const bool packed = packedWindow();
    // A run into one linear byte array (the VBE's packed modes, chain-4 with
    // every plane written) is compared and copied whole.
    const bool linear = packed || ((memoryMode & seq::kMemoryChain4) && mapMask == vga::kAllPlanes);
    if (linear && in.size() > 1 && offset + in.size() <= vram_.size()) {
        storeShown(vram_.begin() + offset, in);
        return;
    }
    if (packed) {
        for (size_t i = 0; i < in.size() && offset < vram_.size(); ++i, ++offset) storeShown(vram_[offset], in[i]);
        return;
    }
    if (memoryMode & seq::kMemoryChain4) {  // byte n goes to plane n & 3
        for (size_t i = 0; i < in.size(); ++i, ++offset)
            if ((mapMask >> (offset & 3)) & 1) storeShown(vram_[offset & vramMask_], in[i]);
        return;
    }
    if (!(memoryMode & seq::kMemorySequential)) {
        // Odd/even: the address's low bit picks plane 0 or 1 (2 or 3 when the
        // map mask allows only those).
        for (size_t i = 0; i < in.size(); ++i, ++offset) {
            int plane = int(offset & 1);
            if (!((mapMask >> plane) & 1)) plane += 2;
            if ((mapMask >> plane) & 1) storeShown(vram_[((offset & ~1u) * 4 + uint32_t(plane)) & vramMask_], in[i]);
        }
        return;
    }

    // The latches stay as they are while bytes are written, so what goes
    // to the planes depends on the value alone: a run of equal bytes (a
    // fill) works it out once.
    const uint32_t planes = widen(mapMask);
    uint32_t data = 0;
    for (size_t i = 0; i < in.size(); ++i, ++offset) {
        if (i == 0 || in[i] != in[i - 1]) data = planarData(in[i]);
        storePlanes(offset, data, planes);
    }
}

// What a byte written in the planar modes puts in the four planes (before
// the map mask): the write mode's data, combined with the latches by the
// logical operation, the bit mask keeping the latches' bits elsewhere.
uint32_t VideoCard::planarData(uint8_t value) const {
    const uint8_t mode = gc_.reg(gc::kMode) & gc::kWriteMode;
    const uint8_t rotate = gc_.reg(gc::kDataRotate);
    const uint32_t setReset = widen(gc_.reg(gc::kSetReset) & vga::kAllPlanes);
    uint32_t bitMask = everyPlane(gc_.reg(gc::kBitMask));
    uint32_t data = 0;
    switch (mode) {
        case gc::kWriteMode0: {
            uint32_t v = everyPlane(rotateRight(value, rotate & gc::kRotateCount));
            uint32_t sr = widen(gc_.reg(gc::kEnableSetReset) & vga::kAllPlanes);
            data = (v & ~sr) | (setReset & sr);
            break;
        }
        case gc::kWriteMode1: return latches_;  // the latches as read
        case gc::kWriteMode2: data = widen(value & 0x0F); break;
        case gc::kWriteMode3: {  // VGA: the set/reset colour through the rotated value as a mask
            data = setReset;
            bitMask &= everyPlane(rotateRight(value, rotate & gc::kRotateCount));
            break;
        }
    }
    switch (rotate & gc::kFunction) {
        case gc::kFunctionAnd: data &= latches_; break;
        case gc::kFunctionOr: data |= latches_; break;
        case gc::kFunctionXor: data ^= latches_; break;
        default: break;
    }
    return (data & bitMask) | (latches_ & ~bitMask);
}

}  // namespace vt
