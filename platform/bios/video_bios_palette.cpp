// Colours: the CGA palette service (0Bh) on every colour adapter, and the
// EGA/VGA palette and DAC services (10h): attribute palette and overscan,
// DAC registers one by one and in blocks, DAC paging.
#include "platform/bios/video_bios.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr uint16_t kAttrPort = 0x3C0, kAttrReadPort = 0x3C1;
constexpr uint16_t kDacMaskPort = 0x3C6, kDacReadIndexPort = 0x3C7, kDacWriteIndexPort = 0x3C8, kDacDataPort = 0x3C9;
constexpr uint8_t kAttrOverscan = 0x11, kAttrColorSelect = 0x14, kAttrP54Select = 0x80;
constexpr uint8_t kPaletteRegisters = 16;

}  // namespace

uint8_t VideoBios::attributeRead(uint8_t index) {
    m_.ports().in8(card_.statusPort());
    m_.ports().out8(kAttrPort, uint8_t(index | 0x20));
    uint8_t v = m_.ports().in8(kAttrReadPort);
    m_.ports().in8(card_.statusPort());
    return v;
}

void VideoBios::dacWrite(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    m_.ports().out8(kDacWriteIndexPort, index);
    m_.ports().out8(kDacDataPort, r);
    m_.ports().out8(kDacDataPort, g);
    m_.ports().out8(kDacDataPort, b);
}

// 0Bh: BH = 0 sets the background (the border in text) with the intensity
// bit 4, BH = 1 chooses palette 0 (green, red, brown) or 1 (cyan, magenta,
// white). The data area keeps the colour select value at 0040:0066h.
void VideoBios::setCgaPalette(Regs& r) {
    if (card_.monoDisplay()) return;
    auto& mem = m_.mem();
    uint8_t select = mem.rd8(bda::at(bda::kPalette));
    if (r.bh() == 0) select = uint8_t((select & 0xE0) | (r.bl() & 0x1F));
    else if (r.bh() == 1) select = uint8_t((select & 0xDF) | ((r.bl() & 1) ? 0x20 : 0));
    else return;
    mem.wr8(bda::at(bda::kPalette), select);
    if (!card_.egaClass()) {
        m_.ports().out8(uint16_t(card_.portBase() + VideoCard::kColorSelect), select);
        return;
    }
    // Bits 0-3 are the background (or border) colour with its own intensity;
    // bit 4 brightens only the foreground colours of mode 4 and 5.
    uint8_t background = egaColorOfCga(uint8_t(select & 0x0F));
    auto graphics = currentGraphicsMode();
    if (!graphics) {
        attributeWrite(kAttrOverscan, background);
        return;
    }
    attributeWrite(0, background);
    if (graphics->kind == ModeKind::Cga4) {
        attributeWrite(kAttrOverscan, background);  // as on the CGA, the border takes the background
        uint8_t intensity = (select & 0x10) ? 8 : 0;
        for (uint8_t i = 1; i < 4; ++i)
            attributeWrite(i, egaColorOfCga(uint8_t((select & 0x20 ? 2 * i + 1 : 2 * i) | intensity)));
    }
}

void VideoBios::paletteService(Regs& r) {
    if (!card_.egaClass()) return;
    bool vga = card_.adapter() == Adapter::VGA;
    auto& mem = m_.mem();
    switch (r.al()) {
        case 0x00:
            if (r.bl() < kPaletteRegisters) attributeWrite(r.bl(), r.bh());
            break;
        case 0x01: attributeWrite(kAttrOverscan, r.bh()); break;
        case 0x02:  // ES:DX: 16 palette registers and the overscan
            for (uint8_t i = 0; i < kPaletteRegisters; ++i) attributeWrite(i, mem.rd8(FarPtr(r.es, uint16_t(r.dx + i))));
            attributeWrite(kAttrOverscan, mem.rd8(FarPtr(r.es, uint16_t(r.dx + kPaletteRegisters))));
            break;
        case 0x07:
            if (vga && r.bl() < kPaletteRegisters) r.setBh(attributeRead(r.bl()));
            break;
        case 0x08:
            if (vga) r.setBh(attributeRead(kAttrOverscan));
            break;
        case 0x09:
            if (!vga) break;
            for (uint8_t i = 0; i < kPaletteRegisters; ++i) mem.wr8(FarPtr(r.es, uint16_t(r.dx + i)), attributeRead(i));
            mem.wr8(FarPtr(r.es, uint16_t(r.dx + kPaletteRegisters)), attributeRead(kAttrOverscan));
            break;
        case 0x10:  // one DAC register: red DH, green CH, blue CL
            if (vga) dacWrite(uint8_t(r.bx), r.dh(), r.ch(), r.cl());
            break;
        case 0x12:  // CX registers from BX, three bytes each at ES:DX
            if (!vga) break;
            m_.ports().out8(kDacWriteIndexPort, uint8_t(r.bx));
            for (uint32_t i = 0; i < std::min<uint32_t>(r.cx, 256u - (r.bx & 0xFF)) * 3; ++i)
                m_.ports().out8(kDacDataPort, mem.rd8(FarPtr(r.es, uint16_t(r.dx + i))));
            break;
        case 0x13: {  // BL 0: paging mode BH (4 pages of 64 or 16 of 16); BL 1: page BH
            if (!vga) break;
            uint8_t mode = attributeRead(AttributeController::kModeControl);
            if (r.bl() == 0) {
                attributeWrite(AttributeController::kModeControl,
                               uint8_t((r.bh() & 1) ? mode | kAttrP54Select : mode & ~kAttrP54Select));
            } else if (r.bl() == 1) {
                uint8_t page = (mode & kAttrP54Select) ? uint8_t(r.bh() & 0x0F) : uint8_t((r.bh() & 3) << 2);
                attributeWrite(kAttrColorSelect, page);
            }
            break;
        }
        case 0x15:
            if (!vga) break;
            m_.ports().out8(kDacReadIndexPort, uint8_t(r.bx));
            r.setDh(m_.ports().in8(kDacDataPort));
            r.setCh(m_.ports().in8(kDacDataPort));
            r.setCl(m_.ports().in8(kDacDataPort));
            break;
        case 0x17:
            if (!vga) break;
            m_.ports().out8(kDacReadIndexPort, uint8_t(r.bx));
            for (uint32_t i = 0; i < std::min<uint32_t>(r.cx, 256u - (r.bx & 0xFF)) * 3; ++i)
                mem.wr8(FarPtr(r.es, uint16_t(r.dx + i)), m_.ports().in8(kDacDataPort));
            break;
        case 0x18:
            if (vga) m_.ports().out8(kDacMaskPort, r.bl());
            break;
        case 0x19:
            if (vga) r.setBl(m_.ports().in8(kDacMaskPort));
            break;
        case 0x1A: {
            if (!vga) break;
            bool sixteen = attributeRead(AttributeController::kModeControl) & kAttrP54Select;
            uint8_t select = attributeRead(kAttrColorSelect);
            r.setBl(sixteen ? 1 : 0);
            r.setBh(sixteen ? uint8_t(select & 0x0F) : uint8_t((select >> 2) & 3));
            break;
        }
        default: break;
    }
}

}  // namespace vt
