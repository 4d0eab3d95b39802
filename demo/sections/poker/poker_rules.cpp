/*
 * Evaluates poker hands, builds and shuffles the deck, lists the meter values for a payout and a
 * cash-out, and places a number's digits. Evaluate counts how many cards hold each value and each
 * suit. It then sets flags from those counts and applies the category tests in order from weakest
 * to strongest, so the last test that holds decides the result. CountUp, CountDown and DigitPlaces
 * return plain lists, which the caller draws one entry at a time.
 */
#include "demo/sections/poker/poker_rules.h"

#include <string>

namespace vt::vtshow::poker {

namespace {

// Whether the values present make a run of five, counting from two up to
// the ace; with `aceLow` an ace also starts the run below the two.
bool Run(const std::array<int, 13>& values, bool aceLow) {
    // With aceLow an ace seeds the run at 1 before the two. For A 2 3 4 5 the run reaches 5 at the
    // five, at index 3.
    int run = aceLow && values[kAce] ? 1 : 0;
    for (int v = 0; v < 13; ++v) {
        // A missing value resets the run, and counting stops at the ace. For Q K A 2 3 the run
        // reaches 3 from the seed and 3 again at the ace, so there is no straight.
        run = values[size_t(v)] ? run + 1 : 0;
        if (run >= 5) return true;
    }
    return false;
}

}  // namespace

Category Evaluate(const Hand& hand) {
    std::array<int, 13> values{};
    std::array<int, 4> suits{};
    for (uint16_t card : hand) {
        // The % keeps each index inside the arrays for any card word.
        ++values[size_t(valueOf(card) % 13)];
        ++suits[size_t(suitOf(card) % 4)];
    }
    int pairs = 0, pairedCards = 0;
    bool highPair = false, three = false, four = false;
    for (int v = 0; v < 13; ++v) {
        const int n = values[size_t(v)];
        // Only a pair of jacks or higher sets highPair, so a pair of tens stays kNothing.
        if (n == 2) ++pairs, highPair = highPair || v >= kJack;
        // Reaches 5 only for three of a kind plus a pair, since two pairs give 4.
        if (n == 2 || n == 3) pairedCards += n;
        three = three || n == 3;
        four = four || n == 4;
    }
    bool flush = false;
    for (int n : suits) flush = flush || n == 5;
    // Requires each of ten through ace exactly once. It counts as royal only together with a
    // flush.
    const bool royal = values[kTen] == 1 && values[kJack] == 1 && values[kQueen] == 1 && values[kKing] == 1 &&
                       values[kAce] == 1;

    // A later test that holds overrides an earlier one. For example, J J 3 3 7 first becomes
    // kJacksOrBetter and then kTwoPair.
    Category c = kNothing;
    if (highPair) c = kJacksOrBetter;
    if (pairs == 2) c = kTwoPair;
    if (three) c = kThreeOfAKind;
    if (Run(values, true)) c = kStraight;
    if (flush) c = kFlush;
    if (pairedCards == 5) c = kFullHouse;
    if (four) c = kFourOfAKind;
    // The ace is not allowed low here, so ace to five in one suit stays kFlush.
    if (Run(values, false) && flush) c = kStraightFlush;
    if (royal && flush) c = kRoyalFlush;
    return c;
}

Deck::Deck() {
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 0; value < 13; ++value) cards_[size_t(13 * suit + value)] = cardWord(value, suit);
}

void Deck::Shuffle(Random& random) {
    // Each position k, from the first up, is swapped with the index random.next(kDeckCards).
    for (size_t k = 0; k < cards_.size(); ++k) std::swap(cards_[k], cards_[random.next(kDeckCards)]);
}

std::vector<int> CountUp(int base, int win) {
    std::vector<int> shown;
    if (win <= 0) return shown;
    // A win of 250 gives a step of 1, 251 gives 2, and 2500 gives 10.
    const int step = win / 251 + 1;
    for (int credits = base; credits < base + win - step;) shown.push_back(credits += step);
    shown.push_back(base + win);
    return shown;
}

std::vector<int> CountDown(int credits) {
    std::vector<int> shown;
    // For 50 credits the step is 2, giving 48 down to 2. The list stops while the step is not
    // below what is left, so 0 never appears, and 0 or 1 credits give an empty list.
    const int step = credits / 50 + 1;
    while (step < credits) shown.push_back(credits -= step);
    return shown;
}

std::vector<DigitPlace> DigitPlaces(unsigned n, int x, int width, Align align) {
    const std::string text = std::to_string(n);
    const int length = int(text.size());
    // Digit j sits at x0 + j * width. For right alignment this puts the last digit on x: 500 at x
    // 249 with width 13 gives x0 210 and digits at 223, 236 and 249.
    const int x0 = align == Align::Right ? x - length * width : x - length * width / 2;
    std::vector<DigitPlace> places;
    // Turns the character into its digit, so '7' gives 7.
    for (int j = 1; j <= length; ++j) places.push_back({x0 + j * width, text[size_t(j - 1)] - '0'});
    return places;
}

}  // namespace vt::vtshow::poker
