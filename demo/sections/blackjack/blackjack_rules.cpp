/*
 * Holds blackjack's rule helpers. A three-deck shoe is mixed by Shuffle, and Stack can bring
 * chosen cards to the next positions dealt. The file also covers the dealer's drawing loop, the
 * split of cash into the three chip piles, and the check on each chip moved toward the wager.
 * Amount and RankText give the text that ResultLine and the cards show. Shuffle sets the dealt
 * count to zero, so a Stack that follows it places cards from the top.
 */
#include "demo/sections/blackjack/blackjack_rules.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vt::vtshow::blackjack {

std::string RankText(int rank) {
    switch (rank) {
        case 10: return "10";
        case 11: return "J";
        case 12: return "Q";
        case 13: return "K";
        case kAce: return "A";
        default: return std::string(1, char('0' + rank));
    }
}

Shoe::Shoe() {
    size_t i = 0;
    for (int deck = 0; deck < 3; ++deck)
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank = 2; rank <= kAce; ++rank) cards_[i++] = Card{rank, suit};
}

void Shoe::Shuffle(Random& random) {
    dealt_ = 0;
    for (size_t k = 0; k < cards_.size(); ++k) std::swap(cards_[k], cards_[random.next(kShoeCards)]);
}

// Each wanted card is searched for from the next undealt position on and swapped into it. It
// returns false once a card is not found there; cards already placed stay moved.
bool Shoe::Stack(std::span<const Card> next) {
    size_t at = size_t(dealt_);
    for (const Card& card : next) {
        const auto found = std::find(cards_.begin() + long(at), cards_.end(), card);
        if (found == cards_.end()) return false;
        std::swap(cards_[at++], *found);
    }
    return true;
}

int PlayDealer(Hand& dealer, const std::function<Card(int slot)>& draw, const std::function<void()>& pause) {
    // Two cards are already dealt, so draws start at slot 3.
    int slot = 3;
    // A hand already bust from the deal also enters the loop, so a soft ace can be counted as 1.
    if (dealer.total < kDealerStands || dealer.Bust()) {
        do {
            pause();
            if (dealer.total < kDealerStands) dealer.Add(draw(slot++));
            if (dealer.Bust() && dealer.softAces > 0) --dealer.softAces, dealer.total -= 10;
        } while (dealer.total < kDealerStands && slot <= kMostCards);
    }
    if (dealer.Bust()) dealer.total = 0;
    return dealer.total;
}

// One hundred is held back as quarters and one quarter as fives, so the lower piles can always be
// bet. For example, 845 gives 7, then (845-700)/25 = 5 less one makes 4, then 45/5 = 9.
Chips ChipBreakdown(int cash) {
    Chips c;
    int& h = c.count[0];
    int& q = c.count[1];
    int& f = c.count[2];
    h = cash / 100;
    if (h >= 1) --h;
    q = (cash - 100 * h) / 25;
    if (q >= 2) --q;
    f = (cash - 100 * h - 25 * q) / 5;
    // An empty fives pile takes one quarter as five fives, and an empty quarters pile takes one
    // hundred as four quarters.
    if (f == 0 && q > 0) --q, f += 5;
    if (q == 0 && h > 0) --h, q += 4;
    return c;
}

// A negative value moves a chip back off the wager. The table limit is checked before the cash, so
// a move past the limit reports OverLimit even when the cash could not cover it.
ChipMove TryChipMove(int wager, int cash, int value, bool sourceHasChip) {
    if (!sourceHasChip) return ChipMove::Ignored;
    const int after = wager + value;
    if (after > kTableLimit) return ChipMove::OverLimit;
    return after >= 0 && after <= cash ? ChipMove::Moved : ChipMove::Refused;
}

std::string Amount(int dollars, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, dollars);
    return text;
}

// The first number is the text's column; with cash equal to the starting cash the result is empty.
ResultText ResultLine(int cash) {
    if (cash > kStartingCash) return {10, Amount(cash - kStartingCash, 4) + " Dollars ahead !"};
    if (cash < kStartingCash) return {9, Amount(kStartingCash - cash, 4) + " Dollars behind."};
    return {};
}

}  // namespace vt::vtshow::blackjack
