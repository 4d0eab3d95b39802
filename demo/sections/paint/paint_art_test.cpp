// PAPER3.IMG as the build drew it, against the section's layout: the paper
// fills the painting area in the paper's own sixteen shades with a grain to
// show through the paint; the tool bar is white wherever the section draws
// and erases a frame; every tool zone has its button drawn inside it, and
// nothing of the bar is drawn outside the zones.
#include <gtest/gtest.h>

#include <set>

#include "demo/sections/paint/paint_layout.h"
#include "demo/sections/paint/paint_palette.h"
#include "tests/support/vga256_art_test_support.h"

namespace vt::vtshow::paint {
namespace {

using vt::vtshow::testing::Pixels;
using vt::vtshow::testing::readVga256Images;

TEST(PaintArtwork, ThePaperIsTheAreaInThePapersShades) {
    const auto images = readVga256Images("PAPER3.IMG");
    ASSERT_EQ(images.size(), size_t(kImageCount));
    const Pixels& paper = images[kPaperImage - 1];
    EXPECT_EQ(paper.width, kPaperWidth);
    EXPECT_EQ(paper.height, kPaperHeight);
    EXPECT_EQ(kPaperX, kAreaLeft);
    EXPECT_EQ(kPaperY, kAreaTop);
    std::set<int> shades;
    for (uint8_t v : paper.bytes) {
        ASSERT_GE(v, colourOf(kPaperPaint, 0));
        ASSERT_LE(v, colourOf(kPaperPaint, 15));
        shades.insert(v);
    }
    EXPECT_GE(shades.size(), 8u) << "a grain the paint can show";
}

TEST(PaintArtwork, EveryToolZoneLiesOnItsButton) {
    const auto images = readVga256Images("PAPER3.IMG");
    ASSERT_EQ(images.size(), size_t(kImageCount));
    const Pixels& bar = images[kToolBarImage - 1];
    ASSERT_EQ(bar.width, kToolBarWidth);
    ASSERT_EQ(bar.height, kToolBarHeight);
    // Screen (x, y) in the bar.
    const auto at = [&](int x, int y) { return bar.at(x - kToolBarX, y - kToolBarY); };
    const uint8_t background = at(kToolBarX, kToolBarY + kToolBarHeight - 1);

    // Frames: white under every line the section draws and erases.
    std::vector<Frame> frames;
    for (int p = kPaperPaint; p <= kGreenPaint; ++p) frames.push_back(paintFrame(p));
    for (int b : {kFineBrush, kBroadBrush}) frames.push_back(brushFrame(b));
    for (const Frame& f : frames) {
        for (int x = f.left; x <= f.right; ++x)
            for (int y : {f.top, f.bottom}) EXPECT_EQ(at(x, y), kWhite) << x << "," << y;
        for (int y = f.top; y <= f.bottom; ++y)
            for (int x : {f.left, f.right}) EXPECT_EQ(at(x, y), kWhite) << x << "," << y;
    }
    const auto onCard = [&](int x, int y) {
        for (const Frame& f : frames)
            if (x >= f.left && x <= f.right && y >= f.top && y <= f.bottom) return at(x, y) == kWhite;
        return false;
    };

    // Every tool zone holds its button: inside the zone (its frame's edge
    // aside), pixels that are neither the bar nor the card.
    for (const TouchZone& z : kZones) {
        if (z.kind == kPaperKind) continue;
        SCOPED_TRACE("zone kind " + std::to_string(z.kind) + " value " + std::to_string(z.value));
        EXPECT_EQ(z.y1, kToolBarY);
        int drawn = 0;
        for (int x = std::max<int>(z.x1, kToolBarX); x <= std::min<int>(z.x2, kToolBarX + kToolBarWidth - 1); ++x)
            for (int y = z.y1; y <= z.y2; ++y)
                if (at(x, y) != background && at(x, y) != kWhite) ++drawn;
        EXPECT_GE(drawn, 25);
    }
    // Nothing of the bar outside the zones but the frames' white cards.
    for (int x = kToolBarX; x < kToolBarX + kToolBarWidth; ++x) {
        bool inZone = false;
        for (const TouchZone& z : kZones)
            if (z.kind != kPaperKind && x >= z.x1 && x <= z.x2) inZone = true;
        if (inZone) continue;
        for (int y = kToolBarY + 1; y < kToolBarY + kToolBarHeight; ++y)
            EXPECT_TRUE(at(x, y) == background || onCard(x, y)) << "drawn between the zones at " << x << "," << y;
    }

    // Each paint's button shows that paint; the broad brush's stroke is
    // wider than the fine one's.
    for (int p = kBlackPaint; p <= kGreenPaint; ++p) {
        const Frame f = paintFrame(p);
        int mine = 0, other = 0;
        for (int y = f.top + 1; y < f.bottom; ++y)
            for (int x = f.left + 1; x < f.right; ++x) {
                const uint8_t v = at(x, y);
                if (v == kWhite) continue;
                (v / 16 == p ? mine : other)++;
            }
        EXPECT_GT(mine, 40) << "paint " << p;
        EXPECT_EQ(other, 0) << "paint " << p;
    }
    const auto inked = [&](int brush) {
        const Frame f = brushFrame(brush);
        int n = 0;
        for (int y = f.top + 1; y < f.bottom; ++y)
            for (int x = f.left + 1; x < f.right; ++x) n += at(x, y) / 16 == kBlackPaint;
        return n;
    };
    EXPECT_GT(inked(kBroadBrush), 3 * inked(kFineBrush));
}

}  // namespace
}  // namespace vt::vtshow::paint
