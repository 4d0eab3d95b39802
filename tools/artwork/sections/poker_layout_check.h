// The check that video poker's zones and the controls drawn for them agree
// both ways: each zone holds its controls whole (a card and its hold
// marker's place, a button), a control the picture shows is drawn exactly
// on its rectangle (its black outline on the rectangle's edge, no outline
// just outside), no zone reaches onto another zone's control, and beside
// its own controls a zone covers only the bare table (the felt, the
// console), nothing else drawn. POKER.PIC is checked so as it is drawn, and
// the artwork test checks the files VTSHOW carries.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "demo/sections/poker/poker_layout.h"
#include "tools/artwork/sections/screen16.h"
#include "tools/artwork/zone_rects.h"

namespace vt::artwork::poker_art {

using namespace vtshow::poker;

// A control: its rectangle, the zone (index into kZones) that answers for
// it and whether the picture shows it (a hold marker is only an overlay).
struct Control {
    std::string name;
    Rect rect;
    size_t zone;
    bool drawn;
};

inline std::vector<Control> pokerControls() {
    std::vector<Control> controls;
    for (int p = 1; p <= kPlaces; ++p) {
        controls.push_back({"card " + std::to_string(p), cardRect(p), size_t(p - 1), true});
        controls.push_back({"hold marker " + std::to_string(p), buttonRect(kFirstHold + p - 1), size_t(p - 1), false});
    }
    controls.push_back({"bet one less", buttonRect(kLessButton), 5, true});
    controls.push_back({"bet one more", buttonRect(kMoreButton), 6, true});
    controls.push_back({"cash out", buttonRect(kCashButton), 7, true});
    controls.push_back({"deal", buttonRect(kDealButton), 8, true});
    controls.push_back({"draw", buttonRect(kDrawButton), 8, false});
    return controls;
}

// What is wrong, or nothing; `outline` is the colour every control's edge
// is drawn in, `bare` the colours of the table under the controls.
inline std::vector<std::string> checkPokerLayout(const Screen16& picture, const std::vector<Control>& controls,
                                                 int outline, std::span<const int> bare) {
    std::vector<std::string> problems;
    for (size_t z = 0; z < kZones.size(); ++z) {
        const TouchZone& zone = kZones[z];
        int drawn = 0;
        for (int y = zone.y1; y <= zone.y2; ++y)
            for (int x = zone.x1; x <= zone.x2; ++x) {
                const bool onControl = std::any_of(controls.begin(), controls.end(), [&](const Control& c) {
                    return c.zone == z && c.rect.contains(Rect{x, y, x, y});
                });
                drawn += !onControl && std::find(bare.begin(), bare.end(), picture.at(x, y)) == bare.end();
            }
        if (drawn)
            problems.push_back("zone " + where(zone) + " lies on " + std::to_string(drawn) +
                               " pixels drawn beside its controls");
    }
    for (const Control& c : controls) {
        const TouchZone& zone = kZones[c.zone];
        if (!holds(zone, c.rect))
            problems.push_back("zone " + where(zone) + " does not hold " + c.name + " at " + where(c.rect));
        for (size_t z = 0; z < kZones.size(); ++z)
            if (z != c.zone && meets(kZones[z], c.rect))
                problems.push_back("zone " + where(kZones[z]) + " reaches onto " + c.name);
        if (!c.drawn) continue;
        int off = 0, outside = 0;
        const Rect& r = c.rect;
        for (int x = r.left - 1; x <= r.right + 1; ++x)
            for (int y = r.top - 1; y <= r.bottom + 1; ++y) {
                const bool ring = x < r.left || x > r.right || y < r.top || y > r.bottom;
                const bool edge = !ring && (x == r.left || x == r.right || y == r.top || y == r.bottom);
                if (!Screen16::inside(x, y)) continue;
                if (edge && picture.at(x, y) != outline) ++off;
                if (ring && picture.at(x, y) == outline) ++outside;
            }
        if (off) problems.push_back(c.name + " at " + where(r) + ": " + std::to_string(off) + " pixels of its edge not drawn");
        if (outside)
            problems.push_back(c.name + " at " + where(r) + ": " + std::to_string(outside) + " pixels of outline just outside it");
    }
    return problems;
}

}  // namespace vt::artwork::poker_art
