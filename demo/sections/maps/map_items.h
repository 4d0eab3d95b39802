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

namespace vt::vtshow::maps {

// An inclusive rectangle in 320x200 pixels, written as its x range and its
// y range.
struct MapZone {
    int16_t x1, x2, y1, y2;
    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    constexpr bool overlaps(const MapZone& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

struct MapItem {
    std::string_view name;
    MapZone zone;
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
    MapZone quit;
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
    {"Oregon", {41, 70, 43, 61}, 52, 48, 2},
    {"Washington", {49, 76, 27, 41}, 59, 30, 2},
    {"Hawaii", {4, 105, 146, 192}, 88, 171, 3},
    {"Alaska", {3, 42, 0, 38}, 24, 13, 2},
    {"Idaho", {72, 99, 56, 67}, 82, 58, 2},
    {"Nevada", {58, 79, 68, 94}, 65, 77, 2},
    {"Arizona", {73, 100, 100, 125}, 83, 109, 2},
    {"Utah", {81, 104, 77, 97}, 89, 83, 2},
    {"Montana", {90, 134, 35, 55}, 108, 41, 2},
    {"Wyoming", {101, 132, 57, 76}, 113, 63, 2},
    {"Colorado", {107, 141, 80, 101}, 120, 87, 2},
    {"New Mexico", {103, 127, 103, 129}, 111, 112, 2},
    {"Texas", {128, 169, 121, 147}, 144, 129, 5},
    {"Oklahoma", {152, 180, 105, 120}, 162, 109, 2},
    {"Kansas", {142, 179, 88, 103}, 157, 92, 2},
    {"Nebraska", {143, 171, 71, 86}, 153, 75, 2},
    {"South Dakota", {135, 170, 54, 68}, 149, 57, 2},
    {"North Dakota", {137, 168, 37, 52}, 149, 41, 2},
    {"Minnesota", {172, 188, 39, 66}, 176, 49, 2},
    {"Iowa", {174, 197, 68, 83}, 182, 72, 2},
    {"Missouri", {181, 197, 84, 106}, 185, 91, 2},
    {"Arkansas", {182, 200, 107, 126}, 187, 113, 2},
    {"Louisiana", {187, 199, 127, 144}, 189, 132, 2},
    {"Mississippi", {203, 216, 115, 137}, 206, 122, 2},
    {"Alabama", {217, 232, 115, 135}, 221, 121, 2},
    {"Georgia", {236, 254, 121, 135}, 241, 124, 2},
    {"Florida", {254, 264, 144, 156}, 255, 146, 2},
    {"South Carolina", {251, 266, 112, 120}, 255, 114, 2},
    {"North Carolina", {251, 277, 102, 109}, 260, 102, 2},
    {"Tennessee", {208, 237, 106, 113}, 219, 106, 2},
    {"Kentucky", {230, 243, 92, 101}, 233, 93, 2},
    {"Virginia", {259, 275, 89, 98}, 263, 90, 2},
    {"Wisconsin", {198, 211, 53, 71}, 201, 58, 2},
    {"Michigan", {222, 232, 55, 74}, 223, 61, 2},
    {"Illinois", {203, 215, 73, 97}, 205, 81, 2},
    {"Indiana", {218, 229, 76, 94}, 220, 81, 2},
    {"Ohio", {232, 246, 75, 89}, 235, 78, 2},
    {"West Virginia", {247, 256, 86, 96}, 248, 87, 2},
    {"Pennsylvania", {252, 278, 69, 80}, 261, 71, 2},
    {"Maryland", {297, 311, 123, 134}, 300, 125, 2},
    {"Delaware", {297, 311, 110, 121}, 300, 112, 2},
    {"New Jersey", {297, 311, 97, 108}, 300, 99, 2},
    {"New York", {269, 282, 53, 66}, 272, 56, 2},
    {"Connecticut", {297, 311, 84, 95}, 300, 86, 2},
    {"Massachusetts", {289, 302, 57, 67}, 292, 59, 10},
    {"Vermont", {262, 275, 30, 41}, 265, 32, 2},
    {"New Hampshire", {278, 291, 30, 41}, 281, 32, 2},
    {"Maine", {294, 302, 33, 49}, 294, 37, 2},
    {"Rhode Island", {297, 311, 69, 82}, 300, 73, 9},
}};

inline constexpr MapZone kUsaQuit{278, 319, 157, 188};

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

inline constexpr MapZone kEuropeQuit{273, 319, 147, 177};

inline constexpr QuizMap kUsaMap{kUsaItems, kUsaQuit, 0x04, "USAMAP.PIC"};
inline constexpr QuizMap kEuropeMap{kEuropeItems, kEuropeQuit, 0x13, "EUROMAP.PIC"};

}  // namespace vt::vtshow::maps
