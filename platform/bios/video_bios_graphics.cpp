// The video BIOS in the graphics modes: pixels (0Ch/0Dh), characters drawn
// from the ROM font (09h/0Ah/0Eh) and scrolling by character rows
// (06h/07h). Colour bit 7 combines with the screen by exclusive or. The
// planar modes go through the graphics controller as the IBM BIOS does
// (write mode 2 with a bit mask, the latches for moves), the CGA modes and
// mode 13h straight to memory. In mode 13h all eight bits are colour.
#include "platform/bios/video_bios.h"
#include "platform/hw/bios_data.h"

namespace vt {

namespace {

constexpr uint8_t kXor = 0x80;
constexpr uint8_t kGcSetReset = 0, kGcEnableSetReset = 1, kGcRotate = 3, kGcReadMap = 4, kGcMode = 5, kGcBitMask = 8;
constexpr uint8_t kGcXorOp = 0x18;

// Byte of pixel (x, y) in the CGA modes: even rows in the first 8K, odd
// rows in the second.
uint16_t cgaByte(int x, int y, int pixelsPerByte) {
    return uint16_t((y & 1) * 0x2000 + (y >> 1) * 80 + x / pixelsPerByte);
}

}  // namespace

std::optional<VideoMode> VideoBios::currentGraphicsMode() const {
    if (vbeMode_) return std::nullopt;
    auto mode = findVideoMode(this->mode());
    if (!mode || mode->text()) return std::nullopt;
    return mode;
}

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
            mem.wr8(FarPtr(0xA000, uint16_t(y * 320 + x)), colour);
            break;
        case ModeKind::Planar: {
            // Write mode 2: the colour's bits go to the planes where the bit
            // mask lets them, the latches keep the rest of the byte.
            FarPtr at(0xA000, uint16_t(y * (mode.width / 8) + x / 8));
            gcWrite(kGcBitMask, uint8_t(0x80 >> (x & 7)));
            gcWrite(kGcMode, 0x02);
            gcWrite(kGcRotate, xorMode ? kGcXorOp : 0);
            (void)mem.rd8(at);  // loads the latches
            mem.wr8(at, uint8_t(colour & 0x0F));
            gcWrite(kGcBitMask, 0xFF);
            gcWrite(kGcMode, 0x00);
            gcWrite(kGcRotate, 0);
            break;
        }
        case ModeKind::Text: break;
    }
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
        case ModeKind::Packed256: return mem.rd8(FarPtr(0xA000, uint16_t(y * 320 + x)));
        case ModeKind::Planar: {
            FarPtr at(0xA000, uint16_t(y * (mode.width / 8) + x / 8));
            uint8_t colour = 0;
            for (uint8_t plane = 0; plane < 4; ++plane) {
                gcWrite(kGcReadMap, plane);
                if (mem.rd8(at) & (0x80 >> (x & 7))) colour |= uint8_t(1 << plane);
            }
            gcWrite(kGcReadMap, 0);
            return colour;
        }
        case ModeKind::Text: break;
    }
    return 0;
}

// The font graphics modes draw with: INT 43h on the EGA/VGA; on the CGA
// the 8x8 set whose upper half INT 1Fh points at.
FarPtr VideoBios::graphicsFont() const { return m_.vector(kGraphicsFontVector); }

// One character cell: glyph bits in `colour`, the rest in 0 when opaque
// (XOR leaves the rest alone).
void VideoBios::drawGlyph(const VideoMode& mode, int col, int row, uint8_t ch, uint8_t colour, bool opaque) {
    int height = charHeight();
    FarPtr glyph = graphicsFont() + uint16_t(ch * height);
    if (!card_.egaClass() && ch >= 0x80) glyph = m_.vector(kGraphicsCharsVector) + uint16_t((ch - 0x80) * 8);
    bool xorMode = (colour & kXor) && mode.kind != ModeKind::Packed256;
    for (int line = 0; line < height; ++line) {
        uint8_t bits = m_.mem().rd8(glyph + uint16_t(line));
        int y = row * height + line;
        if (y >= mode.height) break;
        for (int b = 0; b < 8; ++b) {
            int x = col * 8 + b;
            if (x >= mode.width) break;
            bool on = bits & (0x80 >> b);
            if (on) putPixel(mode, x, y, colour);
            else if (opaque && !xorMode) putPixel(mode, x, y, 0);
        }
    }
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
    if (mode.kind == ModeKind::Planar) gcWrite(kGcMode, 0x01);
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
                mem.copy(FarPtr(0xA000, uint16_t(yTo * 320 + left * 8)), FarPtr(0xA000, uint16_t(yFrom * 320 + left * 8)),
                         size_t(cols * 8));
                break;
            case ModeKind::Planar:
                for (int c = 0; c < cols; ++c) {
                    (void)mem.rd8(FarPtr(0xA000, uint16_t(yFrom * (mode.width / 8) + left + c)));
                    mem.wr8(FarPtr(0xA000, uint16_t(yTo * (mode.width / 8) + left + c)), 0);
                }
                break;
            case ModeKind::Text: break;
        }
    }
    if (mode.kind == ModeKind::Planar) gcWrite(kGcMode, 0x00);
}

void VideoBios::fillCellRow(const VideoMode& mode, int row, int left, int right, uint8_t colour) {
    auto& mem = m_.mem();
    int height = charHeight();
    int cols = right - left + 1;
    if (mode.kind == ModeKind::Planar) {
        gcWrite(kGcSetReset, colour & 0x0F);
        gcWrite(kGcEnableSetReset, 0x0F);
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
            case ModeKind::Packed256: mem.fill(FarPtr(0xA000, uint16_t(y * 320 + left * 8)), size_t(cols * 8), colour); break;
            case ModeKind::Planar: mem.fill(FarPtr(0xA000, uint16_t(y * (mode.width / 8) + left)), size_t(cols), 0xFF); break;
            case ModeKind::Text: break;
        }
    }
    if (mode.kind == ModeKind::Planar) gcWrite(kGcEnableSetReset, 0);
}

}  // namespace vt
