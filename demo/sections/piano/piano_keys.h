// The piano's keyboard as tables: 26 keys from B to the second C above (16
// white, 10 black), each with its note, the speaker's frequency and the up
// to three images of PIANO.IMG that show it pressed; the driver's 41 zones
// (each key's rectangles, the quit corner). The section builds its window
// from these rows and the artwork generator draws the keys exactly on their
// zones, checking the drawing against them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "demo/framework/touch_zone.h"

namespace vt::vtshow::piano {

inline constexpr int kKeys = 26;

// A pressed key's image: image `image` of set 1 with its top-left pixel at
// (x, kImageRows[part]); image 0 is none.
struct KeyImage {
    uint8_t image;
    int16_t x;
};
inline constexpr std::array<int16_t, 3> kImageRows = {222, 314, 386};

struct PianoKey {
    std::string_view note;
    bool black;
    uint16_t hz;  // the speaker's tone
    std::array<KeyImage, 3> images;
};

inline constexpr std::array<PianoKey, kKeys> kPianoKeys{{
    {"B", false, 247, {{{2, 0}, {11, 0}, {20, 0}}}},
    {"C", false, 262, {{{3, 13}, {12, 40}, {21, 13}}}},
    {"C#", true, 277, {{{1, 42}, {0, 0}, {0, 0}}}},
    {"D", false, 294, {{{4, 64}, {13, 57}, {22, 57}}}},
    {"D#", true, 311, {{{1, 93}, {0, 0}, {0, 0}}}},
    {"E", false, 330, {{{5, 115}, {14, 101}, {23, 101}}}},
    {"F", false, 349, {{{6, 145}, {15, 170}, {24, 145}}}},
    {"F#", true, 370, {{{1, 172}, {0, 0}, {0, 0}}}},
    {"G", false, 392, {{{7, 194}, {16, 189}, {25, 189}}}},
    {"G#", true, 415, {{{1, 221}, {0, 0}, {0, 0}}}},
    {"A", false, 440, {{{8, 243}, {17, 233}, {26, 233}}}},
    {"A#", true, 466, {{{1, 271}, {0, 0}, {0, 0}}}},
    {"B", false, 494, {{{9, 293}, {18, 277}, {27, 277}}}},
    {"C", false, 523, {{{3, 321}, {12, 348}, {21, 321}}}},
    {"C#", true, 554, {{{1, 350}, {0, 0}, {0, 0}}}},
    {"D", false, 587, {{{4, 372}, {13, 365}, {22, 365}}}},
    {"D#", true, 622, {{{1, 401}, {0, 0}, {0, 0}}}},
    {"E", false, 659, {{{5, 423}, {14, 409}, {23, 409}}}},
    {"F", false, 698, {{{6, 453}, {15, 478}, {24, 453}}}},
    {"F#", true, 740, {{{1, 480}, {0, 0}, {0, 0}}}},
    {"G", false, 784, {{{7, 502}, {16, 497}, {25, 497}}}},
    {"G#", true, 831, {{{1, 529}, {0, 0}, {0, 0}}}},
    {"A", false, 880, {{{8, 551}, {17, 541}, {26, 541}}}},
    {"A#", true, 932, {{{1, 579}, {0, 0}, {0, 0}}}},
    {"B", false, 987, {{{9, 601}, {18, 585}, {27, 585}}}},
    {"C", false, 1047, {{{10, 629}, {19, 629}, {28, 629}}}},
}};

inline constexpr int kPianoImageCount = 28;

// Zone kinds (byte 10); a key zone's value (byte 11) is its key, 1-26.
enum : uint8_t { kKeyKind = 0, kQuitKind = 1 };
inline constexpr uint8_t kQuitValue = 7;

// The keyboard's rows: the white keys from 212 to 411, their upper parts
// beside the black keys down to 330.
inline constexpr int16_t kKeysTop = 212, kBlackBottom = 330, kKeysBottom = 411;

inline constexpr std::array<TouchZone, 41> kKeyZones{{
    // The two keys cut by the screen's edges, whole height.
    {0, 11, 212, 411, kKeyKind, 1},
    {628, 639, 212, 411, kKeyKind, 26},
    // Beside and on the black keys.
    {12, 37, 212, 330, kKeyKind, 2},
    {38, 66, 212, 330, kKeyKind, 3},
    {67, 88, 212, 330, kKeyKind, 4},
    {89, 117, 212, 330, kKeyKind, 5},
    {118, 143, 212, 330, kKeyKind, 6},
    {144, 167, 212, 330, kKeyKind, 7},
    {168, 196, 212, 330, kKeyKind, 8},
    {197, 216, 212, 330, kKeyKind, 9},
    {217, 245, 212, 330, kKeyKind, 10},
    {246, 266, 212, 330, kKeyKind, 11},
    {267, 295, 212, 330, kKeyKind, 12},
    {296, 319, 212, 330, kKeyKind, 13},
    {320, 345, 212, 330, kKeyKind, 14},
    {346, 374, 212, 330, kKeyKind, 15},
    {375, 396, 212, 330, kKeyKind, 16},
    {397, 425, 212, 330, kKeyKind, 17},
    {426, 451, 212, 330, kKeyKind, 18},
    {452, 475, 212, 330, kKeyKind, 19},
    {476, 504, 212, 330, kKeyKind, 20},
    {505, 524, 212, 330, kKeyKind, 21},
    {525, 553, 212, 330, kKeyKind, 22},
    {554, 574, 212, 330, kKeyKind, 23},
    {575, 603, 212, 330, kKeyKind, 24},
    {604, 627, 212, 330, kKeyKind, 25},
    // The white keys' full width below the black keys.
    {12, 55, 331, 411, kKeyKind, 2},
    {56, 99, 331, 411, kKeyKind, 4},
    {100, 143, 331, 411, kKeyKind, 6},
    {144, 187, 331, 411, kKeyKind, 7},
    {188, 231, 331, 411, kKeyKind, 9},
    {232, 275, 331, 411, kKeyKind, 11},
    {276, 319, 331, 411, kKeyKind, 13},
    {320, 363, 331, 411, kKeyKind, 14},
    {364, 407, 331, 411, kKeyKind, 16},
    {408, 451, 331, 411, kKeyKind, 18},
    {452, 495, 331, 411, kKeyKind, 19},
    {496, 539, 331, 411, kKeyKind, 21},
    {540, 583, 331, 411, kKeyKind, 23},
    {584, 627, 331, 411, kKeyKind, 25},
    {553, 639, 428, 479, kQuitKind, kQuitValue},
}};

// Where the section writes its captions: the company name centred on x 320
// at y 422 (gothic size 5), "Quit" at (580, 436) (gothic size 3), both in
// colour 2.
inline constexpr int kNameCentre = 320, kNameY = 422, kNameSize = 5;
inline constexpr int kQuitX = 580, kQuitY = 436, kQuitSize = 3;
inline constexpr int kCaptionColour = 2;

}  // namespace vt::vtshow::piano
