// Colours: the CGA palette service (0Bh) on every colour adapter, and the
// EGA/VGA palette and DAC services (10h): attribute palette and overscan,
// DAC registers one by one and in blocks, DAC paging.
#include "platform/bios/video_bios.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

namespace attr = vga::attr;

}  // namespace

uint8_t VideoBios::attributeRead(uint8_t index) {
    m_.ports().in8(card_.statusPort());
    m_.ports().out8(vga::kAttrIndexData, uint8_t(index | attr::kPaletteAddressSource));
    uint8_t v = m_.ports().in8(vga::kAttrDataRead);
    m_.ports().in8(card_.statusPort());
    return v;
}

void VideoBios::dacWrite(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    m_.ports().out8(vga::kDacWriteIndex, index);
    m_.ports().out8(vga::kDacData, r);
    m_.ports().out8(vga::kDacData, g);
    m_.ports().out8(vga::kDacData, b);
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
        m_.ports().out8(uint16_t(card_.portBase() + vga::kColorSelectOffset), select);
        return;
    }
    // Bits 0-3 are the background (or border) colour with its own intensity;
    // bit 4 brightens only the foreground colours of mode 4 and 5.
    uint8_t background = egaColorOfCga(uint8_t(select & 0x0F));
    auto graphics = currentGraphicsMode();
    if (!graphics) {
        attributeWrite(attr::kOverscan, background);
        return;
    }
    attributeWrite(0, background);
    if (graphics->kind == ModeKind::Cga4) {
        attributeWrite(attr::kOverscan, background);  // as on the CGA, the border takes the background
        uint8_t intensity = (select & 0x10) ? 8 : 0;
        for (uint8_t i = 1; i < 4; ++i)
            attributeWrite(i, egaColorOfCga(uint8_t((select & 0x20 ? 2 * i + 1 : 2 * i) | intensity)));
    }
}

void VideoBios::paletteService(Regs& r) {
    if (!card_.egaClass()) return;
    bool isVga = card_.adapter() == Adapter::VGA;
    auto& mem = m_.mem();
    switch (r.al()) {
        case 0x00:
            if (r.bl() < attr::kPaletteCount) attributeWrite(r.bl(), r.bh());
            break;
        case 0x01: attributeWrite(attr::kOverscan, r.bh()); break;
        case 0x02:  // ES:DX: 16 palette registers and the overscan
            for (uint8_t i = 0; i < attr::kPaletteCount; ++i) attributeWrite(i, mem.rd8(FarPtr(r.es, uint16_t(r.dx + i))));
            attributeWrite(attr::kOverscan, mem.rd8(FarPtr(r.es, uint16_t(r.dx + attr::kPaletteCount))));
            break;
        case 0x07:
            if (isVga && r.bl() < attr::kPaletteCount) r.setBh(attributeRead(r.bl()));
            break;
        case 0x08:
            if (isVga) r.setBh(attributeRead(attr::kOverscan));
            break;
        case 0x09:
            if (!isVga) break;
            for (uint8_t i = 0; i < attr::kPaletteCount; ++i) mem.wr8(FarPtr(r.es, uint16_t(r.dx + i)), attributeRead(i));
            mem.wr8(FarPtr(r.es, uint16_t(r.dx + attr::kPaletteCount)), attributeRead(attr::kOverscan));
            break;
        case 0x10:  // one DAC register: red DH, green CH, blue CL
            if (isVga) dacWrite(uint8_t(r.bx), r.dh(), r.ch(), r.cl());
            break;
        case 0x12:  // CX registers from BX, three bytes each at ES:DX
            if (!isVga) break;
            m_.ports().out8(vga::kDacWriteIndex, uint8_t(r.bx));
            for (uint32_t i = 0; i < std::min<uint32_t>(r.cx, 256u - (r.bx & 0xFF)) * 3; ++i)
                m_.ports().out8(vga::kDacData, mem.rd8(FarPtr(r.es, uint16_t(r.dx + i))));
            break;
        case 0x13: {  // BL 0: paging mode BH (4 pages of 64 or 16 of 16); BL 1: page BH
            if (!isVga) break;
            uint8_t mode = attributeRead(attr::kModeControl);
            if (r.bl() == 0) {
                attributeWrite(attr::kModeControl,
                               uint8_t((r.bh() & 1) ? mode | attr::kModeP54Select : mode & ~attr::kModeP54Select));
            } else if (r.bl() == 1) {
                uint8_t page = (mode & attr::kModeP54Select) ? uint8_t(r.bh() & 0x0F) : uint8_t((r.bh() & 3) << 2);
                attributeWrite(attr::kColorSelect, page);
            }
            break;
        }
        case 0x15:
            if (!isVga) break;
            m_.ports().out8(vga::kDacReadIndex, uint8_t(r.bx));
            r.setDh(m_.ports().in8(vga::kDacData));
            r.setCh(m_.ports().in8(vga::kDacData));
            r.setCl(m_.ports().in8(vga::kDacData));
            break;
        case 0x17:
            if (!isVga) break;
            m_.ports().out8(vga::kDacReadIndex, uint8_t(r.bx));
            for (uint32_t i = 0; i < std::min<uint32_t>(r.cx, 256u - (r.bx & 0xFF)) * 3; ++i)
                mem.wr8(FarPtr(r.es, uint16_t(r.dx + i)), m_.ports().in8(vga::kDacData));
            break;
        case 0x18:
            if (isVga) m_.ports().out8(vga::kDacPixelMask, r.bl());
            break;
        case 0x19:
            if (isVga) r.setBl(m_.ports().in8(vga::kDacPixelMask));
            break;
        case 0x1A: {
            if (!isVga) break;
            bool sixteen = attributeRead(attr::kModeControl) & attr::kModeP54Select;
            uint8_t select = attributeRead(attr::kColorSelect);
            r.setBl(sixteen ? 1 : 0);
            r.setBh(sixteen ? uint8_t(select & 0x0F) : uint8_t((select >> 2) & 3));
            break;
        }
        default: break;
    }
}

}  // namespace vt
