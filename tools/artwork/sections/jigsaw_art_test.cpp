// The jigsaw's built-in artwork checked as the section uses it: the cut
// tiles the board with every piece inside its rectangle at home, the
// picture holds each piece alone in its starting rectangle with nothing on
// the board and only the frame and the quit caption elsewhere, the pieces
// put home by exclusive or never touch each other, and the finish image is
// the block the section flashes.
#include "tools/artwork/sections/jigsaw_art.h"

#include <gtest/gtest.h>

#include <queue>
#include <set>
#include <vector>

#include "demo/framework/common/built_in_art.h"
#include "demo/sections/jigsaw/jigsaw_layout.h"
#include "lib/picture/picture_header.h"

namespace vt::artwork::jigsaw_art {
namespace {

using namespace vtshow::jigsaw;

bool inRect(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}
bool inStart(const PieceSpot& s, int x, int y) { return inRect(x, y, s.startX, s.startY, s.startX + s.w, s.startY + s.h); }
bool inHome(const PieceSpot& s, int x, int y) { return inRect(x, y, s.homeX, s.homeY, s.homeX + s.w, s.homeY + s.h); }
bool onBoard(int x, int y) { return inRect(x, y, kBoardLeft, kBoardTop, kBoardRight, kBoardBottom); }

// The colours of the built-in picture's 320x200 pixels.
class Picture {
public:
    Picture() {
        const auto file = vtshow::BuiltInArt(kPictureName);
        bytes_.assign(file.begin(), file.end());
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    int at(int x, int y) const {
        const uint8_t b = bytes_[picture::kHeaderBytes + size_t((y & 1) * 0x2000 + (y >> 1) * 80 + x / 4)];
        return (b >> (6 - 2 * (x % 4))) & 3;
    }

private:
    std::vector<uint8_t> bytes_;
};

TEST(JigsawArt, TheCutTilesTheBoardWithConnectedPiecesInsideTheirRectangles) {
    std::vector<int> pixels(kPieceCount + 1, 0);
    for (int y = kBoardTop; y <= kBoardBottom; ++y)
        for (int x = kBoardLeft; x <= kBoardRight; ++x) {
            const int k = PieceAtHome(x, y);
            ASSERT_TRUE(k >= 1 && k <= kPieceCount) << x << "," << y;
            ASSERT_TRUE(inHome(kPieceSpots[size_t(k - 1)], x, y)) << "piece " << k << " at " << x << "," << y;
            ++pixels[size_t(k)];
        }
    EXPECT_EQ(PieceAtHome(kBoardLeft - 1, kBoardTop), 0);
    EXPECT_EQ(PieceAtHome(kBoardRight, kBoardBottom + 1), 0);
    // Each piece one region: all its pixels reached from one of them.
    for (int k = 1; k <= kPieceCount; ++k) {
        const PieceSpot& s = kPieceSpots[size_t(k - 1)];
        std::set<std::pair<int, int>> reached;
        std::queue<std::pair<int, int>> next;
        for (int y = s.homeY; y <= s.homeY + s.h && next.empty(); ++y)
            for (int x = s.homeX; x <= s.homeX + s.w && next.empty(); ++x)
                if (PieceAtHome(x, y) == k) next.push({x, y}), reached.insert({x, y});
        while (!next.empty()) {
            const auto [x, y] = next.front();
            next.pop();
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
                if (PieceAtHome(nx, ny) == k && reached.insert({nx, ny}).second) next.push({nx, ny});
        }
        EXPECT_EQ(int(reached.size()), pixels[size_t(k)]) << "piece " << k << " is not one region";
        // A piece fills at least half its rectangle: the tabs do not eat it.
        EXPECT_GT(pixels[size_t(k)] * 2, (s.w + 1) * (s.h + 1)) << "piece " << k;
    }
}

TEST(JigsawArt, ThePictureHoldsEachPieceAloneInItsStartingRectangle) {
    const Picture pic;
    ASSERT_EQ(pic.bytes().size(), picture::kHeaderBytes + 16192u);
    picture::PictureHeader h(std::span<const uint8_t, picture::kHeaderBytes>(pic.bytes().data(), picture::kHeaderBytes));
    EXPECT_TRUE(h.hasMagic());
    EXPECT_EQ(h.mode(), 4);
    EXPECT_EQ(h.cgaColorSelect(), kColourSelect);

    for (size_t a = 0; a < kPieceSpots.size(); ++a)
        for (size_t b = a + 1; b < kPieceSpots.size(); ++b) {
            const PieceSpot &p = kPieceSpots[a], &q = kPieceSpots[b];
            EXPECT_TRUE(p.startX + p.w < q.startX || q.startX + q.w < p.startX || p.startY + p.h < q.startY ||
                        q.startY + q.h < p.startY)
                << "the starting rectangles of pieces " << a + 1 << " and " << b + 1 << " overlap";
        }

    int drawn = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (pic.at(x, y) == 0) continue;
            ++drawn;
            int k = 0;
            for (int i = 1; i <= kPieceCount; ++i)
                if (inStart(kPieceSpots[size_t(i - 1)], x, y)) k = i;
            if (k) {
                // A piece's pixel: where it belongs at home is its own.
                const PieceSpot& s = kPieceSpots[size_t(k - 1)];
                EXPECT_EQ(PieceAtHome(x - s.startX + s.homeX, y - s.startY + s.homeY), k) << x << "," << y;
            } else {
                // The frame around the board, or the quit corner's caption.
                EXPECT_FALSE(onBoard(x, y)) << "drawn on the empty board at " << x << "," << y;
                const bool frame = inRect(x, y, 84, 44, 241, 155);
                EXPECT_TRUE(frame || InQuitCorner(x, y)) << "stray pixel at " << x << "," << y;
            }
        }
    EXPECT_GT(drawn, 10000);
    // The caption lies in the corner, and pieces never reach it.
    EXPECT_TRUE(InQuitCorner(kQuitLabel.left, kQuitLabel.top));
    EXPECT_GE(kQuitLabel.left, 256);
    EXPECT_EQ(pic.at(kQuitLabel.left, kQuitLabel.top), 1);
}

TEST(JigsawArt, PiecesPutHomeByExclusiveOrMeetWithoutTouching) {
    const Picture pic;
    std::vector<int> screen(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen[size_t(y * 320 + x)] = pic.at(x, y);
    std::vector<int> owner(320 * 200, 0);
    for (int k = 1; k <= kPieceCount; ++k) {
        const PieceSpot& s = kPieceSpots[size_t(k - 1)];
        for (int dy = 0; dy <= s.h; ++dy)
            for (int dx = 0; dx <= s.w; ++dx) {
                const int c = pic.at(s.startX + dx, s.startY + dy);
                const size_t from = size_t((s.startY + dy) * 320 + s.startX + dx);
                const size_t to = size_t((s.homeY + dy) * 320 + s.homeX + dx);
                screen[from] ^= c;
                if (c == 0) continue;
                EXPECT_EQ(owner[to], 0) << "pieces " << owner[to] << " and " << k << " meet at home";
                owner[to] = k;
                screen[to] ^= c;
            }
    }
    // The starting places are empty, the board is the picture, and it is
    // mostly drawn (the seams and a few dark strokes are black).
    int board = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const int c = screen[size_t(y * 320 + x)];
            if (onBoard(x, y)) {
                board += c != 0;
            } else {
                for (const PieceSpot& s : kPieceSpots) EXPECT_FALSE(c && inStart(s, x, y)) << x << "," << y;
            }
        }
    EXPECT_GT(board * 10, (kBoardRight - kBoardLeft + 1) * (kBoardBottom - kBoardTop + 1) * 8);
}

TEST(JigsawArt, TheFinishImageIsACgaBlockOfItsSize) {
    const auto block = vtshow::BuiltInArt(kFinishName);
    ASSERT_EQ(block.size(), 6u + kFinishHeight * ((kFinishWidth * 2 + 7) / 8));
    EXPECT_EQ(block[0] | block[1] << 8, 2);
    EXPECT_EQ(block[2] | block[3] << 8, kFinishWidth);
    EXPECT_EQ(block[4] | block[5] << 8, kFinishHeight);
    // It fits the rectangle the section saves under it.
    EXPECT_LE(kFinishX + kFinishWidth - 1, kFinishSaveRight);
    EXPECT_EQ(kFinishBottom - kFinishHeight + 1, kFinishSaveTop);
    EXPECT_TRUE(vtshow::BuiltInArt("NOSUCH.PIC").empty());
}

}  // namespace
}  // namespace vt::artwork::jigsaw_art
