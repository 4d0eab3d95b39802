// The finger-paint section's artwork, PAPER3.IMG: image 1, the 318x180
// sheet of cold-pressed paper in the paper's sixteen shades (registers
// 16-31: its grain is the shade every paint takes on it), and image 2, the
// 318x18 tool bar: four paint pots, the fine and the broad brush and the
// paper-coloured eraser each on a white card whose edge the section's
// frame marks, then CLEAR and QUIT. Drawn in the section's own colours
// (paint_rules.h), the frames and zones where paint_layout.h puts them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "demo/sections/paint/paint_layout.h"
#include "demo/sections/paint/paint_palette.h"
#include "tools/artwork/art_table.h"
#include "tools/artwork/canvas.h"

namespace vt::artwork::paint_art {

namespace {

using namespace graphics;
using namespace vtshow::paint;

int family(int f, int shade) { return colourOf(f, std::clamp(shade, 0, 15)); }
// Mid greys for the bar and the buttons: paper and black mixed.
int bevel(int shade) { return family(6, shade); }

void setPaintPalette(Graph& g) {
    const auto& table = kPalette;
    for (int i = 0; i < 256; ++i) g.setRgbPalette(i, table[size_t(i)].red, table[size_t(i)].green, table[size_t(i)].blue);
}

// ---- The paper ---------------------------------------------------------------------
// Value noise: a smooth hill pattern of one scale from a hash of the grid.
double hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double smooth(double t) { return t * t * (3 - 2 * t); }
double noise(double x, double y, int seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = smooth(x - ix), fy = smooth(y - iy);
    const double a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed), c = hash(ix, iy + 1, seed),
                 d = hash(ix + 1, iy + 1, seed);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// The paper's shade at a pixel: mostly light, with broad soft clouds, the
// pitted grain of cold-pressed paper and the odd fibre.
std::vector<int> paperShades() {
    std::vector<int> shades(size_t(kPaperWidth * kPaperHeight));
    for (int y = 0; y < kPaperHeight; ++y)
        for (int x = 0; x < kPaperWidth; ++x) {
            const double clouds = noise(x / 37.0, y / 29.0, 1) - 0.5;
            const double grain = noise(x / 2.6, y / 2.3, 2) - 0.5;
            const double pits = noise(x / 1.3, y / 1.4, 3);
            double v = 12.6 + 2.4 * clouds + 3.2 * grain - (pits > 0.86 ? 3.0 : 0.0);
            shades[size_t(y * kPaperWidth + x)] = std::clamp(int(std::lround(v)), 3, 15);
        }
    // Fibres: short light and dark hairs.
    for (int i = 0; i < 140; ++i) {
        const int startX = int(hash(i, 0, 7) * kPaperWidth), startY = int(hash(i, 1, 7) * kPaperHeight);
        const double a = hash(i, 2, 7) * 3.14159, length = 3 + hash(i, 3, 7) * 6;
        const int delta = hash(i, 4, 7) < 0.7 ? -2 : 2;
        for (int t = 0; t < int(length); ++t) {
            const int x = startX + int(std::lround(t * std::cos(a))), y = startY + int(std::lround(t * std::sin(a)));
            if (x < 0 || x >= kPaperWidth || y < 0 || y >= kPaperHeight) continue;
            int& s = shades[size_t(y * kPaperWidth + x)];
            s = std::clamp(s + delta, 3, 15);
        }
    }
    return shades;
}

void drawPaper(Canvas& c) {
    const std::vector<int> shades = paperShades();
    for (int y = 0; y < kPaperHeight; ++y)
        for (int x = 0; x < kPaperWidth; ++x)
            c.pixel(kPaperX + x, kPaperY + y, family(kPaperPaint, shades[size_t(y * kPaperWidth + x)]));
}

// ---- The tool bar -----------------------------------------------------------------------
Rect rectOf(const Frame& f) { return {f.left, f.top, f.right, f.bottom}; }
Rect inset(const Rect& r, int n) { return {r.left + n, r.top + n, r.right - n, r.bottom - n}; }

// A white card whose edge is where the frame goes.
void card(Canvas& c, const Frame& f) { c.box(rectOf(f), kWhite); }

// A dab of paint: a wobbly blob lit from the top left, with a splash
// beside it.
void paintDab(Canvas& c, const Frame& f, int paint) {
    const Rect face = inset(rectOf(f), 2);
    const double cx = (face.left + face.right) / 2.0, cy = (face.top + face.bottom) / 2.0 - 0.5;
    const auto blob = [&](double bx, double by, double radius, double wobble) {
        for (int y = face.top; y <= face.bottom; ++y)
            for (int x = face.left; x <= face.right; ++x) {
                const double dx = x - bx, dy = y - by, d = std::hypot(dx, dy);
                const double a = std::atan2(dy, dx);
                const double edge = radius + wobble * (0.8 * std::sin(3 * a + paint) + 0.5 * std::sin(5 * a - paint));
                if (d > edge) continue;
                // Shaded from the light at the top left; a shine near it.
                const double lit = -(dx + dy) / (1.4 * edge);
                int shade = 8 + int(std::lround(6 * lit));
                if (std::hypot(dx + 0.35 * edge, dy + 0.4 * edge) < 0.22 * edge) shade = 15;
                c.pixel(x, y, family(paint, shade));
            }
    };
    blob(cx, cy, 6.2, 1.0);
    blob(cx + 8.5, cy + 4, 1.4, 0.2);
    blob(cx - 8, cy - 4, 1.0, 0.1);
}

// A brush's stroke across its card in black paint: a thin line for the
// fine brush, a wide band for the broad one.
void strokeSample(Canvas& c, const Frame& f, bool broad) {
    const Rect face = inset(rectOf(f), 2);
    const double half = broad ? 2.7 : 0.6;
    for (int x = face.left + 1; x <= face.right - 1; ++x) {
        const double mid = (face.top + face.bottom) / 2.0 + 2.6 * std::sin((x - face.left) * 0.3);
        for (int y = face.top; y <= face.bottom; ++y)
            if (std::abs(y - mid) <= half) c.pixel(x, y, family(kBlackPaint, 3 + (x * 3 + y) % 4));
    }
}

// The eraser's card: the paper's colour with its name.
void eraser(Canvas& c, const Frame& f) {
    const Rect face = inset(rectOf(f), 2);
    for (int y = face.top; y <= face.bottom; ++y)
        for (int x = face.left; x <= face.right; ++x)
            c.pixel(x, y, family(kPaperPaint, 11 + int(std::lround(3 * noise(x / 1.7, y / 1.5, 5)))));
    c.frame(face, family(kPaperPaint, 4));
    c.textLeft((face.left + face.right) / 2 - 19, face.top + 4, "ERASE", DefaultFont, 1, 1, kBlack);
}

// A raised grey button with its word.
void wordButton(Canvas& c, const Rect& r, std::string_view word) {
    c.raised(r, bevel(10), kWhite, bevel(2), 1);
    c.text((r.left + r.right) / 2 + 1, r.top + 2, word, SmallFont, 1, 1, kBlack, true);
}

void drawToolBar(Canvas& c) {
    const Rect bar{kToolBarX, kToolBarY, kToolBarX + kToolBarWidth - 1, kToolBarY + kToolBarHeight - 1};
    c.box(bar, bevel(8));
    c.line(bar.left, bar.top, bar.right, bar.top, bevel(12));
    for (int paint = kBlackPaint; paint <= kGreenPaint; ++paint) {
        card(c, paintFrame(paint));
        paintDab(c, paintFrame(paint), paint);
    }
    for (int brush : {kFineBrush, kBroadBrush}) card(c, brushFrame(brush));
    for (int brush : {kFineBrush, kBroadBrush}) strokeSample(c, brushFrame(brush), brush == kBroadBrush);
    card(c, paintFrame(kPaperPaint));
    eraser(c, paintFrame(kPaperPaint));
    wordButton(c, Rect{235, 184, 275, 197}, "CLEAR");
    wordButton(c, Rect{281, 184, 316, 197}, "QUIT");
}

// ---- The file ------------------------------------------------------------------------------
void drawPaperImages(ArtScreen& s) {
    setPaintPalette(s.graph);
    drawPaper(s.canvas);
    s.grab(Rect{kPaperX, kPaperY, kPaperX + kPaperWidth - 1, kPaperY + kPaperHeight - 1});
    drawToolBar(s.canvas);
    s.grab(Rect{kToolBarX, kToolBarY, kToolBarX + kToolBarWidth - 1, kToolBarY + kToolBarHeight - 1});
}

}  // namespace

std::vector<ArtFile> rows() { return {{"PAPER3.IMG", ArtKind::ImageSet, kMode320x200x256, drawPaperImages}}; }

}  // namespace vt::artwork::paint_art
