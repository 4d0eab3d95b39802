// Video poker's rules: each hand category with the hands at its edges, the
// deck's order and shuffle, the payout's count-up and the cash-out's
// count-down, the bet after a hand, and where a number's digits go.
#include "demo/sections/poker/poker_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace vt::vtshow::poker {
namespace {

// "AS KH 10D 2C 3C": ranks 2-10, J, Q, K, A; suits C, D, H, S (0-3).
Hand handOf(const std::string& text) {
    // Reads exactly five space-separated cards; text must hold at least five.
    Hand h{};
    size_t i = 0, at = 0;
    while (i < h.size()) {
        while (text[at] == ' ') ++at;
        const size_t end = text.find(' ', at);
        const std::string card = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The rank is every character but the last, so "10" works as well as "J".
        const std::string rank = card.substr(0, card.size() - 1);
        // Numbers count up from two at 0: "10" gives 8, which is kTen.
        const int value = rank == "J" ? kJack : rank == "Q" ? kQueen : rank == "K" ? kKing : rank == "A" ? kAce : std::stoi(rank) - 2;
        // The suit is the letter's position in "CDHS", so C is 0 and S is 3.
        const int suit = int(std::string("CDHS").find(card.back()));
        h[i++] = cardWord(value, suit);
        // For the fifth card end is npos, but the loop has already filled the hand and stops.
        at = end;
    }
    return h;
}

TEST(PokerHand, Categories) {
    struct Case {
        const char* what;
        const char* hand;
        Category category;
    };
    // "No wrap-around" relies on Run counting only up to the ace. "Ace to five in one suit" relies
    // on the straight-flush test forbidding a low ace. "Ten to ace in two suits" fails the flush
    // test, so the royal values alone give only a straight.
    const Case cases[] = {
        {"nothing", "2C 5D 9H JS KC", kNothing},
        {"a pair of tens pays nothing", "10C 10D 2H 5S 7C", kNothing},
        {"a pair of twos pays nothing", "2C 2D 9H JS KC", kNothing},
        {"a pair of jacks", "JC JD 2H 5S 7C", kJacksOrBetter},
        {"a pair of aces", "AC AD 2H 5S 7C", kJacksOrBetter},
        {"two pair including jacks pays two pair", "JC JD 3H 3S 7C", kTwoPair},
        {"two low pairs", "4C 4D 3H 3S 7C", kTwoPair},
        {"three of a kind", "5C 5D 5H KS 7C", kThreeOfAKind},
        {"three aces", "AC AD AH 2S 7C", kThreeOfAKind},
        {"a straight, ace low", "AC 2D 3H 4S 5C", kStraight},
        {"a straight, ace high", "10C JD QH KS AC", kStraight},
        {"a straight in the middle", "6C 7D 8H 9S 10C", kStraight},
        {"no wrap-around straight", "QC KD AH 2S 3C", kNothing},
        {"four in a row is no straight", "2C 3D 4H 5S 9C", kNothing},
        {"a flush", "2H 5H 9H JH KH", kFlush},
        {"ace to five in one suit is a flush", "AS 2S 3S 4S 5S", kFlush},
        {"a full house", "3C 3D 3H KS KC", kFullHouse},
        {"a full house with a high pair", "JC JD 2H 2S 2C", kFullHouse},
        {"four of a kind", "9C 9D 9H 9S 2C", kFourOfAKind},
        {"four aces", "AC AD AH AS KC", kFourOfAKind},
        {"a straight flush", "5D 6D 7D 8D 9D", kStraightFlush},
        {"nine to king in one suit", "9C 10C JC QC KC", kStraightFlush},
        {"ten to ace in one suit is royal", "10H JH QH KH AH", kRoyalFlush},
        {"the royal cards out of order", "AS QS 10S KS JS", kRoyalFlush},
        {"ten to ace in two suits is a straight", "10H JH QH KH AS", kStraight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Evaluate(handOf(c.hand)), c.category);
    }
}

TEST(PokerHand, PayTable) {
    // Category, name, coins per coin bet, best hand first.
    const struct {
        Category category;
        std::string_view name;
        int pays;
    } table[] = {
        {kNothing, "", 0},
        {kRoyalFlush, "Royal Flush", 500},
        {kStraightFlush, "Straight Flush", 50},
        {kFourOfAKind, "Four of a Kind", 25},
        {kFullHouse, "Full House", 10},
        {kFlush, "Flush", 8},
        {kStraight, "Straight", 5},
        {kThreeOfAKind, "Three of a Kind", 3},
        {kTwoPair, "Two Pair", 2},
        {kJacksOrBetter, "Jacks or Better", 1},
    };
    // These asserts stop the test before the row loop could index past the end of kPays or
    // kCategoryNames.
    ASSERT_EQ(std::size(table), kPays.size());
    ASSERT_EQ(std::size(table), kCategoryNames.size());
    for (size_t row = 0; row < std::size(table); ++row) {
        // Each enumerator's value is its row in both tables.
        EXPECT_EQ(int(table[row].category), int(row));
        EXPECT_EQ(kCategoryNames[row], table[row].name) << row;
        EXPECT_EQ(kPays[row], table[row].pays) << table[row].name;
    }
}

TEST(PokerDeck, OrderedThenShuffledAsAPermutation) {
    Deck deck;
    EXPECT_EQ(deck.at(1), cardWord(0, 0));
    EXPECT_EQ(deck.at(13), cardWord(kAce, 0));
    // Position 13 * 2 + 10 + 1 = 37 holds the queen of suit 2.
    EXPECT_EQ(deck.at(13 * 2 + kQueen + 1), cardWord(kQueen, 2));
    EXPECT_EQ(deck.at(52), cardWord(kAce, 3));
    // A fixed seed makes the shuffle repeat on every run.
    Random random(1234);
    deck.Shuffle(random);
    std::set<uint16_t> cards;
    int moved = 0;
    const Deck ordered;
    for (int k = 1; k <= kDeckCards; ++k) {
        cards.insert(deck.at(k));
        moved += deck.at(k) != ordered.at(k);
        EXPECT_LT(valueOf(deck.at(k)), 13);
        EXPECT_LT(suitOf(deck.at(k)), 4);
    }
    // 52 distinct cards show the shuffle is a permutation. More than 40 moved shows it actually
    // mixed the deck.
    EXPECT_EQ(cards.size(), size_t(kDeckCards));
    EXPECT_GT(moved, 40);
    // The same seed, the same deck.
    Deck again;
    Random same(1234);
    again.Shuffle(same);
    for (int k = 1; k <= kDeckCards; ++k) EXPECT_EQ(again.at(k), deck.at(k));
}

TEST(PokerPayout, CountUpLandsOnTheTotal) {
    struct Case {
        int base, win;
        size_t steps;
        int first;
    };
    // Traced cases: {49, 1} has step 1, the loop does not run, and 50 alone is shown. {0, 2500}
    // has step 10, showing 10 to 2490, which is 249 entries, then 2500.
    const Case cases[] = {
        {49, 1, 1, 50},        // a single coin
        {45, 5, 5, 46},        // one coin a step
        {0, 250, 250, 1},      // the most counted one by one
        {10, 251, 126, 12},    // steps of two from 251
        {0, 2500, 250, 10},    // a royal flush on five coins: steps of ten
        {0, 0, 0, 0},          // no win, no steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win);
        const std::vector<int> shown = CountUp(c.base, c.win);
        ASSERT_EQ(shown.size(), c.steps);
        if (shown.empty()) continue;
        EXPECT_EQ(shown.front(), c.first);
        EXPECT_EQ(shown.back(), c.base + c.win);
        const int step = c.win / 251 + 1;
        // Every step but the last equals the step size, and the last step is at most that size.
        for (size_t i = 1; i + 1 < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], step);
        EXPECT_LE(shown.back() - (shown.size() > 1 ? shown[shown.size() - 2] : c.base), step);
    }
}

TEST(PokerPayout, CashOutCountsDownInStepsOfAFiftieth) {
    // With step 1 the count stops at 1, never reaching 0.
    EXPECT_EQ(CountDown(5), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(CountDown(50), [] {
        std::vector<int> v;
        for (int c = 48; c >= 2; c -= 2) v.push_back(c);
        return v;
    }());
    EXPECT_EQ(CountDown(1), std::vector<int>{});
    EXPECT_EQ(CountDown(0), std::vector<int>{});
    const std::vector<int> big = CountDown(2550);
    // 2550 / 50 + 1 = 52, so the first value shown is 2498.
    EXPECT_EQ(big.front(), 2550 - 52);
    EXPECT_LE(big.back(), 52);
}

TEST(PokerBet, FollowsTheCredits) {
    struct Case {
        int bet, credits;
        int after;
        bool less, more;
    };
    // {5, 3}: the bet is cut to 3. Less still works because the bet is above 1, and more fails
    // because the bet equals the credits.
    const Case cases[] = {
        {5, 3, 3, true, false},   // 3 credits left: bet 5 becomes 3
        {5, 50, 5, true, false},  // at most five
        {1, 50, 1, false, true},  // at least one
        {2, 0, 0, false, false},  // broke: no bet, only cash out
        {1, 1, 1, false, false},  // a last coin
        {3, 4, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bet) + " on " + std::to_string(c.credits));
        const int bet = BetAfterHand(c.bet, c.credits);
        EXPECT_EQ(bet, c.after);
        EXPECT_EQ(CanBetLess(bet, c.credits), c.less);
        EXPECT_EQ(CanBetMore(bet, c.credits), c.more);
    }
}

TEST(PokerNumbers, DigitPlaces) {
    struct Case {
        unsigned n;
        int x, width;
        Align align;
        std::vector<int> xs;
    };
    // "0" is one digit long, so x0 = 550 - 16 / 2 = 542 and the digit lands at 558.
    const Case cases[] = {
        {500, 249, 13, Align::Right, {223, 236, 249}},  // the last digit on the place
        {5, 249, 13, Align::Right, {249}},
        {50, 550, 16, Align::Centre, {550, 566}},       // x0 = 550 - 16
        {2550, 550, 16, Align::Centre, {534, 550, 566, 582}},
        {0, 550, 16, Align::Centre, {558}},              // x0 = 550 - 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const std::vector<DigitPlace> places = DigitPlaces(c.n, c.x, c.width, c.align);
        std::vector<int> xs;
        std::string digits;
        for (const DigitPlace& p : places) xs.push_back(p.x), digits += char('0' + p.digit);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(digits, std::to_string(c.n));
    }
}

}  // namespace
}  // namespace vt::vtshow::poker
