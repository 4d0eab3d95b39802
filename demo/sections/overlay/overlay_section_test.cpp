// The overlay windows section on the kit's PC, entered from VTSHOW's menu:
// what the options sound like on the speaker, and the idle prompt over the
// windows, which a touch takes away exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/pc.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow {
namespace {

class OverlaySectionTest : public testing::BootedSessionTest {
public:
    OverlaySectionTest() : BootedSessionTest(kitShell()) {}
    void SetUp() override { boot(); }

    // A tap on a cell of the text screen (1-based column and row).
    void press(int column, int row) { session->fingerDown((column - 0.5) / 80, (row - 0.5) / 25); }
    void tap(int column, int row) {
        press(column, row);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
        ASSERT_TRUE(session->runFor(500 * kMillisecond));
    }
    // VTSHOW's menu, then the section's tile.
    void enter() {
        session->queueCommand("VTSHOW");
        ASSERT_TRUE(session->runFor(3 * kSecond));
        session->fingerDown((396 + 0.5) / 640, (420 + 0.5) / 480);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
        ASSERT_TRUE(session->runFor(2 * kSecond));
        ASSERT_TRUE(screenHas("Ovly10"));
    }
    SpeakerGate& speaker() { return session->pc().machine().speaker(); }
    uint8_t charAt(int column, int row) const { return session->screen().charAt(column - 1, row - 1); }
    uint8_t attrAt(int column, int row) const { return session->screen().attrAt(column - 1, row - 1); }
};

// From the first tone's start to the last one's end.
double seconds(const std::vector<Tone>& tones) {
    const Tone& last = tones.back();
    return double(last.start + last.duration - tones.front().start) / double(kSecond);
}

TEST_F(OverlaySectionTest, OptionsClickOnPressAndPlayTheirSoundOnLift) {
    enter();
    tap(3, 1);  // Ovly1: window 0 at column 3, row 4
    ASSERT_EQ(charAt(3, 4), 0xDA);
    // Each sweep is 100 steps of k div 20 + 1 ms: 305 ms; the burst 120 of 2 ms.
    auto rising = [](const std::vector<Tone>& t) {
        EXPECT_NEAR(t.front().hz, 20, 1);
        EXPECT_NEAR(t.back().hz, 1109, 2);
        EXPECT_TRUE(std::is_sorted(t.begin(), t.end(), [](auto& a, auto& b) { return a.hz < b.hz; }));
        EXPECT_NEAR(seconds(t), 0.305, 0.015);
    };
    auto burst = [](const std::vector<Tone>& t) {
        for (const Tone& tone : t) {
            EXPECT_GE(tone.hz, 999);
            EXPECT_LT(tone.hz, 1501);
        }
        EXPECT_GT(t.size(), 50u) << "a new pitch every 2 ms";
        EXPECT_NEAR(seconds(t), 0.240, 0.015);
    };
    auto falling = [](const std::vector<Tone>& t) {
        EXPECT_NEAR(t.front().hz, 1109, 2);
        EXPECT_NEAR(t.back().hz, 20, 1);
        EXPECT_TRUE(std::is_sorted(t.begin(), t.end(), [](auto& a, auto& b) { return a.hz > b.hz; }));
        EXPECT_NEAR(seconds(t), 0.305, 0.015);
    };
    struct Case {
        const char* name;
        int row;       // a screen row of the option's zone
        int labelRow;  // the row its label is written on
        std::function<void(const std::vector<Tone>&)> check;
    };
    for (const Case& c : {Case{"Option 1", 10, 11, rising}, Case{"Option 2", 12, 12, burst},
                          Case{"Option 3", 14, 13, falling}}) {
        SCOPED_TRACE(c.name);
        speaker().clearTones();
        press(12, c.row);
        ASSERT_TRUE(session->runFor(200 * kMillisecond));
        ASSERT_EQ(speaker().tones().size(), 1u) << "pressing only clicks";
        EXPECT_NEAR(speaker().tones()[0].hz, 900, 2);
        EXPECT_EQ(attrAt(9, c.labelRow), 0x07) << "and lights the label";
        session->fingerUp();
        ASSERT_TRUE(session->runFor(kSecond));
        EXPECT_FALSE(speaker().sounding());
        EXPECT_EQ(attrAt(9, c.labelRow), 0x70);
        const std::vector<Tone> played(speaker().tones().begin() + 1, speaker().tones().end());
        ASSERT_FALSE(played.empty());
        c.check(played);
    }
}

TEST_F(OverlaySectionTest, TheIdlePromptGoesWithATouchAndTheSectionGoesOn) {
    enter();
    tap(3, 1);
    tap(38, 1);  // window 5 at column 33, row 9: under the prompt's corner
    const auto before = session->screen().cells;
    ASSERT_TRUE(session->runFor(61 * kSecond));
    EXPECT_EQ(charAt(27, 10), 0xC9);
    EXPECT_NE(session->screen().rowText(12).find("Touch screen"), std::string::npos);
    tap(70, 23);
    EXPECT_TRUE(session->screen().cells == before) << "every cell the prompt covered is back";
    tap(10, 1);  // Ovly2: window 1 at column 9, row 7
    EXPECT_EQ(charAt(9, 7), 0xDA);
    EXPECT_EQ(charAt(10, 1), ' ');
}

}  // namespace
}  // namespace vt::vtshow
