// Blackjack's rules apart from the screen: the three-deck shoe and its
// shuffle, a hand's total with its soft aces, the dealer's drawing, what a
// hand pays, the chip piles the cash is shown as, the chip moves of the
// betting screen and the closing screen's ahead/behind line. Money is in
// whole dollars: wagers move in chips of 100, 25 and 5, and a blackjack
// pays one and a half times the wager cut to whole dollars.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "lib/runtime/random.h"

namespace vt::vtshow::blackjack {

inline constexpr int kStartingCash = 545;
inline constexpr int kTableLimit = 200;
inline constexpr int kBankBreak = 2000;
inline constexpr int kShoeCards = 156;       // three decks
inline constexpr int kReshuffleAt = 130;     // a deal starting with this many out reshuffles first
inline constexpr int kDealerStands = 17;     // every 17, soft or hard
inline constexpr int kMostCards = 6;         // in one hand
inline constexpr int kAce = 14;
inline constexpr int kBlackjack = 21;

// Suits 1 hearts, 2 diamonds (red), 3 spades, 4 clubs; ranks 2-14 (11 jack,
// 12 queen, 13 king, 14 ace).
struct Card {
    int rank = 2, suit = 1;
    bool operator==(const Card&) const = default;
};

// The rank for 2-9, 10 for the tens and faces, 11 for the ace.
constexpr int CountValue(const Card& c) { return c.rank == kAce ? 11 : c.rank >= 10 ? 10 : c.rank; }
// "2".."9", "10", "J", "Q", "K", "A".
std::string RankText(int rank);

// 156 cards and how many have been dealt since the last shuffle.
class Shoe {
public:
    // The three decks in order: for each deck suits 1-4, ranks 2-14.
    Shoe();
    // Every position k (1-156) swapped with position 1 + random(156); none dealt.
    void Shuffle(Random& random);
    bool Empty() const { return dealt_ == kShoeCards; }
    // The next card; the caller shuffles an empty shoe first.
    Card Take() { return cards_[size_t(dealt_++)]; }
    // Makes `next` the next cards dealt, in order, each brought forward
    // from later in the shoe (which stays three decks); false, with the
    // cards before it in place, when one is not left (three of each).
    bool Stack(std::span<const Card> next);
    int dealt() const { return dealt_; }
    // Position 1-156.
    Card at(int position) const { return cards_[size_t(position - 1)]; }

private:
    std::array<Card, kShoeCards> cards_;
    int dealt_ = 0;
};

// A party's hand: the sum of count values (aces at 11 until counted as 1)
// and the aces still counted as 11.
struct Hand {
    int total = 0;
    int softAces = 0;

    void Add(const Card& c) {
        if (c.rank == kAce) ++softAces;
        total += CountValue(c);
    }
    // While above 21, one soft ace after another counts as 1.
    void CountAcesAsOne() {
        while (total > kBlackjack && softAces > 0) --softAces, total -= 10;
    }
    bool Bust() const { return total > kBlackjack; }
};

// The dealer's turn after the hole card is shown, with the hand's first two
// cards in `dealer`: while below 17 (or above 21 with a soft ace to count
// as 1) the dealer pauses, then draws below 17 into the next slot (3, 4, ...)
// or counts an ace as 1 above 21; never beyond slot 6. `draw(slot)` takes a
// card, shows it and returns it; `pause` comes before each step. A bust
// total becomes 0. Returns the dealer's final total.
int PlayDealer(Hand& dealer, const std::function<Card(int slot)>& draw, const std::function<void()>& pause);

enum class Outcome { DealerWins, Push, PlayerWins };
// Totals of a settled hand, a bust counting 0.
constexpr Outcome Settle(int player, int dealer) {
    return player < dealer ? Outcome::DealerWins : player == dealer ? Outcome::Push : Outcome::PlayerWins;
}
// A won hand pays the wager, a blackjack one and a half times it, each cut
// to whole dollars.
constexpr int WinPays(int wager) { return wager; }
constexpr int BlackjackPays(int wager) { return wager * 3 / 2; }
// Doubling is offered with exactly two cards (the next slot is 3) when the
// cash covers twice the wager.
constexpr bool DoublingOpen(int nextSlot, int wager, int cash) { return nextSlot == 3 && 2 * wager <= cash; }

// Chip denominations, largest first, and their piles' index.
inline constexpr std::array<int, 3> kChipValues = {100, 25, 5};

// The cash as piles of 100, 25 and 5: the hundreds but one, the quarters
// but one when there are two or more, the rest in fives; then a pile of
// fives made from a quarter when there are none, and quarters from a
// hundred. What is below 5 dollars has no chip: the piles' total is the
// cash from then on.
struct Chips {
    std::array<int, 3> count{};  // by kChipValues
    int total() const { return 100 * count[0] + 25 * count[1] + 5 * count[2]; }
};
Chips ChipBreakdown(int cash);

// A touch on a pile on the betting screen: a chip of `value` dollars moved
// from the cash to the wager (value > 0) or back (value < 0).
enum class ChipMove {
    Ignored,     // no chip in the pile it comes from
    OverLimit,   // the wager would pass the table limit
    Refused,     // within the limit but not covered by the cash
    Moved,
};
ChipMove TryChipMove(int wager, int cash, int value, bool sourceHasChip);

// The closing screen's last line: the gain over the starting cash and
// " Dollars ahead !" at column 10, or the loss and " Dollars behind." at
// column 9, the amount in four positions; empty at exactly the starting cash.
struct ResultText {
    int column = 0;
    std::string text;
};
ResultText ResultLine(int cash);

// Whole dollars right-aligned in `width` positions (more when wider).
std::string Amount(int dollars, int width);

}  // namespace vt::vtshow::blackjack
