// The maze's artwork, 640x480 in 16 colours: MAZE.PIC, a hedge maze in a
// garden with a river across it, and MAZE.IMG (footprints 1-4, the
// interruption markers 5-8, the clock's lit plate 9).
//
// The maze is a grid of 16 x 12 cells, corridors 26 pixels wide between
// hedges 11 to 13 thick, its columns placed so that the three bridge zones
// hold a column each. The river enters at the left edge and leaves at the
// right, stepping down the garden; the paths cross it on three bridges. The
// cells form four regions, each a tree of corridors of its own (a perfect
// maze): the start's corner, the south-west, the north-east, and the goal
// at the south end of the third bridge, so that every way to the goal takes
// the three bridges in turn. The water is painted in the three colours the
// section cycles, in stripes down the stream, so that the river flows.
//
// Colours 0-4 and 15 are the path, 5-14 the walls (the section's rule);
// the picture names DAC register i with palette register i, so the colour
// registers the section cycles are the colours of the water.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/sections/maze/maze_layout.h"
#include "tools/artwork/art_table.h"
#include "tools/artwork/sections/maze_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::maze_art {

using namespace graphics;
using namespace vtshow::maze;

namespace {

// ---- Colours ------------------------------------------------------------------

enum : int {
    // The path.
    kBlack = 0,
    kShadow = 1,  // the floor in the hedges' shade
    kGrass = 2,   // the start
    kWood = 3,    // the bridges' planks
    kPrint = 4,   // footprints
    kSand = 15,   // the floor
    // The walls.
    kWater = 5,  // with kFoam and kDeep: the cycled colours
    kHedge = 6,
    kLeaf = 7,
    kLitLeaf = 8,
    kStone = 9,
    kDark = 10,  // stone's and wood's dark edges, the rails
    kBrass = 11,
    kRed = 12,
    kFoam = 13,
    kDeep = 14,
};

constexpr std::array<Rgb, 16> kColours{{
    {0, 0, 0},     // black
    {44, 37, 25},  // shade on the sand
    {22, 44, 18},  // grass
    {40, 25, 12},  // planks' seams
    {26, 17, 10},  // footprints
    {12, 30, 52},  // water
    {6, 22, 10},   // hedge
    {12, 33, 14},  // leaves
    {26, 46, 20},  // lit leaves
    {44, 44, 42},  // stone
    {18, 16, 14},  // dark stone, rails
    {58, 46, 14},  // brass
    {54, 10, 8},   // red
    {34, 50, 62},  // foam
    {4, 12, 34},   // deep water
    {60, 54, 40},  // sand
}};

void setColours(Graph& g) { setOwnColours(g, kColours); }

// A small deterministic generator: the drawing is the same every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int below(int n) { return int(next() % uint32_t(n)); }

private:
    uint32_t state_;
};

// A pixel's own noise, 0-99.
int grain(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) % 100);
}

// ---- The grid -------------------------------------------------------------------

constexpr int kColumns = 16, kRows = 12, kCorridor = 26;
// Each column's first corridor pixel: the hedges between are 11 to 13
// pixels, so that columns 0, 7 and 15 lie in the bridge zones.
constexpr std::array<int, kColumns> kColumnLeft{22,  59,  96,  134, 171, 209, 246, 284,
                                                322, 361, 399, 438, 476, 515, 553, 592};
constexpr int rowTop(int r) { return 18 + 38 * r; }

constexpr Rect cellRect(int c, int r) {
    return {kColumnLeft[size_t(c)], rowTop(r), kColumnLeft[size_t(c)] + kCorridor - 1, rowTop(r) + kCorridor - 1};
}

struct Cell {
    int c, r;
    bool operator==(const Cell&) const = default;
};

// The bridges: a column crossing the river's cell on a row, between the
// cells above and below.
struct Bridge {
    Cell river;
};
constexpr std::array<Bridge, 3> kBridgeCells{{{{0, 5}}, {{7, 6}}, {{15, 9}}}};

constexpr bool bridgeInZone(int b) {
    const Rect cell = cellRect(kBridgeCells[size_t(b)].river.c, kBridgeCells[size_t(b)].river.r);
    // The deck: the column's width, from the cell above to the cell below.
    return kBridges[size_t(b)].holds(cell.left, cell.top - 12, cell.right, cell.bottom + 12);
}
static_assert(bridgeInZone(0) && bridgeInZone(1) && bridgeInZone(2), "each bridge lies in its zone");

// The river's cells from the left edge to the right.
constexpr std::array<Cell, 20> kRiver{{
    {0, 5},  {1, 5},  {2, 5},  {3, 5},  {4, 5},  {5, 5}, {5, 6}, {6, 6},  {7, 6},  {8, 6},
    {9, 6},  {10, 6}, {11, 6}, {11, 7}, {11, 8}, {11, 9}, {12, 9}, {13, 9}, {14, 9}, {15, 9},
}};

// The cells under the clock's plate and under the quit sign are hedge.
constexpr std::array<Cell, 5> kSolid{{{0, 0}, {1, 0}, {14, 10}, {14, 11}, {15, 11}}};
// The start: two cells made one room.
constexpr Cell kStartCell{0, 1}, kStartNeighbour{1, 1};
constexpr Cell kGoalCell{15, 10};

enum Region : int { kNone, kWaterRegion, kStartRegion, kSouthWest, kNorthEast, kGoalRegion };

Region regionOf(Cell cell) {
    for (const Cell& s : kSolid)
        if (s == cell) return kNone;
    for (const Cell& w : kRiver)
        if (w == cell) return kWaterRegion;
    if (cell == kGoalCell) return kGoalRegion;
    // North of the river: the start's corner (columns 0-5), the rest to
    // the east.
    const int riverRow = cell.c <= 5 ? 5 : cell.c <= 11 ? 6 : 9;
    if (cell.r < riverRow) return cell.c <= 5 ? kStartRegion : kNorthEast;
    return kSouthWest;
}

// An open wall between two neighbouring cells.
struct Passage {
    Cell a, b;
};

// Each region a tree of corridors: a growing tree that mostly carves on
// from the newest cell (long corridors) and sometimes from any (branches).
std::vector<Passage> carveMaze(uint32_t seed) {
    Noise noise(seed);
    std::vector<Passage> passages;
    std::array<std::array<bool, kRows>, kColumns> done{};
    for (Region region : {kStartRegion, kSouthWest, kNorthEast}) {
        std::vector<Cell> cells;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                if (regionOf({c, r}) == region) cells.push_back({c, r});
        std::vector<Cell> active{cells[size_t(noise.below(int(cells.size())))]};
        done[size_t(active[0].c)][size_t(active[0].r)] = true;
        while (!active.empty()) {
            const size_t i = noise.below(100) < 70 ? active.size() - 1 : size_t(noise.below(int(active.size())));
            const Cell at = active[i];
            std::vector<Cell> next;
            for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const Cell n{at.c + dc, at.r + dr};
                if (n.c < 0 || n.c >= kColumns || n.r < 0 || n.r >= kRows) continue;
                if (regionOf(n) == region && !done[size_t(n.c)][size_t(n.r)]) next.push_back(n);
            }
            if (next.empty()) {
                active.erase(active.begin() + long(i));
                continue;
            }
            const Cell n = next[size_t(noise.below(int(next.size())))];
            done[size_t(n.c)][size_t(n.r)] = true;
            passages.push_back({at, n});
            active.push_back(n);
        }
    }
    passages.push_back({kStartCell, kStartNeighbour});
    return passages;
}

constexpr uint32_t kMazeSeed = 148;

// ---- Drawing --------------------------------------------------------------------

Rect passageRect(const Passage& p) {
    const Rect a = cellRect(p.a.c, p.a.r), b = cellRect(p.b.c, p.b.r);
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The deck of bridge b: its column's width, from the cell above to the
// cell below.
Rect deckRect(const Bridge& b) {
    const Rect cell = cellRect(b.river.c, b.river.r);
    return {cell.left, cellRect(b.river.c, b.river.r - 1).bottom + 1, cell.right,
            cellRect(b.river.c, b.river.r + 1).top - 1};
}

// The goal: its cell, where the third bridge lands.
Rect landingRect() { return cellRect(kGoalCell.c, kGoalCell.r); }

// The water: each river cell and 8 pixels of the hedges around it (4 stay
// as its bank), the ends run out to the screen's edges.
std::vector<Rect> waterRects() {
    std::vector<Rect> rects;
    for (const Cell& w : kRiver) {
        const Rect r = cellRect(w.c, w.r);
        rects.push_back({r.left - 8, r.top - 8, r.right + 8, r.bottom + 8});
    }
    const Rect first = cellRect(kRiver.front().c, kRiver.front().r), last = cellRect(kRiver.back().c, kRiver.back().r);
    rects.push_back({0, first.top - 8, first.left, first.bottom + 8});
    rects.push_back({last.right, last.top - 8, Screen16::kWidth - 1, last.bottom + 8});
    return rects;
}

bool inAny(const std::vector<Rect>& rects, int x, int y) {
    for (const Rect& r : rects)
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return true;
    return false;
}

// Stripes across the stream, wavy, in the three cycled colours: a colour
// shows a cycle later in the next stripe down the stream (right and down).
int waterColour(int x, int y) {
    const double wave = 2.5 * std::sin(x / 7.0) + 2.0 * std::sin(y / 5.0 + x / 23.0);
    const int phase = int(std::floor((x + y + wave) / 5.0));
    constexpr std::array<int, 3> kStripes{kWater, kFoam, kDeep};
    return kStripes[size_t(((phase % 3) + 3) % 3)];
}

// The garden: hedges everywhere, the floor of the corridors, the river with
// its stone banks, the bridges, the start room and the goal's chequered
// landing. Text goes on afterwards with the library.
Screen16 drawGarden(const std::vector<Passage>& passages) {
    Screen16 s;
    // Hedges: leaves in three greens.
    for (int y = 0; y < Screen16::kHeight; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) {
            const int n = grain(x, y);
            s.set(x, y, n < 8 ? kLitLeaf : n < 34 ? kLeaf : kHedge);
        }
    std::vector<Rect> floor;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const Region region = regionOf({c, r});
            if (region != kNone && region != kWaterRegion && region != kGoalRegion) floor.push_back(cellRect(c, r));
        }
    floor.push_back(landingRect());
    for (const Passage& p : passages) floor.push_back(passageRect(p));

    // The river and its banks of stone.
    const std::vector<Rect> water = waterRects();
    std::vector<uint8_t> wet(size_t(Screen16::kWidth * Screen16::kHeight));
    for (int y = 0; y < Screen16::kHeight; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) wet[size_t(y * Screen16::kWidth + x)] = inAny(water, x, y);
    const auto isWet = [&](int x, int y) { return Screen16::inside(x, y) && wet[size_t(y * Screen16::kWidth + x)]; };
    for (int y = 0; y < Screen16::kHeight; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) {
            if (isWet(x, y)) {
                s.set(x, y, waterColour(x, y));
                continue;
            }
            // A bank: within 4 pixels of the water.
            for (int d = 1; d <= 4; ++d)
                if (isWet(x + d, y) || isWet(x - d, y) || isWet(x, y + d) || isWet(x, y - d)) {
                    s.set(x, y, d == 1 ? kDark : grain(x, y) < 20 ? kDark : kStone);
                    break;
                }
        }

    // The hedges' lit edges (top and left, the light from the top left)
    // and the floor in their shade (below and right of them).
    for (const Rect& f : floor) s.fill(f, kSand);
    const Screen16 laid = s;
    const auto isFloor = [&](int x, int y) { return Screen16::inside(x, y) && laid.at(x, y) == kSand; };
    const auto isHedge = [&](int x, int y) {
        if (!Screen16::inside(x, y)) return false;
        const int c = laid.at(x, y);
        return c == kHedge || c == kLeaf || c == kLitLeaf;
    };
    for (int y = 0; y < Screen16::kHeight; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) {
            if (isHedge(x, y) && (isFloor(x, y - 1) || isFloor(x - 1, y)))
                s.set(x, y, grain(x, y) < 60 ? kLitLeaf : kLeaf);
            else if (isHedge(x, y) && (isFloor(x, y + 1) || isFloor(x + 1, y)))
                s.set(x, y, kHedge);
            if (isFloor(x, y) && (isHedge(x, y - 1) || isHedge(x, y - 2) || isHedge(x - 1, y)))
                s.set(x, y, kShadow);
        }

    // The bridges: pale planks with brown seams, rails and posts on the
    // water.
    for (const Bridge& b : kBridgeCells) {
        const Rect deck = deckRect(b);
        s.fill(deck, kSand);
        for (int y = deck.top; y <= deck.bottom; ++y)
            if ((y - deck.top) % 5 == 4) s.fill(Rect{deck.left, y, deck.right, y}, kWood);
        for (int y = deck.top; y <= deck.bottom; ++y)
            for (int x = deck.left; x <= deck.right; ++x)
                if ((y - deck.top) % 5 != 4 && grain(x, y) < 6) s.set(x, y, kWood);  // the grain of the wood
        // Each rail three pixels on the water, a light line along its top,
        // a post every 12 pixels reaching a pixel further out.
        for (int side : {-1, 1}) {
            const int inner = side < 0 ? deck.left - 1 : deck.right + 1, outer = inner + 2 * side;
            const Rect rail{std::min(inner, outer), deck.top, std::max(inner, outer), deck.bottom};
            s.fill(rail, kDark);
            s.fill(Rect{inner + side, deck.top, inner + side, deck.bottom}, kStone);
            for (int y = deck.top + 8; y + 2 <= deck.bottom - 8; y += 12)
                s.fill(Rect{std::min(inner, outer + side), y, std::max(inner, outer + side), y + 2}, kDark);
        }
    }

    // The start room with a border of grass, and the goal's landing
    // chequered.
    const Rect start = passageRect({kStartCell, kStartNeighbour});
    s.fill(start, kGrass);
    s.fill(Rect{start.left + 3, start.top + 3, start.right - 3, start.bottom - 3}, kSand);
    const Rect landing = landingRect();
    for (int y = landing.top; y <= landing.bottom; ++y)
        for (int x = landing.left; x <= landing.right; ++x) s.set(x, y, ((x - landing.left) / 4 + (y - landing.top) / 4) % 2 ? kBlack : kSand);
    return s;
}

// The clock's plate: a brass frame around a window for the time, "TIME"
// below; `lit` with the window black for the clock's text.
constexpr Rect kPlate{kPlateX, kPlateY, 88, 49};
constexpr Rect kPlateWindow{21, 13, 74, 34};

void drawPlate(Canvas& c, bool lit) {
    c.box(kPlate, kDark);
    c.frame(kPlate, kBrass);
    c.frame(Rect{kPlate.left + 2, kPlate.top + 2, kPlate.right - 2, kPlate.bottom - 2}, kBrass);
    c.box(kPlateWindow, lit ? kBlack : kDark);
    c.frame(kPlateWindow, kStone);
    if (!lit) c.text((kPlateWindow.left + kPlateWindow.right) / 2, 19, "-:--.-", DefaultFont, 1, 1, kStone);
    c.text((kPlate.left + kPlate.right) / 2 + 1, 37, "TIME", DefaultFont, 1, 1, kBrass);
}

// The quit sign under the goal, a flag beside the landing, the start's
// caption and the title plaque.
constexpr Rect kQuitSign{568, 420, 632, 470};

void drawSigns(Canvas& c) {
    c.box(kQuitSign, kStone);
    c.frame(kQuitSign, kDark);
    c.frame(Rect{kQuitSign.left + 2, kQuitSign.top + 2, kQuitSign.right - 2, kQuitSign.bottom - 2}, kDark);
    c.text((kQuitSign.left + kQuitSign.right) / 2, kQuitSign.top + 10, "Quit", GothicFont, 3, 4, kRed, true);
    // Posts into the hedge.
    c.box(Rect{kQuitSign.left + 8, kQuitSign.bottom + 1, kQuitSign.left + 11, 479}, kDark);
    c.box(Rect{kQuitSign.right - 11, kQuitSign.bottom + 1, kQuitSign.right - 8, 479}, kDark);

    // The goal's flag on the hedge beside the landing.
    c.box(Rect{588, 395, 589, 421}, kDark);
    c.polygon({{587, 396}, {573, 402}, {587, 408}}, kRed, kDark);
    c.pixel(583, 402, kBrass);

    const Rect start = passageRect({kStartCell, kStartNeighbour});
    c.text((start.left + start.right) / 2 + 1, start.top + 9, "START", DefaultFont, 1, 1, kWood);

    const Rect plaque{284, 0, 356, 16};
    c.box(plaque, kDark);
    c.frame(plaque, kBrass);
    c.text(320, 4, "THE MAZE", DefaultFont, 1, 1, kBrass);
}

Screen16 readScreen16(ArtScreen& s) { return screenOf(readPlanes(s.guest)); }

// MAZE.PIC: the garden, the signs, the plate, checked.
void drawMaze(ArtScreen& s) {
    setColours(s.graph);
    writePlanes(s.guest, planesOf(drawGarden(carveMaze(kMazeSeed))));
    drawSigns(s.canvas);
    drawPlate(s.canvas, false);
    const std::vector<std::string> problems = checkMazeLayout(readScreen16(s), kPlate);
    if (!problems.empty()) {
        std::string all = "MAZE.PIC does not suit the section:";
        for (const std::string& p : problems) all += "\n  " + p;
        throw std::runtime_error(all);
    }
}

// ---- The images -------------------------------------------------------------------

// A shoe's print walking down: heel above, sole below, on sand. The other
// directions turn it.
constexpr std::array<const char*, 7> kPrintDown{".###.", ".###.", ".....", ".###.", "#####", "#####", ".###."};

// Pixel (x, y) of the print for `direction` (0 down, 1 left, 2 up, 3 right),
// its width and height.
struct PrintShape {
    int width, height;
    bool ink(int direction, int x, int y) const {
        switch (direction) {
            case kDown: return kPrintDown[size_t(y)][x] == '#';
            case kUp: return kPrintDown[size_t(6 - y)][x] == '#';
            case kRight: return kPrintDown[size_t(x)][y] == '#';
            default: return kPrintDown[size_t(6 - x)][y] == '#';
        }
    }
};

void drawFootprint(Canvas& c, int direction, int left, int top) {
    const bool across = direction == kLeft || direction == kRight;
    const int w = across ? 7 : 5, h = across ? 5 : 7;
    const PrintShape shape{w, h};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.pixel(left + x, top + y, shape.ink(direction, x, y) ? kPrint : kSand);
}

// An interruption marker: a red disc with a white arrow pointing the way
// the walk was going, 11 x 11.
constexpr int kMarkerSize = 11;

void drawMarker(Canvas& c, int direction, int left, int top) {
    c.box(Rect{left, top, left + kMarkerSize - 1, top + kMarkerSize - 1}, kSand);
    const int cx = left + 5, cy = top + 5;
    c.disc(cx, cy, 5, kDark);
    c.disc(cx, cy, 4, kRed);
    // The arrow for "down", turned.
    const std::array<Point, 10> down{
        {{0, -3}, {0, -2}, {0, -1}, {0, 0}, {0, 1}, {-2, 0}, {2, 0}, {-1, 1}, {1, 1}, {0, 2}}};
    for (const Point& p : down) {
        int x = p.x, y = p.y;
        if (direction == kUp) y = -y;
        if (direction == kRight) std::swap(x, y);
        if (direction == kLeft) {
            std::swap(x, y);
            x = -x;
        }
        c.pixel(cx + x, cy + y, kSand);
    }
}

void drawImages(ArtScreen& s) {
    setColours(s.graph);
    Canvas& c = s.canvas;
    for (int d = 0; d < 4; ++d) {
        s.graph.clearDevice();
        drawFootprint(c, d, 10, 10);
        const bool across = d == kLeft || d == kRight;
        s.grab(Rect{10, 10, 10 + (across ? 6 : 4), 10 + (across ? 4 : 6)});
    }
    for (int d = 0; d < 4; ++d) {
        s.graph.clearDevice();
        drawMarker(c, d, 10, 10);
        s.grab(Rect{10, 10, 10 + kMarkerSize - 1, 10 + kMarkerSize - 1});
    }
    s.graph.clearDevice();
    drawPlate(c, true);
    s.grab(kPlate);
}

}  // namespace

std::vector<ArtFile> rows() {
    return {{"MAZE.PIC", ArtKind::Picture, kMode640x480x16, drawMaze},
            {"MAZE.IMG", ArtKind::ImageSet, kMode640x480x16, drawImages}};
}

}  // namespace vt::artwork::maze_art
