#include "tools/artwork/sections/jigsaw_art.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "demo/sections/jigsaw/jigsaw_layout.h"
#include "lib/console/console.h"
#include "lib/graphics/cga_memory.h"

namespace vt::artwork::jigsaw_art {

namespace {

using graphics::CgaPattern;
using vtshow::jigsaw::kBoardBottom;
using vtshow::jigsaw::kBoardLeft;
using vtshow::jigsaw::kBoardRight;
using vtshow::jigsaw::kBoardTop;
using vtshow::jigsaw::kPieceSpots;
using vtshow::jigsaw::PieceSpot;

// CGA palette 1 at high intensity.
enum : int16_t { kBlack = 0, kCyan = 1, kMagenta = 2, kWhite = 3 };

// ---- The cut --------------------------------------------------------------------

constexpr int kRows = 4, kColumns = 4;
// A board row ends at its line: the row above holds y <= line.
constexpr std::array<int, kRows - 1> kRowLines = {75, 99, 124};
// Which piece an edge's tab belongs to: +1 the left (upper) piece's tab
// goes into the right (lower) one, -1 the other way. Column edges by edge
// and row, row edges by edge and column.
constexpr int kColumnEdgeTabs[kColumns - 1][kRows] = {{+1, +1, -1, +1}, {+1, +1, +1, +1}, {-1, +1, +1, +1}};
constexpr int kRowEdgeTabs[kRows - 1][kColumns] = {{-1, +1, +1, -1}, {-1, +1, +1, -1}, {+1, -1, +1, -1}};

const PieceSpot& spot(int row, int column) { return kPieceSpots[size_t(row * kColumns + column)]; }

int rowTop(int row) { return row == 0 ? kBoardTop : kRowLines[size_t(row - 1)] + 1; }
int rowBottom(int row) { return row == kRows - 1 ? kBoardBottom : kRowLines[size_t(row)]; }

// The column edge between columns `edge` and edge + 1 in a row lies where
// the tab can be deepest: the piece that gives the tab keeps the pixels up
// to the other piece's rectangle, and its tab reaches the far side of its own.
int columnLine(int edge, int row) {
    const PieceSpot &left = spot(row, edge), &right = spot(row, edge + 1);
    return kColumnEdgeTabs[edge][row] > 0 ? right.homeX - 1 : left.homeX + left.w;
}

// A tab: across `line` (a pixel's centre lies `u` beyond it, positive on the
// side the tab goes into), centred `along` the edge, `depth` pixels deep,
// owned by `owner` and taking pixels of `other`. Deep tabs have a round
// head on a narrower neck; shallow ones are a half disc.
struct Tab {
    bool columnEdge;
    double line, along;
    int direction, depth, owner, other;

    bool covers(int x, int y) const {
        const double u = ((columnEdge ? x : y) - line) * direction, v = (columnEdge ? y : x) - along;
        if (u <= 0) return false;
        if (depth < 5) return u * u + v * v <= double(depth) * depth;
        const double r = depth / 2.0, centre = depth - r;
        return (u - centre) * (u - centre) + v * v <= r * r || (u <= centre && std::abs(v) <= 0.6 * r);
    }
};

std::vector<Tab> makeTabs() {
    std::vector<Tab> tabs;
    for (int edge = 0; edge < kColumns - 1; ++edge)
        for (int row = 0; row < kRows; ++row) {
            const int direction = kColumnEdgeTabs[edge][row], b = columnLine(edge, row);
            const int left = row * kColumns + edge + 1, right = left + 1;
            const PieceSpot &l = spot(row, edge), &r = spot(row, edge + 1);
            const int depth = l.homeX + l.w - r.homeX + 1;
            tabs.push_back({true, b + 0.5, (rowTop(row) + rowBottom(row)) / 2.0, direction, depth,
                            direction > 0 ? left : right, direction > 0 ? right : left});
        }
    for (int edge = 0; edge < kRows - 1; ++edge)
        for (int column = 0; column < kColumns; ++column) {
            const int direction = kRowEdgeTabs[edge][column], t = kRowLines[size_t(edge)];
            const int upper = edge * kColumns + column + 1, lower = upper + kColumns;
            const PieceSpot &u = spot(edge, column), &d = spot(edge + 1, column);
            const int depth = direction > 0 ? u.homeY + u.h - t : t + 1 - d.homeY;
            // Centred on the part of the column both rows share.
            auto span = [&](int row) {
                return std::array<int, 2>{column == 0 ? kBoardLeft : columnLine(column - 1, row) + 1,
                                          column == kColumns - 1 ? kBoardRight : columnLine(column, row)};
            };
            const auto a = span(edge), b = span(edge + 1);
            tabs.push_back({false, t + 0.5, (std::max(a[0], b[0]) + std::min(a[1], b[1])) / 2.0, direction, depth,
                            direction > 0 ? upper : lower, direction > 0 ? lower : upper});
        }
    return tabs;
}

// ---- Drawing on the CGA screen ------------------------------------------------------

constexpr CgaPattern kQuarter{0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
constexpr CgaPattern kHalf{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr CgaPattern kOtherHalf{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
constexpr CgaPattern kThreeQuarters{0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF};

void box(graphics::Cga& cga, int x1, int y1, int x2, int y2, int16_t colour, const CgaPattern& pattern) {
    cga.CgaSetPattern(pattern);
    cga.CgaPatternBox(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), colour);
}
void line(graphics::Cga& cga, int x1, int y1, int x2, int y2, int16_t colour) {
    cga.CgaLine(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), colour);
}
// A disc cut off below `lowest`.
void disc(graphics::Cga& cga, int cx, int cy, int r, int lowest, int16_t colour) {
    for (int dy = -r; dy <= r && cy + dy <= lowest; ++dy) {
        const int half = int(std::lround(std::sqrt(double(r * r - dy * dy))));
        line(cga, cx - half, cy + dy, cx + half, cy + dy, colour);
    }
}

// A small fixed sequence for the waves, the same every build.
struct Waves {
    uint32_t state = 12345;
    int next(int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % uint32_t(n));
    }
};

// The sunset, in board coordinates (the window is the board).
void drawScene(graphics::Cga& cga) {
    constexpr int W = kBoardRight - kBoardLeft, H = kBoardBottom - kBoardTop;
    constexpr int horizon = 54, sunX = 105;
    // The sky: dusk above, magenta, then pink down to the horizon.
    box(cga, 0, 0, W, 13, kMagenta, kHalf);
    box(cga, 0, 14, W, 35, kMagenta, graphics::kCgaSolidPattern);
    box(cga, 0, 36, W, 45, kWhite, kQuarter);
    box(cga, 0, 36, W, 45, kMagenta, kThreeQuarters);
    box(cga, 0, 46, W, horizon, kMagenta, kHalf);
    box(cga, 0, 46, W, horizon, kWhite, kOtherHalf);
    constexpr std::array<std::array<int, 2>, 6> kStars{{{14, 3}, {40, 7}, {71, 2}, {96, 9}, {128, 4}, {139, 10}}};
    for (const auto& star : kStars) line(cga, star[0], star[1], star[0], star[1], kWhite);
    // The sun setting, and long clouds across it.
    disc(cga, sunX, horizon, 15, horizon, kWhite);
    constexpr std::array<std::array<int, 3>, 5> kClouds{{{9, 15, 30}, {17, 17, 22}, {79, 27, 40}, {89, 29, 26}, {114, 9, 24}}};
    for (const auto& c : kClouds) line(cga, c[0], c[1], c[0] + c[2], c[1], kWhite);
    line(cga, 86, 40, 124, 40, kMagenta);
    line(cga, 92, 44, 118, 44, kMagenta);
    // A far island on the left.
    for (int x = 0; x < 59; ++x) {
        const int h = int(7 * std::sin(x / 59.0 * std::numbers::pi) + 2 * std::sin(x / 9.0));
        line(cga, x, horizon - h, x, horizon, kCyan);
    }
    // The sea with its waves and the sun's path on it.
    box(cga, 0, horizon + 1, W, H, kCyan, graphics::kCgaSolidPattern);
    line(cga, 0, horizon + 1, W, horizon + 1, kWhite);
    Waves waves;
    for (int i = 0; i < 40; ++i) {
        const int y = horizon + 3 + waves.next(H - horizon - 3), x = waves.next(W - 8);
        line(cga, x, y, x + 3 + waves.next(6), y, i % 4 ? kBlack : kWhite);
    }
    for (int i = 0, y = horizon + 3; y < H; ++i, y += 3) {
        const int half = std::max(14 - i, 2);
        line(cga, sunX - half, y, sunX + half, y, kWhite);
        line(cga, sunX - half + 2, y + 1, sunX + half - 2, y + 1, kMagenta);
    }
    // The sailing boat: hull, mast, mainsail, jib and pennant.
    for (int i = 0; i < 7; ++i) line(cga, 21 + i, 65 + i, 69 - i, 65 + i, kMagenta);
    line(cga, 21, 65, 69, 65, kWhite);
    for (int y = 15; y <= 61; ++y) line(cga, 44, y, 44 + (y - 15) * 24 / 46, y, kWhite);
    for (int y = 21; y <= 61; ++y) line(cga, 42 - (y - 21) * 18 / 40, y, 42, y, kWhite);
    line(cga, 43, 13, 43, 64, kBlack);
    line(cga, 30, 61, 42, 21, kBlack);
    for (int y = 11; y <= 15; ++y) line(cga, 44, y, 44 + (16 - y), y, kCyan);
    // Gulls.
    constexpr std::array<std::array<int, 2>, 3> kGulls{{{69, 19}, {79, 15}, {59, 25}}};
    for (const auto& b : kGulls) {
        line(cga, b[0] - 3, b[1] - 2, b[0], b[1], kBlack);
        line(cga, b[0], b[1], b[0] + 3, b[1] - 2, kBlack);
    }
}

// The board's frame, raised: white top and left, magenta bottom and right
// around a cyan band, the other way round on its inner edge.
void drawFrame(graphics::Cga& cga) {
    constexpr int l = 84, t = 44, r = 241, b = 155;
    for (int i = 0; i < 4; ++i) {
        const int16_t light = i == 0 ? kWhite : i == 3 ? kMagenta : kCyan;
        const int16_t dark = i == 0 ? kMagenta : i == 3 ? kWhite : kCyan;
        line(cga, l + i, t + i, r - i, t + i, light);
        line(cga, l + i, t + i, l + i, b - i, light);
        line(cga, l + i, b - i, r - i, b - i, dark);
        line(cga, r - i, t + i, r - i, b - i, dark);
    }
}

void drawQuitLabel(ArtScreen& s) {
    const QuitLabel& q = kQuitLabel;
    line(s.cga, q.left, q.top, q.right, q.top, kCyan);
    line(s.cga, q.right, q.top, q.right, q.bottom, kCyan);
    line(s.cga, q.right, q.bottom, q.left, q.bottom, kCyan);
    line(s.cga, q.left, q.bottom, q.left, q.top, kCyan);
    Console console(s.guest, Console::Output::Bios);
    console.TextAttr = kWhite;
    console.GotoXY(35, 24);
    console.Write("QUIT");
}

// The picture: the frame, the quit caption and each piece of the scene,
// cut along the pieces' edges (a seam of black on each piece's right and
// lower edge), lying in its starting rectangle.
void drawPicture(ArtScreen& s) {
    graphics::Cga& cga = s.cga;
    cga.CgaPalette(3);
    cga.CgaWindow(kBoardLeft, kBoardTop, kBoardRight, kBoardBottom);
    drawScene(cga);
    Memory& mem = s.guest.mem();
    constexpr int W = kBoardRight - kBoardLeft + 1, H = kBoardBottom - kBoardTop + 1;
    std::vector<uint8_t> scene(size_t(W * H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) scene[size_t(y * W + x)] = graphics::cga::pixel(mem, kBoardLeft + x, kBoardTop + y);
    cga.CgaWindow(0, 0, 319, 199);
    cga.CgaClearWindow();
    drawFrame(cga);
    drawQuitLabel(s);
    for (int y = kBoardTop; y <= kBoardBottom; ++y)
        for (int x = kBoardLeft; x <= kBoardRight; ++x) {
            const int piece = PieceAtHome(x, y);
            const bool seam = (x < kBoardRight && PieceAtHome(x + 1, y) != piece) ||
                              (y < kBoardBottom && PieceAtHome(x, y + 1) != piece);
            if (seam) continue;
            const PieceSpot& p = kPieceSpots[size_t(piece - 1)];
            graphics::cga::setPixel(mem, x - p.homeX + p.startX, y - p.homeY + p.startY,
                                    scene[size_t((y - kBoardTop) * W + x - kBoardLeft)]);
        }
}

// "WELL DONE" in black on cyan inside a white and magenta border, so that
// it stands out from the magenta sky it flashes over: drawn on cell
// boundaries (the text exclusive-ored onto the cyan) and grabbed.
void drawFinish(ArtScreen& s) {
    graphics::Cga& cga = s.cga;
    cga.CgaPalette(3);
    constexpr int l = 1, t = 6, r = l + vtshow::jigsaw::kFinishWidth - 1, b = t + vtshow::jigsaw::kFinishHeight - 1;
    box(cga, l, t, r, b, kWhite, graphics::kCgaSolidPattern);
    box(cga, l + 1, t + 1, r - 1, b - 1, kMagenta, graphics::kCgaSolidPattern);
    box(cga, l + 2, t + 2, r - 2, b - 2, kCyan, graphics::kCgaSolidPattern);
    Console console(s.guest, Console::Output::Bios);
    console.TextAttr = 0x80 | kCyan;  // cyan xor cyan is black
    console.GotoXY(2, 2);
    console.Write("WELL");
    console.GotoXY(2, 3);
    console.Write("DONE");
    s.grabCga({l, t, r, b});
}

}  // namespace

int PieceAtHome(int x, int y) {
    if (x < kBoardLeft || x > kBoardRight || y < kBoardTop || y > kBoardBottom) return 0;
    static const std::vector<Tab> tabs = makeTabs();
    int row = 0;
    while (row < kRows - 1 && y > kRowLines[size_t(row)]) ++row;
    int column = 0;
    while (column < kColumns - 1 && x > columnLine(column, row)) ++column;
    int piece = row * kColumns + column + 1;
    for (const Tab& tab : tabs)
        if (tab.other == piece && tab.covers(x, y)) return tab.owner;
    return piece;
}

std::vector<ArtFile> rows() {
    return {{vtshow::jigsaw::kPictureName, ArtKind::Picture, kMode320x200x4, drawPicture, true},
            {vtshow::jigsaw::kFinishName, ArtKind::CgaBlock, kMode320x200x4, drawFinish, true}};
}

}  // namespace vt::artwork::jigsaw_art
