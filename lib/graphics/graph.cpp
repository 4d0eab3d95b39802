/*
 * Implements the Graph library on a Surface chosen at initGraph time: the built-in driver gets a
 * 640x480 PlanarSurface in BIOS mode 12h, and a user driver whose file matches vga256DriverFile
 * gets a 320x200 PackedSurface in mode 13h. Every public drawing call first checks ready(), holds
 * a Finish object on the surface for the length of the operation, and reaches pixels only through
 * the surface's putPixel, fillSpan, readRow and writeRow. Errors are stored in result_ rather than
 * returned, and graphResult reads and clears them. Colour, write mode, current position, line
 * pattern and fill pattern are shared state that resetState restores on each successful initGraph.
 */
#include "lib/graphics/graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/graphics/graph_support.h"
#include "lib/graphics/line_walk.h"
#include "lib/graphics/packed_surface.h"
#include "lib/graphics/planar_surface.h"

namespace vt::graphics {

namespace {

// The BIOS mode for kVgaHi, which is drawn on the 640x480 planar surface.
constexpr uint8_t kVgaHiMode = 0x12;
// Display combination codes that vgaPresent accepts in BL from INT 10h 1A00h.
constexpr uint8_t kDccVgaMono = 0x07, kDccVgaColor = 0x08;

// The EGA/VGA palette registers after a mode set.
constexpr std::array<uint8_t, 16> kDefaultPalette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Indexed by FillStyle from EmptyFill to CloseDotFill; each byte is one pixel row with bit 7 the
// leftmost column. UserFill has no entry here and takes userPattern_ instead.
constexpr std::array<std::array<uint8_t, 8>, 12> kFillPatterns{{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// Indexed by LineStyle from SolidLn to DashedLn; bit 15 is the first pixel drawn. For example,
// 0xCCCC draws two pixels and skips two. UserBitLn takes the caller's pattern.
constexpr std::array<uint16_t, 4> kLinePatterns{0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// The header is a width word, a height word and a zero word.
constexpr unsigned kHeaderBytes = 6;
// Blocks must fit in one 64K segment; imageSize reports this value with grError when a block would
// be larger.
constexpr unsigned kMaxBlock = 0xFFFF;


}  // namespace

// openUserDriver compares a driver file byte for byte against this descriptor, so every byte here,
// zeros included, is part of the check.
std::array<uint8_t, kDriverFileBytes> vga256DriverFile() {
    std::array<uint8_t, kDriverFileBytes> f{};
    const char magic[] = "VTBGIDRV";
    // Only the 8 magic characters are copied; the terminating NUL is left out and byte 8 begins
    // the version word.
    std::copy(magic, magic + 8, f.begin());
    // Stores a word little-endian, low byte first, as DOS reads it from the file.
    auto word = [&](size_t at, uint16_t v) {
        f[at] = uint8_t(v);
        f[at + 1] = uint8_t(v >> 8);
    };
    // Version 1, then 320x200 with 256 colours, mode 13h at byte 16, and layout 1 (packed) at byte
    // 17. Bytes 18 to 31 stay zero from the value-initialised array.
    word(8, 1);
    word(10, 320);
    word(12, 200);
    word(14, 256);
    f[16] = 0x13;
    f[17] = 1;
    return f;
}

Graph::Graph(Guest& guest, FarPtr scratch) : g_(guest), scratch_(scratch) {}
Graph::~Graph() = default;

// ---- Start and end ---------------------------------------------------------

int Graph::installUserDriver(std::string_view name) {
    // Once the limit is reached, the error is both stored for graphResult and returned, and no
    // number is used up.
    if (userDrivers_.size() >= size_t(kMaxUserDrivers)) {
        result_ = grError;
        return grError;
    }
    userDrivers_.emplace_back(name);
    // Numbers follow installation order: the first name gets 11 and the second 12. Installing the
    // same name twice gives two numbers.
    return kFirstUserDriver + int(userDrivers_.size()) - 1;
}

namespace {

// Whether the adapter is a VGA (INT 10h 1A00h answers with a VGA display).
bool vgaPresent(Guest& g) {
    Regs r;
    r.ax = 0x1A00;
    g.intr(kVideoInt, r);
    // AL comes back as 1Ah only if the BIOS supports the call; BL holds the active display code.
    return r.al() == 0x1A && (r.bl() == kDccVgaColor || r.bl() == kDccVgaMono);
}

// Sets the BIOS mode and reads it back.
bool setMode(Guest& g, uint8_t mode) {
    Regs r;
    // AH=0 sets the mode in AL.
    r.ax = mode;
    g.intr(kVideoInt, r);
    r = {};
    r.ax = 0x0F00;
    g.intr(kVideoInt, r);
    // Bit 7 of the mode AH=0Fh reports is masked off before comparing, so a set high bit does not
    // make the check fail.
    return (r.al() & 0x7F) == mode;
}

uint8_t currentMode(Guest& g) {
    Regs r;
    r.ax = 0x0F00;
    g.intr(kVideoInt, r);
    return uint8_t(r.al() & 0x7F);
}

}  // namespace

// Reads the driver file's descriptor through DOS and checks that it is a
// driver this library can draw for; returns grOk or the error.
int Graph::openUserDriver(const std::string& file, int mode) {
    // A user driver has only mode 0.
    if (mode != 0) return grInvalidMode;
    // The name and its NUL must fit in the 80 bytes before the header at scratch_+80. For example,
    // 79 characters plus the NUL fill bytes 0 to 79, and the 32-byte header then ends at byte 111
    // of the 128.
    if (scratch_.isNull() || file.empty() || file.size() > 79) return grNoLoadMem;
    auto& mem = g_.mem();
    mem.writeAsciiz(scratch_, file);
    const FarPtr header = scratch_ + 80;
    Regs r;
    // DOS open (3Dh) with AL=0 for read access, the name at DS:DX; a set CF means failure.
    r.ax = 0x3D00;
    r.ds = scratch_.seg;
    r.dx = scratch_.off;
    g_.intr(0x21, r);
    if (r.flags & Regs::CF) return grFileNotFound;
    const uint16_t handle = r.ax;
    r = {};
    // Reads exactly one descriptor; a short read counts as an invalid driver, the same as a read
    // error.
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = uint16_t(kDriverFileBytes);
    r.ds = header.seg;
    r.dx = header.off;
    g_.intr(0x21, r);
    const bool readOk = !(r.flags & Regs::CF) && r.ax == kDriverFileBytes;
    r = {};
    // The handle is closed before readOk is acted on, so both outcomes close it.
    r.ax = 0x3E00;
    r.bx = handle;
    g_.intr(0x21, r);
    if (!readOk) return grInvalidDriver;
    const std::vector<uint8_t> got = mem.read(header, kDriverFileBytes);
    const auto expected = vga256DriverFile();
    // Only a file identical to vga256DriverFile is accepted; any other descriptor gets
    // grInvalidDriver, even if its fields look sensible.
    if (!std::equal(got.begin(), got.end(), expected.begin())) return grInvalidDriver;
    return grOk;
}

void Graph::initGraph(int driver, int mode) {
    // Detection always picks the built-in VGA driver in its high-resolution mode.
    if (driver == kDetect) {
        driver = kVga;
        mode = kVgaHi;
    }
    // For example, with two drivers installed, driver 12 gives user 1 and is a user driver, while
    // driver 13 fails here with grInvalidDriver.
    const int user = driver - kFirstUserDriver;
    const bool isUser = user >= 0 && user < int(userDrivers_.size());
    if (driver != kVga && !isUser) {
        result_ = grInvalidDriver;
        return;
    }
    // The built-in driver accepts only kVgaHi; kVgaLo and kVgaMed get grInvalidMode.
    if (!isUser && mode != kVgaHi) {
        result_ = grInvalidMode;
        return;
    }
    if (isUser) {
        // The user driver's file is opened and checked again on each initGraph.
        if (int r = openUserDriver(userDrivers_[size_t(user)], mode); r != grOk) {
            result_ = r;
            return;
        }
    }
    // File errors are reported before the adapter check, so a missing file gives grFileNotFound
    // even without a VGA.
    if (!vgaPresent(g_)) {
        result_ = grNotDetected;
        return;
    }
    // The text mode is recorded only on entry from text. A second initGraph while in graphics
    // keeps the first saved mode, so closeGraph still returns to text.
    if (!surface_) textModeBefore_ = currentMode(g_);
    const uint8_t biosMode = isUser ? 0x13 : kVgaHiMode;
    // If the mode cannot be read back as set, no new surface is made and grNotDetected is left.
    if (!setMode(g_, biosMode)) {
        result_ = grNotDetected;
        return;
    }
    // Each surface's size matches its BIOS mode: 320x200 packed in 13h, 640x480 planar in 12h.
    if (isUser) surface_ = std::make_unique<PackedSurface>(g_, 320, 200);
    else surface_ = std::make_unique<PlanarSurface>(g_, 640, 480);
    // This must follow the surface's creation, because resetState's colours come from getMaxColor,
    // which reads the surface.
    resetState();
    loadFont();
    result_ = grOk;
}

void Graph::resetState() {
    // Drawing and fill colours start at the highest colour, for example 15 on the 16-colour driver
    // and 255 on VGA256.
    colour_ = fillColour_ = getMaxColor();
    bkColour_ = 0;
    writeMode_ = PutOp::Copy;
    // Only the first 16 of palette_'s 17 entries are set here.
    std::copy(kDefaultPalette.begin(), kDefaultPalette.end(), palette_.begin());
    cpX_ = cpY_ = 0;
    lineStyle_ = SolidLn;
    linePattern_ = kLinePatterns[0];
    thickness_ = kNormWidth;
    fillStyle_ = SolidFill;
    fillPattern_ = kFillPatterns[SolidFill];
    font_ = DefaultFont;
    direction_ = HorizDir;
    charSize_ = 1;
    hJustify_ = LeftText;
    vJustify_ = TopText;
}

// Without a surface this does nothing, so calling it twice is harmless. The surface is finished
// before it is released, then AH=0 with the saved mode in AL restores text.
void Graph::closeGraph() {
    if (!surface_) return;
    surface_->finish();
    surface_.reset();
    Regs r;
    r.ax = textModeBefore_;
    g_.intr(kVideoInt, r);
}

// Reading the result clears it, so a second call returns grOk unless another error occurred in
// between.
int Graph::graphResult() {
    int r = result_;
    result_ = grOk;
    return r;
}

std::string Graph::graphErrorMsg(int code) {
    switch (code) {
        case grOk: return "No error";
        case grNoInitGraph: return "(BGI) graphics not installed (use initgraph)";
        case grNotDetected: return "Graphics hardware not detected";
        case grFileNotFound: return "Device driver file not found";
        case grInvalidDriver: return "Invalid device driver file";
        case grNoLoadMem: return "Not enough memory to load driver";
        case grNoScanMem: return "Out of memory in scan fill";
        case grNoFloodMem: return "Out of memory in flood fill";
        case grFontNotFound: return "Font file not found";
        case grNoFontMem: return "Not enough memory to load font";
        case grInvalidMode: return "Invalid graphics mode for selected driver";
        case grError: return "Graphics error";
        case grIOerror: return "Graphics I/O error";
        case grInvalidFont: return "Invalid font file";
        case grInvalidFontNum: return "Invalid font number";
        case grInvalidVersion: return "Invalid version number";
        default: return "Graphics error (" + std::to_string(code) + ")";
    }
}

// Besides answering, this leaves grNoInitGraph for graphResult when no driver is open.
bool Graph::ready() {
    if (surface_) return true;
    result_ = grNoInitGraph;
    return false;
}

void Graph::clearDevice() {
    if (!ready()) return;
    Finish f{*surface_};
    // With a pattern byte of 0, every pixel takes the last argument, so each row is cleared to
    // colour 0 whatever the fill settings are.
    for (int y = 0; y <= getMaxY(); ++y) surface_->fillSpan(y, 0, getMaxX(), 0x00, 0, 0);
    moveTo(0, 0);
}

// Before initGraph these report 0, 0 and 15.
int Graph::getMaxX() const { return surface_ ? surface_->width() - 1 : 0; }
int Graph::getMaxY() const { return surface_ ? surface_->height() - 1 : 0; }
int Graph::getMaxColor() const { return surface_ ? surface_->maxColor() : 15; }

// ---- Colours and palette ---------------------------------------------------

void Graph::setColor(int colour) { colour_ = colour & getMaxColor(); }

void Graph::setBkColor(int colour) {
    if (!ready()) return;
    // Colour must be a valid colour number; out of range leaves the background unchanged and
    // stores grError.
    if (colour < 0 || colour > getMaxColor()) {
        result_ = grError;
        return;
    }
    bkColour_ = colour;
    // Only with 16 colours: palette register 0 takes the stored value of entry `colour`. For
    // example, setBkColor(6) sets register 0 to 20. With 256 colours only bkColour_ changes.
    if (getMaxColor() == 15) setPalette(0, palette_[size_t(colour)]);
}

void Graph::setPalette(int entry, int colour) {
    if (!ready()) return;
    if (entry < 0 || entry > 15 || colour < 0 || colour > 63) {
        result_ = grError;
        return;
    }
    palette_[size_t(entry)] = uint8_t(colour);
    Regs r;
    r.ax = 0x1000;
    // INT 10h AX=1000h sets one palette register: BL is the register and BH the value. For
    // example, entry 0 with colour 20 gives BX=1400h.
    r.bx = uint16_t((colour << 8) | entry);
    g_.intr(kVideoInt, r);
}

void Graph::setRgbPalette(int entry, int red, int green, int blue) {
    if (!ready()) return;
    if (entry < 0 || entry > 255) {
        result_ = grError;
        return;
    }
    Regs r;
    r.ax = 0x1010;
    r.bx = uint16_t(entry);
    // DAC function 1010h takes red in DH, green in CH and blue in CL; each is cut to 6 bits, so 70
    // becomes 6.
    r.setDh(uint8_t(red & 0x3F));
    r.setCh(uint8_t(green & 0x3F));
    r.setCl(uint8_t(blue & 0x3F));
    g_.intr(kVideoInt, r);
}

void Graph::setWriteMode(int mode) {
    // Modes other than copy and XOR leave the write mode unchanged and store no error.
    if (mode == CopyPut) writeMode_ = PutOp::Copy;
    else if (mode == XorPut) writeMode_ = PutOp::Xor;
}

// ---- Pixels and lines ------------------------------------------------------

void Graph::plot(int x, int y, uint8_t colour, PutOp op) {
    // Pixels off the surface are dropped one by one; callers must have checked ready(), since
    // surface_ is dereferenced.
    if (x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return;
    surface_->putPixel(x, y, colour, op);
}

void Graph::putPixel(int x, int y, int colour) {
    if (!ready()) return;
    Finish f{*surface_};
    // putPixel always copies, whatever the write mode, after masking the colour to the driver's
    // range.
    plot(x, y, uint8_t(colour & getMaxColor()), PutOp::Copy);
}

int Graph::getPixel(int x, int y) {
    if (!ready()) return 0;
    // Off-screen reads give 0 without an error.
    if (x < 0 || y < 0 || x > getMaxX() || y > getMaxY()) return 0;
    Finish f{*surface_};
    return surface_->getPixel(x, y);
}

void Graph::moveTo(int x, int y) {
    cpX_ = c16(x);
    cpY_ = c16(y);
}

void Graph::moveRel(int dx, int dy) { moveTo(cpX_ + c16(dx), cpY_ + c16(dy)); }

void Graph::setLineStyle(int style, uint16_t pattern, int thickness) {
    // A style outside SolidLn to UserBitLn, or a thickness other than 1 or 3, stores grError and
    // keeps the old style.
    if (style < SolidLn || style > UserBitLn || (thickness != kNormWidth && thickness != kThickWidth)) {
        result_ = grError;
        return;
    }
    lineStyle_ = style;
    // The pattern argument is ignored unless the style is UserBitLn.
    linePattern_ = style == UserBitLn ? pattern : kLinePatterns[size_t(style)];
    thickness_ = thickness;
}

// Bresenham from the first point to the second; the style pattern runs from
// bit 15 at the first point. A thick line is three lines side by side,
// stacked across the line's major axis.
void Graph::styledLine(int x1, int y1, int x2, int y2) {
    x1 = c16(x1), y1 = c16(y1), x2 = c16(x2), y2 = c16(y2);
    // A 45-degree line counts as x-major, so its thick copies are stacked vertically.
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const uint8_t colour = uint8_t(colour_);
    walkLine(x1, y1, x2, y2, true, [&](int i, int x, int y) {
        // i counts steps from the first point, and the pattern repeats every 16 steps: step 17
        // tests the same bit as step 1.
        if (!(linePattern_ & (0x8000 >> (i & 15)))) return;
        if (thickness_ == kThickWidth) {
            // For example, a thick horizontal line on row 10 covers rows 9 to 11, and a thick
            // vertical line on column 5 covers columns 4 to 6; each copy is clipped by plot.
            for (int o = -1; o <= 1; ++o) plot(xMajor ? x : x + o, xMajor ? y + o : y, colour, writeMode_);
        } else {
            plot(x, y, colour, writeMode_);
        }
    });
}

void Graph::line(int x1, int y1, int x2, int y2) {
    if (!ready()) return;
    Finish f{*surface_};
    styledLine(x1, y1, x2, y2);
}

void Graph::lineTo(int x, int y) {
    if (!ready()) return;
    Finish f{*surface_};
    // The line starts at the current position, which then moves to the end point; line() leaves
    // the current position alone.
    styledLine(cpX_, cpY_, x, y);
    moveTo(x, y);
}

void Graph::lineRel(int dx, int dy) { lineTo(cpX_ + c16(dx), cpY_ + c16(dy)); }

void Graph::rectangle(int left, int top, int right, int bottom) {
    if (!ready()) return;
    Finish f{*surface_};
    // Edges are drawn top, right, bottom, left, each from the end point of the one before, so
    // every corner lies on two edges.
    styledLine(left, top, right, top);
    styledLine(right, top, right, bottom);
    styledLine(right, bottom, left, bottom);
    styledLine(left, bottom, left, top);
}

// ---- Fills -----------------------------------------------------------------

void Graph::setFillStyle(int pattern, int colour) {
    // UserFill is accepted here directly and takes userPattern_ as it stands at this call.
    if (pattern < EmptyFill || pattern > UserFill) {
        result_ = grError;
        return;
    }
    fillStyle_ = pattern;
    // The pattern is copied, so later changes to userPattern_ take effect only through another
    // setFillStyle or setFillPattern.
    fillPattern_ = pattern == UserFill ? userPattern_ : kFillPatterns[size_t(pattern)];
    // The colour is masked to the driver's range; before initGraph the mask is 15.
    fillColour_ = colour & getMaxColor();
}

void Graph::setFillPattern(const std::array<uint8_t, 8>& pattern, int colour) {
    userPattern_ = pattern;
    setFillStyle(UserFill, colour);
}

// The pattern is anchored to the screen: row y uses byte y mod 8 and
// column x bit 7 - x mod 8; its 0 bits take colour 0, the background.
void Graph::fillRows(int x1, int y1, int x2, int y2) {
    // Corners may come in either order. After clipping, a rectangle wholly off screen draws
    // nothing.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, getMaxX()), y2 = std::min(y2, getMaxY());
    if (x1 > x2 || y1 > y2) return;
    // For example, row 10 uses pattern byte 2, the same byte for every rectangle.
    for (int y = y1; y <= y2; ++y) surface_->fillSpan(y, x1, x2, fillPattern_[size_t(y & 7)], uint8_t(fillColour_), 0);
}

void Graph::fillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, getMaxX()), y2 = std::min(y2, getMaxY());
    for (int y = y1; y <= y2 && x1 <= x2; ++y) surface_->fillSpan(y, x1, x2, 0xFF, colour, 0);
}

void Graph::bar(int left, int top, int right, int bottom) {
    if (!ready()) return;
    Finish f{*surface_};
    // A bar has no outline, unlike fillPoly.
    fillRows(left, top, right, bottom);
}

// Even-odd scan-line fill: on each row, the edges crossing the row's pixel
// centres (an edge covers its upper end point and not its lower one) pair
// up into spans that are filled end points included. The outline is drawn
// afterwards in the current colour and line style, so it always shows.
void Graph::fillPoly(std::span<const Point> points) {
    if (!ready()) return;
    // With fewer than two points there is neither a fill nor an outline.
    if (points.size() < 2) return;
    Finish f{*surface_};
    const size_t n = points.size();
    // Only rows between the lowest and highest vertex, clipped to the screen, are scanned.
    int yMin = 32767, yMax = -32768;
    for (const Point& p : points) {
        yMin = std::min(yMin, c16(p.y));
        yMax = std::max(yMax, c16(p.y));
    }
    yMin = std::max(yMin, 0);
    yMax = std::min(yMax, getMaxY());
    std::vector<int> xs;
    for (int y = yMin; y <= yMax; ++y) {
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % n];
            const int ya = c16(a.y), yb = c16(b.y), xa = c16(a.x), xb = c16(b.x);
            // Horizontal edges are skipped, and each edge covers y from its upper end up to, but
            // not including, its lower end. A vertex where one edge ends and the next continues
            // downward is therefore counted once, which keeps the crossings even.
            if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
            // For example, the edge (0,0)-(10,4) on row 1 gives x = 2.5, which lround makes 3.
            const double x = xa + double(y - ya) * double(xb - xa) / double(yb - ya);
            xs.push_back(int(std::lround(x)));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as inside spans; an unpaired last crossing is ignored.
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int l = std::max(xs[k], 0), r = std::min(xs[k + 1], getMaxX());
            if (l <= r) surface_->fillSpan(y, l, r, fillPattern_[size_t(y & 7)], uint8_t(fillColour_), 0);
        }
    }
    // The outline closes the polygon from the last point back to the first and is drawn over the
    // fill.
    for (size_t i = 0; i < n; ++i) styledLine(points[i].x, points[i].y, points[(i + 1) % n].x, points[(i + 1) % n].y);
}

// Fills the 4-connected region around the seed whose pixels are not the
// border colour, with the fill pattern. The screen is read once; spans are
// found on that copy and then drawn.
void Graph::floodFill(int x, int y, int border) {
    if (!ready()) return;
    const int w = surface_->width(), h = surface_->height();
    // A seed off the screen draws nothing and stores no error.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Finish f{*surface_};
    const uint8_t stopColour = uint8_t(border & getMaxColor());
    std::vector<uint8_t> pix(size_t(w) * size_t(h));
    // The search runs on this copy, so the pattern's background pixels drawn by the fill cannot
    // stop it.
    for (int row = 0; row < h; ++row) surface_->readRow(row, 0, std::span(pix).subspan(size_t(row) * size_t(w), size_t(w)));
    std::vector<uint8_t> seen(pix.size(), 0);
    auto stops = [&](int px, int py) {
        size_t i = size_t(py) * size_t(w) + size_t(px);
        // Marking pixels as seen makes each one join at most one span, which ends the search even
        // though seeds can repeat.
        return pix[i] == stopColour || seen[i];
    };
    struct Span {
        int y, l, r;
    };
    std::vector<Span> spans;
    std::vector<Point> stack{{x, y}};
    while (!stack.empty()) {
        Point s = stack.back();
        stack.pop_back();
        // The same seed may have been pushed more than once, or already covered by another span.
        if (stops(s.x, s.y)) continue;
        int l = s.x, r = s.x;
        while (l > 0 && !stops(l - 1, s.y)) --l;
        while (r < w - 1 && !stops(r + 1, s.y)) ++r;
        std::fill(seen.begin() + ptrdiff_t(size_t(s.y) * size_t(w) + size_t(l)),
                  seen.begin() + ptrdiff_t(size_t(s.y) * size_t(w) + size_t(r) + 1), 1);
        spans.push_back({s.y, l, r});
        // For the rows above and below, one seed is pushed per run of fillable pixels: at l, or
        // where the pixel to the left stops. For example, fillable columns 3 to 5 and 8 give seeds
        // at 3 and 8.
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h) continue;
            for (int px = l; px <= r; ++px)
                if (!stops(px, ny) && (px == l || stops(px - 1, ny))) stack.push_back({px, ny});
        }
    }
    // Drawing happens only after the search, which never reads the screen again.
    for (const Span& s : spans) surface_->fillSpan(s.y, s.l, s.r, fillPattern_[size_t(s.y & 7)], uint8_t(fillColour_), 0);
}

// ---- Image blocks ----------------------------------------------------------
//
// A block is a 6-byte header (width and height as the driver keeps them,
// then a word kept 0) and the rows from the top, each in the driver's row
// layout.

unsigned Graph::imageSize(int x1, int y1, int x2, int y2) {
    if (!ready()) return 0;
    // The extent is the same whichever corner comes first: x1=10 and x2=3 give w=8. 64-bit
    // arithmetic keeps the product from overflowing before the limit check.
    const uint64_t w = uint64_t(std::abs(int64_t(c16(x2)) - c16(x1))) + 1;
    const uint64_t h = uint64_t(std::abs(int64_t(c16(y2)) - c16(y1))) + 1;
    const uint64_t size = kHeaderBytes + h * surface_->imageRowBytes(int(w));
    if (size > kMaxBlock) {
        result_ = grError;
        return kMaxBlock;
    }
    return unsigned(size);
}

unsigned Graph::blockSize(const ImageWords& words) {
    if (!ready()) return 0;
    // The header words hold the extent less the driver's bias.
    const int bias = surface_->imageHeaderBias();
    return imageSize(0, 0, words.width + bias - 1, words.height + bias - 1);
}

ImageWords readImageWords(const Memory& mem, FarPtr block) { return {mem.rd16(block), mem.rd16(block + 2)}; }

void Graph::getImage(int x1, int y1, int x2, int y2, FarPtr block) {
    if (!ready()) return;
    x1 = c16(x1), y1 = c16(y1), x2 = c16(x2), y2 = c16(y2);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    const unsigned rowBytes = surface_->imageRowBytes(w);
    // A block that would pass 64K is refused before anything is written, so the block memory is
    // left untouched.
    if (kHeaderBytes + uint64_t(h) * rowBytes > kMaxBlock) {
        result_ = grError;
        return;
    }
    Finish f{*surface_};
    auto& mem = g_.mem();
    const int bias = surface_->imageHeaderBias();
    // The header holds the extent less the bias, for example 99 for 100 columns with a bias of 1.
    mem.wr16(block, uint16_t(w - bias));
    mem.wr16(block + 2, uint16_t(h - bias));
    mem.wr16(block + 4, 0);
    std::vector<uint8_t> colours(static_cast<size_t>(w)), row(rowBytes);
    // Only screen columns are read; parts of the rectangle off the screen go into the block as
    // colour 0.
    const int l = std::max(x1, 0), r = std::min(x2, getMaxX());
    for (int i = 0; i < h; ++i) {
        const int y = y1 + i;
        std::fill(colours.begin(), colours.end(), 0);
        if (y >= 0 && y <= getMaxY() && l <= r)
            surface_->readRow(y, l, std::span(colours).subspan(size_t(l - x1), size_t(r - l + 1)));
        surface_->packRow(colours, row);
        // The size check above keeps every row offset within 16 bits.
        const uint16_t at = uint16_t(kHeaderBytes + unsigned(i) * rowBytes);
        for (unsigned k = 0; k < rowBytes; ++k) mem.wr8(block + uint16_t(at + k), row[k]);
    }
}

void Graph::putImage(int x, int y, FarPtr block, int op) {
    if (!ready()) return;
    if (op < CopyPut || op > NotPut) {
        result_ = grError;
        return;
    }
    auto& mem = g_.mem();
    const int bias = surface_->imageHeaderBias();
    const ImageWords words = readImageWords(mem, block);
    // The extent comes from the block's own header. A width or height of zero or less draws
    // nothing and stores no error.
    const int w = words.width + bias, h = words.height + bias;
    if (w <= 0 || h <= 0) return;
    const unsigned rowBytes = surface_->imageRowBytes(w);
    // The same 64K bound as getImage, so a block's rows are never read past its segment.
    if (kHeaderBytes + uint64_t(h) * rowBytes > kMaxBlock) {
        result_ = grError;
        return;
    }
    Finish f{*surface_};
    x = c16(x), y = c16(y);
    // Columns are clipped once for all rows; a block wholly left or right of the screen draws
    // nothing.
    const int l = std::max(x, 0), r = std::min(x + w - 1, getMaxX());
    if (l > r) return;
    std::vector<uint8_t> colours(static_cast<size_t>(w)), row(rowBytes);
    for (int i = 0; i < h; ++i) {
        const int sy = y + i;
        // Rows above the screen are skipped, and the first row below it ends the loop.
        if (sy < 0) continue;
        if (sy > getMaxY()) break;
        const uint16_t at = uint16_t(kHeaderBytes + unsigned(i) * rowBytes);
        for (unsigned k = 0; k < rowBytes; ++k) row[k] = mem.rd8(block + uint16_t(at + k));
        surface_->unpackRow(row, colours);
        // Only the visible columns are written: x=-3 gives l=0 and starts at colour 3 of the row.
        surface_->writeRow(sy, l, std::span<const uint8_t>(colours).subspan(size_t(l - x), size_t(r - l + 1)), PutOp(op));
    }
}

}  // namespace vt::graphics
