// The home control in VTSHOW on the kit's PC, Monday 14 March 1994 at ten:
// its chirp (ten tones of a millisecond between 6000 and 6799 Hz),
// silence where a button changes nothing, the hour hand carried past 12
// into the afternoon (PM lit, light 1's period over), a first touch near
// neither hand moving nothing, the title centred, and the timer screen
// saying whose timer it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "demo/sections/home/home_layout.h"
#include "platform/dos/dos_settings.h"
#include "platform/pc/pc.h"
#include "tests/support/kit_session_test_support.h"

namespace vt::vtshow {
namespace {

using namespace home;

constexpr uint32_t kLit = VideoFrame::rgba(0xFF, 0xC7, 0x38);
constexpr uint32_t kUnlit = VideoFrame::rgba(0x0C, 0x14, 0x24);
constexpr uint32_t kLampOff = VideoFrame::rgba(0x8A, 0x96, 0xAA);

class HomeSectionTest : public testing::KitSessionTest {
public:
    void SetUp() override {
        SessionOptions o = options();
        o.profile.module<DosSettings>().startDate = "1994-03-14";
        o.profile.module<DosSettings>().startTime = "10:00:00";
        boot(o);
    }

    void enter() {
        session->queueCommand("VTSHOW");
        ASSERT_TRUE(session->runFor(3 * kSecond));
        tap(80, 200, 100 * kMillisecond, 2500 * kMillisecond);
        speaker().clearTones();
    }

    void touch(int x, int y) { session->fingerDown((x + 0.5) / 640, (y + 0.5) / 480); }
    SpeakerGate& speaker() { return session->pc().machine().speaker(); }
    uint32_t at(int x, int y) { return picture().at(x, y); }
    // A pixel of the wall clock's AM and PM buttons' faces, and of lamp 1.
    uint32_t am() { return at(kClocks[2].am.x + 5, kClocks[2].am.y + 21); }
    uint32_t pm() { return at(kClocks[2].pm.x + 5, kClocks[2].pm.y + 21); }
    uint32_t lamp1() { return at(kLightPlaces[0].x + 42, kLightPlaces[0].y + 28); }
};

TEST_F(HomeSectionTest, AChirpIsTenShortHighTonesAndAButtonThatChangesNothingIsSilent) {
    enter();
    EXPECT_EQ(lamp1(), kLit) << "light 1 is on by its timer at ten on a Monday";
    tap(286, 62);
    EXPECT_EQ(lamp1(), kLampOff);
    // Two tones in a row of one timer divisor sound as one.
    const std::vector<Tone> tones = speaker().tones();
    ASSERT_GE(tones.size(), 5u);
    ASSERT_LE(tones.size(), 10u);
    Nanos total = 0;
    for (const Tone& t : tones) {
        EXPECT_GE(t.hz, 5999);
        EXPECT_LT(t.hz, 6801);
        EXPECT_GE(t.duration, kMillisecond * 9 / 10);
        total += t.duration;
    }
    EXPECT_GE(total, 10 * kMillisecond * 9 / 10);
    EXPECT_LT(total, 10 * kMillisecond * 2);
    speaker().clearTones();
    tap(370, 55);   // AM while AM is shown
    tap(140, 440);  // Monday while it is today
    EXPECT_TRUE(speaker().tones().empty());
    EXPECT_EQ(am(), kLit);
}

TEST_F(HomeSectionTest, TheHourHandCarriedPastTwelveCrossesIntoTheAfternoon) {
    enter();
    ASSERT_EQ(am(), kLit);
    ASSERT_EQ(pm(), kUnlit);
    // By the hub on the hour hand at 10, then round over 12 to 1 o'clock.
    const Place c = kClocks[2].centre;
    touch(c.x - 30, c.y - 17);
    ASSERT_TRUE(session->runFor(200 * kMillisecond));
    for (const auto& [dx, dy] : {std::pair{-20, -30}, {-5, -35}, {15, -30}, {30, -17}}) {
        touch(c.x + dx, c.y + dy);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
    }
    session->fingerUp();
    ASSERT_TRUE(session->runFor(500 * kMillisecond));
    EXPECT_EQ(pm(), kLit);
    EXPECT_EQ(am(), kUnlit);
    EXPECT_EQ(lamp1(), kLampOff) << "after one in the afternoon light 1's period is over";
}

TEST_F(HomeSectionTest, AFirstTouchNearNeitherHandMovesNothing) {
    enter();
    const VideoFrame before = picture();
    // Ten o'clock: the minute hand up, the hour hand at 10; far out at 6
    // is near neither.
    const Place c = kClocks[2].centre;
    touch(c.x, c.y + 80);
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    touch(c.x + 80, c.y);
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    session->fingerUp();
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    EXPECT_TRUE(speaker().tones().empty());
    // The hands where they were: the minute hand still up, nothing at 3
    // but the seconds hand's sweep.
    const VideoFrame after = picture();
    EXPECT_EQ(after.at(c.x, c.y - 70), before.at(c.x, c.y - 70));
    EXPECT_EQ(after.at(c.x, c.y - 70), VideoFrame::rgba(0x20, 0x41, 0xA2));
}

// The extent of the pixels of one colour in a rectangle of the picture.
struct Ink {
    int left = 640, top = 480, right = -1, bottom = -1;
    int middle() const { return (left + right) / 2; }
};
Ink inkOf(const VideoFrame& f, uint32_t colour, int left, int top, int right, int bottom) {
    Ink ink;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (f.at(x, y) == colour)
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
    return ink;
}

TEST_F(HomeSectionTest, TheTitleIsCentredAndTheTimerScreenNamesItsLight) {
    enter();
    // "Vantor Home Control" in black on the title band: in the middle, and
    // letters some 12 pixels high.
    const Ink title = inkOf(picture(), VideoFrame::rgba(0, 0, 0), 0, 0, 639, 20);
    EXPECT_NEAR(title.middle(), 320, 2) << title.left << "-" << title.right;
    EXPECT_GE(title.bottom - title.top, 12);
    // Light 2's timer, cancelled, then light 3's: each names its light in
    // amber on the wall under the period, centred, and the two differ.
    std::vector<VideoFrame> captions;
    for (const int y : {140, 220}) {
        tap(100, y, 100 * kMillisecond, 1500 * kMillisecond);
        const VideoFrame timer = picture();
        const Ink caption = inkOf(timer, kLit, 165, 355, 474, 380);
        EXPECT_NEAR(caption.middle(), 320, 2) << caption.left << "-" << caption.right;
        EXPECT_GE(caption.right - caption.left, 100);
        captions.push_back(timer);
        tap(550, 370, 100 * kMillisecond, 1500 * kMillisecond);
    }
    EXPECT_NE(inkOf(captions[0], kLit, 165, 355, 474, 380).right, inkOf(captions[1], kLit, 165, 355, 474, 380).right)
        << "the captions of light 2 (Kitchen) and light 3 (Porch) look the same";
}

TEST_F(HomeSectionTest, TheIdleTimeoutOnTheTimerScreenEndsTheSection) {
    enter();
    tap(100, 50, 100 * kMillisecond, 1500 * kMillisecond);
    ASSERT_EQ(at(kOkPlace.x + 3, kOkPlace.y + 20), VideoFrame::rgba(0x30, 0xAA, 0x61)) << "the timer screen's OK";
    // A minute without a touch, the prompt, fifteen seconds unanswered.
    ASSERT_TRUE(session->runFor(80 * kSecond));
    EXPECT_EQ(at(610, 20), VideoFrame::rgba(0xEB, 0x41, 0x38)) << "the menu";
}

}  // namespace
}  // namespace vt::vtshow
