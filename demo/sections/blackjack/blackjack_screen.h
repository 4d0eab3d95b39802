// Blackjack's screens, drawn by code on the four-colour screen with the CGA
// unit and written in 8x8 text cells through the console: the rim and the
// chip piles of the betting screen, the felt, money box and buttons of the
// hand screen, and the cards with their suit symbols and back pattern.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "demo/sections/blackjack/blackjack_layout.h"
#include "demo/sections/blackjack/blackjack_rules.h"
#include "lib/console/console.h"
#include "lib/graphics/cga_graphics.h"

namespace vt::vtshow::blackjack {

class BlackjackScreen {
public:
    BlackjackScreen(graphics::Cga& cga, Console& console) : cga_(cga), console_(console) {}

    // `text` at column, row (from 1) in `colour`, each cell's background black.
    void Text(int column, int row, int colour, std::string_view text);
    void Clear() { cga_.CgaClearWindow(); }

    // ---- Betting ------------------------------------------------------------
    // Rim, "Place your bet!", the captions under the figures.
    void BettingScreen();
    // Chip n (from 1) of the pile whose left edge is x, in `colour` (0 takes
    // it away).
    void Chip(int x, int n, int colour);
    // Chips 1 to count of pile `pile` (0 hundreds, 1 quarters, 2 fives)
    // standing at x.
    void Pile(int x, int pile, int count);
    // "$" and the cash not wagered, "$" and the wager.
    void Figures(int cash, int wager);
    void PileLabels(int colour);
    void DealFrame(int colour);
    // The first betting screen's instructions and welcome, framed; the
    // instructions go at the first touch.
    void Instructions();
    void EraseInstructions();

    // ---- Hand ---------------------------------------------------------------
    // Felt, the company name, the money box, the HIT, STAND and DOUBLE frames
    // and the row-1 labels.
    void HandScreen(const std::string& companyName, int wager, int cash);
    void MoneyBox(int wager, int cash);
    void ButtonFrame(const Button& button, int colour);
    void ButtonLabel(const Button& button, int colour) { Text(button.labelColumn, button.labelRow, colour, button.label); }
    // The area under the felt right of the money box cleared, WAGER and
    // QUIT framed.
    void PromptButtons();
    // A card's square at (x, y) cleared and outlined.
    void CardSquare(int x, int y);
    // Its ranks and suit symbols, or the back pattern.
    void CardFace(int x, int y, const Card& card);
    void CardBack(int x, int y);

    void Fill(const TouchZone& box, int colour);

private:
    void Frame(const TouchZone& box, int colour);
    // A frame with a one-pixel shadow right of it and below it.
    void ShadowedFrame(const TouchZone& box, int colour);
    void Suit(int x, int y, const Card& card);

    graphics::Cga& cga_;
    Console& console_;
};

}  // namespace vt::vtshow::blackjack
