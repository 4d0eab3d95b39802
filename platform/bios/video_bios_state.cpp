// VBE 4F04h: the video state saved into and restored from the caller's
// buffer at ES:BX. CX chooses the parts: bit 0 the controller hardware
// (sequencer, CRT controller, graphics controller, attribute controller,
// miscellaneous output and feature control, with their index registers),
// bit 1 the BIOS data (the video fields of the data area, the graphics
// font vectors and the VESA mode in use), bit 2 the DAC (pixel mask, write
// index and the 256 colours), bit 3 the extension registers (geometry,
// depth, windows, start). The registers are read and written through the
// adapter's ports, as everything the BIOS does to the card.
//
// The buffer: a header (the parts saved, then each part's offset in the
// buffer, 0 for a part not saved), then the parts in that order. Restoring
// takes a part only when CX asks for it and the header says it was saved,
// so a buffer saved with fewer parts restores what it holds.
#include <array>

#include "platform/bios/video_bios.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr uint16_t kVbeOk = 0x004F, kVbeFailed = 0x014F;
constexpr uint8_t kPartCount = 4;
constexpr uint8_t kAllParts = 0x0F;
constexpr uint16_t kBlock = 64;

// Sizes of the header and of each part, in bytes.
constexpr uint16_t kHeaderSize = 0x20;
constexpr uint16_t kHardwareSize = 0x48, kBiosDataSize = 0x40, kDacSize = 3 + 256 * 3, kExtSize = 0x20;
constexpr std::array<uint16_t, kPartCount> kPartSize{kHardwareSize, kBiosDataSize, kDacSize, kExtSize};

namespace crtc = vga::crtc;
constexpr uint8_t kSeqRegs = vga::seq::kRegisterCount, kCrtcRegs = crtc::kRegisterCount,
                  kGcRegs = vga::gc::kRegisterCount, kAttrRegs = vga::attr::kRegisterCount;

// The hardware part.
constexpr uint16_t kHwSeqIndex = 0x00, kHwSeq = 0x01;                      // 5 registers
constexpr uint16_t kHwCrtcIndex = 0x06, kHwCrtc = 0x07;                    // 25 registers
constexpr uint16_t kHwGcIndex = 0x20, kHwGc = 0x21;                        // 9 registers
constexpr uint16_t kHwAttrIndex = 0x2A, kHwAttr = 0x2B;                    // 21 registers
constexpr uint16_t kHwMisc = 0x40, kHwFeature = 0x41;
static_assert(kHwCrtc + kCrtcRegs <= kHwGcIndex && kHwGc + kGcRegs <= kHwAttrIndex &&
              kHwAttr + kAttrRegs <= kHwMisc && kHwFeature < kHardwareSize);

// The BIOS data part: data area bytes 49h-66h and 84h-8Ah, the INT 1Fh and
// 43h vectors and the VESA mode.
constexpr uint16_t kBdaLowFirst = bda::kVideoMode, kBdaLowCount = bda::kPalette - bda::kVideoMode + 1;
constexpr uint16_t kBdaHighFirst = bda::kRowsMinus1, kBdaHighCount = 7;
constexpr uint16_t kBdLow = 0x00, kBdHigh = kBdLow + kBdaLowCount, kBdVectors = kBdHigh + kBdaHighCount,
                   kBdVbeMode = kBdVectors + 8;
static_assert(kBdVbeMode + 2 <= kBiosDataSize);

// The DAC part.
constexpr uint16_t kDpMask = 0, kDpWriteIndex = 1, kDpColours = 3;

// The extension part: the index register, then registers 1 to 8.
constexpr uint16_t kExtIndex = 0, kExtRegs = 2;
static_assert(kExtRegs + 2 * VideoCard::kExtRegCount <= kExtSize);

uint16_t bufferSize(uint8_t parts) {
    uint16_t size = kHeaderSize;
    for (uint8_t i = 0; i < kPartCount; ++i)
        if (parts & (1 << i)) size = uint16_t(size + kPartSize[i]);
    return size;
}

}  // namespace

void VideoBios::vbeState(Regs& r) {
    uint8_t parts = uint8_t(r.cx & kAllParts);
    switch (r.dl()) {
        case 0x00: r.bx = uint16_t((bufferSize(parts) + kBlock - 1) / kBlock); break;
        case 0x01: saveState(FarPtr(r.es, r.bx), parts); break;
        case 0x02: restoreState(FarPtr(r.es, r.bx), parts); break;
        default: r.ax = kVbeFailed; return;
    }
    r.ax = kVbeOk;
}

void VideoBios::saveState(FarPtr buffer, uint8_t parts) {
    auto& mem = m_.mem();
    auto& ports = m_.ports();
    auto at = [&](uint16_t offset) { return FarPtr(buffer.seg, uint16_t(buffer.off + offset)); };
    // Byte by byte: a buffer at the segment's end wraps, as a real-mode
    // store does.
    for (uint16_t i = 0; i < kHeaderSize; ++i) mem.wr8(at(i), 0);
    mem.wr16(at(0), parts);
    uint16_t offset = kHeaderSize;
    uint16_t partAt[kPartCount] = {};
    for (uint8_t i = 0; i < kPartCount; ++i) {
        if (!(parts & (1 << i))) continue;
        partAt[i] = offset;
        mem.wr16(at(uint16_t(2 + 2 * i)), offset);
        for (uint16_t b = 0; b < kPartSize[i]; ++b) mem.wr8(at(uint16_t(offset + b)), 0);
        offset = uint16_t(offset + kPartSize[i]);
    }

    if (uint16_t p = partAt[0]) {
        uint16_t crtcPort = card_.crtcPort();
        uint8_t seqIndex = ports.in8(vga::kSeqIndex), crtcIndex = ports.in8(crtcPort), gcIndex = ports.in8(vga::kGcIndex);
        ports.in8(card_.statusPort());  // the attribute flip-flop to "index"
        uint8_t attrIndex = ports.in8(vga::kAttrIndexData);
        mem.wr8(at(uint16_t(p + kHwSeqIndex)), seqIndex);
        mem.wr8(at(uint16_t(p + kHwCrtcIndex)), crtcIndex);
        mem.wr8(at(uint16_t(p + kHwGcIndex)), gcIndex);
        mem.wr8(at(uint16_t(p + kHwAttrIndex)), attrIndex);
        for (uint8_t i = 0; i < kSeqRegs; ++i) mem.wr8(at(uint16_t(p + kHwSeq + i)), seqRead(i));
        for (uint8_t i = 0; i < kCrtcRegs; ++i) mem.wr8(at(uint16_t(p + kHwCrtc + i)), crtcRead(crtc::Reg(i)));
        for (uint8_t i = 0; i < kGcRegs; ++i) mem.wr8(at(uint16_t(p + kHwGc + i)), gcRead(i));
        for (uint8_t i = 0; i < kAttrRegs; ++i) mem.wr8(at(uint16_t(p + kHwAttr + i)), attributeRead(i));
        mem.wr8(at(uint16_t(p + kHwMisc)), ports.in8(vga::kMiscOutputRead));
        mem.wr8(at(uint16_t(p + kHwFeature)), ports.in8(vga::kFeatureControlRead));
        // The index registers as they were.
        ports.out8(vga::kSeqIndex, seqIndex);
        ports.out8(crtcPort, crtcIndex);
        ports.out8(vga::kGcIndex, gcIndex);
        ports.in8(card_.statusPort());
        ports.out8(vga::kAttrIndexData, attrIndex);
        ports.in8(card_.statusPort());
    }
    if (uint16_t p = partAt[1]) {
        for (uint16_t i = 0; i < kBdaLowCount; ++i)
            mem.wr8(at(uint16_t(p + kBdLow + i)), mem.rd8(bda::at(uint16_t(kBdaLowFirst + i))));
        for (uint16_t i = 0; i < kBdaHighCount; ++i)
            mem.wr8(at(uint16_t(p + kBdHigh + i)), mem.rd8(bda::at(uint16_t(kBdaHighFirst + i))));
        const uint8_t vectors[2] = {kGraphicsCharsVector, kGraphicsFontVector};
        for (int v = 0; v < 2; ++v) {
            FarPtr f = m_.vector(vectors[v]);
            mem.wr16(at(uint16_t(p + kBdVectors + 4 * v)), f.off);
            mem.wr16(at(uint16_t(p + kBdVectors + 4 * v + 2)), f.seg);
        }
        mem.wr16(at(uint16_t(p + kBdVbeMode)), vbeMode_);
    }
    if (uint16_t p = partAt[2]) {
        uint8_t writeIndex = ports.in8(vga::kDacWriteIndex);
        mem.wr8(at(uint16_t(p + kDpMask)), ports.in8(vga::kDacPixelMask));
        mem.wr8(at(uint16_t(p + kDpWriteIndex)), writeIndex);
        ports.out8(vga::kDacReadIndex, 0);
        for (uint16_t i = 0; i < 256 * 3; ++i) mem.wr8(at(uint16_t(p + kDpColours + i)), ports.in8(vga::kDacData));
        ports.out8(vga::kDacWriteIndex, writeIndex);
    }
    if (uint16_t p = partAt[3]) {
        uint16_t index = ports.in16(VideoCard::kExtIndexPort);
        mem.wr16(at(uint16_t(p + kExtIndex)), index);
        for (uint16_t reg = 1; reg < VideoCard::kExtRegCount; ++reg) {
            ports.out16(VideoCard::kExtIndexPort, reg);
            mem.wr16(at(uint16_t(p + kExtRegs + 2 * reg)), ports.in16(VideoCard::kExtDataPort));
        }
        ports.out16(VideoCard::kExtIndexPort, index);
    }
}

void VideoBios::restoreState(FarPtr buffer, uint8_t parts) {
    auto& mem = m_.mem();
    auto& ports = m_.ports();
    auto at = [&](uint16_t offset) { return FarPtr(buffer.seg, uint16_t(buffer.off + offset)); };
    uint8_t saved = uint8_t(mem.rd16(at(0)) & kAllParts);
    auto partOf = [&](uint8_t i) -> uint16_t {
        if (!(parts & saved & (1 << i))) return 0;
        return mem.rd16(at(uint16_t(2 + 2 * i)));
    };

    if (uint16_t p = partOf(0)) {
        auto byte = [&](uint16_t off) { return mem.rd8(at(uint16_t(p + off))); };
        ports.out8(vga::kMiscOutputWrite, byte(kHwMisc));
        ports.out8(uint16_t(card_.portBase() + vga::kStatusOffset), byte(kHwFeature));
        for (uint8_t i = 1; i < kSeqRegs; ++i) seqWrite(i, byte(uint16_t(kHwSeq + i)));
        // The CRT controller's protection off first, its own value last.
        crtcWrite(crtc::kVerticalRetraceEnd,
                  uint8_t(byte(kHwCrtc + crtc::kVerticalRetraceEnd) & ~crtc::kRetraceEndProtect));
        for (uint8_t i = 0; i < kCrtcRegs; ++i)
            if (i != crtc::kVerticalRetraceEnd) crtcWrite(crtc::Reg(i), byte(uint16_t(kHwCrtc + i)));
        crtcWrite(crtc::kVerticalRetraceEnd, byte(kHwCrtc + crtc::kVerticalRetraceEnd));
        for (uint8_t i = 0; i < kGcRegs; ++i) gcWrite(i, byte(uint16_t(kHwGc + i)));
        for (uint8_t i = 0; i < kAttrRegs; ++i) attributeWrite(i, byte(uint16_t(kHwAttr + i)));
        seqWrite(vga::seq::kReset, byte(kHwSeq));
        ports.out8(vga::kSeqIndex, byte(kHwSeqIndex));
        ports.out8(card_.crtcPort(), byte(kHwCrtcIndex));
        ports.out8(vga::kGcIndex, byte(kHwGcIndex));
        ports.in8(card_.statusPort());
        ports.out8(vga::kAttrIndexData, uint8_t(byte(kHwAttrIndex) | vga::attr::kPaletteAddressSource));
        ports.in8(card_.statusPort());
    }
    if (uint16_t p = partOf(1)) {
        for (uint16_t i = 0; i < kBdaLowCount; ++i)
            mem.wr8(bda::at(uint16_t(kBdaLowFirst + i)), mem.rd8(at(uint16_t(p + kBdLow + i))));
        for (uint16_t i = 0; i < kBdaHighCount; ++i)
            mem.wr8(bda::at(uint16_t(kBdaHighFirst + i)), mem.rd8(at(uint16_t(p + kBdHigh + i))));
        const uint8_t vectors[2] = {kGraphicsCharsVector, kGraphicsFontVector};
        for (int v = 0; v < 2; ++v)
            m_.setVector(vectors[v], FarPtr(mem.rd16(at(uint16_t(p + kBdVectors + 4 * v + 2))),
                                            mem.rd16(at(uint16_t(p + kBdVectors + 4 * v)))));
        // Only a mode the BIOS offers can become the VESA mode in use.
        uint16_t vbe = mem.rd16(at(uint16_t(p + kBdVbeMode)));
        vbeMode_ = vbeOffers(vbe) ? vbe : 0;
    }
    if (uint16_t p = partOf(2)) {
        ports.out8(vga::kDacPixelMask, mem.rd8(at(uint16_t(p + kDpMask))));
        ports.out8(vga::kDacWriteIndex, 0);
        for (uint16_t i = 0; i < 256 * 3; ++i) ports.out8(vga::kDacData, mem.rd8(at(uint16_t(p + kDpColours + i))));
        ports.out8(vga::kDacWriteIndex, mem.rd8(at(uint16_t(p + kDpWriteIndex))));
    }
    if (uint16_t p = partOf(3)) {
        // The enable register last, when the geometry it shows is in place.
        for (uint16_t reg = 1; reg < VideoCard::kExtRegCount; ++reg)
            if (reg != VideoCard::kExtEnable) extWrite(reg, mem.rd16(at(uint16_t(p + kExtRegs + 2 * reg))));
        extWrite(VideoCard::kExtEnable, mem.rd16(at(uint16_t(p + kExtRegs + 2 * VideoCard::kExtEnable))));
        ports.out16(VideoCard::kExtIndexPort, mem.rd16(at(uint16_t(p + kExtIndex))));
    }
}

}  // namespace vt
