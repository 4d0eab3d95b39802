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
    if (!egaClass()) {
        const uint8_t* b = pcByte(linear);
        return b ? *b : 0xFF;
    }
    uint32_t offset = 0;
    return egaWindow(linear, false, offset) ? egaRead(offset) : 0xFF;
}

void VideoCard::memWrite(uint32_t linear, uint8_t value) {
    if (!egaClass()) {
        if (uint8_t* b = pcByte(linear)) storeShown(*b, value);
        return;
    }
    uint32_t offset = 0;
    if (egaWindow(linear, true, offset)) egaWrite(offset, value);
}

uint8_t VideoCard::egaRead(uint32_t offset) {
    uint8_t memoryMode = seq_.reg(seq::kMemoryMode);
    bool packed = extEnabled() && !(ext_[kExtEnable] & kExtPlanar);
    if (packed || (memoryMode & seq::kMemoryChain4)) {  // one linear byte array
        if (offset >= vram_.size()) return 0xFF;
        return vram_[offset];
    }
    if (!(memoryMode & seq::kMemorySequential)) {  // odd/even: even bytes plane 0, odd bytes plane 1
        uint32_t at = (offset & ~1u) * 4 + (offset & 1) + ((gc_.reg(gc::kReadMapSelect) & 2));
        return vram_[at & vramMask_];
    }
    uint32_t base = (offset * 4) & vramMask_;
    latches_ = uint32_t(vram_[base]) | (uint32_t(vram_[base + 1]) << 8) | (uint32_t(vram_[base + 2]) << 16) |
               (uint32_t(vram_[base + 3]) << 24);
    if (!(gc_.reg(gc::kMode) & gc::kModeReadCompare)) return uint8_t(latches_ >> (8 * (gc_.reg(gc::kReadMapSelect) & 3)));
    // Read mode 1: a 1 for each pixel whose colour, in the planes that
    // count, equals the compare colour.
    uint32_t care = widen(gc_.reg(gc::kColorDontCare) & vga::kAllPlanes);
    uint32_t diff = (latches_ ^ widen(gc_.reg(gc::kColorCompare) & vga::kAllPlanes)) & care;
    uint8_t d = uint8_t(diff | (diff >> 8) | (diff >> 16) | (diff >> 24));
    return uint8_t(~d);
}

void VideoCard::egaWrite(uint32_t offset, uint8_t value) {
    uint8_t memoryMode = seq_.reg(seq::kMemoryMode);
    uint8_t mapMask = seq_.reg(seq::kMapMask) & vga::kAllPlanes;
    bool packed = extEnabled() && !(ext_[kExtEnable] & kExtPlanar);
    if (packed) {
        if (offset < vram_.size()) storeShown(vram_[offset], value);
        return;
    }
    if (memoryMode & seq::kMemoryChain4) {  // byte n goes to plane n & 3
        if ((mapMask >> (offset & 3)) & 1) storeShown(vram_[offset & vramMask_], value);
        return;
    }
    if (!(memoryMode & seq::kMemorySequential)) {
        // Odd/even: the address's low bit picks plane 0 or 1 (2 or 3 when the
        // map mask allows only those).
        int plane = int(offset & 1);
        if (!((mapMask >> plane) & 1)) plane += 2;
        if ((mapMask >> plane) & 1) storeShown(vram_[((offset & ~1u) * 4 + uint32_t(plane)) & vramMask_], value);
        return;
    }

    uint8_t mode = gc_.reg(gc::kMode) & gc::kWriteMode;
    uint8_t rotate = gc_.reg(gc::kDataRotate);
    uint32_t bitMask = everyPlane(gc_.reg(gc::kBitMask));
    uint32_t data = 0;
    switch (mode) {
        case gc::kWriteMode0: {
            uint32_t v = everyPlane(rotateRight(value, rotate & gc::kRotateCount));
            uint32_t sr = widen(gc_.reg(gc::kEnableSetReset) & vga::kAllPlanes);
            data = (v & ~sr) | (widen(gc_.reg(gc::kSetReset) & vga::kAllPlanes) & sr);
            break;
        }
        case gc::kWriteMode1: data = latches_; bitMask = 0xFFFFFFFFu; break;  // the latches as read
        case gc::kWriteMode2: data = widen(value & 0x0F); break;
        case gc::kWriteMode3: {  // VGA: the set/reset colour through the rotated value as a mask
            data = widen(gc_.reg(gc::kSetReset) & vga::kAllPlanes);
            bitMask &= everyPlane(rotateRight(value, rotate & gc::kRotateCount));
            break;
        }
    }
    if (mode != gc::kWriteMode1) {
        switch (rotate & gc::kFunction) {
            case gc::kFunctionAnd: data &= latches_; break;
            case gc::kFunctionOr: data |= latches_; break;
            case gc::kFunctionXor: data ^= latches_; break;
            default: break;
        }
        data = (data & bitMask) | (latches_ & ~bitMask);
    }
    uint32_t base = (offset * 4) & vramMask_;
    for (int p = 0; p < 4; ++p)
        if ((mapMask >> p) & 1) storeShown(vram_[base + uint32_t(p)], uint8_t(data >> (8 * p)));
}

}  // namespace vt
