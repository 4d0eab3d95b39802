// The piano's artwork, 640x480 in 16 colours: PIANO.PIC, a keyboard of 26
// keys in black lacquer under a music desk, and PIANO.IMG (image 1 a black
// key pressed, 2-28 the parts of the white keys pressed).
//
// Every key is drawn exactly on its zones of the section's key table: a
// black key fills its zone, a white key the rest of its zones with the line
// that parts it from its left neighbour on the first column of its zone. A
// pressed key is darker and sunk at its front. The images are cut from the
// keyboard drawn with that key pressed, at the places the key table gives:
// each part reaches as far right and down as the key changes there, so a
// part may carry unchanged pixels of a neighbour with it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/sections/piano/piano_keys.h"
#include "tools/artwork/art_table.h"
#include "tools/artwork/sections/piano_colours.h"
#include "tools/artwork/sections/piano_layout_check.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::artwork::piano_art {

using namespace graphics;
using namespace vtshow::piano;

namespace {

constexpr std::array<Rgb, 16> kColours{{
    {0, 0, 0},     {5, 5, 8},     {58, 46, 16},  {40, 6, 9},    {60, 57, 47},  {62, 61, 56},
    {50, 49, 44},  {26, 26, 26},  {11, 11, 13},  {3, 3, 4},     {20, 20, 23},  {50, 47, 38},
    {39, 36, 28},  {30, 16, 7},   {20, 22, 30},  {63, 63, 63},
}};

void setColours(Graph& g) { setOwnColours(g, kColours); }

// ---- The keys -------------------------------------------------------------------

// Nothing of a key changes above this row when it is pressed.
constexpr int kPressedTop = 222;

// A white key's first column: where its full-width zone starts (the line
// that parts it from the key on its left); -1 for the key at the edge.
int firstColumn(int key) {
    for (const TouchZone& z : kKeyZones)
        if (z.kind == kKeyKind && z.value == key && z.y2 == kKeysBottom) return z.x1 == 0 ? -1 : z.x1;
    return -1;
}

const TouchZone& blackZone(int key) {
    for (const TouchZone& z : kKeyZones)
        if (z.kind == kKeyKind && z.value == key) return z;
    throw std::logic_error("no zone for key " + std::to_string(key));
}

int whitePixel(int key, int x, int y, bool pressed) {
    const int first = firstColumn(key);
    if (x == first || y == kKeysBottom) return kParting;
    if (y < 218) return kIvoryShade;  // in the felt's shade
    if (pressed && y >= kPressedTop) {
        if (y < 228 || y >= kKeysBottom - 3) return kPressedShade;
        return kPressedIvory;
    }
    if (y >= kKeysBottom - 7) return kIvoryShade;  // the front edge
    if (x == first + 1) return kWhite;             // light along the parting line
    return kIvory;
}

int blackPixel(int key, int x, int y, bool pressed) {
    const TouchZone& z = blackZone(key);
    if (y == z.y2) return kBlack;
    if (x < z.x1 + 4) return kBlackLight;
    if (x > z.x2 - 4) return kBlackDark;
    const bool down = pressed && y >= kPressedTop;
    if (y >= (down ? 322 : 314)) return kBlackLight;  // the front slope, shorter when pressed
    if (down) return kBlackDark;
    if (x == z.x1 + 5 && y >= 216 && y <= 306) return kBlackLight;  // the lacquer's gleam
    return kBlackFace;
}

// The keyboard, key `pressed` down (0: none).
void drawKeys(Screen16& s, int pressed) {
    for (int y = kKeysTop; y <= kKeysBottom; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x) {
            const int key = keyAt(x, y);
            if (!key) continue;
            s.set(x, y, kPianoKeys[size_t(key - 1)].black ? blackPixel(key, x, y, key == pressed)
                                                           : whitePixel(key, x, y, key == pressed));
        }
}

// ---- The case ---------------------------------------------------------------------

// A few bars of a tune on the desk: note heads by staff step (0 the bottom
// line, each step a line or space up).
constexpr std::array<int, 15> kTune{1, 1, 2, 3, 3, 2, 1, 0, -1, -1, 0, 1, 1, 0, 0};

void drawSheet(Canvas& c, const Rect& page, int first, int count) {
    c.box(page, kPaper);
    c.frame(page, kParting);
    c.line(page.right + 1, page.top + 2, page.right + 1, page.bottom + 1, kBlack);
    c.line(page.left + 2, page.bottom + 1, page.right + 1, page.bottom + 1, kBlack);
    for (int system = 0; system < 2; ++system) {
        const int bottom = page.top + 46 + system * 50;
        for (int l = 0; l < 5; ++l) c.line(page.left + 10, bottom - 6 * l, page.right - 10, bottom - 6 * l, kParting);
        c.line(page.left + 10, bottom - 24, page.left + 10, bottom, kBlack);
        c.line(page.right - 10, bottom - 24, page.right - 10, bottom, kBlack);
        const int spacing = (page.width() - 40) / count;
        for (int i = 0; i < count; ++i) {
            const int step = kTune[size_t((first + i + system * count) % int(kTune.size()))];
            const int x = page.left + 26 + i * spacing, y = bottom - 3 * step;
            c.oval(x, y, 3, 2, kBlack);
            c.line(x + 3, y, x + 3, y - 16, kBlack);
            if (step < 0) c.line(x - 5, bottom + 6, x + 5, bottom + 6, kBlack);  // a ledger line
            if (i % 4 == 3) c.line(x + spacing / 2 + 2, bottom - 24, x + spacing / 2 + 2, bottom, kBlack);
        }
    }
}

void drawCase(Canvas& c) {
    // Black lacquer with the gleam of its edges, the music desk in wood.
    c.box(Rect{0, 0, 639, kKeysTop - 1}, kLacquer);
    c.box(Rect{0, 0, 639, 6}, kBlack);
    c.line(0, 8, 639, 8, kSheen);
    c.line(0, 180, 639, 180, kSheen);
    const Rect desk{70, 14, 570, 164};
    c.box(desk, kWood);
    c.frame(desk, kBlack);
    c.line(desk.left + 1, desk.top + 1, desk.right - 1, desk.top + 1, kSheen);
    drawSheet(c, Rect{92, 22, 314, 148}, 0, 8);
    drawSheet(c, Rect{326, 22, 548, 148}, 8, 8);
    c.text(203, 26, "Touch a key to play it,", SmallFont, 1, 1, kParting);
    c.text(437, 26, "slide to run over the keys", SmallFont, 1, 1, kParting);
    // The ledge the sheets stand on.
    c.box(Rect{desk.left - 6, 160, desk.right + 6, 170}, kWood);
    c.line(desk.left - 6, 160, desk.right + 6, 160, kGold);
    c.frame(Rect{desk.left - 6, 160, desk.right + 6, 170}, kBlack);
    // The fallboard with its gold line, the red felt over the keys.
    c.box(Rect{0, 184, 639, 205}, kBlack);
    c.box(Rect{0, 186, 639, 203}, kLacquer);
    c.line(0, 187, 639, 187, kSheen);
    c.line(0, 199, 639, 199, kGold);
    c.box(Rect{0, 206, 639, kKeysTop - 1}, kFelt);
    c.line(0, kKeysTop - 1, 639, kKeysTop - 1, kBlack);
}

// The key slip under the keys: lacquer, a gold line, the quit button's
// frame where the section writes "Quit".
constexpr Rect kQuitButton{556, 430, 636, 476};

void drawKeySlip(Canvas& c) {
    c.box(Rect{0, kKeysBottom + 1, 639, 479}, kLacquer);
    c.line(0, kKeysBottom + 1, 639, kKeysBottom + 1, kBlack);
    c.line(0, kKeysBottom + 2, 639, kKeysBottom + 2, kSheen);
    c.line(0, 477, 639, 477, kGold);
    c.box(kQuitButton, kLacquer);
    c.frame(kQuitButton, kGold);
    c.frame(Rect{kQuitButton.left + 2, kQuitButton.top + 2, kQuitButton.right - 2, kQuitButton.bottom - 2}, kSheen);
}

Screen16 readScreen16(ArtScreen& s) { return screenOf(readPlanes(s.guest)); }

// ---- The images ---------------------------------------------------------------------

// Where image `image` goes and how far it reaches: the first key that uses
// it, its part (0-2) and its rectangle.
struct ImagePlace {
    int key = 0, part = 0;
    Rect rect{};
};

// The pixels key `key` changes when pressed.
std::vector<Point> changes(int key) {
    Screen16 rest, down;
    drawKeys(rest, 0);
    drawKeys(down, key);
    std::vector<Point> changed;
    for (int y = kKeysTop; y <= kKeysBottom; ++y)
        for (int x = 0; x < Screen16::kWidth; ++x)
            if (rest.at(x, y) != down.at(x, y)) changed.push_back({x, y});
    return changed;
}

// Each image's rectangle, cut for the first key that uses it: the lowest
// part from its row down, the middle from its row to the lowest's, the
// upper from its row over what the other two leave, each from its x as
// far right as the key's changes there reach.
std::array<ImagePlace, kPianoImageCount + 1> imagePlaces() {
    std::array<ImagePlace, kPianoImageCount + 1> places{};
    for (int k = 1; k <= kKeys; ++k) {
        const auto& images = kPianoKeys[size_t(k - 1)].images;
        if (places[images[0].image].key) continue;
        const std::vector<Point> changed = changes(k);
        std::array<Rect, 3> rects{};
        std::vector<Point> left = changed;
        for (int part = 2; part >= 0; --part) {
            if (!images[size_t(part)].image) continue;
            const int top = kImageRows[size_t(part)], x = images[size_t(part)].x;
            const int bottom = part == 2 ? kKeysBottom : part == 1 && images[2].image ? kImageRows[2] - 1 : kKeysBottom;
            Rect r{x, top, x, top};
            std::vector<Point> rest;
            for (const Point& p : left)
                if (p.y >= top && p.y <= bottom && p.x >= x) r = {x, top, std::max(r.right, p.x), std::max(r.bottom, p.y)};
                else rest.push_back(p);
            if (part > 0) r.bottom = bottom;
            rects[size_t(part)] = r;
            left = rest;
        }
        if (!left.empty())
            throw std::runtime_error("PIANO.IMG: key " + std::to_string(k) + " changes pixels its images do not cover, at " +
                                     std::to_string(left[0].x) + "," + std::to_string(left[0].y));
        for (int part = 0; part < 3; ++part)
            if (images[size_t(part)].image) places[images[size_t(part)].image] = {k, part, rects[size_t(part)]};
    }
    return places;
}

// Puts key k's images, cut from `images` (their screens, by image number),
// onto `s` as the section does.
void putKeyImages(Screen16& s, int key, const std::array<ImagePlace, kPianoImageCount + 1>& places,
                  const std::array<Screen16, kPianoImageCount + 1>& cut) {
    const auto& images = kPianoKeys[size_t(key - 1)].images;
    for (int part = 0; part < 3; ++part) {
        const KeyImage& image = images[size_t(part)];
        if (!image.image) continue;
        const Rect& r = places[image.image].rect;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                s.set(image.x + x - r.left, kImageRows[size_t(part)] + y - r.top, cut[image.image].at(x, y));
    }
}

// ---- The files -----------------------------------------------------------------------

void drawPiano(ArtScreen& s) {
    setColours(s.graph);
    drawCase(s.canvas);
    drawKeySlip(s.canvas);
    Screen16 screen = readScreen16(s);
    drawKeys(screen, 0);
    writePlanes(s.guest, planesOf(screen));

    // The check: the keys on their zones, each key's images (cut as
    // PIANO.IMG cuts them) changing only that key.
    const auto places = imagePlaces();
    std::array<Screen16, kPianoImageCount + 1> cut;
    for (int image = 1; image <= kPianoImageCount; ++image) drawKeys(cut[image], places[image].key);
    std::array<Screen16, kKeys> pressed;
    std::vector<std::string> problems;
    for (int k = 1; k <= kKeys; ++k) {
        Screen16& p = pressed[size_t(k - 1)];
        p = screen;
        putKeyImages(p, k, places, cut);
        Screen16 want = screen;
        drawKeys(want, k);
        if (p.colour != want.colour) problems.push_back("key " + std::to_string(k) + "'s images do not show it pressed");
    }
    for (const std::string& p : checkPianoLayout(screen, pressed, kKeyColours)) problems.push_back(p);
    if (!problems.empty()) {
        std::string all = "PIANO.PIC does not match its key table:";
        for (const std::string& p : problems) all += "\n  " + p;
        throw std::runtime_error(all);
    }
}

void drawImages(ArtScreen& s) {
    setColours(s.graph);
    const auto places = imagePlaces();
    for (int image = 1; image <= kPianoImageCount; ++image) {
        Screen16 screen;
        drawKeys(screen, places[image].key);
        writePlanes(s.guest, planesOf(screen));
        s.grab(places[image].rect);
    }
}

}  // namespace

std::vector<ArtFile> rows() {
    return {{"PIANO.PIC", ArtKind::Picture, kMode640x480x16, drawPiano},
            {"PIANO.IMG", ArtKind::ImageSet, kMode640x480x16, drawImages}};
}

}  // namespace vt::artwork::piano_art
