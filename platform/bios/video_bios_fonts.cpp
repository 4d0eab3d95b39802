// The ROM character sets and the character generator services (INT 10h,
// AH = 11h) of the EGA/VGA BIOS.
#include <span>

#include "platform/bios/fonts/rom_fonts.h"
#include "platform/bios/video_bios.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr uint16_t kHalfOf8x8 = 128 * 8;  // INT 1Fh points at the glyphs of 80h-FFh
constexpr uint8_t kRomSignature[] = {0x55, 0xAA, 0x40};  // option ROM of 64 x 512 bytes
constexpr uint32_t kVideoRomBytes = 0x8000;
constexpr uint8_t kGraphicsCharsVector = 0x1F, kGraphicsFontVector = 0x43;

void romPut(Memory& mem, FarPtr at, std::span<const uint8_t> bytes) { mem.romWrite(at.linear(), bytes); }

}  // namespace

FarPtr VideoBios::font8x8() const { return card_.egaClass() ? kRomFont8x8 : kPcFont8x8; }

void VideoBios::placeRomFonts() {
    auto& mem = m_.mem();
    std::span<const uint8_t> small(fonts::kCp437Font8x8);
    if (card_.egaClass()) {
        uint32_t rom = FarPtr(kVideoRomSegment, 0).linear();
        romPut(mem, FarPtr(kVideoRomSegment, 0), kRomSignature);
        romPut(mem, kRomFont8x8, small);
        romPut(mem, kRomFont8x14, fonts::kCp437Font8x14);
        romPut(mem, kRomFont8x16, fonts::kCp437Font8x16);
        mem.setReadOnly(rom, rom + kVideoRomBytes, true);
        m_.setVector(kGraphicsCharsVector, kRomFont8x8 + kHalfOf8x8);
    } else {
        // The PC BIOS holds only the first half at F000:FA6E (INT 1Ah's entry
        // follows it); the second half is what GRAFTABL would supply.
        romPut(mem, kPcFont8x8, small.first(kHalfOf8x8));
        romPut(mem, kPcFont8x8Upper, small.subspan(kHalfOf8x8));
        m_.setVector(kGraphicsCharsVector, kPcFont8x8Upper);
    }
    m_.setVector(kGraphicsFontVector, font8x8());
}

void VideoBios::fontService(Regs& r) {
    if (!card_.egaClass()) return;
    switch (r.al()) {
        case 0x10: useCharHeight(r.bh()); break;  // user font: BH bytes per character
        case 0x11: useCharHeight(14); break;
        case 0x12: useCharHeight(8); break;
        case 0x14:
            if (card_.adapter() == Adapter::VGA) useCharHeight(16);
            break;
        case 0x30: fontInfo(r); break;
        default: break;
    }
}

// Loading a font with a new cell height re-tiles the same scan lines:
// 400/8 = 50 rows on the VGA, 350/8 = 43 on the EGA.
void VideoBios::useCharHeight(uint8_t height) {
    if (height == 0 || height > 32) return;
    auto& mem = m_.mem();
    int scanLines = textScanLines(card_.adapter());
    int newRows = scanLines / height;
    mem.wr16(bda::at(bda::kCharHeight), height);
    mem.wr8(bda::at(bda::kRowsMinus1), uint8_t(newRows - 1));
    mem.wr16(bda::at(bda::kPageSize), textPageSize(columns(), newRows));
    crtcWrite(Crtc::kMaxScanLine, uint8_t(height - 1));
    programDisplayEnd(newRows * height);
    if (monochromeMode()) crtcWrite(Crtc::kUnderlineLocation, uint8_t(height - 1));
    bool monoShape = monochromeMode() && height > 8;
    setCursorShape(monoShape ? uint16_t(((height - 3) << 8) | (height - 2)) : 0x0607);
    syncCursorLocation();
}

void VideoBios::fontInfo(Regs& r) {
    FarPtr table;
    switch (r.bh()) {
        case 0: table = m_.vector(kGraphicsCharsVector); break;
        case 1: table = m_.vector(kGraphicsFontVector); break;
        case 2:
        case 5: table = kRomFont8x14; break;  // 5: the 9-dot variant is the 8x14 set here
        case 3: table = kRomFont8x8; break;
        case 4: table = kRomFont8x8 + kHalfOf8x8; break;
        case 6:
        case 7: table = kRomFont8x16; break;  // 7: likewise for 9x16
        default: return;
    }
    r.es = table.seg;
    r.bp = table.off;
    r.cx = charHeight();
    r.setDl(uint8_t(rows() - 1));
}

}  // namespace vt
