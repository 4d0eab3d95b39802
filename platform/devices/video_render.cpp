// The picture: what the adapter's state makes the monitor show, one frame at
// the mode's native resolution. The registers choose one path for the whole
// frame (VideoCard::picturePath) and each path has its painter: text
// (video_render_text.cpp), the Hercules and CGA graphics, the EGA/VGA's
// planar, CGA-compatible and 256-colour memory, and the VESA modes' packed
// and direct colour, through the CGA palettes, the attribute controller and
// the EGA's 64 colours or the VGA's DAC.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/devices/video_palette.h"
#include "platform/devices/video_render.h"

namespace vt {

namespace render {

namespace {

namespace seq = vga::seq;
namespace attr = vga::attr;
namespace crtc = vga::crtc;

constexpr uint32_t kHerculesBank = 0x2000;   // four banks: scan line y in bank y & 3
constexpr uint32_t kHerculesPage = 0x8000;   // the second page
constexpr uint32_t kCgaBank = 0x2000;        // two banks: even scan lines, then odd ones
constexpr int kCgaBytesPerRow = 80, kCgaRows = 200;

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

uint32_t dacColour(const Dac& dac, uint8_t index) {
    const auto& c = dac.colour(index);
    return VideoFrame::rgba(palette::dac6(c[0]), palette::dac6(c[1]), palette::dac6(c[2]));
}

// The 256 colours a byte names through the DAC's pixel mask.
std::array<uint32_t, 256> dacColours(const Dac& dac) {
    std::array<uint32_t, 256> colours;
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = dacColour(dac, uint8_t(i & dac.pixelMask));
    return colours;
}

// The attribute palette for an EGA/VGA picture, its overscan the border.
AttributeColours takeAttributeColours(const VideoCard& card, VideoFrame& out) {
    AttributeColours colours = attributeColours(card);
    out.border = colours.overscan;
    return colours;
}

// ---- The PC adapters -----------------------------------------------------------

// 720x348 in the Hercules card's four interleaved banks, from the page
// mode control bit 7 picks.
void paintHercules(const VideoCard& card, VideoFrame& out) {
    const Crtc& c = card.crtc();
    int bytesPerRow = c.reg(crtc::kHorizontalDisplayed) * 2;
    int height = (c.reg(crtc::kVerticalDisplayed) & 0x7F) * c.charHeight();
    int width = std::max(bytesPerRow, 1) * 8;
    if (!(card.modeControl() & vga::kModeControlVideoOn) || bytesPerRow == 0 || height == 0) {
        out.resize(width, std::max(height, 1));
        return;
    }
    out.reshape(width, height);
    const std::vector<uint8_t>& vram = card.vram();
    uint32_t mask = uint32_t(vram.size() - 1);
    uint32_t page = (card.modeControl() & vga::kModeControlSecondPage) ? kHerculesPage : 0;
    for (int y = 0; y < height; ++y) {
        uint32_t row = page + uint32_t(y & 3) * kHerculesBank + uint32_t((y >> 2) * bytesPerRow);
        uint32_t* px = &out.pixels[size_t(y) * size_t(width)];
        for (int x = 0; x < bytesPerRow; ++x) {
            uint8_t b = vram[(row + uint32_t(x)) & mask];
            for (int i = 0; i < 8; ++i) px[x * 8 + i] = (b & (0x80 >> i)) ? palette::kMonoIntense : palette::kMonoOff;
        }
    }
}

// The CGA's graphics in two banks: 320x200 in four colours (the background
// and one of the palettes colour select chooses, mode 5's without colour
// burst) or 640x200 in black and the colour select's colour.
void paintCgaGraphics(const VideoCard& card, VideoFrame& out) {
    uint8_t mode = card.modeControl(), select = card.colorSelect();
    bool hires = mode & vga::kModeControl640Dots;
    int width = hires ? 640 : 320;
    out.border = palette::cga(select);
    if (!(mode & vga::kModeControlVideoOn)) {
        out.resize(width, kCgaRows);
        return;
    }
    out.reshape(width, kCgaRows);
    uint32_t colours[4];
    if (hires) {
        colours[0] = palette::cga(0);
        colours[1] = palette::cga(select & vga::kColorSelectBackground);
    } else {
        uint8_t intense = (select & vga::kColorSelectIntense) ? 8 : 0;
        uint8_t base[3] = {2, 4, 6};                                            // green, red, brown
        if (mode & vga::kModeControlBlackWhite) base[0] = 3, base[1] = 4, base[2] = 7;  // cyan, red, white
        else if (select & vga::kColorSelectPalette1) base[0] = 3, base[1] = 5, base[2] = 7;  // cyan, magenta, white
        colours[0] = palette::cga(select & vga::kColorSelectBackground);
        for (int i = 0; i < 3; ++i) colours[i + 1] = palette::cga(uint8_t(base[i] | intense));
    }
    const std::vector<uint8_t>& vram = card.vram();
    uint32_t mask = uint32_t(vram.size() - 1);
    uint32_t start = uint32_t(card.crtc().startAddress()) * 2;
    for (int y = 0; y < kCgaRows; ++y) {
        uint32_t row = start + uint32_t(y & 1) * kCgaBank + uint32_t((y >> 1) * kCgaBytesPerRow);
        uint32_t* px = &out.pixels[size_t(y) * size_t(width)];
        for (int x = 0; x < kCgaBytesPerRow; ++x) {
            uint8_t b = vram[(row + uint32_t(x)) & mask];
            if (hires)
                for (int i = 0; i < 8; ++i) px[x * 8 + i] = colours[(b >> (7 - i)) & 1];
            else
                for (int i = 0; i < 4; ++i) px[x * 4 + i] = colours[(b >> (6 - 2 * i)) & 3];
        }
    }
}

// ---- The EGA/VGA graphics ----------------------------------------------------------

// Where the rows of a graphics picture lie in the planes.
struct GraphicsGeometry {
    int width = 0, height = 0;   // pixels, scan lines
    uint32_t start = 0;          // the first row's offset in the planes
    uint32_t pitch = 0;          // from one row to the next
    bool cgaAddressing = false;  // even rows in the first 8K, odd rows in the second

    uint32_t rowAt(int y) const {
        return cgaAddressing ? start + uint32_t(y & 1) * kCgaBank + uint32_t(y >> 1) * pitch
                             : start + uint32_t(y) * pitch;
    }
};

// The CRT controller's picture: `pixelsPerChar` dots a character clock.
// Each pixel row takes the scan lines of a character row (a scan-doubled
// one twice); in CGA addressing a character row holds two pixel rows.
GraphicsGeometry crtcGeometry(const VideoCard& card, int pixelsPerChar) {
    const Crtc& c = card.crtc();
    GraphicsGeometry g;
    g.cgaAddressing = !(c.reg(crtc::kModeControl) & crtc::kModeNoCgaAddressing);
    int doubling = c.doubleScan() ? 2 : 1;
    int linesPerRow = g.cgaAddressing ? doubling : c.charHeight() * doubling;
    int scanLines = c.verticalDisplayEnd(card.adapter() == Adapter::VGA) + 1;
    g.height = std::max(scanLines / linesPerRow, 1);
    g.width = (c.reg(crtc::kHorizontalDisplayed) + 1) * pixelsPerChar;
    g.start = c.startAddress();
    g.pitch = uint32_t(c.reg(crtc::kOffset)) * 2;
    return g;
}

// The VESA modes' picture as the extension registers give it (in bytes of
// a plane in the planar modes).
GraphicsGeometry extensionGeometry(const VideoCard& card) {
    GraphicsGeometry g;
    g.width = card.extReg(VideoCard::kExtWidth);
    g.height = card.extReg(VideoCard::kExtHeight);
    g.start = uint32_t(card.extReg(VideoCard::kExtStart)) * 4;
    g.pitch = card.extReg(VideoCard::kExtPitch);
    return g;
}

// Sizes the frame; false when nothing is to be painted (the screen off, or
// a picture of no pixels), which leaves it black.
bool beginGraphics(const VideoCard& card, const GraphicsGeometry& g, VideoFrame& out) {
    int width = std::max(g.width, 1), height = std::max(g.height, 1);
    bool screenOff = card.sequencer().reg(seq::kClockingMode) & seq::kClockingScreenOff;
    if (screenOff || g.width <= 0 || g.height <= 0) {
        out.resize(width, height);
        return false;
    }
    out.reshape(width, height);
    return true;
}

// 16 colours: a bit of each pixel in each plane, the planes the colour
// plane enable register lets through.
void paintPlanar(const VideoCard& card, VideoFrame& out) {
    AttributeColours colours = takeAttributeColours(card, out);
    GraphicsGeometry g = card.extEnabled() ? extensionGeometry(card) : crtcGeometry(card, 8);
    if (!beginGraphics(card, g, out)) return;
    const std::vector<uint8_t>& vram = card.vram();
    uint32_t mask = uint32_t(vram.size() - 1);
    uint32_t enable = kSpread[0xFF] * (card.attributeController().reg(attr::kColorPlaneEnable) & vga::kAllPlanes);
    // Two neighbouring pixels at once: a byte of two colours to their two
    // words, the left one first in memory.
    std::array<uint64_t, 256> pairs;
    for (size_t i = 0; i < 256; ++i) pairs[i] = colours.palette[i >> 4] | (uint64_t(colours.palette[i & 0xF]) << 32);
    for (int y = 0; y < g.height; ++y) {
        uint32_t* px = &out.pixels[size_t(y) * size_t(g.width)];
        uint32_t at = g.rowAt(y);
        for (int x = 0; x < g.width; x += 8, ++at) {
            uint32_t base = (at * 4) & mask;
            uint32_t w = (kSpread[vram[base]] | (kSpread[vram[base + 1]] << 1) | (kSpread[vram[base + 2]] << 2) |
                          (kSpread[vram[base + 3]] << 3)) & enable;
            if (g.width - x >= 8) {
                for (int pair = 0; pair < 4; ++pair)
                    std::memcpy(px + x + 2 * pair, &pairs[(w >> (24 - 8 * pair)) & 0xFF], sizeof(uint64_t));
                continue;
            }
            for (int i = 0; i < g.width - x; ++i) px[x + i] = colours.palette[(w >> (28 - 4 * i)) & 0xF];
        }
    }
}

// Modes 4 and 5: four 2-bit pixels a byte, the bytes in odd/even order
// (even ones in plane 0, odd ones in plane 1).
void paintCgaShift(const VideoCard& card, VideoFrame& out) {
    AttributeColours colours = takeAttributeColours(card, out);
    GraphicsGeometry g = crtcGeometry(card, 8);
    if (!beginGraphics(card, g, out)) return;
    const std::vector<uint8_t>& vram = card.vram();
    uint32_t mask = uint32_t(vram.size() - 1);
    for (int y = 0; y < g.height; ++y) {
        uint32_t row = g.rowAt(y);
        uint32_t* px = &out.pixels[size_t(y) * size_t(g.width)];
        for (int x = 0; x < g.width; x += 4) {
            uint32_t a = row + uint32_t(x / 4);
            uint8_t b = vram[((a & ~1u) * 4 + (a & 1)) & mask];
            for (int i = 0; i < 4 && x + i < g.width; ++i) px[x + i] = colours.palette[(b >> (6 - 2 * i)) & 3];
        }
    }
}

// 256 colours: a byte a pixel through the DAC, four pixels a character
// clock. The planes interleave in the card's memory, so chain-4 (mode 13h)
// and unchained (mode X) memory are both a plain run of bytes.
void paint256Colors(const VideoCard& card, VideoFrame& out) {
    takeAttributeColours(card, out);
    GraphicsGeometry g = crtcGeometry(card, 4);
    if (!beginGraphics(card, g, out)) return;
    std::array<uint32_t, 256> colours = dacColours(card.dac());
    const std::vector<uint8_t>& vram = card.vram();
    uint32_t mask = uint32_t(vram.size() - 1);
    for (int y = 0; y < g.height; ++y) {
        uint32_t row = (g.start + uint32_t(y) * g.pitch) * 4;
        uint32_t* px = &out.pixels[size_t(y) * size_t(g.width)];
        for (int x = 0; x < g.width; ++x) px[x] = colours[vram[(row + uint32_t(x)) & mask]];
    }
}

// A byte of the card's memory, 0 past its end.
uint8_t byteAt(const std::vector<uint8_t>& vram, uint32_t at) { return at < vram.size() ? vram[at] : uint8_t(0); }

// The VESA modes of a byte a pixel through the DAC.
void paintVbePacked(const VideoCard& card, VideoFrame& out) {
    takeAttributeColours(card, out);
    GraphicsGeometry g = extensionGeometry(card);
    if (!beginGraphics(card, g, out)) return;
    std::array<uint32_t, 256> colours = dacColours(card.dac());
    const std::vector<uint8_t>& vram = card.vram();
    for (int y = 0; y < g.height; ++y) {
        uint32_t row = g.start + uint32_t(y) * g.pitch;
        uint32_t* px = &out.pixels[size_t(y) * size_t(g.width)];
        for (int x = 0; x < g.width; ++x) px[x] = colours[byteAt(vram, row + uint32_t(x))];
    }
}

// A 5-bit component as 8 bits (31 gives 255), and a 6-bit one.
uint8_t widen5(unsigned v) { return uint8_t((v << 3) | (v >> 2)); }
uint8_t widen6(unsigned v) { return uint8_t((v << 2) | (v >> 4)); }

// The VESA direct-colour modes: 5:5:5 and 5:6:5 words, or blue, green and
// red bytes.
void paintVbeDirect(const VideoCard& card, VideoFrame& out) {
    takeAttributeColours(card, out);
    GraphicsGeometry g = extensionGeometry(card);
    if (!beginGraphics(card, g, out)) return;
    const std::vector<uint8_t>& vram = card.vram();
    int bpp = card.extReg(VideoCard::kExtBpp);
    for (int y = 0; y < g.height; ++y) {
        uint32_t row = g.start + uint32_t(y) * g.pitch;
        uint32_t* px = &out.pixels[size_t(y) * size_t(g.width)];
        if (bpp == 15 || bpp == 16) {
            for (int x = 0; x < g.width; ++x) {
                uint32_t a = row + uint32_t(x) * 2;
                unsigned v = unsigned(byteAt(vram, a) | (byteAt(vram, a + 1) << 8));
                uint8_t green = bpp == 16 ? widen6((v >> 5) & 0x3F) : widen5((v >> 5) & 0x1F);
                unsigned red = bpp == 16 ? (v >> 11) & 0x1F : (v >> 10) & 0x1F;
                px[x] = VideoFrame::rgba(widen5(red), green, widen5(v & 0x1F));
            }
        } else {
            for (int x = 0; x < g.width; ++x) {
                uint32_t a = row + uint32_t(x) * 3;
                px[x] = VideoFrame::rgba(byteAt(vram, a + 2), byteAt(vram, a + 1), byteAt(vram, a));
            }
        }
    }
}

}  // namespace

AttributeColours attributeColours(const VideoCard& card) {
    const AttributeController& a = card.attributeController();
    const Dac& dac = card.dac();
    bool isVga = card.adapter() == Adapter::VGA;
    uint8_t mode = a.reg(attr::kModeControl), select = a.reg(attr::kColorSelect);
    // A palette register's value to the colour on the wire: the EGA's six
    // colour bits, or on the VGA a DAC index whose bits 7-6 (and with P5-4
    // select also 5-4) come from the colour select register.
    auto wire = [&](uint8_t value) -> uint32_t {
        if (!isVga) return palette::ega(value);
        uint8_t index = (mode & attr::kModeP54Select) ? uint8_t((value & 0x0F) | ((select & 3) << 4))
                                                      : uint8_t(value & 0x3F);
        return dacColour(dac, uint8_t((index | ((select & 0x0C) << 4)) & dac.pixelMask));
    };
    AttributeColours colours;
    for (uint8_t i = 0; i < attr::kPaletteCount; ++i) colours.palette[i] = wire(a.reg(i));
    colours.overscan = wire(a.reg(attr::kOverscan));
    return colours;
}

}  // namespace render

PicturePath VideoCard::picturePath() const {
    if (!egaClass()) {
        bool graphics = modeControl_ & vga::kModeControlGraphics;
        if (adapter_ == Adapter::Hercules && graphics && (herculesConfig_ & vga::kHerculesAllowGraphics))
            return PicturePath::HerculesGraphics;
        if (adapter_ == Adapter::CGA && graphics) return PicturePath::CgaGraphics;
        return PicturePath::Text;
    }
    if (extEnabled()) {
        if (ext_[kExtEnable] & kExtPlanar) return PicturePath::Planar;
        return ext_[kExtBpp] == 8 ? PicturePath::VbePacked : PicturePath::VbeDirect;
    }
    uint8_t mode = attr_.reg(vga::attr::kModeControl);
    if (!(mode & vga::attr::kModeGraphics)) return PicturePath::Text;
    if (mode & vga::attr::kMode256Colors) return PicturePath::Colors256;
    if (gc_.reg(vga::gc::kMode) & vga::gc::kModeCgaShift) return PicturePath::CgaShift;
    return PicturePath::Planar;
}

void VideoCard::renderFrame(VideoFrame& out) const {
    out.text = false;
    out.border = VideoFrame::kOpaqueBlack;
    switch (picturePath()) {
        case PicturePath::Text: render::paintText(*this, blinkPhase(), out); break;
        case PicturePath::HerculesGraphics: render::paintHercules(*this, out); break;
        case PicturePath::CgaGraphics: render::paintCgaGraphics(*this, out); break;
        case PicturePath::Planar: render::paintPlanar(*this, out); break;
        case PicturePath::CgaShift: render::paintCgaShift(*this, out); break;
        case PicturePath::Colors256: render::paint256Colors(*this, out); break;
        case PicturePath::VbePacked: render::paintVbePacked(*this, out); break;
        case PicturePath::VbeDirect: render::paintVbeDirect(*this, out); break;
    }
}

}  // namespace vt
