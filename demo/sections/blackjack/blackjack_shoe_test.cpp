// Blackjack's shoe over many hands, listened to on the machine's sound:
// after 130 cards the next deal shuffles the three decks again, announced
// with four "  NEW DECK " beeps (200 Hz, 200 ms each), and not before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/devices/audio_test_support.h"
#include "platform/dos/dos_settings.h"
#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow {
namespace {

class BlackjackShoeTest : public vt::testing::BootedSessionTest {
public:
    BlackjackShoeTest() : BootedSessionTest(kitShell()) {}
    // The day starts at noon, so the cards (drawn from the clock) are the
    // same every run.
    void SetUp() override {
        SessionOptions o = options();
        o.profile.module<DosSettings>().startTime = "12:00:00";
        o.timeLimit = 600 * kSecond;
        o.audioSinks.push_back(capture);
        boot(o);
    }

protected:
    // A tap at pixel (x, y) of a `width` x `height` screen.
    void tap(int x, int y, int width, int height) {
        session->fingerDown((x + 0.5) / width, (y + 0.5) / height);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
    }
    int newDeckBeeps() const {
        int n = 0;
        for (const auto& s : audiotest::bursts(capture->left, kAudioRate / 10))
            n += std::abs(s.seconds() - 0.2) < 0.002 &&
                 std::abs(audiotest::frequency(capture->left, s.first, s.last) - 200) < 4;
        return n;
    }

    std::shared_ptr<audiotest::Capture> capture = std::make_shared<audiotest::Capture>();
};

TEST_F(BlackjackShoeTest, TheShoeIsShuffledAgainWithItsAnnouncement) {
    session->queueCommand("VTSHOW");
    ASSERT_TRUE(session->runFor(3 * kSecond));
    tap(80, 410, 640, 480);  // the blackjack tile
    ASSERT_TRUE(session->runFor(1500 * kMillisecond));
    // A hand: a 5 chip, DEAL, DOUBLE (ignored if a blackjack ended the hand
    // already), WAGER. 156 cards hold some 25 such hands.
    auto play = [&](int hands) {
        for (int i = 0; i < hands; ++i) {
            tap(114, 140, 320, 200);
            ASSERT_TRUE(session->runFor(300 * kMillisecond));
            tap(160, 91, 320, 200);
            ASSERT_TRUE(session->runFor(3 * kSecond));
            tap(280, 180, 320, 200);
            ASSERT_TRUE(session->runFor(6 * kSecond));
            tap(170, 180, 320, 200);
            ASSERT_TRUE(session->runFor(1500 * kMillisecond));
        }
    };
    play(20);
    EXPECT_EQ(newDeckBeeps(), 0) << "shuffled before 130 cards were out";
    play(12);
    EXPECT_EQ(newDeckBeeps(), 4);
}

}  // namespace
}  // namespace vt::vtshow
