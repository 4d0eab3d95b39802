// The picture: what the adapter's state makes the monitor show, one frame at
// the mode's native resolution. Text comes from the cells and the
// character generator (the ROM on the PC adapters, plane 2 on the EGA/VGA)
// with blink and cursor phases from the virtual clock; graphics from the
// memory layout the registers select, through the CGA palettes, the
// attribute controller and the EGA's 64 colours or the VGA's DAC.
#include <array>
#include <functional>

#include "platform/bios/fonts/rom_fonts.h"
#include "platform/devices/video.h"
#include "platform/devices/video_palette.h"

namespace vt {

namespace {

namespace seq = vga::seq;
namespace gc = vga::gc;
namespace attr = vga::attr;
namespace crtc = vga::crtc;

// Character blink and cursor blink, in frames of the monitor (as the 6845
// and its successors count them).
constexpr uint64_t kCharBlinkFrames = 32, kCursorBlinkFrames = 16;

// One 8-pixel text or glyph row at a time.
struct TextLayout {
    int cols = 80, rows = 25, cellW = 8, cellH = 16;
    int height = 400;               // scan lines shown
    bool lineGraphics = false;      // 9th dot repeats the 8th for C0h-DFh
    bool blink = true;              // attribute bit 7 blinks (else bright background)
    bool blinkOn = true, cursorOn = true;
    int underline = -1;             // scan line of the underline, or none
    int cursorCell = -1;            // cell index from the start, or none
    int cursorStart = 0, cursorEnd = 0;
};

// Draws a text screen: `cell(i)` gives cell i (character low, attribute
// high), `glyph(ch, line)` a glyph row and `colour(index)` a 4-bit colour;
// `mono` takes the monochrome display's attribute rules instead.
template <class Cell, class Glyph, class Colour>
void drawText(VideoFrame& out, const TextLayout& t, bool mono, Cell cell, Glyph glyph, Colour colour) {
    out.resize(t.cols * t.cellW, t.height);
    out.text = true;
    int rowsShown = (t.height + t.cellH - 1) / t.cellH;
    for (int row = 0; row < rowsShown; ++row) {
        for (int col = 0; col < t.cols; ++col) {
            int index = row * t.cols + col;
            uint16_t c = cell(index);
            uint8_t ch = uint8_t(c), attr = uint8_t(c >> 8);
            uint32_t fg, bg;
            bool hidden = t.blink && (attr & 0x80) && !t.blinkOn;
            bool underlined = (attr & 0x77) == 0x01;
            if (mono) {
                // The monochrome attributes: 00h/08h/80h/88h blank, 70h
                // reverse, low bits 1 underline, bit 3 intense.
                bool reverse = (attr & 0x77) == 0x70;
                bool blank = (attr & 0x77) == 0x00;
                uint32_t normal = (attr & 0x08) ? palette::kMonoIntense : palette::kMonoNormal;
                fg = blank ? palette::kMonoOff : reverse ? palette::kMonoOff : normal;
                bg = reverse ? palette::kMonoNormal
                             : (!t.blink && (attr & 0x80) ? palette::kMonoNormal : palette::kMonoOff);
                underlined = underlined && (attr & 0x07) == 0x01;
            } else {
                fg = colour(uint8_t(attr & 0x0F));
                bg = colour(uint8_t(t.blink ? (attr >> 4) & 7 : attr >> 4));
            }
            bool cursorHere = index == t.cursorCell && t.cursorOn;
            for (int line = 0; line < t.cellH; ++line) {
                int y = row * t.cellH + line;
                if (y >= t.height) break;
                uint8_t bits = hidden ? 0 : glyph(ch, line);
                if (underlined && line == t.underline && !hidden) bits = 0xFF;
                if (cursorHere && line >= t.cursorStart && line <= t.cursorEnd) bits = 0xFF;
                uint32_t* px = &out.pixels[size_t(y) * size_t(out.width) + size_t(col * t.cellW)];
                for (int b = 0; b < 8; ++b) px[b] = (bits & (0x80 >> b)) ? fg : bg;
                if (t.cellW == 9) px[8] = (t.lineGraphics && ch >= 0xC0 && ch <= 0xDF && (bits & 1)) ? fg : bg;
            }
        }
    }
}

// Each byte's 8 bits spread to the low bit of 8 nibbles, leftmost pixel in
// the top nibble: four of them OR-ed together give eight 4-bit pixels.
constexpr std::array<uint32_t, 256> makeSpread() {
    std::array<uint32_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int b = 0; b < 8; ++b)
            if (v & (0x80 >> b)) t[size_t(v)] |= 1u << (4 * (7 - b));
    return t;
}
constexpr auto kSpread = makeSpread();

}  // namespace

void VideoCard::renderFrame(VideoFrame& out) const {
    uint64_t frameNo = uint64_t(ctx_.now() / timing().frame);
    bool blinkOn = (frameNo / (kCharBlinkFrames / 2)) % 2 == 0;
    bool cursorOn = (frameNo / (kCursorBlinkFrames / 2)) % 2 == 0;
    out.text = false;
    out.border = VideoFrame::kOpaqueBlack;

    auto pcGlyph = [](const uint8_t* font, int height) {
        return [font, height](uint8_t ch, int line) { return line < height ? font[ch * height + line] : uint8_t(0); };
    };
    // Cursor and geometry as the 6845 and its successors count them.
    auto cursorOf = [&](TextLayout& t, uint16_t start) {
        int cell = int(uint16_t(crtc_.cursorLocation() - start));
        bool off = crtc_.cursorDisabled() || crtc_.cursorStartLine() > crtc_.cursorEndLine();
        t.cursorCell = off || cell >= t.cols * t.rows ? -1 : cell;
        t.cursorStart = crtc_.cursorStartLine();
        t.cursorEnd = std::min<int>(crtc_.cursorEndLine(), t.cellH - 1);
        t.blinkOn = blinkOn;
        t.cursorOn = cursorOn;
    };

    if (!egaClass()) {
        bool enabled = (modeControl_ & vga::kModeControlVideoOn) || adapter_ == Adapter::MDA;
        if (adapter_ == Adapter::Hercules && (modeControl_ & vga::kModeControlGraphics) && (herculesConfig_ & vga::kHerculesAllowGraphics)) {
            // 720x348: four interleaved banks of 8K, the page from bit 7.
            int bytesPerRow = crtc_.reg(crtc::kHorizontalDisplayed) * 2;
            int height = (crtc_.reg(crtc::kVerticalDisplayed) & 0x7F) * (crtc_.charHeight());
            out.resize(std::max(bytesPerRow, 1) * 8, std::max(height, 1));
            if (!enabled) return;
            uint32_t page = (modeControl_ & vga::kModeControlSecondPage) ? 0x8000 : 0;
            for (int y = 0; y < height; ++y) {
                uint32_t row = page + uint32_t((y & 3) * 0x2000 + (y >> 2) * bytesPerRow);
                uint32_t* px = &out.pixels[size_t(y) * size_t(out.width)];
                for (int x = 0; x < bytesPerRow; ++x) {
                    uint8_t b = vram_[(row + uint32_t(x)) & vramMask_];
                    for (int i = 0; i < 8; ++i) px[x * 8 + i] = (b & (0x80 >> i)) ? palette::kMonoIntense : palette::kMonoOff;
                }
            }
            return;
        }
        if (adapter_ == Adapter::CGA && (modeControl_ & vga::kModeControlGraphics)) {
            bool hires = modeControl_ & vga::kModeControl640Dots;
            out.resize(hires ? 640 : 320, 200);
            out.border = palette::cga(colorSelect_);
            if (!enabled) return;
            uint32_t start = uint32_t(crtc_.startAddress()) * 2;
            uint32_t colours[4];
            if (hires) {
                colours[0] = palette::cga(0);
                colours[1] = palette::cga(colorSelect_ & vga::kColorSelectBackground);
            } else {
                uint8_t intense = (colorSelect_ & vga::kColorSelectIntense) ? 8 : 0;
                bool bw = modeControl_ & vga::kModeControlBlackWhite;  // mode 5: cyan, red, white
                uint8_t base[3] = {2, 4, 6};
                if (bw) base[0] = 3, base[1] = 4, base[2] = 7;
                else if (colorSelect_ & vga::kColorSelectPalette1) base[0] = 3, base[1] = 5, base[2] = 7;
                colours[0] = palette::cga(colorSelect_ & vga::kColorSelectBackground);
                for (int i = 0; i < 3; ++i) colours[i + 1] = palette::cga(uint8_t(base[i] | intense));
            }
            for (int y = 0; y < 200; ++y) {
                uint32_t row = start + uint32_t((y & 1) * 0x2000 + (y >> 1) * 80);
                uint32_t* px = &out.pixels[size_t(y) * size_t(out.width)];
                for (int x = 0; x < 80; ++x) {
                    uint8_t b = vram_[(row + uint32_t(x)) & vramMask_];
                    if (hires)
                        for (int i = 0; i < 8; ++i) px[x * 8 + i] = colours[(b >> (7 - i)) & 1];
                    else
                        for (int i = 0; i < 4; ++i) px[x * 4 + i] = colours[(b >> (6 - 2 * i)) & 3];
                }
            }
            return;
        }
        // Text: 8x8 cells on the CGA, 9x14 on the monochrome display.
        bool mono = adapter_ != Adapter::CGA;
        TextLayout t;
        t.cols = std::max<int>(crtc_.reg(crtc::kHorizontalDisplayed), 1);
        t.rows = std::max<int>(crtc_.reg(crtc::kVerticalDisplayed) & 0x7F, 1);
        t.cellH = crtc_.charHeight();
        t.cellW = mono ? 9 : 8;
        t.height = t.rows * t.cellH;
        t.lineGraphics = mono;
        t.blink = blinkEnabled();
        t.underline = mono ? t.cellH - 1 : -1;
        uint16_t start = crtc_.startAddress();
        cursorOf(t, start);
        const uint8_t* font = mono ? fonts::kCp437Font8x14.data() : fonts::kCp437Font8x8.data();
        int fontH = mono ? 14 : 8;
        if (!mono) out.border = palette::cga(colorSelect_);
        auto cell = [&](int i) {
            uint32_t a = 2 * uint32_t(start + i);
            return uint16_t(vram_[a & vramMask_] | (vram_[(a + 1) & vramMask_] << 8));
        };
        drawText(out, t, mono, cell, pcGlyph(font, fontH), [](uint8_t i) { return palette::cga(i); });
        if (!enabled) std::fill(out.pixels.begin(), out.pixels.end(), VideoFrame::kOpaqueBlack);
        return;
    }

    // ---- EGA/VGA ----
    bool isVga = adapter_ == Adapter::VGA;
    uint8_t attrMode = attr_.reg(attr::kModeControl);
    // Attribute palette entry to the colour on the wire.
    auto wireColour = [&](uint8_t paletteValue) -> uint32_t {
        if (!isVga) return palette::ega(paletteValue);
        uint8_t cs = attr_.reg(attr::kColorSelect);
        uint8_t index = (attrMode & attr::kModeP54Select) ? uint8_t((paletteValue & 0x0F) | ((cs & 3) << 4))
                                                    : uint8_t(paletteValue & 0x3F);
        index = uint8_t((index | ((cs & 0x0C) << 4)) & dac_.pixelMask);
        const auto& c = dac_.colour(index);
        return VideoFrame::rgba(palette::dac6(c[0]), palette::dac6(c[1]), palette::dac6(c[2]));
    };
    std::array<uint32_t, 16> lut{};
    for (uint8_t i = 0; i < 16; ++i) lut[i] = wireColour(attr_.reg(i));
    out.border = wireColour(attr_.reg(attr::kOverscan));
    bool screenOff = seq_.reg(seq::kClockingMode) & seq::kClockingScreenOff;

    int scanLines = crtc_.verticalDisplayEnd(isVga) + 1;
    int repeat = (crtc_.charHeight()) * (crtc_.doubleScan() ? 2 : 1);
    uint32_t start = crtc_.startAddress();
    uint32_t pitch = uint32_t(crtc_.reg(crtc::kOffset)) * 2;
    bool cgaAddressing = !(crtc_.reg(crtc::kModeControl) & crtc::kModeNoCgaAddressing);

    auto blank = [&] { std::fill(out.pixels.begin(), out.pixels.end(), VideoFrame::kOpaqueBlack); };
    // One row of 4-bit planar pixels at plane offset `at`.
    auto planarRow = [&](uint32_t* px, uint32_t at, int width) {
        uint8_t enable = attr_.reg(attr::kColorPlaneEnable) & vga::kAllPlanes;
        uint32_t enableMask = kSpread[0xFF] * enable;
        for (int x = 0; x < width; x += 8, ++at) {
            uint32_t base = (at * 4) & vramMask_;
            uint32_t w = (kSpread[vram_[base]] | (kSpread[vram_[base + 1]] << 1) | (kSpread[vram_[base + 2]] << 2) |
                          (kSpread[vram_[base + 3]] << 3)) & enableMask;
            int n = std::min(8, width - x);
            for (int i = 0; i < n; ++i) px[x + i] = lut[(w >> (28 - 4 * i)) & 0xF];
        }
    };

    if (extEnabled()) {
        int width = ext_[kExtWidth], height = ext_[kExtHeight];
        out.resize(std::max(width, 1), std::max(height, 1));
        if (screenOff) return;
        uint32_t linePitch = ext_[kExtPitch];
        uint32_t first = uint32_t(ext_[kExtStart]) * 4;
        int bpp = ext_[kExtBpp];
        for (int y = 0; y < height; ++y) {
            uint32_t* px = &out.pixels[size_t(y) * size_t(width)];
            uint32_t row = first + uint32_t(y) * linePitch;
            if (ext_[kExtEnable] & kExtPlanar) {
                planarRow(px, row, width);
                continue;
            }
            auto byteAt = [&](uint32_t a) { return a < vram_.size() ? vram_[a] : uint8_t(0); };
            for (int x = 0; x < width; ++x) {
                switch (bpp) {
                    case 8: {
                        const auto& c = dac_.colour(uint8_t(byteAt(row + uint32_t(x)) & dac_.pixelMask));
                        px[x] = VideoFrame::rgba(palette::dac6(c[0]), palette::dac6(c[1]), palette::dac6(c[2]));
                        break;
                    }
                    case 15:
                    case 16: {
                        uint32_t a = row + uint32_t(x) * 2;
                        uint16_t v = uint16_t(byteAt(a) | (byteAt(a + 1) << 8));
                        int gBits = bpp == 16 ? 6 : 5;
                        uint8_t b5 = v & 0x1F, g = uint8_t((v >> 5) & ((1 << gBits) - 1)), r5 = uint8_t((v >> (5 + gBits)) & 0x1F);
                        px[x] = VideoFrame::rgba(uint8_t((r5 << 3) | (r5 >> 2)),
                                                 uint8_t(gBits == 6 ? (g << 2) | (g >> 4) : (g << 3) | (g >> 2)),
                                                 uint8_t((b5 << 3) | (b5 >> 2)));
                        break;
                    }
                    default: {  // 24: blue, green, red
                        uint32_t a = row + uint32_t(x) * 3;
                        px[x] = VideoFrame::rgba(byteAt(a + 2), byteAt(a + 1), byteAt(a));
                        break;
                    }
                }
            }
        }
        return;
    }

    if (!(attrMode & attr::kModeGraphics)) {
        TextLayout t;
        t.cols = crtc_.reg(crtc::kHorizontalDisplayed) + 1;
        t.cellH = crtc_.charHeight();
        t.height = std::max(scanLines / (crtc_.doubleScan() ? 2 : 1), 1);
        t.rows = std::max(t.height / t.cellH, 1);
        t.cellW = (seq_.reg(seq::kClockingMode) & seq::kClocking8Dots) ? 8 : 9;
        t.lineGraphics = attrMode & attr::kModeLineGraphics;
        t.blink = attrMode & attr::kModeBlink;
        int ul = crtc_.reg(crtc::kUnderlineLocation) & crtc::kScanLine;
        t.underline = ul < t.cellH ? ul : -1;
        cursorOf(t, uint16_t(start));
        uint32_t rowPitch = pitch ? pitch : uint32_t(t.cols);
        // Font maps A (attribute bit 3 set) and B in plane 2, 32 bytes a glyph.
        uint8_t maps = seq_.reg(seq::kCharacterMapSelect);
        auto mapBase = [&](int sel) { return uint32_t((sel & 3) * 0x4000 + ((sel & 4) ? 0x2000 : 0)); };
        uint32_t mapA = mapBase(((maps >> 2) & 3) | ((maps >> 3) & 4)), mapB = mapBase((maps & 3) | ((maps >> 2) & 4));
        auto cell = [&](int i) {
            int row = i / t.cols, col = i % t.cols;
            uint32_t a = 2 * (start + uint32_t(row) * rowPitch + uint32_t(col));
            return uint16_t(planeByte(0, a) | (planeByte(1, a) << 8));
        };
        // The glyph of the cell being drawn picks its map by the attribute;
        // with both maps the same the choice does not matter.
        uint8_t currentAttr = 0;
        auto cellWithAttr = [&](int i) {
            uint16_t c = cell(i);
            currentAttr = uint8_t(c >> 8);
            return c;
        };
        auto glyph = [&](uint8_t ch, int line) {
            uint32_t base = (currentAttr & 0x08) ? mapA : mapB;
            return planeByte(2, base + uint32_t(ch) * 32 + uint32_t(line));
        };
        auto colour = [&](uint8_t i) { return lut[i]; };
        drawText(out, t, (attrMode & attr::kModeMonochrome) != 0, cellWithAttr, glyph, colour);
        if (screenOff) blank();
        return;
    }

    // Each pixel row takes the scan lines of a character row (a scan-doubled
    // one twice); in CGA addressing a character row holds two pixel rows.
    int height = std::max(scanLines / std::max(cgaAddressing ? repeat / (crtc_.charHeight()) : repeat, 1), 1);
    if (attrMode & attr::kMode256Colors) {
        int width = (crtc_.reg(crtc::kHorizontalDisplayed) + 1) * 4;
        out.resize(width, height);
        if (screenOff) return;
        std::array<uint32_t, 256> colours;
        for (int i = 0; i < 256; ++i) {
            const auto& c = dac_.colour(uint8_t(i & dac_.pixelMask));
            colours[size_t(i)] = VideoFrame::rgba(palette::dac6(c[0]), palette::dac6(c[1]), palette::dac6(c[2]));
        }
        uint32_t rowBytes = pitch * 4;
        for (int y = 0; y < height; ++y) {
            uint32_t row = start * 4 + uint32_t(y) * rowBytes;
            uint32_t* px = &out.pixels[size_t(y) * size_t(width)];
            for (int x = 0; x < width; ++x) px[x] = colours[vram_[(row + uint32_t(x)) & vramMask_]];
        }
        return;
    }

    int width = (crtc_.reg(crtc::kHorizontalDisplayed) + 1) * 8;
    out.resize(width, height);
    if (screenOff) return;
    auto rowAddress = [&](int y) {
        return cgaAddressing ? start + uint32_t((y & 1) * 0x2000) + uint32_t(y >> 1) * pitch
                             : start + uint32_t(y) * pitch;
    };
    if (gc_.reg(gc::kMode) & gc::kModeCgaShift) {
        // Modes 4 and 5: four 2-bit pixels a byte, the bytes in odd/even order.
        for (int y = 0; y < height; ++y) {
            uint32_t row = rowAddress(y);
            uint32_t* px = &out.pixels[size_t(y) * size_t(width)];
            for (int x = 0; x < width; x += 4) {
                uint32_t a = row + uint32_t(x / 4);
                uint8_t b = vram_[((a & ~1u) * 4 + (a & 1)) & vramMask_];
                for (int i = 0; i < 4 && x + i < width; ++i) px[x + i] = lut[(b >> (6 - 2 * i)) & 3];
            }
        }
        return;
    }
    for (int y = 0; y < height; ++y) planarRow(&out.pixels[size_t(y) * size_t(width)], rowAddress(y), width);
}

}  // namespace vt
