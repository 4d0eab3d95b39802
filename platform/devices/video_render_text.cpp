// Text: the cells the CRT controller lays out from its start address, each
// drawn from the character generator (the ROM on the PC adapters, the font
// maps in plane 2 on the EGA/VGA) in its attribute's colours, with the
// cursor and blinking characters as the blink counters have them.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/devices/character_rom.h"
#include "platform/devices/video_palette.h"
#include "platform/devices/video_render.h"

namespace vt::render {

namespace {

namespace seq = vga::seq;
namespace attr = vga::attr;
namespace crtc = vga::crtc;

constexpr uint8_t kAttrBlink = 0x80;       // attribute bit 7: blink, or bright background
constexpr uint8_t kAttrFontMapA = 0x08;    // attribute bit 3 picks font map A (EGA/VGA)
constexpr uint32_t kGlyphBytes = 32;       // a glyph's slot in plane 2

// Each 2-bit value as two dots of all ones (a dot set) or zeros in one
// 64-bit word, the left dot in the low half (the first in memory).
constexpr std::array<uint64_t, 4> kDotPairs{0, 0xFFFFFFFF00000000u, 0x00000000FFFFFFFFu, ~uint64_t(0)};

// Eight dots of a glyph line, two at a time: the background, turned into
// the foreground by `ink` (foreground XOR background) where a bit is set.
inline void drawDots(uint32_t* px, uint8_t bits, uint32_t bg, uint32_t ink) {
    uint64_t bg2 = bg * 0x0000000100000001u, ink2 = ink * 0x0000000100000001u;
    for (int pair = 0; pair < 4; ++pair) {
        uint64_t dots = bg2 ^ (ink2 & kDotPairs[(bits >> (6 - 2 * pair)) & 3]);
        std::memcpy(px + 2 * pair, &dots, sizeof dots);
    }
}

// A text screen as the CRT controller lays it out.
struct TextLayout {
    int cols = 80, rows = 25, cellW = 8, cellH = 16;
    int height = 400;           // scan lines shown
    bool shown = true;          // video on (PC adapters), screen on (EGA/VGA)
    bool mono = false;          // the monochrome display's attributes
    bool lineGraphics = false;  // the 9th dot repeats the 8th for C0h-DFh
    bool blink = true;          // attribute bit 7 blinks (else bright background)
    int underline = -1;         // scan line of the underline, or none
    int cursorCell = -1;        // cell index from the start, or none
    int cursorStart = 0, cursorEnd = 0;
    uint32_t start = 0;         // the first cell shown
    uint32_t rowPitch = 80;     // cells from one row to the next
    uint32_t byteStride = 1;    // card memory a memory byte takes: 1 (PC adapters), 4 (EGA/VGA planes)

    // Rows begun within the scan lines shown (the last may be cut).
    int rowsShown() const { return (height + cellH - 1) / cellH; }
    bool cursorShown() const { return shown && cursorCell >= 0 && cursorStart <= cursorEnd; }
};

// The cursor as the 6845 and its successors place it: a cell counted from
// the start address, between two scan lines of the cell.
void placeCursor(const Crtc& c, TextLayout& t) {
    int cell = int(uint16_t(c.cursorLocation() - uint16_t(t.start)));
    bool off = c.cursorDisabled() || c.cursorStartLine() > c.cursorEndLine();
    t.cursorCell = off || cell >= t.cols * t.rows ? -1 : cell;
    t.cursorStart = c.cursorStartLine();
    t.cursorEnd = std::min<int>(c.cursorEndLine(), t.cellH - 1);
}

// The 6845 counts displayed characters and rows: 8x8 cells on the CGA,
// 9x14 on the monochrome display.
TextLayout pcLayout(const VideoCard& card) {
    const Crtc& c = card.crtc();
    TextLayout t;
    t.mono = card.adapter() != Adapter::CGA;
    t.cols = std::max<int>(c.reg(crtc::kHorizontalDisplayed), 1);
    t.rows = std::max<int>(c.reg(crtc::kVerticalDisplayed) & 0x7F, 1);
    t.cellH = c.charHeight();
    t.cellW = t.mono ? 9 : 8;
    t.height = t.rows * t.cellH;
    t.shown = (card.modeControl() & vga::kModeControlVideoOn) || card.adapter() == Adapter::MDA;
    t.lineGraphics = t.mono;
    t.underline = t.mono ? t.cellH - 1 : -1;
    t.start = c.startAddress();
    t.rowPitch = uint32_t(t.cols);
    return t;
}

// The EGA/VGA count the last character and the last scan line; the cell is
// 8 or 9 dots wide as the sequencer clocks it, rows are the offset
// register's words apart, and a double-scanned screen shows half the lines.
TextLayout egaLayout(const VideoCard& card) {
    const Crtc& c = card.crtc();
    uint8_t mode = card.attributeController().reg(attr::kModeControl);
    uint8_t clocking = card.sequencer().reg(seq::kClockingMode);
    TextLayout t;
    t.cols = c.reg(crtc::kHorizontalDisplayed) + 1;
    t.cellH = c.charHeight();
    int scanLines = c.verticalDisplayEnd(card.adapter() == Adapter::VGA) + 1;
    t.height = std::max(scanLines / (c.doubleScan() ? 2 : 1), 1);
    t.rows = std::max(t.height / t.cellH, 1);
    t.cellW = (clocking & seq::kClocking8Dots) ? 8 : 9;
    t.shown = !(clocking & seq::kClockingScreenOff);
    t.mono = mode & attr::kModeMonochrome;
    t.lineGraphics = mode & attr::kModeLineGraphics;
    int underline = c.reg(crtc::kUnderlineLocation) & crtc::kScanLine;
    t.underline = underline < t.cellH ? underline : -1;
    t.start = c.startAddress();
    uint32_t pitch = uint32_t(c.reg(crtc::kOffset)) * 2;
    t.rowPitch = pitch ? pitch : uint32_t(t.cols);
    t.byteStride = 4;  // the character in plane 0, the attribute in plane 1
    return t;
}

TextLayout layoutOf(const VideoCard& card) {
    TextLayout t = card.egaClass() ? egaLayout(card) : pcLayout(card);
    t.blink = card.blinkEnabled();
    placeCursor(card.crtc(), t);
    return t;
}

// The cell at (row, col): character low, attribute high.
uint16_t cellAt(const VideoCard& card, const TextLayout& t, int row, int col) {
    const std::vector<uint8_t>& vram = card.vram();
    uint32_t mask = uint32_t(vram.size() - 1);
    uint32_t at = 2 * (t.start + uint32_t(row) * t.rowPitch + uint32_t(col)) * t.byteStride;
    return uint16_t(vram[at & mask] | (vram[(at + 1) & mask] << 8));
}

// Draws the screen: `glyph(ch, attribute, line)` gives a glyph row and
// `colour(index)` one of the 16 colours.
template <class Glyph, class Colour>
void drawText(const VideoCard& card, const TextLayout& t, BlinkPhase phase, Glyph glyph, Colour colour,
              VideoFrame& out, int firstRow, int endRow) {
    int width = t.cols * t.cellW;
    bool whole = firstRow <= 0 && endRow >= t.rowsShown();
    if (!whole && !(out.text && out.width == width && out.height == t.height)) firstRow = 0, endRow = INT_MAX;
    out.text = true;
    if (!t.shown) {
        out.resize(width, t.height);
        return;
    }
    out.reshape(width, t.height);
    for (int row = std::max(0, firstRow); row < std::min(endRow, t.rowsShown()); ++row) {
        for (int col = 0; col < t.cols; ++col) {
            uint16_t c = cellAt(card, t, row, col);
            uint8_t ch = uint8_t(c), a = uint8_t(c >> 8);
            uint32_t fg, bg;
            bool hidden = t.blink && (a & kAttrBlink) && !phase.charactersOn;
            bool underlined = (a & 0x77) == 0x01;
            if (t.mono) {
                // The monochrome attributes: 00h/08h/80h/88h blank, 70h
                // reverse, low bits 1 underline, bit 3 intense.
                bool reverse = (a & 0x77) == 0x70;
                bool blank = (a & 0x77) == 0x00;
                uint32_t normal = (a & 0x08) ? palette::kMonoIntense : palette::kMonoNormal;
                fg = blank ? palette::kMonoOff : reverse ? palette::kMonoOff : normal;
                bg = reverse ? palette::kMonoNormal
                             : (!t.blink && (a & kAttrBlink) ? palette::kMonoNormal : palette::kMonoOff);
                underlined = underlined && (a & 0x07) == 0x01;
            } else {
                fg = colour(uint8_t(a & 0x0F));
                bg = colour(uint8_t(t.blink ? (a >> 4) & 7 : a >> 4));
            }
            bool cursorHere = row * t.cols + col == t.cursorCell && phase.cursorOn;
            uint32_t ink = fg ^ bg;  // a dot set turns the background into the foreground
            for (int line = 0; line < t.cellH; ++line) {
                int y = row * t.cellH + line;
                if (y >= t.height) break;
                uint8_t bits = hidden ? 0 : glyph(ch, a, line);
                if (underlined && line == t.underline && !hidden) bits = 0xFF;
                if (cursorHere && line >= t.cursorStart && line <= t.cursorEnd) bits = 0xFF;
                uint32_t* px = &out.pixels[size_t(y) * size_t(width) + size_t(col * t.cellW)];
                drawDots(px, bits, bg, ink);
                if (t.cellW == 9) px[8] = (t.lineGraphics && ch >= 0xC0 && ch <= 0xDF && (bits & 1)) ? fg : bg;
            }
        }
    }
}

// Where a font map starts in plane 2: maps 0-3 at 16K steps, 4-7 (VGA)
// 8K above them.
uint32_t fontMapBase(int map) { return uint32_t((map & 3) * 0x4000 + ((map & 4) ? 0x2000 : 0)); }

}  // namespace

void paintText(const VideoCard& card, BlinkPhase phase, VideoFrame& out, int firstRow, int endRow) {
    TextLayout t = layoutOf(card);
    if (!card.egaClass()) {
        const CharacterRom rom = characterRomOf(card.adapter());
        if (!t.mono) out.border = palette::cga(card.colorSelect());
        auto glyph = [&rom](uint8_t ch, uint8_t, int line) { return rom.row(ch, line); };
        drawText(card, t, phase, glyph, [](uint8_t i) { return palette::cga(i); }, out, firstRow, endRow);
        return;
    }
    AttributeColours colours = attributeColours(card);
    out.border = colours.overscan;
    // Font maps A (attribute bit 3 set) and B, as the character map select
    // register names them.
    uint8_t maps = card.sequencer().reg(seq::kCharacterMapSelect);
    uint32_t mapA = fontMapBase(((maps >> 2) & 3) | ((maps >> 3) & 4));
    uint32_t mapB = fontMapBase((maps & 3) | ((maps >> 2) & 4));
    auto glyph = [&card, mapA, mapB](uint8_t ch, uint8_t a, int line) {
        uint32_t base = (a & kAttrFontMapA) ? mapA : mapB;
        return card.planeByte(2, base + uint32_t(ch) * kGlyphBytes + uint32_t(line));
    };
    drawText(card, t, phase, glyph, [&colours](uint8_t i) { return colours.palette[i]; }, out, firstRow, endRow);
}

TextBlink textBlinkOf(const VideoCard& card) {
    TextLayout t = layoutOf(card);
    TextBlink blink;
    blink.cursor = t.cursorShown();
    blink.cellHeight = t.cellH;
    if (blink.cursor) blink.cursorRow = t.cursorCell / t.cols;
    if (!t.shown || !t.blink) return blink;
    for (int row = 0; row < t.rowsShown(); ++row)
        for (int col = 0; col < t.cols; ++col)
            if (cellAt(card, t, row, col) & (kAttrBlink << 8)) {
                blink.characters = true;
                return blink;
            }
    return blink;
}

}  // namespace vt::render
