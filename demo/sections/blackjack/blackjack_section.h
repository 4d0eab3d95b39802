// Blackjack (menu value 13): one player against the dealer on the CGA
// four-colour screen, played by touch. The player starts with 545 dollars in
// chips of 100, 25 and 5, bets by touching the piles (at most 200 a hand),
// plays HIT, STAND or DOUBLE and after each hand chooses WAGER or QUIT; the
// game ends on QUIT, with no money left, or at 2000 dollars or more with
// "You broke the bank !", and a closing screen shows the result.
#pragma once

#include <span>

#include "demo/framework/framework.h"
#include "demo/sections/blackjack/blackjack_rules.h"

namespace vt::vtshow {

// One visit; returns with the text mode back and the driver's touch stopped.
void BlackjackSection(Framework& fw);

// For tests: a visit whose shoe, once shuffled, deals `stacked` first, in
// order (player, dealer, player, dealer, then each card drawn).
void StackedBlackjackSection(Framework& fw, std::span<const blackjack::Card> stacked);

}  // namespace vt::vtshow
