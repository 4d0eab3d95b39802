// tests/scripts/vtshow_blackjack.vts run with its sound captured: the
// script checks the screens (the 545 piles, the table limit, the DEAL
// frame, a hand to WAGER/QUIT and the closing screen); here the sounds in
// order: the menu's click, a pair of short tones for each chip moved, the
// click of the refused chip, seven short tones for each card dealt (the
// dealer's two shown together without the pause between them, then the
// card that busts the dealer), and the winning tones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "demo/sections/section_script_test_support.h"

namespace vt::vtshow::testing {
namespace {

class BlackjackScript : public SectionScriptTest {
protected:
    // One letter a sound: k the click (900 Hz, 20 ms), c a chip's two tones
    // (900-1099 Hz, 3 ms each), d a card's seven tones (3 ms each, too short
    // to be told apart by pitch), W the winning tones (800 Hz, then 850 Hz,
    // 200 ms each), ? anything else.
    std::string sounds() const {
        std::string letters;
        for (const auto& s : bursts()) {
            const double length = milliseconds(s), pitch = frequency(s);
            if (length > 19 && length < 22 && pitch > 880 && pitch < 920)
                letters += 'k';
            else if (length > 5 && length < 7 && pitch > 850 && pitch < 1250)
                letters += 'c';
            else if (length > 20 && length < 22)
                letters += 'd';
            else if (length > 41 && length < 43)
                letters += "dd";
            else if (length > 395 && length < 405)
                letters += 'W';
            else
                letters += '?';
        }
        return letters;
    }
};

TEST_F(BlackjackScript, BettingAHandAndTheClosingScreenSoundInTurn) {
    runScriptFile("vtshow_blackjack.vts");
    // Tile, +100, +100, the refused 5, -100, the deal, the dealer's cards
    // shown, the dealer's third card, the player's win.
    EXPECT_EQ(sounds(), "kcckcdddddddW");
    const auto spans = bursts();
    ASSERT_FALSE(spans.empty());
    const audiotest::Span& winning = spans.back();
    const size_t fifth = size_t(kAudioRate / 5);
    EXPECT_NEAR(audiotest::frequency(capture->left, winning.first, winning.first + fifth - 1), 800, 5);
    EXPECT_NEAR(audiotest::frequency(capture->left, winning.first + fifth, winning.last), 850, 5);
}

// tests/scripts/vtshow_blackjack_timeout.vts: the idle timeout while betting
// and at the WAGER/QUIT prompt. Each time the prompt comes with its tone
// (500 Hz, 20 ms); the dealer's blackjack between loses the 5 dollars with
// the losing tones (100 Hz for 250 ms, then 75 Hz for 500 ms).
TEST_F(BlackjackScript, LeftAloneItLeavesWhileBettingAndQuitsAtTheEnd) {
    runScriptFile("vtshow_blackjack_timeout.vts");
    int prompts = 0, losses = 0;
    for (const auto& s : bursts()) {
        const double length = milliseconds(s);
        prompts += length > 19 && length < 22 && std::abs(frequency(s) - 500) < 10;
        losses += length > 745 && length < 755;
    }
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(losses, 1);
}

// Hands of 5 dollars, doubled, until 130 cards are out: the next deal
// shuffles the shoe with four "  NEW DECK " beeps (200 Hz, 200 ms each).
TEST_F(BlackjackScript, TheShoeIsShuffledAgainWithItsAnnouncement) {
    session->queueCommand("VTSHOW");
    ASSERT_TRUE(session->runFor(3 * kSecond));
    tap(80, 410, 640);
    ASSERT_TRUE(session->runFor(1500 * kMillisecond));
    auto beeps = [&] {
        int n = 0;
        for (const auto& s : bursts(100)) n += std::abs(milliseconds(s) - 200) < 2 && std::abs(frequency(s) - 200) < 4;
        return n;
    };
    // A hand: a 5 chip, DEAL, DOUBLE (ignored if a blackjack ended the hand
    // already), WAGER. 156 cards hold some 25 such hands.
    auto play = [&](int hands) {
        for (int i = 0; i < hands; ++i) {
            tap(114, 140, 320);
            ASSERT_TRUE(session->runFor(300 * kMillisecond));
            tap(160, 91, 320);
            ASSERT_TRUE(session->runFor(3 * kSecond));
            tap(280, 180, 320);
            ASSERT_TRUE(session->runFor(6 * kSecond));
            tap(170, 180, 320);
            ASSERT_TRUE(session->runFor(1500 * kMillisecond));
        }
    };
    play(20);
    EXPECT_EQ(beeps(), 0) << "shuffled before 130 cards were out";
    play(12);
    EXPECT_EQ(beeps(), 4);
}

}  // namespace
}  // namespace vt::vtshow::testing
