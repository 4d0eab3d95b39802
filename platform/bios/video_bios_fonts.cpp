// The ROM character sets and the character generator services (INT 10h,
// AH = 11h) of the EGA/VGA BIOS.
#include <algorithm>
#include <span>
#include <vector>

#include "platform/bios/video_bios.h"
#include "platform/devices/fonts/rom_fonts.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

namespace seq = vga::seq;
namespace gc = vga::gc;
namespace crtc = vga::crtc;

constexpr uint16_t kHalfOf8x8 = 128 * 8;  // INT 1Fh points at the glyphs of 80h-FFh
constexpr uint8_t kRomSignature[] = {0x55, 0xAA, 0x40};  // option ROM of 64 x 512 bytes
// Identification lines after the signature and the entry jump (offset 5),
// each ended by a carriage return and line feed, the last by a zero.
constexpr char kIdentification[] =
    "vtkit virtual PC video BIOS\r\n"
    "EGA/VGA compatible, VESA BIOS Extension\r\n"
    "Built from the vtkit sources\r\n";
constexpr uint32_t kVideoRomBytes = 0x8000;

void romPut(Memory& mem, FarPtr at, std::span<const uint8_t> bytes) { mem.romWrite(at.linear(), bytes); }

}  // namespace

FarPtr VideoBios::font8x8() const { return card_.egaClass() ? kRomFont8x8 : kPcFont8x8; }

void VideoBios::placeRomFonts() {
    auto& mem = m_.mem();
    std::span<const uint8_t> small(fonts::kCp437Font8x8);
    if (card_.egaClass()) {
        uint32_t rom = FarPtr(kVideoRomSegment, 0).linear();
        romPut(mem, FarPtr(kVideoRomSegment, 0), kRomSignature);
        romPut(mem, FarPtr(kVideoRomSegment, 5),
               std::span(reinterpret_cast<const uint8_t*>(kIdentification), sizeof kIdentification));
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

// AH = 11h: 00h-04h load a font into plane 2 (10h-14h also re-tile the
// screen for its height), 03h selects the blocks shown, 20h-24h set the
// graphics-mode fonts, 30h reports them.
void VideoBios::fontService(Regs& r) {
    if (!card_.egaClass()) return;
    bool isVga = card_.adapter() == Adapter::VGA;
    uint8_t sub = r.al();
    switch (sub) {
        case 0x00:
        case 0x10: {
            if (r.bh() == 0 || r.bh() > 32) return;
            size_t bytes = size_t(r.cx) * r.bh();
            std::vector<uint8_t> glyphs = m_.mem().read(FarPtr(r.es, r.bp), std::min<size_t>(bytes, 256 * 32));
            loadFont(glyphs, r.bh(), r.dx, std::min<int>(r.cx, 256), r.bl());
            if (sub == 0x10) useCharHeight(r.bh());
            break;
        }
        case 0x01:
        case 0x11: loadRomFont(14, r.bl()); if (sub == 0x11) useCharHeight(14); break;
        case 0x02:
        case 0x12: loadRomFont(8, r.bl()); if (sub == 0x12) useCharHeight(8); break;
        case 0x04:
        case 0x14:
            if (!isVga) return;
            loadRomFont(16, r.bl());
            if (sub == 0x14) useCharHeight(16);
            break;
        case 0x03: seqWrite(vga::seq::kCharacterMapSelect, r.bl()); break;
        case 0x20: m_.setVector(kGraphicsCharsVector, FarPtr(r.es, r.bp)); break;
        case 0x21:
        case 0x22:
        case 0x23:
        case 0x24: setGraphicsFont(r); break;
        case 0x30: fontInfo(r); break;
        default: break;
    }
}

// Glyphs go to plane 2, 32 bytes a character, in one of the eight blocks:
// the sequencer writes only plane 2 in sequence and the graphics
// controller opens A000h for it, then the text mode's settings return.
void VideoBios::loadFont(std::span<const uint8_t> glyphs, int bytesPerChar, int first, int count, uint8_t block) {
    seqWrite(seq::kMapMask, 0x04);
    seqWrite(seq::kMemoryMode, seq::kMemoryAlphanumeric | seq::kMemoryExtended | seq::kMemorySequential);
    gcWrite(gc::kReadMapSelect, 2);
    gcWrite(gc::kMode, gc::kWriteMode0);
    gcWrite(gc::kMiscellaneous, gc::kMiscMapA000);
    uint16_t base = uint16_t((block & 3) * 0x4000 + ((block & 4) ? 0x2000 : 0));
    auto& mem = m_.mem();
    for (int i = 0; i < count && first + i < 256; ++i) {
        const size_t from = size_t(i * bytesPerChar);
        if (from >= glyphs.size()) break;
        mem.write(FarPtr(0xA000, uint16_t(base + (first + i) * 32)),
                  glyphs.subspan(from, std::min(size_t(bytesPerChar), glyphs.size() - from)));
    }
    seqWrite(seq::kMapMask, 0x03);
    seqWrite(seq::kMemoryMode, seq::kMemoryExtended);
    gcWrite(gc::kReadMapSelect, 0);
    gcWrite(gc::kMode, gc::kModeOddEven);
    gcWrite(gc::kMiscellaneous, textMemoryMap(monochromeMode()));
}

void VideoBios::loadRomFont(uint8_t height, uint8_t block) {
    std::span<const uint8_t> font = height == 8    ? std::span<const uint8_t>(fonts::kCp437Font8x8)
                                    : height == 14 ? std::span<const uint8_t>(fonts::kCp437Font8x14)
                                                   : std::span<const uint8_t>(fonts::kCp437Font8x16);
    loadFont(font, height, 0, 256, block);
}

// 21h-24h: the font graphics modes draw with (INT 43h) and the rows it
// gives: BL 0 takes DL rows, 1 14, 2 25, 3 43.
void VideoBios::setGraphicsFont(Regs& r) {
    FarPtr table;
    uint16_t height = 0;
    switch (r.al()) {
        case 0x21: table = FarPtr(r.es, r.bp); height = r.cx; break;
        case 0x22: table = kRomFont8x14; height = 14; break;
        case 0x23: table = kRomFont8x8; height = 8; break;
        default: table = kRomFont8x16; height = 16; break;
    }
    static constexpr uint8_t kRows[4] = {0, 14, 25, 43};
    int rowCount = r.bl() == 0 ? r.dl() : r.bl() <= 3 ? kRows[r.bl()] : 0;
    if (height == 0 || height > 32 || rowCount == 0) return;
    m_.setVector(kGraphicsFontVector, table);
    m_.mem().wr16(bda::at(bda::kCharHeight), height);
    m_.mem().wr8(bda::at(bda::kRowsMinus1), uint8_t(rowCount - 1));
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
    crtcWrite(crtc::kMaxScanLine, uint8_t(height - 1));
    programDisplayEnd(newRows * height);
    if (monochromeMode()) crtcWrite(crtc::kUnderlineLocation, uint8_t(height - 1));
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
