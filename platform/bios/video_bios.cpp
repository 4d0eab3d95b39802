#include "platform/bios/video_bios.h"

#include <algorithm>
#include <vector>

#include "platform/devices/vbe_modes.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

namespace seq = vga::seq;
namespace gc = vga::gc;
namespace attr = vga::attr;
namespace crtc = vga::crtc;

// Attribute controller mode values for the text modes: blink on, and for
// the monochrome display also monochrome attributes and line graphics.
constexpr uint8_t kAttrModeColorText = attr::kModeBlink;
constexpr uint8_t kAttrModeMonoText = attr::kModeBlink | attr::kModeLineGraphics | attr::kModeMonochrome;

constexpr uint8_t kCgaColorSelectText = 0x30;
constexpr uint8_t kCgaColorSelectMode6 = 0x3F;  // white foreground

constexpr uint16_t kMonoCursor = 0x0B0C;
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

// The EGA/VGA BIOS translates cursor shapes given for an 8-line cell to the
// real cell: lines in the lower half keep their distance from the bottom
// (the last line stays free for the underline), so 0607h stays the
// underline cursor whatever the font.
uint16_t emulatedCursor(uint16_t shape, uint8_t height) {
    uint8_t start = uint8_t(shape >> 8), end = uint8_t(shape);
    if (height <= 8 || (start & crtc::kCursorOff) || start > 7 || end > 7) return shape;
    auto scale = [&](uint8_t line) { return uint8_t(line >= 4 ? line + height - 9 : line); };
    return uint16_t((scale(start) << 8) | scale(end));
}

}  // namespace

VideoBios::VideoBios(Machine& m, VideoCard& card, const MachineProfile& profile)
    : m_(m), card_(card), video_(profile.module<VideoSettings>()) {}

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
    if (card_.hasVbe()) placeVbeRom();
    m_.registerRoutine(kInt10, [this](Regs& r) { service(r); });
    m_.setVector(0x10, kInt10);
    Regs r;
    r.ax = card_.monoDisplay() ? 0x0007 : 0x0003;
    setMode(r);
}

// In a VESA mode the services that draw or read the screen move the VBE
// windows to the banks they need and put them back afterwards, so a program
// that keeps track of its window position can mix its own drawing with the
// BIOS's.
void VideoBios::service(Regs& r) {
    uint8_t f = r.ah();
    bool drawing = vbeMode_ && f >= 0x06 && f <= 0x0E && f != 0x0B;
    if (!drawing) {
        dispatch(r);
        return;
    }
    WindowPositions windows = windowPositions();
    dispatch(r);
    restoreWindows(windows);
}

void VideoBios::dispatch(Regs& r) {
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
        case 0x0B: setCgaPalette(r); break;
        case 0x0C: writePixel(r); break;
        case 0x0D: readPixel(r); break;
        case 0x0E: teletype(r.al(), r.bl()); break;
        case 0x0F: getMode(r); break;
        case 0x10:
            if (r.al() == 0x03) toggleBlink(r);
            else paletteService(r);
            break;
        case 0x11: fontService(r); break;
        case 0x12: alternateSelect(r); break;
        case 0x1A: displayCombination(r); break;
        case 0x1B: functionalityState(r); break;
        case 0x4F: vbeService(r); break;
        default: break;
    }
}

// ---- State kept in the data area ------------------------------------------

uint8_t VideoBios::mode() const { return m_.mem().rd8(bda::at(bda::kVideoMode)); }
// The data area is the guest's to write: a zero there must not become a
// division by zero in the services that lay out cells.
int VideoBios::columns() const { return std::max<int>(1, m_.mem().rd16(bda::at(bda::kColumns))); }
int VideoBios::rows() const { return m_.mem().rd8(bda::at(bda::kRowsMinus1)) + 1; }
uint8_t VideoBios::charHeight() const { return std::max<uint8_t>(1, uint8_t(m_.mem().rd16(bda::at(bda::kCharHeight)))); }
uint8_t VideoBios::activePage() const { return m_.mem().rd8(bda::at(bda::kActivePage)); }
uint16_t VideoBios::pageSize() const { return m_.mem().rd16(bda::at(bda::kPageSize)); }
int VideoBios::pageCount() const {
    if (auto graphics = currentGraphicsMode()) return displayPageCount(card_, *graphics, pageSize());
    if (vbeMode_) return 1;  // a VESA text or direct-colour mode
    auto found = findVideoMode(uint8_t(mode() & 0x7F));
    return found ? displayPageCount(card_, *found, pageSize()) : 1;
}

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

void VideoBios::crtcWrite(crtc::Reg reg, uint8_t value) {
    m_.ports().out8(card_.crtcPort(), reg);
    m_.ports().out8(uint16_t(card_.crtcPort() + 1), value);
}

uint8_t VideoBios::crtcRead(crtc::Reg reg) {
    m_.ports().out8(card_.crtcPort(), reg);
    return m_.ports().in8(uint16_t(card_.crtcPort() + 1));
}

// The EGA/VGA count the last displayed scan line in ten bits (nine on the
// EGA), the high ones in the overflow register.
void VideoBios::programDisplayEnd(int scanLines) {
    int last = scanLines - 1;
    crtcWrite(crtc::kVerticalDisplayEnd, uint8_t(last));
    uint8_t overflow = crtcRead(crtc::kOverflow) & ~(crtc::kOverflowDisplayEnd8 | crtc::kOverflowDisplayEnd9);
    if (last & 0x100) overflow |= crtc::kOverflowDisplayEnd8;
    if (last & 0x200) overflow |= crtc::kOverflowDisplayEnd9;
    crtcWrite(crtc::kOverflow, overflow);
}

// The CRTC counts words in the text and CGA modes and bytes (of a plane)
// in the EGA/VGA's own graphics modes.
void VideoBios::syncStartAddress() {
    uint16_t start = m_.mem().rd16(bda::at(bda::kPageStart));
    auto graphics = currentGraphicsMode();
    bool byteMode = card_.egaClass() && graphics && graphics->kind == ModeKind::Planar;
    if (!byteMode) start = uint16_t(start / 2);
    crtcWrite(crtc::kStartAddressHigh, uint8_t(start >> 8));
    crtcWrite(crtc::kStartAddressLow, uint8_t(start));
}

void VideoBios::syncCursorLocation() {
    uint16_t pos = cursorOf(activePage());
    uint16_t words = uint16_t(m_.mem().rd16(bda::at(bda::kPageStart)) / 2 + (pos >> 8) * columns() + (pos & 0xFF));
    crtcWrite(crtc::kCursorLocationHigh, uint8_t(words >> 8));
    crtcWrite(crtc::kCursorLocationLow, uint8_t(words));
}

void VideoBios::attributeWrite(uint8_t index, uint8_t value) {
    m_.ports().in8(card_.statusPort());  // flip-flop to "index"
    m_.ports().out8(vga::kAttrIndexData, uint8_t(index | attr::kPaletteAddressSource));
    m_.ports().out8(vga::kAttrIndexData, value);
}

void VideoBios::seqWrite(uint8_t index, uint8_t value) {
    m_.ports().out8(vga::kSeqIndex, index);
    m_.ports().out8(vga::kSeqData, value);
}

uint8_t VideoBios::seqRead(uint8_t index) {
    m_.ports().out8(vga::kSeqIndex, index);
    return m_.ports().in8(vga::kSeqData);
}

void VideoBios::gcWrite(uint8_t index, uint8_t value) {
    m_.ports().out8(vga::kGcIndex, index);
    m_.ports().out8(vga::kGcData, value);
}

uint8_t VideoBios::gcRead(uint8_t index) {
    m_.ports().out8(vga::kGcIndex, index);
    return m_.ports().in8(vga::kGcData);
}

void VideoBios::extWrite(uint16_t reg, uint16_t value) {
    m_.ports().out16(VideoCard::kExtIndexPort, reg);
    m_.ports().out16(VideoCard::kExtDataPort, value);
}

// ---- 00h set mode ------------------------------------------------------------

void VideoBios::setMode(Regs& r) {
    uint8_t number = r.al() & 0x7F;
    auto found = findVideoMode(number);
    if (!found || !canShow(card_, *found)) return;  // the mode stays as it was
    applyMode(*found, r.al() & 0x80);
}

// Everything a mode set does, in the data area and on the adapter.
void VideoBios::applyMode(const VideoMode& mode, bool keepMemory) {
    auto& mem = m_.mem();
    if (card_.hasVbe()) extWrite(VideoCard::kExtEnable, 0);
    vbeMode_ = 0;
    uint8_t height = mode.text() ? defaultCharHeight(card_.adapter()) : graphicsCharHeight(mode);
    int rowCount = mode.text() ? 25 : mode.height / height;

    mem.wr8(bda::at(bda::kVideoMode), mode.number);
    mem.wr16(bda::at(bda::kColumns), uint16_t(mode.columns()));
    mem.wr16(bda::at(bda::kPageSize), mode.text() ? textPageSize(mode.width, rowCount) : mode.pageSize);
    mem.wr16(bda::at(bda::kPageStart), 0);
    mem.fill(bda::at(bda::kCursorPos), 2 * kMaxPages, 0);
    mem.wr8(bda::at(bda::kActivePage), 0);
    mem.wr16(bda::at(bda::kCrtcPort), card_.crtcPort());
    mem.wr8(bda::at(bda::kModeSelect), mode.modeSelect);
    mem.wr8(bda::at(bda::kPalette), mode.number == 6 ? kCgaColorSelectMode6 : kCgaColorSelectText);
    mem.wr8(bda::at(bda::kRowsMinus1), uint8_t(rowCount - 1));
    mem.wr16(bda::at(bda::kCharHeight), height);
    if (card_.egaClass()) {
        uint8_t control = mem.rd8(bda::at(bda::kEgaControl)) & kEgaNoCursorEmulation;
        control |= kEga256K | (card_.monoDisplay() ? kEgaMonoDisplay : 0);
        mem.wr8(bda::at(bda::kEgaControl), control);
        recordMemoryKept(keepMemory);
        programEga(mode);
        m_.setVector(kGraphicsFontVector, mode.text() || height == 8 ? kRomFont8x8
                                          : height == 14               ? kRomFont8x14
                                                                       : kRomFont8x16);
    } else {
        programPcAdapter(mode);
    }
    syncStartAddress();
    if (mode.text()) setCursorShape(mode.monochrome ? kMonoCursor : kColorCursor);
    if (!keepMemory) clearScreen(mode);
    syncCursorLocation();
}

// Bit 7 of 0040:0087h: whether the last mode set left video memory as it
// was (INT 10h 0Fh reports it in bit 7 of the mode).
void VideoBios::recordMemoryKept(bool kept) {
    if (!card_.egaClass()) return;
    auto& mem = m_.mem();
    uint8_t control = mem.rd8(bda::at(bda::kEgaControl));
    mem.wr8(bda::at(bda::kEgaControl), uint8_t(kept ? control | kEgaKeepMemory : control & ~kEgaKeepMemory));
}

// The 6845 of the MDA, Hercules and CGA: it counts displayed characters and
// rows; the CGA's graphics modes are 100 rows of two scan lines.
void VideoBios::programPcAdapter(const VideoMode& mode) {
    auto& ports = m_.ports();
    uint16_t base = card_.portBase();
    if (card_.adapter() == Adapter::Hercules) ports.out8(uint16_t(base + vga::kHerculesConfigOffset), 0);
    if (mode.text()) {
        crtcWrite(crtc::kHorizontalDisplayed, uint8_t(mode.width));
        crtcWrite(crtc::kVerticalDisplayed, 25);
        crtcWrite(crtc::kMaxScanLine, uint8_t(defaultCharHeight(card_.adapter()) - 1));
    } else {
        crtcWrite(crtc::kHorizontalDisplayed, 40);
        crtcWrite(crtc::kVerticalDisplayed, 100);
        crtcWrite(crtc::kMaxScanLine, 1);
    }
    ports.out8(uint16_t(base + vga::kModeControlOffset), mode.modeSelect);
    if (card_.adapter() == Adapter::CGA)
        ports.out8(uint16_t(base + vga::kColorSelectOffset),
                   mode.number == 6 ? kCgaColorSelectMode6 : kCgaColorSelectText);
}

void VideoBios::programEgaText(int cols, int charHeight, bool mono) {
    bool isVga = card_.adapter() == Adapter::VGA;
    // Sequencer: 9-dot cells on the VGA, half the dot clock for 40 columns,
    // planes 0 and 1 in odd/even order.
    seqWrite(seq::kClockingMode,
             uint8_t((isVga ? 0 : seq::kClocking8Dots) | (cols == 40 ? seq::kClockingHalfDotClock : 0)));
    seqWrite(seq::kMapMask, 0x03);
    seqWrite(seq::kCharacterMapSelect, 0x00);
    seqWrite(seq::kMemoryMode, seq::kMemoryExtended);
    static constexpr uint8_t kGcText[gc::kRegisterCount] = {0, 0, 0, 0, 0, gc::kModeOddEven, 0, 0, 0xFF};
    for (uint8_t i = 0; i < gc::kRegisterCount; ++i)
        gcWrite(i, i == gc::kMiscellaneous ? textMemoryMap(mono) : kGcText[i]);
    static constexpr uint8_t kColorPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                  0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    static constexpr uint8_t kMonoPalette[16] = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
                                                 0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};
    for (uint8_t i = 0; i < attr::kPaletteCount; ++i) attributeWrite(i, mono ? kMonoPalette[i] : kColorPalette[i]);
    attributeWrite(attr::kModeControl,
                   uint8_t((mono ? kAttrModeMonoText : kAttrModeColorText) | (isVga ? attr::kModeLineGraphics : 0)));
    attributeWrite(attr::kOverscan, 0);
    attributeWrite(attr::kColorPlaneEnable, vga::kAllPlanes);
    attributeWrite(attr::kColorSelect, 0);

    crtcWrite(crtc::kHorizontalDisplayed, uint8_t(cols - 1));
    crtcWrite(crtc::kMaxScanLine, uint8_t(charHeight - 1));
    programDisplayEnd(textScanLines(card_.adapter()));
    crtcWrite(crtc::kOffset, uint8_t(cols / 2));
    crtcWrite(crtc::kUnderlineLocation, mono ? uint8_t(charHeight - 1) : crtc::kUnderlineOff);
    crtcWrite(crtc::kModeControl, 0xA3);
}

// The EGA/VGA register sets of each mode, as the IBM BIOS tables give them
// where the picture depends on them.
void VideoBios::programEga(const VideoMode& mode) {
    bool isVga = card_.adapter() == Adapter::VGA;
    if (mode.text()) {
        programEgaText(mode.width, defaultCharHeight(card_.adapter()), mode.monochrome);
        loadRomFont(defaultCharHeight(card_.adapter()), 0);
        loadDefaultDac(mode);
        return;
    }
    struct Set {
        uint8_t clocking, mapMask, memoryMode, gcMode, gcMisc, attrMode, planeEnable, crtcMaxScan, crtcMode;
        int scanLines;
    };
    Set set{};
    bool doubled = isVga && mode.height == 200;  // 200-line modes scan each line twice on the VGA
    switch (mode.kind) {
        case ModeKind::Cga4:
            set = {uint8_t(isVga ? 0x09 : 0x0B), 0x03, 0x02, 0x30, 0x0F, 0x01, 0x03,
                   uint8_t(doubled ? 0xC1 : 0x01), 0xA2, doubled ? 400 : 200};
            break;
        case ModeKind::Cga2:
            set = {0x01, 0x01, 0x06, 0x00, 0x0D, 0x01, 0x01, uint8_t(doubled ? 0xC1 : 0x01), 0xC2, doubled ? 400 : 200};
            break;
        case ModeKind::Planar:
            set = {uint8_t(mode.width == 320 ? 0x09 : 0x01), 0x0F, 0x06, 0x00, 0x05,
                   uint8_t(mode.monochrome ? 0x0B : 0x01), uint8_t(mode.number == 0x0F ? 0x05 : mode.number == 0x11 ? 0x01 : 0x0F),
                   uint8_t(doubled ? 0x80 : 0x00), 0xE3, doubled ? 400 : mode.height};
            break;
        case ModeKind::Packed256:
            set = {0x01, 0x0F, 0x0E, 0x40, 0x05, 0x41, 0x0F, 0x41, 0xA3, 400};
            break;
        case ModeKind::Text: break;
    }
    seqWrite(seq::kClockingMode, set.clocking);
    seqWrite(seq::kMapMask, set.mapMask);
    seqWrite(seq::kCharacterMapSelect, 0x00);
    seqWrite(seq::kMemoryMode, set.memoryMode);
    for (uint8_t i = gc::kSetReset; i < gc::kMode; ++i) gcWrite(i, 0);
    gcWrite(gc::kMode, set.gcMode);
    gcWrite(gc::kMiscellaneous, set.gcMisc);
    gcWrite(gc::kColorDontCare, vga::kAllPlanes);
    gcWrite(gc::kBitMask, 0xFF);

    uint8_t palette[attr::kPaletteCount];
    for (uint8_t i = 0; i < attr::kPaletteCount; ++i) {
        switch (mode.number) {
            case 0x04:
            case 0x05: palette[i] = egaColorOfCga(i == 0 ? 0 : i < 4 ? uint8_t(2 * i + 9) : i); break;  // palette 1, bright
            case 0x06:
            case 0x11: palette[i] = i ? 0x3F : 0; break;
            case 0x0F: palette[i] = (i & 1 ? 0x08 : 0) | (i & 4 ? 0x18 : 0); break;
            case 0x13: palette[i] = i; break;
            default: palette[i] = egaColorOfCga(i); break;
        }
        attributeWrite(i, palette[i]);
    }
    attributeWrite(attr::kModeControl, set.attrMode);
    attributeWrite(attr::kOverscan, 0);
    attributeWrite(attr::kColorPlaneEnable, set.planeEnable);
    attributeWrite(attr::kColorSelect, 0);

    uint8_t chars = mode.kind == ModeKind::Packed256 ? 80 : uint8_t(mode.width / 8);
    crtcWrite(crtc::kHorizontalDisplayed, uint8_t(chars - 1));
    crtcWrite(crtc::kMaxScanLine, set.crtcMaxScan);
    programDisplayEnd(set.scanLines);
    uint8_t offset = mode.kind == ModeKind::Cga4 || mode.kind == ModeKind::Cga2 ? 40
                     : mode.kind == ModeKind::Packed256                         ? 40
                                                                                : uint8_t(mode.width / 16);
    crtcWrite(crtc::kOffset, offset);
    crtcWrite(crtc::kUnderlineLocation, mode.kind == ModeKind::Packed256 ? crtc::kUnderlineDoubleWord : 0x00);
    crtcWrite(crtc::kModeControl, set.crtcMode);
    crtcWrite(crtc::kCursorStart, crtc::kCursorOff);
    loadDefaultDac(mode);
}

// The VGA's DAC after a mode set: the EGA's 64 colours for the 16-colour
// modes, the standard 256-colour table for mode 13h (the 16 CGA colours,
// 16 greys, then hues in three intensities and saturations).
void VideoBios::loadDefaultDac(const VideoMode& mode) {
    if (card_.adapter() != Adapter::VGA) return;
    m_.ports().out8(vga::kDacPixelMask, 0xFF);
    if (mode.kind != ModeKind::Packed256) {
        for (int i = 0; i < 64; ++i) {
            auto c = [&](int primary, int secondary) { return uint8_t(((i >> primary) & 1) * 42 + ((i >> secondary) & 1) * 21); };
            dacWrite(uint8_t(i), c(2, 5), c(1, 4), c(0, 3));
        }
        return;
    }
    for (int i = 0; i < 16; ++i) {
        uint8_t lo = (i & 8) ? 21 : 0;
        auto c = [&](int bit) { return uint8_t(lo + ((i & bit) ? 42 : 0)); };
        if (i == 6) dacWrite(6, 42, 21, 0);
        else dacWrite(uint8_t(i), c(4), c(2), c(1));
    }
    static constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) dacWrite(uint8_t(16 + i), kGreys[i], kGreys[i], kGreys[i]);
    // 24 hues around the colour circle, for each of three intensities and
    // three saturations.
    static constexpr uint8_t kLevels[3][3][2] = {{{0, 63}, {31, 63}, {45, 63}},
                                                 {{0, 28}, {14, 28}, {20, 28}},
                                                 {{0, 16}, {8, 16}, {11, 16}}};
    int index = 32;
    for (const auto& intensity : kLevels) {
        for (const auto& sat : intensity) {
            uint8_t lo = sat[0], hi = sat[1];
            for (int h = 0; h < 24; ++h) {
                int seg = h / 4, step = h % 4;
                auto ramp = [&](bool up) { return uint8_t(up ? lo + (hi - lo) * step / 4 : hi - (hi - lo) * step / 4); };
                uint8_t r = 0, g = 0, b = 0;
                switch (seg) {
                    case 0: b = hi, g = lo, r = ramp(true); break;                                      // blue to magenta
                    case 1: r = hi, g = lo, b = ramp(false); break;                                     // magenta to red
                    case 2: r = hi, b = lo, g = ramp(true); break;                                      // red to yellow
                    case 3: g = hi, b = lo, r = ramp(false); break;                                     // yellow to green
                    case 4: g = hi, r = lo, b = ramp(true); break;                                      // green to cyan
                    default: b = hi, r = lo, g = ramp(false); break;                                    // cyan to blue
                }
                dacWrite(uint8_t(index++), r, g, b);
            }
        }
    }
    for (; index < 256; ++index) dacWrite(uint8_t(index), 0, 0, 0);
}

void VideoBios::clearScreen(const VideoMode& mode) {
    auto& mem = m_.mem();
    switch (mode.kind) {
        case ModeKind::Text: clearTextBuffer(mode.segment(), uint32_t(pageCount()) * pageSize()); break;
        case ModeKind::Cga4:
        case ModeKind::Cga2: mem.fill(FarPtr(0xB800, 0), 0x4000, 0); break;
        case ModeKind::Planar:
            seqWrite(seq::kMapMask, vga::kAllPlanes);
            mem.fill(FarPtr(0xA000, 0), 0x10000, 0);
            break;
        case ModeKind::Packed256: mem.fill(FarPtr(0xA000, 0), 0x10000, 0); break;
    }
}

void VideoBios::clearTextBuffer(uint16_t segment, uint32_t bytes) {
    std::vector<uint8_t> blanks((bytes + 1) & ~1u);
    for (size_t i = 0; i < blanks.size(); i += 2) blanks[i] = ' ', blanks[i + 1] = 0x07;
    m_.mem().write(FarPtr(segment, 0), blanks);
}

// ---- Cursor and pages ----------------------------------------------------------

void VideoBios::setCursorShape(uint16_t shape) {
    m_.mem().wr16(bda::at(bda::kCursorShape), shape);
    bool emulate = card_.egaClass() && !(m_.mem().rd8(bda::at(bda::kEgaControl)) & kEgaNoCursorEmulation);
    uint16_t lines = emulate ? emulatedCursor(shape, charHeight()) : shape;
    crtcWrite(crtc::kCursorStart, uint8_t(lines >> 8));
    crtcWrite(crtc::kCursorEnd, uint8_t(lines));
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
    select = uint8_t(blink ? select | vga::kModeControlBlink : select & ~vga::kModeControlBlink);
    m_.mem().wr8(bda::at(bda::kModeSelect), select);
    uint8_t attrMode = attributeRead(attr::kModeControl);
    attributeWrite(attr::kModeControl, uint8_t(blink ? attrMode | attr::kModeBlink : attrMode & ~attr::kModeBlink));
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
        uint8_t clocking = seqRead(seq::kClockingMode);
        seqWrite(seq::kClockingMode,
                 uint8_t(r.al() ? clocking | seq::kClockingScreenOff : clocking & ~seq::kClockingScreenOff));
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

// Colours the current mode shows at once (0 on the monochrome display).
uint16_t VideoBios::displayedColours() const {
    if (vbeMode_) {
        auto g = findVbeMode(vbeMode_);
        if (!g || g->text()) return 16;
        return g->bitsPerPixel >= 16 ? 0 : uint16_t(1u << g->bitsPerPixel);
    }
    auto found = findVideoMode(mode());
    if (!found || found->monochrome) return 0;
    switch (found->kind) {
        case ModeKind::Text: return 16;
        case ModeKind::Cga4: return 4;
        case ModeKind::Cga2: return 2;
        case ModeKind::Planar: return found->number == 0x11 ? 2 : 16;
        case ModeKind::Packed256: return 256;
    }
    return 16;
}

// The scan lines the monitor shows: 0 for 200, 1 for 350, 2 for 400, 3 for
// 480 (the VGA shows its 200-line modes double-scanned as 400).
uint8_t VideoBios::scanLineCode() const {
    int lines = textScanLines(card_.adapter());
    if (vbeMode_) {
        if (auto g = findVbeMode(vbeMode_); g && !g->text()) lines = g->height;
    } else if (auto graphics = currentGraphicsMode()) {
        lines = graphics->height;
    }
    if (card_.adapter() == Adapter::VGA && lines == 200) lines = 400;
    if (lines >= 480) return 3;
    if (lines >= 400) return 2;
    return lines >= 350 ? 1 : 0;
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
    t.set16(0x27, displayedColours());
    t.set8(0x29, uint8_t(pageCount()));
    t.set8(0x2A, scanLineCode());
    r.setAl(0x1B);
}

}  // namespace vt
