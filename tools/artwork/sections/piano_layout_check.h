// The piano's picture and images checked against the section's key table:
// each key drawn exactly on its zones (a black key's zone all black-key
// colours, a white key's all white-key colours, the line between two white
// keys on the boundary of their zones, no key's face beyond the rows the
// zones cover), and each key's pressed images changing the picture only
// inside that key's own zones, visibly. The
// artwork generator runs it on what it draws and stops on a problem; the
// artwork's tests run it on the files as the program shows them.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "demo/sections/piano/piano_keys.h"
#include "tools/artwork/sections/screen16.h"
#include "tools/artwork/zone_rects.h"

namespace vt::artwork::piano_art {

// The colours of the keys: a black key's and a white key's, the line that
// parts two white keys (a white-key colour), and those nothing but a key's
// face is drawn in.
struct KeyColours {
    std::vector<int> black, white;
    int separator;
    std::vector<int> faces;
};

// A pressed key must change at least this many pixels.
inline constexpr int kMinPressedPixels = 200;

inline bool isIn(const std::vector<int>& set, int c) {
    for (int s : set)
        if (s == c) return true;
    return false;
}

inline std::string zoneName(const TouchZone& z) { return "key " + std::to_string(z.value) + "'s zone " + where(z); }

// Which key's zone holds (x, y) (0: none).
inline int keyAt(int x, int y) {
    using namespace vtshow::piano;
    static const std::vector<uint8_t> keys = [] {
        std::vector<uint8_t> k(size_t(Screen16::kWidth * (kKeysBottom - kKeysTop + 1)));
        for (const TouchZone& z : kKeyZones)
            if (z.kind == kKeyKind)
                for (int y = z.y1; y <= z.y2; ++y)
                    for (int x = z.x1; x <= z.x2; ++x) k[size_t((y - kKeysTop) * Screen16::kWidth + x)] = z.value;
        return k;
    }();
    if (!Screen16::inside(x, y) || y < kKeysTop || y > kKeysBottom) return 0;
    return keys[size_t((y - kKeysTop) * Screen16::kWidth + x)];
}

// `picture` the keyboard at rest; `pressed[k - 1]` the picture with key k's
// images put. Returns one line per problem.
inline std::vector<std::string> checkPianoLayout(const Screen16& picture,
                                                 const std::array<Screen16, vtshow::piano::kKeys>& pressed,
                                                 const KeyColours& colours) {
    using namespace vtshow::piano;
    std::vector<std::string> problems;
    for (const TouchZone& z : kKeyZones) {
        if (z.kind != kKeyKind) continue;
        const bool black = kPianoKeys[size_t(z.value - 1)].black;
        int wrong = 0;
        for (int y = z.y1; y <= z.y2; ++y)
            for (int x = z.x1; x <= z.x2; ++x) wrong += !isIn(black ? colours.black : colours.white, picture.at(x, y));
        if (wrong)
            problems.push_back(zoneName(z) + " has " + std::to_string(wrong) + " pixels not of a " +
                               (black ? "black" : "white") + " key");
    }
    // The zones cover the keyboard's rows from side to side: above and
    // below them no key may show.
    int beyond = 0, firstRow = -1;
    for (int y = 0; y < Screen16::kHeight; ++y) {
        if (y >= kKeysTop && y <= kKeysBottom) continue;
        for (int x = 0; x < Screen16::kWidth; ++x)
            if (isIn(colours.faces, picture.at(x, y)) && !beyond++) firstRow = y;
    }
    if (beyond)
        problems.push_back(std::to_string(beyond) + " pixels of a key's face beyond the keys' zones, the first on row " +
                           std::to_string(firstRow));
    // The white keys' lower zones side by side: the parting line on the
    // first column of each, nowhere else.
    for (const TouchZone& z : kKeyZones) {
        if (z.kind != kKeyKind || z.y1 != kBlackBottom + 1) continue;
        for (int x = z.x1; x <= z.x2; ++x) {
            int lines = 0;
            for (int y = z.y1; y <= z.y2; ++y) lines += picture.at(x, y) == colours.separator;
            const bool want = x == z.x1;
            if (want && lines < z.y2 - z.y1 + 1 - 8)
                problems.push_back(zoneName(z) + ": no line parting it from the key on its left at x " + std::to_string(x));
            if (!want && lines > 8) problems.push_back(zoneName(z) + ": a parting line inside the key at x " + std::to_string(x));
        }
    }
    for (int k = 1; k <= kKeys; ++k) {
        int changed = 0, outside = 0;
        const Screen16& p = pressed[size_t(k - 1)];
        for (int y = 0; y < Screen16::kHeight; ++y) {
            const size_t row = size_t(y * Screen16::kWidth);
            if (std::equal(p.colour.begin() + long(row), p.colour.begin() + long(row + Screen16::kWidth),
                           picture.colour.begin() + long(row)))
                continue;
            for (int x = 0; x < Screen16::kWidth; ++x) {
                if (p.at(x, y) == picture.at(x, y)) continue;
                ++changed;
                outside += keyAt(x, y) != k;
            }
        }
        if (outside)
            problems.push_back("key " + std::to_string(k) + "'s images change " + std::to_string(outside) +
                               " pixels outside its zones");
        if (changed < kMinPressedPixels)
            problems.push_back("key " + std::to_string(k) + "'s images change only " + std::to_string(changed) + " pixels");
    }
    return problems;
}

}  // namespace vt::artwork::piano_art
