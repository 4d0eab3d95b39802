#include "platform/bios/video_bios.h"

#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr uint8_t kAttrPaletteSource = 0x20;  // keep the display on while programming
constexpr uint16_t kAttrPort = 0x3C0;
constexpr uint16_t kSeqIndexPort = 0x3C4;

// Attribute controller mode values for the text modes: blink on, and for
// the monochrome display also monochrome attributes and line graphics.
constexpr uint8_t kAttrModeColorText = 0x08;
constexpr uint8_t kAttrModeMonoText = 0x0E;
constexpr uint8_t kAttrModeBlink = 0x08;

constexpr uint8_t kCgaColorSelectText = 0x30;
constexpr uint16_t kColorCursor = 0x0607;
constexpr uint16_t kMonoCursor = 0x0B0C;
constexpr uint8_t kUnderlineOff = 0x1F;
constexpr uint8_t kMaxPages = 8;

// 0040:0087h, the EGA/VGA control byte.
constexpr uint8_t kEgaKeepMemory = 0x80;     // the last mode set did not clear
constexpr uint8_t kEga256K = 0x60;
constexpr uint8_t kEgaMonoDisplay = 0x02;
constexpr uint8_t kEgaNoCursorEmulation = 0x01;

// 0040:0088h: feature bits (high nibble) and switch setting (low nibble):
// an enhanced colour display, or the monochrome display, as primary.
constexpr uint8_t kSwitchesEnhancedColor = 0x09;
constexpr uint8_t kSwitchesMonochrome = 0x0B;
// 0040:0089h (VGA): 400-line text, VGA active, monochrome display.
constexpr uint8_t kVgaActive400Lines = 0x11;
constexpr uint8_t kVgaMonoDisplay = 0x04;

// Display combination codes.
constexpr uint8_t kDccVgaMono = 0x07;
constexpr uint8_t kDccVgaColor = 0x08;

constexpr uint8_t kSeqClockingMode = 0x01;
constexpr uint8_t kSeqScreenOff = 0x20;

// The EGA/VGA BIOS translates cursor shapes given for an 8-line cell to the
// real cell: lines in the lower half keep their distance from the bottom
// (the last line stays free for the underline), so 0607h stays the
// underline cursor whatever the font.
uint16_t emulatedCursor(uint16_t shape, uint8_t height) {
    uint8_t start = uint8_t(shape >> 8), end = uint8_t(shape);
    if (height <= 8 || (start & Crtc::kCursorOff) || start > 7 || end > 7) return shape;
    auto scale = [&](uint8_t line) { return uint8_t(line >= 4 ? line + height - 9 : line); };
    return uint16_t((scale(start) << 8) | scale(end));
}

}  // namespace

VideoBios::VideoBios(Machine& m, VideoCard& card, const MachineProfile& profile)
    : m_(m), card_(card), profile_(profile) {}

void VideoBios::install() {
    auto& mem = m_.mem();
    if (card_.egaClass()) {
        mem.wr8(bda::at(bda::kEgaControl), 0);
        mem.wr8(bda::at(bda::kEgaSwitches), card_.monoDisplay() ? kSwitchesMonochrome : kSwitchesEnhancedColor);
        if (card_.adapter() == Adapter::VGA)
            mem.wr8(bda::at(bda::kVideoDisplayData),
                    uint8_t(kVgaActive400Lines | (card_.monoDisplay() ? kVgaMonoDisplay : 0)));
    }
    placeRomFonts();
    m_.registerRoutine(kInt10, [this](Regs& r) { service(r); });
    m_.setVector(0x10, kInt10);
    Regs r;
    r.ax = card_.monoDisplay() ? 0x0007 : 0x0003;
    setMode(r);
}

void VideoBios::service(Regs& r) {
    switch (r.ah()) {
        case 0x00: setMode(r); break;
        case 0x01: setCursorShape(r.cx); break;
        case 0x02: setCursorPosition(r); break;
        case 0x03: getCursorPosition(r); break;
        case 0x05: setActivePage(r.al()); break;
        case 0x06: scroll(r, true); break;
        case 0x07: scroll(r, false); break;
        case 0x08: readCell(r); break;
        case 0x09: writeCells(r, true); break;
        case 0x0A: writeCells(r, false); break;
        case 0x0E: teletype(r.al()); break;
        case 0x0F: getMode(r); break;
        case 0x10:
            if (r.al() == 0x03) toggleBlink(r);
            break;
        case 0x11: fontService(r); break;
        case 0x12: alternateSelect(r); break;
        case 0x1A: displayCombination(r); break;
        case 0x1B: functionalityState(r); break;
        default: break;
    }
}

// ---- State kept in the data area ------------------------------------------

uint8_t VideoBios::mode() const { return m_.mem().rd8(bda::at(bda::kVideoMode)); }
int VideoBios::columns() const { return m_.mem().rd16(bda::at(bda::kColumns)); }
int VideoBios::rows() const { return m_.mem().rd8(bda::at(bda::kRowsMinus1)) + 1; }
uint8_t VideoBios::charHeight() const { return uint8_t(m_.mem().rd16(bda::at(bda::kCharHeight))); }
uint8_t VideoBios::activePage() const { return m_.mem().rd8(bda::at(bda::kActivePage)); }
uint16_t VideoBios::pageSize() const { return m_.mem().rd16(bda::at(bda::kPageSize)); }
int VideoBios::pageCount() const { return textPageCount(card_, pageSize()); }

uint16_t VideoBios::cursorOf(uint8_t page) const {
    return m_.mem().rd16(bda::at(uint16_t(bda::kCursorPos + 2 * (page & 7))));
}

void VideoBios::putCursor(uint8_t page, int row, int col) {
    m_.mem().wr16(bda::at(uint16_t(bda::kCursorPos + 2 * (page & 7))), uint16_t((row << 8) | col));
    if (page == activePage()) syncCursorLocation();
}

FarPtr VideoBios::cellAt(uint8_t page, int row, int col) const {
    return FarPtr(textSegment(monochromeMode()), uint16_t(page * pageSize() + (row * columns() + col) * 2));
}

// ---- Adapter registers -----------------------------------------------------

void VideoBios::crtcWrite(Crtc::Reg reg, uint8_t value) {
    m_.ports().out8(card_.crtcPort(), reg);
    m_.ports().out8(uint16_t(card_.crtcPort() + 1), value);
}

uint8_t VideoBios::crtcRead(Crtc::Reg reg) {
    m_.ports().out8(card_.crtcPort(), reg);
    return m_.ports().in8(uint16_t(card_.crtcPort() + 1));
}

// The EGA/VGA count the last displayed scan line in ten bits (nine on the
// EGA), the high ones in the overflow register.
void VideoBios::programDisplayEnd(int scanLines) {
    int last = scanLines - 1;
    crtcWrite(Crtc::kVerticalDisplayEnd, uint8_t(last));
    uint8_t overflow = crtcRead(Crtc::kOverflow) & ~(Crtc::kOverflowDisplayEnd8 | Crtc::kOverflowDisplayEnd9);
    if (last & 0x100) overflow |= Crtc::kOverflowDisplayEnd8;
    if (last & 0x200) overflow |= Crtc::kOverflowDisplayEnd9;
    crtcWrite(Crtc::kOverflow, overflow);
}

void VideoBios::syncStartAddress() {
    uint16_t words = uint16_t(m_.mem().rd16(bda::at(bda::kPageStart)) / 2);
    crtcWrite(Crtc::kStartAddressHigh, uint8_t(words >> 8));
    crtcWrite(Crtc::kStartAddressLow, uint8_t(words));
}

void VideoBios::syncCursorLocation() {
    uint16_t pos = cursorOf(activePage());
    uint16_t words = uint16_t(m_.mem().rd16(bda::at(bda::kPageStart)) / 2 + (pos >> 8) * columns() + (pos & 0xFF));
    crtcWrite(Crtc::kCursorLocationHigh, uint8_t(words >> 8));
    crtcWrite(Crtc::kCursorLocationLow, uint8_t(words));
}

void VideoBios::attributeWrite(uint8_t index, uint8_t value) {
    m_.ports().in8(card_.statusPort());  // flip-flop to "index"
    m_.ports().out8(kAttrPort, uint8_t(index | kAttrPaletteSource));
    m_.ports().out8(kAttrPort, value);
}

void VideoBios::programModeControl(const TextMode& mode) {
    if (card_.egaClass()) {
        attributeWrite(AttributeController::kModeControl, mode.monochrome ? kAttrModeMonoText : kAttrModeColorText);
        return;
    }
    m_.ports().out8(uint16_t(card_.portBase() + VideoCard::kModeControl), mode.modeSelect);
    if (card_.adapter() == Adapter::CGA)
        m_.ports().out8(uint16_t(card_.portBase() + VideoCard::kColorSelect), kCgaColorSelectText);
}

// ---- 00h set mode ------------------------------------------------------------

void VideoBios::setMode(Regs& r) {
    uint8_t number = r.al() & 0x7F;
    bool keepMemory = r.al() & 0x80;
    auto found = findTextMode(number);
    if (!found || !canShow(card_, *found)) return;  // the mode stays as it was
    const TextMode& tm = *found;
    auto& mem = m_.mem();
    uint8_t height = defaultCharHeight(card_.adapter());
    constexpr int kRows = 25;

    mem.wr8(bda::at(bda::kVideoMode), number);
    mem.wr16(bda::at(bda::kColumns), tm.columns);
    mem.wr16(bda::at(bda::kPageSize), textPageSize(tm.columns, kRows));
    mem.wr16(bda::at(bda::kPageStart), 0);
    mem.fill(bda::at(bda::kCursorPos), 2 * kMaxPages, 0);
    mem.wr8(bda::at(bda::kActivePage), 0);
    mem.wr16(bda::at(bda::kCrtcPort), card_.crtcPort());
    mem.wr8(bda::at(bda::kModeSelect), tm.modeSelect);
    mem.wr8(bda::at(bda::kPalette), kCgaColorSelectText);
    mem.wr8(bda::at(bda::kRowsMinus1), kRows - 1);
    mem.wr16(bda::at(bda::kCharHeight), height);
    if (card_.egaClass()) {
        uint8_t control = mem.rd8(bda::at(bda::kEgaControl)) & kEgaNoCursorEmulation;
        control |= kEga256K | (card_.monoDisplay() ? kEgaMonoDisplay : 0) | (keepMemory ? kEgaKeepMemory : 0);
        mem.wr8(bda::at(bda::kEgaControl), control);
    }

    // The 6845 counts displayed characters, its EGA/VGA successors the last one.
    crtcWrite(Crtc::kHorizontalDisplayed, uint8_t(card_.egaClass() ? tm.columns - 1 : tm.columns));
    crtcWrite(Crtc::kMaxScanLine, uint8_t(height - 1));
    if (!card_.egaClass()) crtcWrite(Crtc::kVerticalDisplayed, kRows);
    if (card_.egaClass()) {
        programDisplayEnd(textScanLines(card_.adapter()));
        crtcWrite(Crtc::kUnderlineLocation, tm.monochrome ? uint8_t(height - 1) : kUnderlineOff);
    }
    syncStartAddress();
    programModeControl(tm);
    setCursorShape(tm.monochrome ? kMonoCursor : kColorCursor);
    if (!keepMemory) clearTextBuffer(textSegment(tm.monochrome), uint32_t(pageCount()) * pageSize());
    syncCursorLocation();
}

void VideoBios::clearTextBuffer(uint16_t segment, uint32_t bytes) {
    for (uint32_t off = 0; off < bytes; off += 2) m_.mem().wr16(FarPtr(segment, uint16_t(off)), 0x0720);
}

// ---- Cursor and pages ----------------------------------------------------------

void VideoBios::setCursorShape(uint16_t shape) {
    m_.mem().wr16(bda::at(bda::kCursorShape), shape);
    bool emulate = card_.egaClass() && !(m_.mem().rd8(bda::at(bda::kEgaControl)) & kEgaNoCursorEmulation);
    uint16_t lines = emulate ? emulatedCursor(shape, charHeight()) : shape;
    crtcWrite(Crtc::kCursorStart, uint8_t(lines >> 8));
    crtcWrite(Crtc::kCursorEnd, uint8_t(lines));
}

void VideoBios::setCursorPosition(Regs& r) {
    if (r.bh() >= kMaxPages) return;
    putCursor(r.bh(), r.dh(), r.dl());
}

void VideoBios::getCursorPosition(Regs& r) {
    r.dx = cursorOf(r.bh());
    r.cx = m_.mem().rd16(bda::at(bda::kCursorShape));
}

void VideoBios::setActivePage(uint8_t page) {
    if (page >= pageCount()) return;
    m_.mem().wr8(bda::at(bda::kActivePage), page);
    m_.mem().wr16(bda::at(bda::kPageStart), uint16_t(page * pageSize()));
    syncStartAddress();
    syncCursorLocation();
}

void VideoBios::getMode(Regs& r) {
    uint8_t keepFlag = card_.egaClass() ? (m_.mem().rd8(bda::at(bda::kEgaControl)) & kEgaKeepMemory) : 0;
    r.setAl(uint8_t(mode() | keepFlag));
    r.setAh(uint8_t(columns()));
    r.setBh(activePage());
}

// ---- EGA/VGA services ------------------------------------------------------------

void VideoBios::toggleBlink(Regs& r) {
    if (!card_.egaClass()) return;
    bool blink = r.bl() & 1;
    uint8_t select = m_.mem().rd8(bda::at(bda::kModeSelect));
    select = uint8_t(blink ? select | VideoCard::kModeBlink : select & ~VideoCard::kModeBlink);
    m_.mem().wr8(bda::at(bda::kModeSelect), select);
    uint8_t attrMode = monochromeMode() ? kAttrModeMonoText : kAttrModeColorText;
    attributeWrite(AttributeController::kModeControl,
                   uint8_t(blink ? attrMode | kAttrModeBlink : attrMode & ~kAttrModeBlink));
}

void VideoBios::alternateSelect(Regs& r) {
    if (!card_.egaClass()) return;
    if (r.bl() == 0x10) {  // EGA information
        uint8_t switches = m_.mem().rd8(bda::at(bda::kEgaSwitches));
        r.setBh(card_.monoDisplay() ? 1 : 0);
        r.setBl(0x03);  // 256K
        r.setCh(uint8_t(switches >> 4));
        r.setCl(uint8_t(switches & 0x0F));
    } else if (r.bl() == 0x36 && card_.adapter() == Adapter::VGA && r.al() <= 1) {  // refresh on/off
        m_.ports().out8(kSeqIndexPort, kSeqClockingMode);
        uint8_t clocking = m_.ports().in8(kSeqIndexPort + 1);
        clocking = uint8_t(r.al() ? clocking | kSeqScreenOff : clocking & ~kSeqScreenOff);
        m_.ports().out8(kSeqIndexPort + 1, clocking);
        r.setAl(0x12);
    }
}

void VideoBios::displayCombination(Regs& r) {
    if (card_.adapter() != Adapter::VGA || r.al() > 1) return;
    if (r.al() == 0) {
        r.setBl(card_.monoDisplay() ? kDccVgaMono : kDccVgaColor);
        r.setBh(0);
    }
    r.setAl(0x1A);
}

void VideoBios::functionalityState(Regs& r) {
    if (card_.adapter() != Adapter::VGA || r.bx != 0) return;
    // The dynamic state table: the data area's video fields in the VGA's
    // layout; the static functionality pointer stays null.
    auto& mem = m_.mem();
    RecordView t(mem, FarPtr(r.es, r.di));
    mem.fill(t.base(), 64, 0);
    t.set8(0x04, mode());
    t.set16(0x05, uint16_t(columns()));
    t.set16(0x07, pageSize());
    t.set16(0x09, mem.rd16(bda::at(bda::kPageStart)));
    for (uint8_t p = 0; p < kMaxPages; ++p) t.set16(uint16_t(0x0B + 2 * p), cursorOf(p));
    uint16_t shape = mem.rd16(bda::at(bda::kCursorShape));
    t.set8(0x1B, uint8_t(shape));
    t.set8(0x1C, uint8_t(shape >> 8));
    t.set8(0x1D, activePage());
    t.set16(0x1E, card_.crtcPort());
    t.set8(0x20, mem.rd8(bda::at(bda::kModeSelect)));
    t.set8(0x21, mem.rd8(bda::at(bda::kPalette)));
    t.set8(0x22, uint8_t(rows()));
    t.set16(0x23, charHeight());
    t.set8(0x25, card_.monoDisplay() ? kDccVgaMono : kDccVgaColor);
    t.set16(0x27, monochromeMode() ? 0 : 16);
    t.set8(0x29, uint8_t(pageCount()));
    t.set8(0x2A, 2);  // 400 scan lines
    r.setAl(0x1B);
}

}  // namespace vt
