// The video BIOS in the graphics modes: pixels (0Ch/0Dh), characters drawn
// from the ROM font (09h/0Ah/0Eh) and read back by matching the cell's
// pixels against it (08h), and scrolling by character rows (06h/07h).
// Colour bit 7 combines with the screen by exclusive or. The planar modes
// go through the graphics controller as the IBM BIOS does (write mode 2
// with a bit mask, the latches for moves), the CGA modes and mode 13h
// straight to memory. In mode 13h all eight bits are colour.
// The VESA planar and packed modes work the same way at their resolution,
// the BIOS moving the VBE windows to the bank of each byte and putting them
// back where the program had them when the service ends. The direct-colour
// modes have no BIOS pixel or character output (an 8-bit colour cannot
// name their pixels).
#include <algorithm>
#include <vector>

#include "platform/bios/video_bios.h"
#include "platform/devices/vbe_modes.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr uint8_t kXor = 0x80;
namespace gc = vga::gc;

// Byte of pixel (x, y) in the CGA modes: even rows in the first 8K, odd
// rows in the second.
uint16_t cgaByte(int x, int y, int pixelsPerByte) {
    return uint16_t((y & 1) * 0x2000 + (y >> 1) * 80 + x / pixelsPerByte);
}

// Bytes left in the bank of `offset`.
uint32_t leftInBank(uint32_t offset) { return VideoCard::kExtGranule - offset % VideoCard::kExtGranule; }

}  // namespace

std::optional<VideoMode> VideoBios::currentGraphicsMode() const {
    if (vbeMode_) {
        auto g = findVbeMode(vbeMode_);
        if (!g || (g->model != VbeModel::Planar && g->model != VbeModel::Packed)) return std::nullopt;
        VideoMode v;
        v.number = mode();
        v.kind = g->model == VbeModel::Planar ? ModeKind::Planar : ModeKind::Packed256;
        v.width = g->width;
        v.height = g->height;
        v.banked = true;
        return v;
    }
    auto mode = findVideoMode(this->mode());
    if (!mode || mode->text()) return std::nullopt;
    return mode;
}

// ---- The VBE windows while the BIOS draws ---------------------------------

VideoBios::WindowPositions VideoBios::windowPositions() {
    auto& ports = m_.ports();
    WindowPositions w;
    w.index = ports.in16(VideoCard::kExtIndexPort);
    ports.out16(VideoCard::kExtIndexPort, VideoCard::kExtBankA);
    w.a = ports.in16(VideoCard::kExtDataPort);
    ports.out16(VideoCard::kExtIndexPort, VideoCard::kExtBankB);
    w.b = ports.in16(VideoCard::kExtDataPort);
    ports.out16(VideoCard::kExtIndexPort, w.index);
    return w;
}

void VideoBios::restoreWindows(const WindowPositions& w) {
    setBank(VideoCard::kExtBankA, w.a);
    setBank(VideoCard::kExtBankB, w.b);
    m_.ports().out16(VideoCard::kExtIndexPort, w.index);
}

void VideoBios::setBank(uint16_t reg, uint16_t bank) {
    auto& ports = m_.ports();
    ports.out16(VideoCard::kExtIndexPort, reg);
    if (ports.in16(VideoCard::kExtDataPort) != bank) ports.out16(VideoCard::kExtDataPort, bank);
}

// Where byte `offset` of the mode's memory (of each plane in the planar
// modes) is seen: in a VESA mode the windows it is read or written through
// move to its bank (window A reads; window B writes when the windows are
// split).
FarPtr VideoBios::graphicsByte(const VideoMode& mode, uint32_t offset, WindowUse use) {
    if (!mode.banked) return FarPtr(mode.segment(), uint16_t(offset));
    uint16_t bank = uint16_t(offset / VideoCard::kExtGranule);
    bool split = video_.vbeSplitWindows;
    if (use != WindowUse::Write || !split) setBank(VideoCard::kExtBankA, bank);
    if (split && use != WindowUse::Read) setBank(VideoCard::kExtBankB, bank);
    return FarPtr(0xA000, uint16_t(offset));
}

void VideoBios::copyVideo(const VideoMode& mode, uint32_t to, uint32_t from, uint32_t n) {
    auto& mem = m_.mem();
    if (!mode.banked) {
        mem.copy(FarPtr(mode.segment(), uint16_t(to)), FarPtr(mode.segment(), uint16_t(from)), n);
        return;
    }
    std::vector<uint8_t> piece;
    while (n > 0) {
        uint32_t count = std::min({n, leftInBank(to), leftInBank(from)});
        piece.resize(count);
        mem.read(graphicsByte(mode, from, WindowUse::Read), piece);
        mem.write(graphicsByte(mode, to, WindowUse::Write), piece);
        to += count, from += count, n -= count;
    }
}

void VideoBios::fillVideo(const VideoMode& mode, uint32_t to, uint32_t n, uint8_t value) {
    while (n > 0) {
        uint32_t count = mode.banked ? std::min(n, leftInBank(to)) : n;
        m_.mem().fill(graphicsByte(mode, to, WindowUse::Write), count, value);
        to += count, n -= count;
    }
}

// ---- Pixels ------------------------------------------------------------------

void VideoBios::writePixel(Regs& r) {
    auto mode = currentGraphicsMode();
    if (!mode || r.cx >= mode->width || r.dx >= mode->height) return;
    putPixel(*mode, r.cx, r.dx, r.al());
}

void VideoBios::readPixel(Regs& r) {
    auto mode = currentGraphicsMode();
    if (!mode || r.cx >= mode->width || r.dx >= mode->height) return;
    r.setAl(getPixel(*mode, r.cx, r.dx));
}

void VideoBios::putPixel(const VideoMode& mode, int x, int y, uint8_t colour) {
    auto& mem = m_.mem();
    bool xorMode = colour & kXor;
    switch (mode.kind) {
        case ModeKind::Cga4:
        case ModeKind::Cga2: {
            int bits = mode.kind == ModeKind::Cga4 ? 2 : 1;
            FarPtr at(0xB800, cgaByte(x, y, 8 / bits));
            int shift = (8 / bits - 1 - x % (8 / bits)) * bits;
            uint8_t mask = uint8_t(((1 << bits) - 1) << shift);
            uint8_t value = uint8_t(((colour & ((1 << bits) - 1)) << shift) & mask);
            uint8_t b = mem.rd8(at);
            mem.wr8(at, xorMode ? uint8_t(b ^ value) : uint8_t((b & ~mask) | value));
            break;
        }
        case ModeKind::Packed256:  // all eight bits are colour: no exclusive or
            mem.wr8(graphicsByte(mode, uint32_t(y) * mode.pitch() + uint32_t(x), WindowUse::Write), colour);
            break;
        case ModeKind::Planar:
            beginPlanarPixels(xorMode);
            planarPixel(mode, x, y, colour);
            endPlanarPixels();
            break;
        case ModeKind::Text: break;
    }
}

// Write mode 2: the colour's bits go to the planes where the bit mask lets
// them, the latches keep the rest of the byte. Pixels in a row share the
// mode and the logical operation, set once and put back after the last.
void VideoBios::beginPlanarPixels(bool xorMode) {
    gcWrite(gc::kMode, gc::kWriteMode2);
    gcWrite(gc::kDataRotate, xorMode ? gc::kFunctionXor : gc::kFunctionReplace);
}

void VideoBios::planarPixel(const VideoMode& mode, int x, int y, uint8_t colour) {
    auto& mem = m_.mem();
    FarPtr at = graphicsByte(mode, uint32_t(y) * mode.pitch() + uint32_t(x / 8), WindowUse::Both);
    gcWrite(gc::kBitMask, uint8_t(0x80 >> (x & 7)));
    (void)mem.rd8(at);  // loads the latches
    mem.wr8(at, uint8_t(colour & 0x0F));
}

void VideoBios::endPlanarPixels() {
    gcWrite(gc::kBitMask, 0xFF);
    gcWrite(gc::kMode, gc::kWriteMode0);
    gcWrite(gc::kDataRotate, gc::kFunctionReplace);
}

uint8_t VideoBios::getPixel(const VideoMode& mode, int x, int y) {
    auto& mem = m_.mem();
    switch (mode.kind) {
        case ModeKind::Cga4:
        case ModeKind::Cga2: {
            int bits = mode.kind == ModeKind::Cga4 ? 2 : 1;
            uint8_t b = mem.rd8(FarPtr(0xB800, cgaByte(x, y, 8 / bits)));
            int shift = (8 / bits - 1 - x % (8 / bits)) * bits;
            return uint8_t((b >> shift) & ((1 << bits) - 1));
        }
        case ModeKind::Packed256:
            return mem.rd8(graphicsByte(mode, uint32_t(y) * mode.pitch() + uint32_t(x), WindowUse::Read));
        case ModeKind::Planar: {
            FarPtr at = graphicsByte(mode, uint32_t(y) * mode.pitch() + uint32_t(x / 8), WindowUse::Read);
            uint8_t colour = 0;
            for (uint8_t plane = 0; plane < 4; ++plane) {
                gcWrite(gc::kReadMapSelect, plane);
                if (mem.rd8(at) & (0x80 >> (x & 7))) colour |= uint8_t(1 << plane);
            }
            gcWrite(gc::kReadMapSelect, 0);
            return colour;
        }
        case ModeKind::Text: break;
    }
    return 0;
}

// The font graphics modes draw with: INT 43h on the EGA/VGA; on the CGA
// the 8x8 set whose upper half INT 1Fh points at.
FarPtr VideoBios::graphicsFont() const { return m_.vector(kGraphicsFontVector); }

FarPtr VideoBios::glyphOf(uint8_t ch, int height) const {
    if (!card_.egaClass() && ch >= 0x80) return m_.vector(kGraphicsCharsVector) + uint16_t((ch - 0x80) * 8);
    return graphicsFont() + uint16_t(ch * height);
}

// The cell's pixels as glyph rows (a pixel of any colour but 0 is set),
// compared with each character of the font in turn.
uint8_t VideoBios::readGraphicsChar(const VideoMode& mode, int col, int row) {
    int height = charHeight();
    if (height < 1 || height > 32 || col >= mode.width / 8 || (row + 1) * height > mode.height) return 0;
    uint8_t cell[32] = {};
    for (int line = 0; line < height; ++line)
        for (int b = 0; b < 8; ++b)
            if (getPixel(mode, col * 8 + b, row * height + line) != 0) cell[line] |= uint8_t(0x80 >> b);
    auto& mem = m_.mem();
    for (int ch = 0; ch < 256; ++ch) {
        FarPtr glyph = glyphOf(uint8_t(ch), height);
        int line = 0;
        while (line < height && mem.rd8(glyph + uint16_t(line)) == cell[line]) ++line;
        if (line == height) return uint8_t(ch);
    }
    return 0;
}

// One character cell: glyph bits in `colour`, the rest in 0 when opaque
// (XOR leaves the rest alone).
void VideoBios::drawGlyph(const VideoMode& mode, int col, int row, uint8_t ch, uint8_t colour, bool opaque) {
    int height = charHeight();
    FarPtr glyph = glyphOf(ch, height);
    bool xorMode = (colour & kXor) && mode.kind != ModeKind::Packed256;
    bool planarBegun = false;
    auto plot = [&](int x, int y, uint8_t c) {
        if (mode.kind != ModeKind::Planar) return putPixel(mode, x, y, c);
        if (!planarBegun) beginPlanarPixels(xorMode);
        planarBegun = true;
        planarPixel(mode, x, y, c);
    };
    for (int line = 0; line < height; ++line) {
        uint8_t bits = m_.mem().rd8(glyph + uint16_t(line));
        int y = row * height + line;
        if (y >= mode.height) break;
        for (int b = 0; b < 8; ++b) {
            int x = col * 8 + b;
            if (x >= mode.width) break;
            bool on = bits & (0x80 >> b);
            if (on) plot(x, y, colour);
            else if (opaque && !xorMode) plot(x, y, 0);
        }
    }
    if (planarBegun) endPlanarPixels();
}

void VideoBios::scrollGraphics(const VideoMode& mode, int top, int left, int bottom, int right, int lines, bool up,
                               uint8_t fill) {
    int height = bottom - top + 1;
    if (lines == 0 || lines > height) lines = height;
    for (int i = 0; i < height - lines; ++i) {
        int to = up ? top + i : bottom - i;
        copyCellRow(mode, to, up ? to + lines : to - lines, left, right);
    }
    int firstBlank = up ? bottom - lines + 1 : top;
    for (int row = firstBlank; row < firstBlank + lines; ++row) fillCellRow(mode, row, left, right, fill);
}

// Moves the pixel rows of one character row, all planes at once through
// the latches (write mode 1) in the planar modes.
void VideoBios::copyCellRow(const VideoMode& mode, int toRow, int fromRow, int left, int right) {
    auto& mem = m_.mem();
    int height = charHeight();
    int cols = right - left + 1;
    if (mode.kind == ModeKind::Planar) gcWrite(gc::kMode, gc::kWriteMode1);
    for (int line = 0; line < height; ++line) {
        int yTo = toRow * height + line, yFrom = fromRow * height + line;
        switch (mode.kind) {
            case ModeKind::Cga4:
            case ModeKind::Cga2: {
                int bytesPerCol = mode.kind == ModeKind::Cga4 ? 2 : 1;
                int per = mode.kind == ModeKind::Cga4 ? 4 : 8;
                mem.copy(FarPtr(0xB800, cgaByte(left * 8, yTo, per)), FarPtr(0xB800, cgaByte(left * 8, yFrom, per)),
                         size_t(cols * bytesPerCol));
                break;
            }
            case ModeKind::Packed256:
                copyVideo(mode, uint32_t(yTo) * mode.pitch() + uint32_t(left * 8),
                          uint32_t(yFrom) * mode.pitch() + uint32_t(left * 8), uint32_t(cols * 8));
                break;
            case ModeKind::Planar:
                if (!mode.banked) {
                    card_.readThenWrite(FarPtr(mode.segment(), uint16_t(yTo * mode.pitch() + left)).linear(),
                                        FarPtr(mode.segment(), uint16_t(yFrom * mode.pitch() + left)).linear(),
                                        size_t(cols), 0);
                    break;
                }
                for (int c = 0; c < cols; ++c) {
                    (void)mem.rd8(graphicsByte(mode, uint32_t(yFrom) * mode.pitch() + uint32_t(left + c), WindowUse::Read));
                    mem.wr8(graphicsByte(mode, uint32_t(yTo) * mode.pitch() + uint32_t(left + c), WindowUse::Write), 0);
                }
                break;
            case ModeKind::Text: break;
        }
    }
    if (mode.kind == ModeKind::Planar) gcWrite(gc::kMode, gc::kWriteMode0);
}

void VideoBios::fillCellRow(const VideoMode& mode, int row, int left, int right, uint8_t colour) {
    auto& mem = m_.mem();
    int height = charHeight();
    int cols = right - left + 1;
    if (mode.kind == ModeKind::Planar) {
        gcWrite(gc::kSetReset, colour & 0x0F);
        gcWrite(gc::kEnableSetReset, vga::kAllPlanes);
    }
    for (int line = 0; line < height; ++line) {
        int y = row * height + line;
        switch (mode.kind) {
            case ModeKind::Cga4:
                mem.fill(FarPtr(0xB800, cgaByte(left * 8, y, 4)), size_t(cols * 2), uint8_t((colour & 3) * 0x55));
                break;
            case ModeKind::Cga2:
                mem.fill(FarPtr(0xB800, cgaByte(left * 8, y, 8)), size_t(cols), (colour & 1) ? 0xFF : 0x00);
                break;
            case ModeKind::Packed256:
                fillVideo(mode, uint32_t(y) * mode.pitch() + uint32_t(left * 8), uint32_t(cols * 8), colour);
                break;
            case ModeKind::Planar: fillVideo(mode, uint32_t(y) * mode.pitch() + uint32_t(left), uint32_t(cols), 0xFF); break;
            case ModeKind::Text: break;
        }
    }
    if (mode.kind == ModeKind::Planar) gcWrite(gc::kEnableSetReset, 0);
}

}  // namespace vt
