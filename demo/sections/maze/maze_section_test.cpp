// The maze in VTSHOW on the kit's PC: the water's colours move on every
// eight ticks; a step into a hedge buzzes, a lift sounds its tone and
// leaves the marker until the finger comes back; a fresh touch on the goal
// corner ends the section, as the quit corner does before a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "demo/sections/maze/maze_layout.h"
#include "lib/picture/picture_header.h"
#include "platform/devices/video_palette.h"
#include "platform/dos/dos_settings.h"
#include "tests/support/kit_session_test_support.h"
#include "tools/artwork/artwork_files.h"
#include "tools/artwork/sections/screen16.h"

namespace vt::vtshow {
namespace {

std::span<const uint8_t> mazePicture() {
    for (const DataFile& f : artworkFiles())
        if (std::strcmp(f.name, "MAZE.PIC") == 0) return f.bytes;
    ADD_FAILURE() << "no MAZE.PIC";
    return {};
}

class MazeSectionTest : public testing::KitSessionTest {
public:
    // A fixed clock: the random numbers (seeded from it) and the ticks'
    // phase are the same on every run.
    void SetUp() override { boot(fixedClock(options())); }
    static SessionOptions fixedClock(SessionOptions o) {
        o.profile.module<DosSettings>().startDate = "1994-05-01";
        o.profile.module<DosSettings>().startTime = "08:30:00";
        return o;
    }

    // VTSHOW and the maze's tile.
    void enter() {
        session->queueCommand("VTSHOW");
        ASSERT_TRUE(session->runFor(3 * kSecond));
        tap(400, 310, 100 * kMillisecond, 2500 * kMillisecond);
        speaker().clearTones();
    }
    void touch(int x, int y) { session->fingerDown((x + 0.5) / 640, (y + 0.5) / 480); }
    // Down at the first point, moved through the others 2 pixels a report.
    void walk(std::initializer_list<std::pair<int, int>> points) {
        auto at = *points.begin();
        touch(at.first, at.second);
        ASSERT_TRUE(session->runFor(50 * kMillisecond));
        for (auto [x, y] : points)
            while (at != std::pair{x, y}) {
                at.first += std::clamp(x - at.first, -2, 2);
                at.second += std::clamp(y - at.second, -2, 2);
                touch(at.first, at.second);
                ASSERT_TRUE(session->runFor(20 * kMillisecond));
            }
    }
    SpeakerGate& speaker() { return session->pc().machine().speaker(); }

    // The colour number MAZE.PIC gives the pixel's colour now (-1: none).
    int colourAt(int x, int y) {
        const VideoFrame f = picture();
        const auto file = mazePicture();
        for (int c = 0; c < 16; ++c) {
            const uint8_t* rgb = &file[picture::kDac + 3 * size_t(c)];
            if (f.pixels[size_t(y * f.width + x)] == VideoFrame::rgba(palette::dac6(rgb[0]), palette::dac6(rgb[1]), palette::dac6(rgb[2]))) return c;
        }
        return -1;
    }
};

constexpr int kMarkerRed = 12, kSand = 15;

TEST_F(MazeSectionTest, TheWatersColoursMoveOnEveryEightTicks) {
    enter();
    // Three pixels of the river, one in each cycled colour.
    const auto drawn = artwork::pictureScreen16(mazePicture());
    ASSERT_TRUE(drawn);
    std::map<int, std::pair<int, int>> water;
    for (int x = 100; x < 200 && water.size() < 3; ++x)
        if (int c = drawn->at(x, 220); c == 5 || c == 13 || c == 14) water.emplace(c, std::pair{x, 220});
    ASSERT_EQ(water.size(), 3u);
    const auto shown = [&] {
        const VideoFrame f = picture();
        std::map<int, uint32_t> rgb;
        for (auto [c, p] : water) rgb[c] = f.pixels[size_t(p.second * f.width + p.first)];
        return rgb;
    };
    std::map<int, uint32_t> before = shown();
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(session->runFor(9 * 55 * kMillisecond));
        const std::map<int, uint32_t> after = shown();
        // 13 shows what 5 showed, 14 what 13 showed, 5 what 14 showed.
        EXPECT_EQ(after.at(13), before.at(5)) << "cycle " << cycle;
        EXPECT_EQ(after.at(14), before.at(13)) << "cycle " << cycle;
        EXPECT_EQ(after.at(5), before.at(14)) << "cycle " << cycle;
        before = after;
    }
}

TEST_F(MazeSectionTest, AHedgeBuzzesALiftSoundsItsToneAndLeavesTheMarker) {
    enter();
    // From the start room out of the corner and down the fifth column,
    // whose right-hand hedge parts it from the next region all the way.
    walk({{75, 58}, {109, 69}, {147, 69}, {147, 31}, {222, 31}, {222, 107}});
    ASSERT_TRUE(session->runFor(100 * kMillisecond));
    // The marker's red, clear of its arrow, beside the walk's position.
    const int markX = 222 - 3, markY = 107 + 2;
    EXPECT_EQ(colourAt(markX, markY), kSand);
    speaker().clearTones();
    // Into the hedge and off the glass: the buzz (2 ms tones of 100-299 Hz
    // for five ticks), then the lift's tone (the finger is away) and the
    // marker where the walk stopped.
    touch(258, 107);
    ASSERT_TRUE(session->runFor(20 * kMillisecond));
    session->fingerUp();
    ASSERT_TRUE(session->runFor(600 * kMillisecond));
    std::vector<Tone> tones = speaker().tones();
    ASSERT_FALSE(tones.empty());
    const Tone lift = tones.back();
    tones.pop_back();
    EXPECT_NEAR(lift.hz, 500, 1);
    EXPECT_NEAR(double(lift.duration) / kMillisecond, 20, 1);
    // (Two tones of one pitch in a row sound as one.)
    for (const Tone& t : tones)
        EXPECT_TRUE(t.hz >= 99 && t.hz < 300 && t.duration < 5 * kMillisecond)
            << t.hz << " Hz for " << double(t.duration) / kMillisecond << " ms";
    EXPECT_GT(tones.size(), 50u);
    EXPECT_NEAR(double(tones.back().start - tones.front().start) / kMillisecond, 5 * 55, 60) << "five ticks";
    EXPECT_EQ(colourAt(markX, markY), kMarkerRed);

    // Back on the mark: it goes, and the walk goes on down the column.
    walk({{222, 107}, {222, 150}});
    ASSERT_TRUE(session->runFor(100 * kMillisecond));
    EXPECT_EQ(colourAt(markX, markY), kSand);
    speaker().clearTones();
    session->fingerUp();
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    ASSERT_EQ(speaker().tones().size(), 1u);
    EXPECT_NEAR(speaker().tones()[0].hz, 500, 1);
    EXPECT_EQ(colourAt(markX, markY + 43), kMarkerRed);

    // A fresh touch on the goal corner: the menu.
    const VideoFrame maze = picture();
    touch(600, 450);
    ASSERT_TRUE(session->runFor(200 * kMillisecond));
    session->fingerUp();
    ASSERT_TRUE(session->runFor(2 * kSecond));
    EXPECT_NE(differences(picture(), maze), "");
    EXPECT_EQ(colourAt(markX, markY + 43), -1) << "the menu's colours";
}

// The rows above the river, which holds still.
VideoFrame aboveTheRiver(VideoFrame f) {
    f.height = 190;
    f.pixels.resize(size_t(f.width) * size_t(f.height));
    return f;
}

TEST_F(MazeSectionTest, TheQuitCornerEndsTheSectionBeforeAWalk) {
    enter();
    const VideoFrame maze = picture();
    tap(600, 450, 100 * kMillisecond, 2 * kSecond);
    EXPECT_NE(differences(picture(), maze), "");
    // The menu again: its maze tile starts the maze again (the same walls
    // above the river; the river's waves move on their own).
    tap(400, 310, 100 * kMillisecond, 2500 * kMillisecond);
    EXPECT_EQ(differences(aboveTheRiver(picture()), aboveTheRiver(maze)), "");
}

}  // namespace
}  // namespace vt::vtshow
