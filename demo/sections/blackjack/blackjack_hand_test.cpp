// Blackjack's hands on the kit's PC with the shoe stacked, read off the
// screen: both holding 21 (the player's blackjack wins, the hole card
// unseen), a player's bust (the dealer does not play), a sixth card (the
// turn takes it and ends there), winning up to exactly 2000 ("You broke the
// bank !") and losing the last dollar (the empty money box, then the
// closing screen with nothing to count).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "demo/sections/blackjack/blackjack_layout.h"
#include "demo/sections/blackjack/blackjack_section.h"
#include "platform/devices/fonts/rom_fonts.h"
#include "tests/support/kit_session_test_support.h"

namespace vt::vtshow::blackjack {
namespace {

constexpr int Q = 12, K = 13, A = kAce;
constexpr uint32_t kBlack = VideoFrame::rgba(0, 0, 0), kBrown = VideoFrame::rgba(0xAA, 0x55, 0x00);

// Cards of no particular suit.
Card spade(int rank) { return {rank, 3}; }
Card heart(int rank) { return {rank, 1}; }

class BlackjackHandTest : public vtshow::testing::KitSessionTest {
public:
    BlackjackHandTest() {
        table_[13 - 1] = [this](Framework& fw) { StackedBlackjackSection(fw, stack_); };
        addVtshow("STACKED", table_);
    }

protected:
    // VTSHOW with the shoe dealing `cards` first, at its first betting screen.
    void play(std::vector<Card> cards) {
        stack_ = std::move(cards);
        session->queueCommand("STACKED");
        ASSERT_TRUE(session->runFor(3 * kSecond));
        vtshow::testing::KitSessionTest::tap(80, 410);
        awaitBetting();
    }
    void awaitBetting() {
        ASSERT_TRUE(until([&] { return row(3).find("Place your bet!") != std::string::npos; })) << row(3);
    }
    // Hands of 200 that need no touch after DEAL, each leaving the cash
    // given, then WAGER.
    void handsOf200(std::initializer_list<const char*> cashAfter) {
        for (const char* cash : cashAfter) {
            bet(2);
            ASSERT_TRUE(until([&] { return cashShows(cash); })) << row(24);
            wager();
            awaitBetting();
        }
    }

    // A touch at pixel (x, y) of the 320x200 screen.
    void touch(int x, int y) {
        session->fingerDown((x + 0.5) / 320, (y + 0.5) / 200);
        ASSERT_TRUE(session->runFor(100 * kMillisecond));
        session->fingerUp();
        ASSERT_TRUE(session->runFor(200 * kMillisecond));
    }
    // Chips from the cash piles (hundreds, quarters, fives), then DEAL.
    void bet(int hundreds, int quarters = 0, int fives = 0) {
        for (int i = 0; i < hundreds; ++i) touch(44, 140);
        for (int i = 0; i < quarters; ++i) touch(80, 140);
        for (int i = 0; i < fives; ++i) touch(114, 140);
        touch(160, 91);
    }
    // The player's turn has begun once HIT blinks; a touch made while the
    // cards are dealt would run into the one before (the driver's gap
    // rule), so the test waits for it.
    void awaitTurn() {
        ASSERT_TRUE(until([&] { return text(kHit.labelColumn, kHit.labelRow, 3) == "HIT"; })) << row(23);
    }
    // HIT, then the turn again once card n is on the table.
    void hit(int n) {
        touch(120, 180);
        ASSERT_TRUE(until([&] { return playerCardDrawn(n); }, 2 * kSecond)) << "card " << n;
        ASSERT_TRUE(session->runFor(700 * kMillisecond));
    }
    void wager() {
        ASSERT_TRUE(session->runFor(300 * kMillisecond));
        touch(164, 180);
    }

    // Runs until `done` holds, at most `limit` of the machine's time.
    bool until(const std::function<bool()>& done, Nanos limit = 10 * kSecond) {
        for (Nanos t = 0; t < limit; t += 50 * kMillisecond) {
            if (done()) return true;
            if (!session->runFor(50 * kMillisecond)) return false;
        }
        return done();
    }

    // Text row r (from 1) as the 8x8 font wrote it, any colour on black; a
    // cell that is no character reads '?'.
    std::string row(int r) {
        const VideoFrame f = picture();
        std::string s;
        for (int column = 0; column < 40; ++column) {
            std::array<uint8_t, 8> cell{};
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if (f.at(8 * column + x, 8 * (r - 1) + y) != kBlack) cell[size_t(y)] |= uint8_t(0x80 >> x);
            char c = '?';
            for (int code = ' '; code < 127 && c == '?'; ++code)
                if (std::equal(cell.begin(), cell.end(), fonts::kCp437Font8x8.begin() + code * 8)) c = char(code);
            s += c;
        }
        return s;
    }
    // `length` characters of row r from column (from 1).
    std::string text(int column, int r, size_t length) { return row(r).substr(size_t(column - 1), length); }
    // The money box's cash once a hand has been settled.
    bool cashShows(const std::string& amount) { return text(2, 24, 11) == "CASH  $" + amount; }

    // The dealer's first card still shows its back: the pattern above its
    // rank, where the second card leaves it uncovered.
    bool holeCardHidden() {
        const VideoFrame f = picture();
        int pattern = 0;
        for (int y = CardY(1) + 1; y < CardY(1) + 6; ++y)
            for (int x = kDealerBase + 2; x < CardX(kDealerBase, 2); ++x) pattern += f.at(x, y) == kBrown;
        return pattern > 0;
    }
    // Card n of the player has been drawn: its bottom edge is on the felt.
    bool playerCardDrawn(int n) {
        const VideoFrame f = picture();
        for (int x = kPlayerBase; x < kDealerBase; ++x)
            if (f.at(x, CardY(n) + kCardSize) == kBrown) return true;
        return false;
    }

    SectionTable table_{};
    std::vector<Card> stack_;
};

TEST_F(BlackjackHandTest, BothHoldingTwentyOneThePlayersBlackjackWinsAndTheHoleCardStaysHidden) {
    play({spade(A), heart(A), spade(K), heart(Q)});
    bet(2);
    ASSERT_TRUE(until([&] { return cashShows(" 845"); })) << row(24);
    EXPECT_EQ(text(10, 1, 9), "Blackjack");
    EXPECT_EQ(text(30, 1, 9), "         ");
    EXPECT_TRUE(holeCardHidden());
}

TEST_F(BlackjackHandTest, AfterThePlayersBustTheDealerDoesNotPlay) {
    // 16 against 16; the player hits a king, the five would be the dealer's.
    play({spade(10), heart(10), spade(6), heart(6), spade(K), heart(5)});
    bet(1);
    awaitTurn();
    touch(120, 180);
    ASSERT_TRUE(until([&] { return cashShows(" 445"); })) << row(24);
    EXPECT_EQ(text(10, 1, 4), "Bust");
    EXPECT_EQ(text(30, 1, 4), "Wins");
    EXPECT_TRUE(holeCardHidden());
}

TEST_F(BlackjackHandTest, ThePlayersTurnTakesASixthCardAndEndsThere) {
    // Six small cards make 14; the dealer stands on 17.
    play({spade(2), heart(10), heart(2), spade(7), Card{2, 2}, Card{2, 4}, spade(3), heart(3)});
    bet(1);
    awaitTurn();
    for (int n = 3; n <= 6; ++n) hit(n);
    // No STAND: the dealer turns the hole card and wins 17 to 14.
    ASSERT_TRUE(until([&] { return cashShows(" 445"); })) << row(24);
    EXPECT_FALSE(holeCardHidden());
    EXPECT_EQ(text(30, 1, 4), "Wins");
}

TEST_F(BlackjackHandTest, WinningUpToExactly2000BreaksTheBank) {
    std::vector<Card> cards;
    for (int hand = 0; hand < 5; ++hand) {
        const int suit = hand % 4 + 1;
        for (const Card& c : {Card{A, suit}, Card{2, suit}, Card{K, suit}, Card{3, suit}}) cards.push_back(c);
    }
    play(cards);
    // Four blackjacks on 200 pay 1200: 1745.
    handsOf200({" 845", "1145", "1445", "1745"});
    // A blackjack on 170 pays 255: 2000. WAGER then ends the game.
    bet(1, 2, 4);
    ASSERT_TRUE(until([&] { return cashShows("2000"); })) << row(24);
    wager();
    ASSERT_TRUE(until([&] { return row(4).find("Thank you for playing") != std::string::npos; })) << row(3);
    EXPECT_EQ(text(11, 2, 20), "You broke the bank !");
    EXPECT_EQ(text(10, 21, 20), "Remaining cash $2000");
    EXPECT_EQ(row(23), std::string(40, ' '));
}

TEST_F(BlackjackHandTest, LosingTheLastDollarShowsTheEmptyBoxThenTheClosingScreen) {
    std::vector<Card> cards;
    for (int hand = 0; hand < 3; ++hand)
        for (const Card& c : {spade(2), heart(A), spade(3), heart(K)}) cards.push_back(c);
    play(cards);
    // Two dealer's blackjacks on 200 leave 145: four quarters and nine fives.
    handsOf200({" 345", " 145"});
    bet(0, 4, 9);
    ASSERT_TRUE(until([&] { return cashShows("   0"); })) << row(24);
    EXPECT_EQ(text(2, 22, 11), "WAGER $   0");
    // No WAGER or QUIT to touch: the box stays for a moment...
    ASSERT_TRUE(session->runFor(2 * kSecond));
    EXPECT_TRUE(cashShows("   0"));
    EXPECT_EQ(picture().at(kWager.frame.x1, 180), kBlack);
    EXPECT_EQ(picture().at(kQuit.frame.x2, 180), kBlack);
    // ...then the closing screen, with no cash to count and no line on
    // how far behind.
    ASSERT_TRUE(until([&] { return row(4).find("Thank you for playing") != std::string::npos; }, 2 * kSecond));
    EXPECT_EQ(row(21), std::string(40, ' '));
    EXPECT_EQ(row(23), std::string(40, ' '));
}

}  // namespace
}  // namespace vt::vtshow::blackjack
