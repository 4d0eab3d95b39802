// Blackjack's rules: hand totals with soft aces, the dealer's drawing, what
// a hand pays, the cash as chip piles, the chip moves of the betting screen,
// the shoe and the closing screen's line.
#include "demo/sections/blackjack/blackjack_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vt::vtshow::blackjack {
namespace {

// Rank shorthands for the jack, queen, king and ace, so each case table reads like a hand.
constexpr int J = 11, Q = 12, K = 13, A = kAce;

// Builds a hand with Add alone, all hearts, so no ace is counted as 1 yet; two aces come out as a
// raw 22.
Hand handOf(const std::vector<int>& ranks) {
    Hand h;
    for (int r : ranks) h.Add(Card{r, 1});
    return h;
}

// Each case checks the raw sum and soft-ace count after Add, then again after CountAcesAsOne. For
// {A, 9, A}: 11 + 9 + 11 = 31 with two soft aces; one ace drops to 1 for 21 with one soft ace
// left, and the loop stops because 21 is not above 21.
TEST(BlackjackHand, TotalsWithSoftAces) {
    struct Case {
        const char* what;
        std::vector<int> ranks;
        int dealt, dealtSoft;  // as the cards add up
        int counted, soft;     // after the aces are counted as 1 where needed
    };
    // {K, 5, 6, A} sums to 32 with one soft ace; counting it as 1 leaves 22, still a bust. {A, 5,
    // 9} goes from 25 to a hard 15.
    const Case cases[] = {
        {"two aces are 22 until the first action", {A, A}, 22, 2, 12, 1},
        {"ace and six is a soft 17", {A, 6}, 17, 1, 17, 1},
        {"ace and king is 21", {A, K}, 21, 1, 21, 1},
        {"faces count 10", {J, Q}, 20, 0, 20, 0},
        {"a second ace counts 1", {A, 9, A}, 31, 2, 21, 1},
        {"an ace on 20 counts 1", {K, Q, A}, 31, 1, 21, 0},
        {"four aces", {A, A, A, A}, 44, 4, 14, 1},
        {"a hard 21 hit by an ace is a bust", {K, 5, 6, A}, 32, 1, 22, 0},
        {"a hard bust stays", {K, 5, 7}, 22, 0, 22, 0},
        {"a soft hand over 21 turns hard", {A, 5, 9}, 25, 1, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hand h = handOf(c.ranks);
        EXPECT_EQ(h.total, c.dealt);
        EXPECT_EQ(h.softAces, c.dealtSoft);
        h.CountAcesAsOne();
        EXPECT_EQ(h.total, c.counted);
        EXPECT_EQ(h.softAces, c.soft);
        // Bust is read only after counting, since the raw 22 of two aces is not a bust.
        EXPECT_EQ(h.Bust(), c.counted > 21);
    }
}

// The draw lambda hands out the listed ranks as spades in order and records each slot asked for,
// which must run 3, 4, 5, ... For {A, A}: 22 with two soft aces, one counts as 1 for 12, then a 5
// into slot 3 makes 17, with two pauses for the one card.
TEST(BlackjackDealer, DrawsBelowSeventeenAndStandsOnEverySeventeen) {
    struct Case {
        const char* what;
        std::vector<int> first, shoe;
        int total;     // 0: bust
        int drawn;     // cards taken from the shoe
        int pauses;
    };
    // In the sixth-card case 2 + 2 takes four 2s into slots 3 to 6 and stops at 12, leaving the
    // fifth 2 untaken; in the soft-over-21 case 16 takes a 9 for 25, the ace drops to 1 for 15,
    // and a 2 makes 17.
    const Case cases[] = {
        {"hard 17 stands", {K, 7}, {5}, 17, 0, 0},
        {"soft 17 stands", {A, 6}, {5}, 17, 0, 0},
        {"16 draws once", {K, 6}, {3, 9}, 19, 1, 1},
        {"16 draws into a bust", {K, 6}, {Q}, 0, 1, 1},
        {"ace and ace count one as 1 and draw on 12", {A, A}, {5}, 17, 1, 2},
        {"a soft hand over 21 turns hard and draws on", {A, 5}, {9, 2}, 17, 2, 2},
        {"a soft 17 made by drawing stands", {4, 2}, {A, 5}, 17, 1, 1},
        {"the sixth card is the last", {2, 2}, {2, 2, 2, 2, 2}, 12, 4, 4},
        {"21 made by drawing", {5, 6}, {K}, 21, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hand dealer = handOf(c.first);
        size_t next = 0;
        std::vector<int> slots;
        int pauses = 0;
        const int total = PlayDealer(
            dealer,
            [&](int slot) {
                slots.push_back(slot);
                return Card{c.shoe.at(next++), 3};
            },
            [&] { ++pauses; });
        EXPECT_EQ(total, c.total);
        // PlayDealer both returns the final total and leaves it in the hand, 0 for a bust.
        EXPECT_EQ(dealer.total, c.total);
        EXPECT_EQ(int(next), c.drawn);
        EXPECT_EQ(pauses, c.pauses);
        for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], int(i) + 3);
    }
}

TEST(BlackjackPayouts, WinsBlackjacksAndSettlements) {
    struct PayCase {
        int wager, win, blackjack;
    };
    // BlackjackPays cuts the half dollar: 5 pays 7 (of 7.5), 25 pays 37 (of 37.5), 105 pays 157
    // (of 157.5).
    const PayCase pays[] = {{5, 5, 7}, {10, 10, 15}, {25, 25, 37}, {105, 105, 157}, {200, 200, 300}, {400, 400, 600}};
    for (const PayCase& c : pays) {
        EXPECT_EQ(WinPays(c.wager), c.win) << c.wager;
        EXPECT_EQ(BlackjackPays(c.wager), c.blackjack) << c.wager;
    }
    struct SettleCase {
        int player, dealer;
        Outcome outcome;
    };
    // Settle compares totals only, so a busted 0 loses to any standing total, beats a busted
    // dealer's 0 only if the player stands, and 0 against 0 is a push.
    const SettleCase settles[] = {{0, 22, Outcome::DealerWins}, {0, 17, Outcome::DealerWins}, {18, 20, Outcome::DealerWins},
                                  {19, 19, Outcome::Push},       {0, 0, Outcome::Push},         {20, 18, Outcome::PlayerWins},
                                  {12, 0, Outcome::PlayerWins}};
    for (const SettleCase& c : settles)
        EXPECT_EQ(Settle(c.player, c.dealer), c.outcome) << c.player << " against " << c.dealer;

    struct DoubleCase {
        int nextSlot, wager, cash;
        bool open;
    };
    // Doubling needs slot 3 next and twice the wager within the cash: 100 against 199 fails by one
    // dollar, and slot 4 fails even with 545.
    const DoubleCase doubles[] = {{3, 100, 200, true}, {3, 100, 199, false}, {4, 5, 545, false}, {3, 200, 545, true}};
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(DoublingOpen(c.nextSlot, c.wager, c.cash), c.open) << c.nextSlot << " " << c.wager << " " << c.cash;
}

TEST(BlackjackChips, CashBreaksIntoPilesWithAChipInEachThatCanHaveOne) {
    struct Case {
        int cash;
        std::array<int, 3> count;
        int total;
    };
    // 545 keeps 4 hundreds (five but one); the 145 left keeps 4 quarters (five but one) and 45 in
    // 9 fives. 100 keeps no hundred, 3 quarters and 5 fives. 547 and 7 drop the dollars below a
    // chip.
    const Case cases[] = {
        {545, {4, 4, 9}, 545},  {547, {4, 4, 9}, 545}, {0, {0, 0, 0}, 0},     {4, {0, 0, 0}, 0},
        {7, {0, 0, 1}, 5},      {25, {0, 0, 5}, 25},   {50, {0, 1, 5}, 50},   {100, {0, 3, 5}, 100},
        {130, {0, 4, 6}, 130},  {200, {1, 3, 5}, 200}, {445, {3, 4, 9}, 445}, {2000, {19, 3, 5}, 2000},
    };
    for (const Case& c : cases) {
        const Chips chips = ChipBreakdown(c.cash);
        EXPECT_EQ(chips.count, c.count) << c.cash;
        EXPECT_EQ(chips.total(), c.total) << c.cash;
    }
}

TEST(BlackjackChips, MovesKeepTheWagerWithinTheLimitAndTheCash) {
    struct Case {
        const char* what;
        int wager, cash, value;
        bool chip;
        ChipMove move;
    };
    // 200 + 5 is 205, past the 200 limit, so OverLimit; an empty source is Ignored before the
    // limit is looked at; 5 wagered plus 5 against 5 cash is Refused.
    const Case cases[] = {
        {"a first hundred", 0, 545, 100, true, ChipMove::Moved},
        {"up to the limit", 195, 545, 5, true, ChipMove::Moved},
        {"100 + 100 + 5 passes the limit", 200, 545, 5, true, ChipMove::OverLimit},
        {"a quarter on 180", 180, 545, 25, true, ChipMove::OverLimit},
        {"from an empty pile", 0, 545, 100, false, ChipMove::Ignored},
        {"an empty pile over the limit is still only empty", 200, 545, 100, false, ChipMove::Ignored},
        {"back from the wager", 200, 545, -100, true, ChipMove::Moved},
        {"back to nothing", 5, 545, -5, true, ChipMove::Moved},
        {"beyond the cash", 5, 5, 5, true, ChipMove::Refused},
    };
    for (const Case& c : cases) EXPECT_EQ(TryChipMove(c.wager, c.cash, c.value, c.chip), c.move) << c.what;
}

TEST(BlackjackShoe, ThreeDecksShuffledFromTheSeed) {
    Shoe ordered;
    // Positions run deck by deck, suit by suit, ranks 2 to ace: 13 is the ace of hearts, 14 the 2
    // of diamonds, 53 the first card of the second deck.
    EXPECT_EQ(ordered.at(1), (Card{2, 1}));
    EXPECT_EQ(ordered.at(13), (Card{A, 1}));
    EXPECT_EQ(ordered.at(14), (Card{2, 2}));
    EXPECT_EQ(ordered.at(53), (Card{2, 1}));
    EXPECT_EQ(ordered.at(156), (Card{A, 4}));

    // a deals a card before shuffling and b does not; the same seed must still give both the same
    // order, and Shuffle sets the dealt count back to 0.
    Shoe a, b;
    Random ra(42), rb(42);
    a.Take();
    a.Shuffle(ra);
    b.Shuffle(rb);
    EXPECT_EQ(a.dealt(), 0);
    std::map<std::pair<int, int>, int> seen;
    bool moved = false;
    for (int i = 1; i <= kShoeCards; ++i) {
        EXPECT_EQ(a.at(i), b.at(i)) << i;
        ++seen[{a.at(i).rank, a.at(i).suit}];
        moved |= !(a.at(i) == ordered.at(i));
    }
    EXPECT_TRUE(moved);
    // 52 distinct rank-suit pairs, three of each, show the shuffle only moved cards around.
    EXPECT_EQ(seen.size(), 52u);
    for (const auto& [card, n] : seen) EXPECT_EQ(n, 3);
    while (!a.Empty()) a.Take();
    // Empty holds once all 156 have been taken.
    EXPECT_EQ(a.dealt(), kShoeCards);
}

TEST(BlackjackTexts, RanksAmountsAndTheClosingLine) {
    EXPECT_EQ(RankText(2), "2");
    EXPECT_EQ(RankText(9), "9");
    EXPECT_EQ(RankText(10), "10");
    EXPECT_EQ(RankText(J) + RankText(Q) + RankText(K) + RankText(A), "JQKA");
    // Amount pads to the width and grows past it when needed, as 12345 in width 4.
    EXPECT_EQ(Amount(545, 4), " 545");
    EXPECT_EQ(Amount(0, 3), "  0");
    EXPECT_EQ(Amount(12345, 4), "12345");
    // 600 is 55 ahead of the 545 start and 445 is 100 behind, each amount in four positions;
    // exactly 545 gives no text.
    const ResultText ahead = ResultLine(600), behind = ResultLine(445), even = ResultLine(kStartingCash);
    EXPECT_EQ(ahead.column, 10);
    EXPECT_EQ(ahead.text, "  55 Dollars ahead !");
    EXPECT_EQ(behind.column, 9);
    EXPECT_EQ(behind.text, " 100 Dollars behind.");
    EXPECT_TRUE(even.text.empty());
}

}  // namespace
}  // namespace vt::vtshow::blackjack
