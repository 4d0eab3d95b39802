// What VTSHOW sounds like, listened to on the machine's audio output: the
// idle timeout's tone and the touch click, on the speaker when no card is
// named.
#include <gtest/gtest.h>

#include "platform/devices/audio_test_support.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow {
namespace {

class VtshowSoundTest : public testing::BootedSessionTest {
public:
    VtshowSoundTest() : BootedSessionTest(kitShell()) {}
    void SetUp() override {
        SessionOptions o = options();
        o.audioSinks.push_back(capture);
        boot(o);
    }
    // A tap at pixel (x, y) of the 640x480 menu.
    void tap(int x, int y) {
        session->fingerDown((x + 0.5) / 640, (y + 0.5) / 480);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
    }
    std::shared_ptr<audiotest::Capture> capture = std::make_shared<audiotest::Capture>();
};

TEST_F(VtshowSoundTest, TheTimeoutToneAndTheClickOnTheSpeaker) {
    session->queueCommand("VTSHOW");
    ASSERT_TRUE(session->runFor(62 * kSecond));  // the prompt came at 60 s
    // Where the taps fall in the capture (up to a block before the finger).
    const size_t answering = capture->left.size();
    tap(80, 300);  // answers it: no click
    ASSERT_TRUE(session->runFor(kSecond));
    const size_t leaving = capture->left.size();
    tap(610, 20);  // the exit corner clicks and ends the program
    ASSERT_TRUE(session->runUntilIdle(5 * kSecond));
    EXPECT_EQ(session->lastExitCode(), 0);

    const auto& left = capture->left;
    auto tone = audiotest::sounding(left);
    ASSERT_TRUE(tone);
    // The bursts are seconds apart: the first ends within 30 ms of its start.
    auto first = audiotest::sounding(std::vector<int16_t>(left.begin(), left.begin() + long(tone->first + kAudioRate / 10)));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->seconds(), 0.020, 0.003);
    EXPECT_NEAR(audiotest::frequency(left, first->first, first->last), 500, 10);
    ASSERT_GT(answering, first->last);
    EXPECT_FALSE(audiotest::sounding(std::vector<int16_t>(left.begin() + long(answering), left.begin() + long(leaving))))
        << "the tap that answers the prompt sounds nothing";
    auto click = audiotest::sounding(left, 64, leaving);
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->seconds(), 0.020, 0.003);
    EXPECT_NEAR(audiotest::frequency(left, click->first, click->last), 900, 15);
}

}  // namespace
}  // namespace vt::vtshow
