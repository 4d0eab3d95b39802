#include "lib/textvideo/textvideo.h"

#include "lib/console/console.h"
#include "platform/hw/bios_data.h"
#include "lib/biosclock/bios_ticks.h"
#include "platform/hw/vga.h"

namespace vt {

namespace {

constexpr int kHerculesProbeReads = 32000;
constexpr uint16_t kCursorHidden = 0x2000;       // start line 20h: no cursor drawn
constexpr uint16_t kMonoBlockCursor = 0x000B;    // lines 0-11
constexpr uint16_t kColorBlockCursor = 0x0007;   // lines 0-7

}  // namespace

void TextDisplay::DetectTextDisplay() {
    Regs r;
    r.ax = 0x0F00;  // get video mode
    m_.intr(0x10, r);
    CurrentTextMode = r.al() & 0x7F;

    if (CurrentTextMode == 7) {
        TextVideo = FarPtr(0xB000, 0);
        AdapterClass = herculesStatusToggles() ? kAdapterHercules : kAdapterMda;
        DisplayType = displayTypeFor(AdapterClass, 0);
        return;
    }
    if (CurrentTextMode != 3) {
        setMode(3);
        CurrentTextMode = 3;
    }
    TextVideo = FarPtr(0xB800, 0);
    uint8_t activeDisplay = 0;
    AdapterClass = classifyColorAdapter(activeDisplay);
    DisplayType = displayTypeFor(AdapterClass, activeDisplay);
}

// A Hercules card shows vertical sync in bit 7 of its status port; a plain
// MDA keeps that bit still.
bool TextDisplay::herculesStatusToggles() {
    uint8_t first = m_.in8(vga::kMonoStatus) & vga::kStatusHerculesVSync;
    for (int i = 0; i < kHerculesProbeReads; ++i)
        if ((m_.in8(vga::kMonoStatus) & vga::kStatusHerculesVSync) != first) return true;
    return false;
}

// VGA and MCGA answer the display-combination call; an EGA answers the EGA
// information call with its memory size (0-3) in BL; a CGA answers neither.
int TextDisplay::classifyColorAdapter(uint8_t& activeDisplayCode) {
    Regs r;
    r.ax = 0x1A00;
    m_.intr(0x10, r);
    if (r.al() == 0x1A) {
        activeDisplayCode = r.bl();
        return kAdapterVga;
    }
    r = Regs{};
    r.ax = 0x1200;
    r.bx = 0x0010;
    m_.intr(0x10, r);
    return r.bl() <= 3 ? kAdapterEga : kAdapterCga;
}

int TextDisplay::displayTypeFor(int adapterClass, uint8_t activeDisplayCode) {
    switch (adapterClass) {
        case kAdapterHercules:
        case kAdapterMda: return kDisplayMono;
        case kAdapterCga: return kDisplayCga;
        case kAdapterEga: return kDisplayEgaColor;
        default: break;
    }
    switch (activeDisplayCode) {
        case 0x04: return kDisplayEgaColor;
        case 0x05: return kDisplayMono;
        case 0x07:
        case 0x0B: return kDisplayVgaMono;
        default: return kDisplayVgaColor;
    }
}

void TextDisplay::HideCursor() {
    // Changing the shape in mid-frame can leave a flicker on colour cards:
    // wait for a whole vertical retrace first.
    if (CurrentTextMode == 2 || CurrentTextMode == 3) waitForVerticalRetrace();
    setCursorShape(kCursorHidden);
}

void TextDisplay::ShowCursor() { setCursorShape(CurrentTextMode == 7 ? kMonoBlockCursor : kColorBlockCursor); }

void TextDisplay::RestoreTextMode(Console& console) {
    setMode(CurrentTextMode);
    console.TextAttr = 0x07;
}

uint32_t TextDisplay::ReadTicks() {
    uint32_t ticks = readBiosTicks(m_);
    if (!m_.interruptsEnabled()) m_.sti();  // ReadTicks leaves interrupts on, always
    return ticks;
}

bool TextDisplay::FileExists(const std::string& name) {
    constexpr uint16_t kPathOffset = 0x00, kDtaOffset = 0x80, kMaxPath = 0x7F;
    if (name.size() > kMaxPath - 1) return false;

    // The search fills the disk transfer area: use our own and give the
    // caller's back afterwards.
    Regs r;
    r.ax = 0x2F00;
    m_.intr(0x21, r);
    FarPtr callerDta(r.es, r.bx);

    FarPtr dta = scratch_ + kDtaOffset;
    r = Regs{};
    r.ax = 0x1A00;
    r.ds = dta.seg;
    r.dx = dta.off;
    m_.intr(0x21, r);

    FarPtr path = scratch_ + kPathOffset;
    m_.mem().writeAsciiz(path, name);
    r = Regs{};
    r.ax = 0x4E00;
    r.cx = 0x3F;  // any entry: read-only, hidden, system, volume label, directory, archive
    r.ds = path.seg;
    r.dx = path.off;
    m_.intr(0x21, r);
    bool found = !r.cf();

    r = Regs{};
    r.ax = 0x1A00;
    r.ds = callerDta.seg;
    r.dx = callerDta.off;
    m_.intr(0x21, r);
    return found;
}

void TextDisplay::setMode(int mode) {
    Regs r;
    r.ax = uint16_t(mode & 0xFF);
    m_.intr(0x10, r);
}

void TextDisplay::setCursorShape(uint16_t shape) {
    Regs r;
    r.ax = 0x0100;
    r.cx = shape;
    m_.intr(0x10, r);
}

void TextDisplay::waitForVerticalRetrace() {
    while (!(m_.in8(vga::kColorStatus) & vga::kStatusVerticalRetrace)) {
    }
    while (m_.in8(vga::kColorStatus) & vga::kStatusVerticalRetrace) {
    }
}

}  // namespace vt
