// The jigsaw's geometry on the 320x200 four-colour screen, shared by the
// section and the artwork generator that draws its built-in picture: the
// sixteen pieces' starting rectangles and homes, the board they fill, the
// quit corner and where the finish image flashes.
#pragma once

#include <array>
#include <cstdint>

namespace vt::vtshow::jigsaw {

// A piece covers x..x + w, y..y + h (both edges included) at its start
// (startX, startY) and at home (homeX, homeY).
struct PieceSpot {
    int startX, startY, w, h, homeX, homeY;
};

inline constexpr int kPieceCount = 16;
inline constexpr std::array<PieceSpot, kPieceCount> kPieceSpots{{
    {268, 12, 39, 25, 91, 51},
    {56, 10, 46, 30, 126, 51},
    {37, 85, 42, 31, 163, 51},
    {242, 89, 38, 27, 197, 51},
    {267, 127, 43, 33, 91, 69},
    {133, 162, 44, 29, 127, 75},
    {6, 9, 39, 31, 169, 73},
    {5, 49, 36, 29, 199, 72},
    {275, 45, 39, 33, 91, 96},
    {7, 157, 45, 32, 123, 95},
    {196, 165, 40, 29, 163, 99},
    {220, 8, 34, 33, 201, 94},
    {73, 161, 40, 27, 91, 121},
    {161, 9, 47, 29, 125, 119},
    {10, 123, 39, 26, 165, 122},
    {110, 10, 38, 27, 197, 121},
}};

// The board the pieces fill at home (inclusive); its frame lies outside.
inline constexpr int kBoardLeft = 91, kBoardTop = 51, kBoardRight = 235, kBoardBottom = 148;

// Touching here (when no piece is being dragged) ends the game; the
// program completes the puzzle itself. Pieces are kept out of it.
constexpr bool InQuitCorner(int x, int y) { return x > 255 && y > 180; }

// Each piece's saved block: the store holds sixteen of them.
inline constexpr uint16_t kBlockBytes = 876;
inline constexpr uint16_t kStoreBytes = kPieceCount * kBlockBytes;  // 14016

// The built-in starting picture shows CGA palette 1 at high intensity on
// black.
inline constexpr uint8_t kColourSelect = 0x30;

// The finish image (45 x 20) flashes with its lower-left corner at
// (kFinishX, kFinishBottom) over the saved rectangle kFinishSave.
inline constexpr int kFinishWidth = 45, kFinishHeight = 20;
inline constexpr int kFinishX = 170, kFinishBottom = 81;
inline constexpr int kFinishSaveLeft = 170, kFinishSaveTop = 62, kFinishSaveRight = 221, kFinishSaveBottom = 81;

// The built-in artwork's names.
inline constexpr char kPictureName[] = "JIGSAW.PIC";
inline constexpr char kFinishName[] = "JIGSAW.BLK";

}  // namespace vt::vtshow::jigsaw
