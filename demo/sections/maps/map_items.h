// The map quiz's two maps as tables: for each item (a state or a country)
// its name, its touch zone, where its marker goes and which marker image of
// MAPOVLY.IMG it shows; each map's quit zone. The section builds its driver
// window from these rows and the artwork generator draws the maps under
// them, checking that every marker lies on its own item and every zone over
// it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "demo/framework/touch_zone.h"

namespace vt::vtshow::maps {

// Zone kinds of a map's window: an item's zone (its value the item's
// number, 1 on), the quit zone.
enum : uint8_t { kItemKind = 0, kQuitKind = 1 };

// An item's zone is in 320x200 pixels; the window numbers the items.
struct MapItem {
    std::string_view name;
    TouchZone zone;
    int16_t markerX, markerY;  // the marker image's top-left pixel
    uint8_t marker;            // image 1-10 of set 1; lit: marker + 10
};

// The marker images' sizes in pixels (images 1-10; the lit ones, 11-20,
// have the same sizes).
struct MarkerSize {
    int width, height;
};
inline constexpr std::array<MarkerSize, 10> kMarkerSizes{{
    {5, 5}, {7, 7}, {6, 6}, {7, 6}, {6, 6}, {5, 6}, {6, 5}, {4, 7}, {5, 5}, {4, 4},
}};
inline constexpr int kMarkerImages = 10;

// A map of the quiz: its items in order, its quit zone, the first of the
// application's bytes 08h-0Bh of its window record, and its picture.
struct QuizMap {
    std::span<const MapItem> items;
    TouchZone quit;
    uint8_t bytes08;
    std::string_view picture;
};

// The United States in item order. The zones and markers of California,
// the Hawaii and Alaska insets, Texas, Massachusetts and Rhode Island (a box
// off the coast) are the quiz's own; the others were placed on the drawing
// (tools/maps prints a proposal for them) and the artwork generator checks
// them against it.
inline constexpr std::array<MapItem, 50> kUsaItems{{
    {"California", {40, 57, 69, 110}, 48, 88, 5},
    {"Oregon", {35, 77, 43, 67}, 52, 53, 2},
    {"Washington", {45, 77, 24, 42}, 57, 30, 2},
    {"Hawaii", {4, 105, 146, 192}, 88, 171, 3},
    {"Alaska", {3, 42, 0, 38}, 24, 13, 2},
    {"Idaho", {78, 96, 34, 64}, 82, 52, 2},
    {"Nevada", {58, 82, 70, 103}, 67, 79, 2},
    {"Arizona", {68, 101, 104, 133}, 82, 115, 2},
    {"Utah", {83, 104, 72, 99}, 91, 84, 2},
    {"Montana", {97, 136, 31, 56}, 113, 40, 2},
    {"Wyoming", {105, 135, 58, 80}, 116, 66, 2},
    {"Colorado", {105, 139, 81, 104}, 117, 89, 2},
    {"New Mexico", {102, 127, 106, 133}, 112, 116, 2},
    {"Texas", {128, 169, 121, 147}, 144, 129, 5},
    {"Oklahoma", {138, 179, 105, 120}, 159, 109, 2},
    {"Kansas", {142, 180, 88, 104}, 157, 93, 2},
    {"Nebraska", {140, 174, 72, 87}, 153, 76, 2},
    {"South Dakota", {137, 171, 54, 71}, 148, 58, 2},
    {"North Dakota", {137, 171, 37, 53}, 150, 42, 2},
    {"Minnesota", {172, 196, 39, 66}, 178, 46, 2},
    {"Iowa", {175, 203, 70, 85}, 185, 74, 2},
    {"Missouri", {181, 203, 88, 107}, 188, 94, 2},
    {"Arkansas", {182, 206, 110, 128}, 189, 116, 2},
    {"Louisiana", {186, 207, 130, 149}, 189, 136, 2},
    {"Mississippi", {208, 218, 121, 138}, 211, 126, 3},
    {"Alabama", {219, 235, 115, 139}, 223, 123, 2},
    {"Georgia", {236, 253, 118, 136}, 242, 126, 2},
    {"Florida", {223, 271, 140, 167}, 255, 148, 2},
    {"South Carolina", {254, 271, 114, 127}, 260, 116, 3},
    {"North Carolina", {247, 283, 101, 112}, 269, 104, 4},
    {"Tennessee", {207, 245, 105, 114}, 217, 108, 6},
    {"Kentucky", {217, 244, 94, 104}, 232, 97, 7},
    {"Virginia", {261, 283, 86, 99}, 273, 90, 6},
    {"Wisconsin", {197, 212, 51, 67}, 202, 55, 2},
    {"Michigan", {213, 241, 46, 72}, 229, 63, 2},
    {"Illinois", {204, 215, 79, 99}, 207, 84, 2},
    {"Indiana", {218, 232, 76, 93}, 222, 80, 2},
    {"Ohio", {233, 247, 76, 92}, 236, 81, 2},
    {"West Virginia", {248, 260, 85, 97}, 251, 89, 6},
    {"Pennsylvania", {255, 279, 70, 81}, 264, 72, 2},
    {"Maryland", {297, 315, 137, 150}, 300, 141, 9},
    {"Delaware", {297, 313, 120, 133}, 300, 124, 9},
    {"New Jersey", {297, 314, 103, 116}, 300, 107, 9},
    {"New York", {255, 288, 50, 69}, 270, 56, 2},
    {"Connecticut", {297, 313, 86, 99}, 300, 90, 9},
    {"Massachusetts", {289, 302, 57, 67}, 292, 59, 10},
    {"Vermont", {256, 272, 29, 42}, 259, 33, 9},
    {"New Hampshire", {276, 293, 29, 42}, 279, 33, 9},
    {"Maine", {295, 311, 32, 56}, 299, 40, 2},
    {"Rhode Island", {297, 311, 69, 82}, 300, 73, 9},
}};

inline constexpr TouchZone kUsaQuit{278, 319, 157, 188, kQuitKind};

// Europe in item order.
inline constexpr std::array<MapItem, 26> kEuropeItems{{
    {"Portugal", {36, 56, 114, 134}, 43, 122, 1},
    {"Spain", {59, 94, 109, 159}, 69, 127, 4},
    {"France", {99, 134, 74, 119}, 120, 91, 2},
    {"The United Kingdom", {79, 114, 14, 69}, 97, 51, 3},
    {"Ireland", {49, 77, 29, 59}, 61, 44, 5},
    {"Luxembourg", {136, 148, 79, 91}, 139, 82, 1},
    {"Belgium", {120, 131, 45, 60}, 123, 48, 10},
    {"Netherlands", {132, 150, 37, 60}, 134, 40, 6},
    {"Denmark", {148, 181, 17, 36}, 152, 21, 10},
    {"Germany", {156, 182, 49, 81}, 168, 62, 3},
    {"Poland", {208, 238, 45, 67}, 221, 55, 2},
    {"The Czech Republic", {188, 209, 69, 84}, 196, 73, 1},
    {"Slovakia", {216, 234, 78, 89}, 220, 80, 3},
    {"Switzerland", {143, 162, 92, 102}, 149, 94, 1},
    {"Austria", {187, 207, 86, 98}, 194, 89, 4},
    {"Hungary", {212, 235, 91, 104}, 221, 95, 5},
    {"Romania", {242, 278, 93, 111}, 255, 99, 3},
    {"Bulgaria", {255, 280, 118, 132}, 263, 122, 1},
    {"Serbia", {226, 241, 110, 128}, 230, 115, 2},
    {"Slovenia", {184, 206, 99, 109}, 192, 101, 3},
    {"Croatia", {190, 205, 116, 132}, 194, 121, 6},
    {"Macedonia", {236, 253, 130, 141}, 240, 133, 5},
    {"Albania", {225, 237, 147, 171}, 228, 159, 8},
    {"Greece", {239, 269, 142, 170}, 242, 144, 4},
    {"Italy", {159, 181, 104, 122}, 165, 106, 5},
    {"Bosnia & Herzegovina", {207, 223, 109, 124}, 211, 113, 3},
}};

inline constexpr TouchZone kEuropeQuit{273, 319, 147, 177, kQuitKind};

inline constexpr QuizMap kUsaMap{kUsaItems, kUsaQuit, 0x04, "USAMAP.PIC"};
inline constexpr QuizMap kEuropeMap{kEuropeItems, kEuropeQuit, 0x13, "EUROMAP.PIC"};

}  // namespace vt::vtshow::maps
