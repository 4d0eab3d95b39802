// Video poker's rules apart from the screen: the card words, the deck and
// its shuffle, a hand's category, the pay table, the payout's count-up and
// the cash-out's count-down, the bet that follows the credits, and where
// the digits of a number go.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lib/runtime/random.h"

namespace vt::vtshow::poker {

inline constexpr int kStartingCredits = 50;
inline constexpr int kMostBet = 5;
inline constexpr int kDeckCards = 52;
inline constexpr int kHandCards = 5;

// A card word: the value 0-12 in the low byte (0 two ... 8 ten, 9 jack, 10
// queen, 11 king, 12 ace), the suit 0-3 in the high byte.
enum : int { kTen = 8, kJack = 9, kQueen = 10, kKing = 11, kAce = 12 };
constexpr uint16_t cardWord(int value, int suit) { return uint16_t(suit << 8 | value); }
constexpr int valueOf(uint16_t card) { return card & 0xFF; }
constexpr int suitOf(uint16_t card) { return card >> 8; }

// Categories 1 "Royal Flush" to 9 "Jacks or Better"; 0 loses.
enum Category : int {
    kNothing = 0,
    kRoyalFlush,
    kStraightFlush,
    kFourOfAKind,
    kFullHouse,
    kFlush,
    kStraight,
    kThreeOfAKind,
    kTwoPair,
    kJacksOrBetter,
};
inline constexpr std::array<std::string_view, 10> kCategoryNames{
    "",         "Royal Flush",     "Straight Flush", "Four of a Kind", "Full House",
    "Flush",    "Straight",        "Three of a Kind", "Two Pair",      "Jacks or Better"};
// Coins per coin bet.
inline constexpr std::array<int, 10> kPays{0, 500, 50, 25, 10, 8, 5, 3, 2, 1};

using Hand = std::array<uint16_t, kHandCards>;

// The category of five cards, each test in turn overriding the one before
// when it holds: a pair of jacks or better, two pair, three of a kind, a
// straight (the ace high or low), a flush, a full house, four of a kind, a
// straight flush (the ace high only: ace to five in one suit is a flush),
// the royal flush.
Category Evaluate(const Hand& hand);

// 52 card words at positions 1-52.
class Deck {
public:
    // In order: position 13 x suit + value + 1 holds (value, suit).
    Deck();
    // Position k (1-52) swapped with position random(52) + 1, k from 1 up.
    void Shuffle(Random& random);
    uint16_t at(int position) const { return cards_[size_t(position - 1)]; }

private:
    std::array<uint16_t, kDeckCards> cards_;
};

// The credits shown after each step of a payout of `win` counting up from
// `base`: steps of win div 251 + 1 while short of the total by more than a
// step, the last landing on base + win. Empty for no win.
std::vector<int> CountUp(int base, int win);
// The credits shown after each step of the cash-out's count-down: steps of
// credits div 50 + 1 while the step is below what is left.
std::vector<int> CountDown(int credits);

// The bet after a hand: cut to the credits when they no longer cover it.
constexpr int BetAfterHand(int bet, int credits) { return credits < bet ? credits : bet; }
// Whether the bet buttons and the deal button work after a hand.
constexpr bool CanBetLess(int bet, int credits) { return credits > 0 && bet > 1; }
constexpr bool CanBetMore(int bet, int credits) { return bet < credits && bet < kMostBet; }

// The digits of `n` as they are put: digit j (1 ... L) of a number L digits
// long at x0 + j x width, x0 = x - L x width (right aligned on the digit
// place at x) or x - (L x width) div 2 (centred).
struct DigitPlace {
    int x;
    int digit;
};
enum class Align { Right, Centre };
std::vector<DigitPlace> DigitPlaces(unsigned n, int x, int width, Align align);

}  // namespace vt::vtshow::poker
