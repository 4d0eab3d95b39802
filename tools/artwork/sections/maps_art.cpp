// The map quiz's artwork, 320x200 in 256 colours: the map menu (both maps
// side by side under a dark title strip), the United States and Europe
// (each item filled in a colour of its own from the outlines of
// map_outlines.h, the normal markers in place, a quit button), the score
// screen and MAPOVLY.IMG (markers 1-10, lit markers 11-20, right counts
// 21-31, wrong counts 32-42). Every map is checked against the section's
// item tables as it is drawn (map_layout_check.h): a problem stops the
// build.
#include <algorithm>
#include <cstdint>
#include <array>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "demo/sections/maps/map_items.h"
#include "tools/artwork/art_table.h"
#include "tools/artwork/sections/map_layout_check.h"
#include "tools/artwork/sections/map_outlines.h"

namespace vt::artwork::maps_art {

using namespace graphics;
using vtshow::maps::kEuropeMap;
using vtshow::maps::kMarkerSizes;
using vtshow::maps::kUsaMap;
using vtshow::maps::QuizMap;

namespace {

// Colour numbers. 0, 16 and 125 are the quiz's own: the text strips it
// erases, its question and message text, the map menu's title.
enum : int {
    kStrip = 0,
    kSea = 1,
    kGraticule = 2,
    kShore = 3,
    kLand = 4,
    kEdge = 5,         // outlines of boxes and frames
    kFrame = 6,        // the insets' frames
    kLeader = 7,       // callout leader lines
    kMarkerEdge = 8,
    kMarkerRed = 9,
    kMarkerRedLight = 10,
    kMarkerLit = 11,
    kMarkerLitLight = 12,
    kText = 16,
    kButtonFace = 17,
    kButtonLight = 18,
    kButtonDark = 19,
    kCard = 20,        // the menu's and the score's panels
    kCardLight = 21,
    kCardDark = 22,
    kRight = 23,       // the score's greens and reds
    kRightLight = 24,
    kWrong = 25,
    kWrongLight = 26,
    kDim = 27,         // an unlit dot of the score
    kGold = 28,
    kBorder = 29,      // the land between items
    kUsaFirst = 32,    // item k of the United States: 31 + k
    kEuropeFirst = 96, // item k of Europe: 95 + k
    kTitle = 125,
    kSkyFirst = 128,   // a background gradient, 64 steps
    kSkySteps = 64,
};

struct Rgb {
    int r, g, b;  // 0-63
};

// The fixed colours; the items' colours are chosen per map so that
// neighbours differ (itemColours).
void setColours(Graph& g) {
    for (int i = 0; i < 256; ++i) g.setRgbPalette(i, 0, 0, 0);
    const std::array<std::pair<int, Rgb>, 28> fixed{{
        {kStrip, {3, 5, 14}},         {kSea, {12, 24, 42}},         {kGraticule, {16, 29, 46}},
        {kShore, {20, 35, 52}},       {kLand, {44, 42, 36}},        {kEdge, {6, 8, 14}},
        {kFrame, {40, 46, 56}},       {kLeader, {50, 52, 56}},      {kMarkerEdge, {4, 4, 8}},
        {kMarkerRed, {54, 8, 8}},     {kMarkerRedLight, {63, 36, 30}}, {kMarkerLit, {63, 54, 6}},
        {kMarkerLitLight, {63, 63, 44}}, {kText, {63, 63, 63}},     {kButtonFace, {46, 12, 12}},
        {kButtonLight, {60, 30, 28}}, {kButtonDark, {24, 4, 4}},    {kCard, {8, 14, 28}},
        {kCardLight, {24, 34, 52}},   {kCardDark, {2, 4, 10}},      {kRight, {12, 44, 16}},
        {kRightLight, {36, 60, 36}},  {kWrong, {50, 10, 10}},       {kWrongLight, {63, 34, 30}},
        {kDim, {14, 18, 26}},         {kGold, {63, 52, 16}},        {kTitle, {63, 52, 16}},
        {kBorder, {34, 32, 27}},
    }};
    for (const auto& [i, c] : fixed) g.setRgbPalette(i, c.r, c.g, c.b);
    // Night blue at the top to a deep teal at the bottom.
    for (int i = 0; i < kSkySteps; ++i)
        g.setRgbPalette(kSkyFirst + i, 3 + i * 5 / kSkySteps, 6 + i * 14 / kSkySteps, 16 + i * 16 / kSkySteps);
}

// The pastel colours of a political map.
constexpr std::array<Rgb, 7> kPastels{{
    {60, 50, 32}, {42, 55, 38}, {58, 42, 42}, {44, 47, 60}, {60, 58, 38}, {52, 44, 58}, {40, 56, 55},
}};

// ---- The maps as drawn from their outlines --------------------------------

struct Outlines {
    const QuizMap& map;
    int firstColour;
    std::span<const int16_t> points;
    std::span<const OutlineRing> rings;
    std::span<const int16_t> graticulePoints;
    std::span<const OutlineLine> graticule;
    std::span<const Callout> callouts;
};

const Outlines& usaOutlines() {
    static const Outlines o{kUsaMap, kUsaFirst, kUsaPoints, kUsaRings, kUsaGraticulePoints, kUsaGraticule, kUsaCallouts};
    return o;
}

const Outlines& europeOutlines() {
    static const Outlines o{kEuropeMap, kEuropeFirst, kEuropePoints, kEuropeRings, kEuropeGraticulePoints,
                            kEuropeGraticule, {}};
    return o;
}

// Map pixels to screen pixels: the map's pixel (left, top) at (x, y),
// scaled by num/den; the default is the map itself.
struct Placement {
    int x = 0, y = 0, num = 1, den = 1, left = 0, top = 0;
    Point at(int px, int py) const {
        return {x + ((px - left) * num + den / 2) / den, y + ((py - top) * num + den / 2) / den};
    }
};

// The map's panel: the question strip above, the message strip below.
constexpr Rect kPanel{0, 16, 319, 175};

// The insets of the United States: their frames are the items' zones.
constexpr std::array<int, 2> kUsaInsets{4, 5};  // Hawaii, Alaska

void fillRing(Graph& g, std::span<const int16_t> points, const OutlineRing& ring, const Placement& at, int colour) {
    std::vector<Point> poly;
    for (int i = 0; i < ring.count; ++i) {
        const size_t p = 2 * (size_t(ring.first) + size_t(i));
        poly.push_back(at.at(points[p], points[p + 1]));
    }
    poly.push_back(poly.front());
    g.setFillStyle(SolidFill, colour);
    g.setColor(colour);
    g.fillPoly(poly);
}

// The screen's colour numbers, read from video memory (mode 13h).
MapPixels readScreen(ArtScreen& s) {
    MapPixels p;
    p.colour = s.guest.mem().read(FarPtr(0xA000, 0), 320 * 200);
    return p;
}

void writeScreen(ArtScreen& s, const MapPixels& p) { s.guest.mem().write(FarPtr(0xA000, 0), p.colour); }

bool isSea(int c) { return c == kSea || c == kGraticule; }
bool isGround(int c) { return c == kLand || c == kBorder || (c >= kUsaFirst && c < kTitle); }

// Sea pixels beside land turn to a lighter shore, inside `area`.
void drawShore(ArtScreen& s, const Rect& area) {
    const MapPixels before = readScreen(s);
    MapPixels after = before;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            if (!isSea(before.at(x, y))) continue;
            bool beside = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= area.left && nx <= area.right && ny >= area.top && ny <= area.bottom && isGround(before.at(nx, ny)))
                    beside = true;
            }
            if (beside) after.colour[size_t(y * 320 + x)] = kShore;
        }
    writeScreen(s, after);
}

// Sea, graticule, the land that is no item, the land between items and the
// items, at `at` (the rings come in that order).
void drawMapBody(ArtScreen& s, const Outlines& o, const Placement& at) {
    Graph& g = s.graph;
    for (const OutlineLine& line : o.graticule) {
        g.setColor(kGraticule);
        for (int i = 0; i + 1 < line.count; ++i) {
            const size_t p = 2 * (size_t(line.first) + size_t(i));
            const Point a = at.at(o.graticulePoints[p], o.graticulePoints[p + 1]);
            const Point b = at.at(o.graticulePoints[p + 2], o.graticulePoints[p + 3]);
            g.line(a.x, a.y, b.x, b.y);
        }
    }
    for (const OutlineRing& ring : o.rings)
        fillRing(g, o.points, ring, at,
                 ring.item == 0 ? kLand : ring.item == kBetweenItems ? kBorder : o.firstColour + ring.item - 1);
}

// The callouts' leaders, under the land so that they end at the coast.
void drawLeaders(Canvas& c, const Outlines& o) {
    for (const Callout& k : o.callouts) c.line(k.fromX, k.fromY, k.toX, k.toY, kLeader);
}

// Capital letters five pixels tall, three wide but for I, M, N and W: a
// callout box's label. Each row is a string, '#' a pixel.
struct TinyGlyph {
    char letter;
    std::array<std::string_view, 5> rows;
};
constexpr std::array<TinyGlyph, 26> kTinyFont{{
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"#", "#", "#", "#", "#"}},           {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},
}};

const TinyGlyph& tinyGlyph(char letter) {
    for (const TinyGlyph& g : kTinyFont)
        if (g.letter == letter) return g;
    throw std::runtime_error(std::string("no tiny letter ") + letter);
}

// The width of `text` in tiny letters, a pixel apart.
int tinyWidth(std::string_view text) {
    int w = -1;
    for (char ch : text) w += int(tinyGlyph(ch).rows[0].size()) + 1;
    return std::max(w, 0);
}

// `text` in tiny letters with its top-left pixel at (x, y).
void drawTiny(Canvas& c, int x, int y, std::string_view text, int colour) {
    for (char ch : text) {
        const TinyGlyph& g = tinyGlyph(ch);
        for (int row = 0; row < 5; ++row)
            for (size_t col = 0; col < g.rows[size_t(row)].size(); ++col)
                if (g.rows[size_t(row)][col] == '#') c.pixel(x + int(col), y + row, colour);
        x += int(g.rows[0].size()) + 1;
    }
}

// The callouts' boxes: each fills its zone in its item's colour, with an
// outline round it outside the zone and its label beside the place of its
// marker, a pixel to the right of it and at least a pixel inside the box; a
// label that does not fit stops the drawing.
void drawCallouts(Canvas& c, const Outlines& o) {
    for (const Callout& k : o.callouts) {
        c.frame(Rect{k.x1 - 1, k.y1 - 1, k.x2 + 1, k.y2 + 1}, kEdge);
        c.box(Rect{k.x1, k.y1, k.x2, k.y2}, o.firstColour + k.item - 1);
        const auto& item = o.map.items[size_t(k.item - 1)];
        const int x = item.markerX + kMarkerSizes.at(size_t(item.marker - 1)).width + 1, y = item.markerY;
        if (x + tinyWidth(k.label) > k.x2 || y + 5 > k.y2)
            throw std::runtime_error(std::string("the label ") + k.label + " does not fit its callout box");
        drawTiny(c, x, y, k.label, kEdge);
    }
}

// The items' colours: from kPastels, neighbours (items whose pixels come
// within kNear pixels of each other on the map as drawn: the land between
// them keeps them apart) never alike, most-connected items chosen first.
void itemColours(ArtScreen& s, const Outlines& o) {
    constexpr int kNear = 6;
    const int n = int(o.map.items.size());
    s.graph.clearDevice();
    drawMapBody(s, o, {});
    const MapPixels p = readScreen(s);
    std::vector<std::set<int>> next(size_t(n) + 1);
    const auto item = [&](int c) { return c >= o.firstColour && c < o.firstColour + n ? c - o.firstColour + 1 : 0; };
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const int a = item(p.at(x, y));
            if (!a) continue;
            for (int ny = y; ny <= std::min(y + kNear, 199); ++ny)
                for (int nx = std::max(x - kNear, 0); nx <= std::min(x + kNear, 319); ++nx) {
                    const int b = item(p.at(nx, ny));
                    if (b && b != a) {
                        next[size_t(a)].insert(b);
                        next[size_t(b)].insert(a);
                    }
                }
        }
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) order[size_t(k)] = k + 1;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return next[size_t(a)].size() > next[size_t(b)].size(); });
    std::vector<int> chosen(size_t(n) + 1, -1);
    std::array<int, kPastels.size()> used{};
    for (int k : order) {
        // The least used colour no neighbour has (the first, when all have one).
        int pick = 0, fewest = INT32_MAX;
        for (int c = 0; c < int(kPastels.size()); ++c) {
            const bool taken = std::any_of(next[size_t(k)].begin(), next[size_t(k)].end(),
                                           [&](int j) { return chosen[size_t(j)] == c; });
            if (!taken && used[size_t(c)] < fewest) {
                pick = c;
                fewest = used[size_t(c)];
            }
        }
        chosen[size_t(k)] = pick;
        ++used[size_t(pick)];
        const Rgb& rgb = kPastels[size_t(pick)];
        s.graph.setRgbPalette(o.firstColour + k - 1, rgb.r, rgb.g, rgb.b);
    }
    s.graph.clearDevice();
}

// ---- Markers, buttons, counts ---------------------------------------------

// Marker image 1-10, normal or lit, with its top-left pixel at (x, y): a
// small square badge, a dark rim around a red (lit: golden) face with a
// bright top-left edge.
void drawMarker(Canvas& c, int x, int y, int image, bool lit) {
    const auto size = kMarkerSizes[size_t(image - 1)];
    const Rect r{x, y, x + size.width - 1, y + size.height - 1};
    c.box(r, kMarkerEdge);
    const Rect face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    c.box(face, lit ? kMarkerLit : kMarkerRed);
    const int light = lit ? kMarkerLitLight : kMarkerRedLight;
    c.line(face.left, face.top, face.right - (face.width() > 2 ? 1 : 0), face.top, light);
    if (face.height() > 2) c.line(face.left, face.top, face.left, face.bottom - 1, light);
}

// The quit button, the same place on both maps: inside both quit zones and
// above the message lines.
constexpr Rect kQuitButton{279, 158, 318, 174};

void drawQuitButton(Canvas& c) {
    c.raised(kQuitButton, kButtonFace, kButtonLight, kButtonDark, 2);
    c.text((kQuitButton.left + kQuitButton.right) / 2 + 1, kQuitButton.top + 5, "Quit", DefaultFont, 1, 1, kText);
}

// The score's images: c right answers (a green count over ten dots) and w
// wrong ones (a red count); the picture frames them.
constexpr int kRightWidth = 64, kRightHeight = 52, kWrongWidth = 48, kWrongHeight = 34;
constexpr int kRightX = 76, kRightY = 72, kWrongX = 209, kWrongY = 81;

void drawRightCount(Canvas& c, int x, int y, int count) {
    const Rect r{x, y, x + kRightWidth - 1, y + kRightHeight - 1};
    c.sunken(r, kCardDark, kCardLight, kEdge, 1);
    c.text(x + kRightWidth / 2, y + 4, std::to_string(count), SmallFont, 4, 1, kRightLight, true);
    for (int i = 0; i < 10; ++i) {
        const int dx = x + 3 + i * 6, dy = y + kRightHeight - 9;
        c.box(Rect{dx, dy, dx + 4, dy + 4}, i < count ? kRight : kDim);
        if (i < count) c.pixel(dx + 1, dy + 1, kRightLight);
    }
}

void drawWrongCount(Canvas& c, int x, int y, int count) {
    const Rect r{x, y, x + kWrongWidth - 1, y + kWrongHeight - 1};
    c.sunken(r, kCardDark, kCardLight, kEdge, 1);
    c.text(x + kWrongWidth / 2, y + 2, std::to_string(count), SmallFont, 3, 1, count ? kWrongLight : kDim, true);
}

// ---- Backgrounds ------------------------------------------------------------

void drawSky(Canvas& c) {
    for (int y = 0; y < 200; ++y) c.line(0, y, 319, y, kSkyFirst + y * kSkySteps / 200);
}

// A card: a dark panel with a light rim.
void drawCard(Canvas& c, const Rect& r) {
    c.box(r, kCardLight);
    c.box(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kCard);
}

// ---- The pictures ------------------------------------------------------------

// A whole map and its check against the item table.
void drawMap(ArtScreen& s, const Outlines& o) {
    setColours(s.graph);
    itemColours(s, o);
    Canvas& c = s.canvas;
    c.box(Rect{0, 0, 319, 199}, kStrip);
    c.box(kPanel, kSea);
    const bool usa = &o.map == &kUsaMap;
    if (usa)
        for (int k : kUsaInsets) c.box(rectOf(o.map.items[size_t(k - 1)].zone), kSea);
    drawLeaders(c, o);
    drawMapBody(s, o, {});
    drawShore(s, kPanel);
    if (usa)
        for (int k : kUsaInsets) {
            const Rect frame = rectOf(o.map.items[size_t(k - 1)].zone);
            drawShore(s, Rect{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1});
        }
    drawCallouts(c, o);
    if (usa)
        for (int k : kUsaInsets) c.frame(rectOf(o.map.items[size_t(k - 1)].zone), kFrame);
    const MapPixels items = readScreen(s);

    for (const auto& item : o.map.items) drawMarker(c, item.markerX, item.markerY, item.marker, false);
    drawQuitButton(c);
    const std::vector<std::string> problems = checkMapLayout(o.map, o.firstColour, items, readScreen(s));
    if (!problems.empty()) {
        std::string all = std::string(o.map.picture) + " does not match its item table:";
        for (const std::string& p : problems) all += "\n  " + p;
        throw std::runtime_error(all);
    }
}

void drawUsaMap(ArtScreen& s) { drawMap(s, usaOutlines()); }
void drawEuropeMap(ArtScreen& s) { drawMap(s, europeOutlines()); }

// A map for the menu: `from`, a part of the map as wide for its height as
// `window`, drawn scaled into `window` with its shores; the screen is read
// back, so that only the window is taken.
MapPixels thumbnail(ArtScreen& s, const Outlines& o, const Rect& from, const Rect& window) {
    s.graph.clearDevice();
    s.canvas.box(window, kSea);
    drawMapBody(s, o, {window.left, window.top, window.width(), from.width(), from.left, from.top});
    drawShore(s, window);
    return readScreen(s);
}

// The map menu: both maps on cards, the left half choosing the United
// States and the right half Europe, a gold rule on the middle column that
// chooses nothing, the title strip left for the company's name. Each map
// fills a sea window at its card's top: the whole United States screen with
// its insets, and the part of Europe's panel that holds its items.
void drawMapMenu(ArtScreen& s) {
    setColours(s.graph);
    // Both maps' item colours, each chosen on its own drawing.
    itemColours(s, usaOutlines());
    itemColours(s, europeOutlines());
    struct Card {
        const Outlines& map;
        const char* title;
        int left;
        Rect from;
    };
    const std::array<Card, 2> cards{{{usaOutlines(), "United States", 6, Rect{0, 0, 319, 199}},
                                     {europeOutlines(), "Europe", 167, Rect{32, kPanel.top, 287, kPanel.bottom}}}};
    std::array<MapPixels, 2> maps;
    const auto windowOf = [](const Card& card) { return Rect{card.left + 2, 26, card.left + 145, 115}; };
    for (size_t i = 0; i < cards.size(); ++i) maps[i] = thumbnail(s, cards[i].map, cards[i].from, windowOf(cards[i]));

    Canvas& c = s.canvas;
    drawSky(c);
    c.box(Rect{0, 0, 319, 17}, kStrip);
    c.line(0, 18, 319, 18, kGold);
    c.line(160, 19, 160, 199, kGold);
    for (const Card& card : cards) drawCard(c, Rect{card.left, 24, card.left + 147, 146});
    MapPixels menu = readScreen(s);
    for (size_t i = 0; i < cards.size(); ++i) {
        const Rect w = windowOf(cards[i]);
        for (int y = w.top; y <= w.bottom; ++y)
            for (int x = w.left; x <= w.right; ++x) menu.colour[size_t(y * 320 + x)] = maps[i].at(x, y);
    }
    writeScreen(s, menu);
    for (const Card& card : cards) c.text(card.left + 74, 124, card.title, SmallFont, 2, 1, kText, true);
    c.text(80, 158, "Touch the left half", SmallFont, 1, 1, kText);
    c.text(80, 170, "for the 50 states", SmallFont, 1, 1, kFrame);
    c.text(240, 158, "Touch the right half", SmallFont, 1, 1, kText);
    c.text(240, 170, "for 26 countries", SmallFont, 1, 1, kFrame);
}

// The score screen: a title, a card for the right answers (a tick) and one
// for the wrong ones (a cross), each framing its count's place.
void drawScore(ArtScreen& s) {
    setColours(s.graph);
    Canvas& c = s.canvas;
    drawSky(c);
    c.text(160, 2, "Your Score", GothicFont, 1, 1, kGold, true);
    const Rect right{kRightX - 12, kRightY - 30, kRightX + kRightWidth + 11, kRightY + kRightHeight + 12};
    const Rect wrong{kWrongX - 14, kWrongY - 39, kWrongX + kWrongWidth + 13, kWrongY + kWrongHeight + 21};
    drawCard(c, right);
    drawCard(c, wrong);
    // A tick and a cross beside the captions.
    c.thickLine(right.left + 10, right.top + 14, right.left + 14, right.top + 19, kRightLight, 2);
    c.thickLine(right.left + 14, right.top + 19, right.left + 22, right.top + 8, kRightLight, 2);
    c.textLeft(right.left + 28, right.top + 9, "Right", SmallFont, 3, 2, kText, true);
    c.thickLine(wrong.left + 9, wrong.top + 9, wrong.left + 18, wrong.top + 18, kWrongLight, 2);
    c.thickLine(wrong.left + 18, wrong.top + 9, wrong.left + 9, wrong.top + 18, kWrongLight, 2);
    c.textLeft(wrong.left + 24, wrong.top + 9, "Wrong", SmallFont, 3, 2, kText, true);
    drawRightCount(c, kRightX, kRightY, 0);
    drawWrongCount(c, kWrongX, kWrongY, 0);
    c.text(160, 178, "Touch the screen to go on", SmallFont, 3, 2, kText);
}

// MAPOVLY.IMG, each image drawn alone and grabbed.
void drawOverlay(ArtScreen& s) {
    setColours(s.graph);
    Canvas& c = s.canvas;
    for (bool lit : {false, true})
        for (int m = 1; m <= vtshow::maps::kMarkerImages; ++m) {
            s.graph.clearDevice();
            drawMarker(c, 10, 10, m, lit);
            const auto size = kMarkerSizes[size_t(m - 1)];
            s.grab(Rect{10, 10, 10 + size.width - 1, 10 + size.height - 1});
        }
    for (int n = 0; n <= 10; ++n) {
        s.graph.clearDevice();
        drawRightCount(c, 10, 10, n);
        s.grab(Rect{10, 10, 10 + kRightWidth - 1, 10 + kRightHeight - 1});
    }
    for (int n = 0; n <= 10; ++n) {
        s.graph.clearDevice();
        drawWrongCount(c, 10, 10, n);
        s.grab(Rect{10, 10, 10 + kWrongWidth - 1, 10 + kWrongHeight - 1});
    }
}

}  // namespace

std::vector<ArtFile> rows() {
    return {{"MAPMENU.PIC", ArtKind::Picture, kMode320x200x256, drawMapMenu},
            {"USAMAP.PIC", ArtKind::Picture, kMode320x200x256, drawUsaMap},
            {"EUROMAP.PIC", ArtKind::Picture, kMode320x200x256, drawEuropeMap},
            {"MAPSCORE.PIC", ArtKind::Picture, kMode320x200x256, drawScore},
            {"MAPOVLY.IMG", ArtKind::ImageSet, kMode320x200x256, drawOverlay}};
}

}  // namespace vt::artwork::maps_art
