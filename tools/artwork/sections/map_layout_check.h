// The map quiz's pictures checked against its item tables (the section's
// zones and markers), so that the picture and the touch zones agree both
// ways: every pixel drawn in an item's colour lies inside that item's zone
// (a finger anywhere on a drawn item answers it), every marker inside its
// zone and wholly on its own item, the item holding more of its zone than
// any other item, no two zones overlapping, no item under the quit zone, and
// nothing but colour 0 where the quiz writes and erases its question and
// its messages. The artwork generator runs it on each map it draws and
// stops on a problem.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "demo/sections/maps/map_items.h"
#include "tools/artwork/zone_rects.h"

namespace vt::artwork::maps_art {

// A 320x200 screen of colour numbers, row by row.
struct MapPixels {
    std::vector<uint8_t> colour = std::vector<uint8_t>(320 * 200);
    uint8_t at(int x, int y) const { return colour[size_t(y * 320 + x)]; }
};

// The rectangles the quiz overwrites with colour 0 (inclusive): the question
// line (30 blocks at (72, 8)), the two message lines (22 blocks at (120, 177)
// and (120, 185)) and the praise line (22 blocks at (128, 181)).
inline const std::vector<TouchZone>& textAreas() {
    static const std::vector<TouchZone> areas{
        {72, 72 + 30 * 8 - 1, 8, 15}, {120, 120 + 22 * 8 - 1, 177, 192}, {128, 128 + 22 * 8 - 1, 181, 188}};
    return areas;
}

// `items` is the map as its items left it (before the markers and the quit
// button went over it), `picture` the finished picture; item k is colour
// firstColour + k - 1. Returns one line per problem.
inline std::vector<std::string> checkMapLayout(const vtshow::maps::QuizMap& map, int firstColour,
                                               const MapPixels& items, const MapPixels& picture) {
    using vtshow::maps::kMarkerSizes;
    std::vector<std::string> problems;
    const int count = int(map.items.size());
    const auto itemAt = [&](const MapPixels& p, int x, int y) {
        const int k = p.at(x, y) - firstColour + 1;
        return k >= 1 && k <= count ? k : 0;
    };
    const auto name = [&](int k) { return std::string(map.items[size_t(k - 1)].name); };

    for (int k = 1; k <= count; ++k) {
        const auto& item = map.items[size_t(k - 1)];
        const TouchZone& z = item.zone;
        for (int j = k + 1; j <= count; ++j)
            if (z.overlaps(map.items[size_t(j - 1)].zone)) problems.push_back(name(k) + "'s zone overlaps " + name(j) + "'s");
        if (z.overlaps(map.quit)) problems.push_back(name(k) + "'s zone overlaps the quit zone");

        if (item.marker < 1 || item.marker > vtshow::maps::kMarkerImages) {
            problems.push_back(name(k) + " has no marker image");
            continue;
        }
        const auto size = kMarkerSizes[item.marker - 1];
        const TouchZone marker{item.markerX, int16_t(item.markerX + size.width - 1), item.markerY,
                              int16_t(item.markerY + size.height - 1)};
        if (!z.holds(marker.x1, marker.y1, marker.x2, marker.y2))
            problems.push_back(name(k) + "'s marker is not inside its zone");
        int off = 0;
        for (int y = marker.y1; y <= marker.y2; ++y)
            for (int x = marker.x1; x <= marker.x2; ++x) off += itemAt(items, x, y) != k;
        if (off) problems.push_back(name(k) + "'s marker has " + std::to_string(off) + " pixels off its item");

        std::map<int, int> held;
        for (int y = z.y1; y <= z.y2; ++y)
            for (int x = z.x1; x <= z.x2; ++x)
                if (int i = itemAt(items, x, y)) ++held[i];
        const int own = held[k];
        for (const auto& [i, n] : held)
            if (i != k && n >= own)
                problems.push_back(name(k) + "'s zone holds more of " + name(i) + " (" + std::to_string(n) +
                                   " pixels) than of its item (" + std::to_string(own) + ")");
    }

    // Each item's pixels outside its zone: counted, with the first one found.
    std::map<int, std::pair<int, std::string>> outside;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (int k = itemAt(items, x, y); k && !map.items[size_t(k - 1)].zone.contains(x, y)) {
                auto& [n, first] = outside[k];
                if (!n++) first = std::to_string(x) + "," + std::to_string(y);
            }
    for (const auto& [k, found] : outside)
        problems.push_back(name(k) + " has " + std::to_string(found.first) + " pixels outside its zone (the first at " +
                           found.second + ")");

    for (int y = map.quit.y1; y <= map.quit.y2; ++y)
        for (int x = map.quit.x1; x <= map.quit.x2; ++x)
            if (int k = itemAt(items, x, y)) {
                problems.push_back(name(k) + " lies under the quit zone at " + std::to_string(x) + "," + std::to_string(y));
                y = map.quit.y2;
                break;
            }

    for (const TouchZone& a : textAreas()) {
        int drawn = 0;
        for (int y = a.y1; y <= a.y2; ++y)
            for (int x = a.x1; x <= a.x2; ++x) drawn += picture.at(x, y) != 0;
        if (drawn)
            problems.push_back(std::to_string(drawn) + " pixels drawn where the quiz writes text (" + where(a) + ")");
    }
    return problems;
}

}  // namespace vt::artwork::maps_art
