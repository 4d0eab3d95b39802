/*
 * Runs the blackjack section: SetUp prepares the screen, shoe and touch, then Loop repeats
 * betting, one hand and the WAGER/QUIT prompt until the cash is gone, reaches the bank break or
 * the player quits, and ends on the closing screen. Cash, wager, chip counts and both hands are
 * members shared by every step, and cash is rounded down to whole chips at each betting screen and
 * on the closing screen. Every wait goes through WaitForTouch; an idle timeout while betting or
 * playing sets leaving_ and skips the closing screen, while at the prompt it ends play through it.
 */
#include "demo/sections/blackjack/blackjack_section.h"

#include <functional>
#include <string>

#include "demo/framework/section_scope.h"
#include "demo/sections/blackjack/blackjack_layout.h"
#include "demo/sections/blackjack/blackjack_rules.h"
#include "demo/sections/blackjack/blackjack_screen.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {
namespace {

using namespace blackjack;

constexpr uint16_t kTouchMode = vtdrvr::MODE_BUFFERED | vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_NO_PRESSURE;
// WaitForTouch toggles the blinking labels once this many ticks have passed.
constexpr uint32_t kBlinkTicks = 8;
constexpr unsigned kCardPauseMs = 350, kDealerPauseMs = 500, kBrokePauseMs = 2500;
constexpr unsigned kClosingStepMs = 50;
// 99 steps of 50 ms: the closing screen stays up to 4950 ms unless a touch comes first.
constexpr int kClosingSteps = 99;
// Closing piles stand at x 105, 140 and 175.
constexpr int kClosingPileX = 105, kClosingPileStep = 35;
// What the "  NEW DECK " announcement covers, filled with the felt's green after it.
constexpr TouchZone kNewDeckArea{110, 220, 120, 140};

// A touch, in the driver's text cells.
struct Cell {
    int column = 0, row = 0;
    // Touches come in the same cells as the zones, so the test is a plain containment check.
    bool in(const TouchZone& b) const { return b.contains(column, row); }
};

class Blackjack {
public:
    Blackjack(Framework& fw, SectionScope& scope, std::span<const Card> stacked)
        : fw_(fw), scope_(scope), screen_(fw.cga, fw.console), stacked_(stacked) {}

    // Must run before Loop. The shuffle here is silent because firstHand_ is still true; Stack
    // then brings the given cards forward so they are dealt first, and with the empty span of the
    // plain section it places nothing.
    bool SetUp() {
        fw_.cga.CgaInit();
        fw_.console.TextAttr = 1;
        random_ = Random::fromClock(fw_.dos);
        Shuffle();  // silently: the first hand is yet to come
        shoe_.Stack(stacked_);
        scope_.SetUpTouch({.slot = kSlotCga, .mode = kTouchMode, .range = Range{1, kColumns, 1, kRows, 1, 15}});
        return true;
    }

    // A timeout while betting or during the hand returns at once, skipping the closing screen.
    // Otherwise the loop goes on while 0 < cash < 2000 and the wager is positive; AfterHand sets
    // it to -1 on QUIT or timeout.
    void Loop() {
        do {
            if (!Betting()) return;
            PlayHand();
            if (leaving_) return;
            AfterHand();
        } while (cash_ > 0 && cash_ < kBankBreak && wager_ > 0);
        ClosingScreen();
    }

private:
    // ---- Time, sound, touch -----------------------------------------------------

    void Pause(unsigned ms) { fw_.console.Delay(ms); }
    void Tone(unsigned hertz, unsigned ms) {
        fw_.sound.ToneOn(uint16_t(hertz));
        Pause(ms);
        fw_.sound.ToneOff();
    }
    void Tones(int count, unsigned lowest, unsigned spread, unsigned ms) {
        // Each tone's pitch is lowest plus random_.next(spread), so the pitches differ from call
        // to call.
        for (int i = 0; i < count; ++i) Tone(lowest + random_.next(spread), ms);
    }
    void WinningTones() {
        Tone(800, 200);
        Tone(850, 200);
    }
    void LosingTones() {
        Tone(100, 250);
        Tone(75, 500);
    }

    // Waits for a touch, rewriting the touchable labels in the blink colour
    // every 8 ticks; false when the idle timeout expired.
    bool WaitForTouch(const std::function<void(int colour)>& blink, Cell& touch) {
        // blinkColour_ is a member, so the 0/1 alternation carries on from one wait to the next.
        // The idle timeout is checked before each touch read; a touch restarts the idle clock, and
        // the untouch flag is not used.
        uint32_t blinkClock = fw_.ReadTicks();
        for (;;) {
            const uint32_t now = fw_.ReadTicks();
            if (ticksBetween(blinkClock, now) >= kBlinkTicks) {
                blinkClock = now;
                blinkColour_ = blinkColour_ ? 0 : 1;
                blink(blinkColour_);
            }
            if (fw_.CheckIdleTimeout()) return false;
            int16_t x = 0, y = 0;
            bool untouch = false;
            if (fw_.ReadTouchRaw(x, y, untouch)) {
                fw_.RestartIdleClock();
                touch = {x, y};
                return true;
            }
        }
    }

    // ---- The shoe -----------------------------------------------------------------

    // Announced with four "  NEW DECK " beeps, except the silent first one.
    void Shuffle() {
        // The shoe is reshuffled first, then announced only when a hand has been played; Betting
        // clears firstHand_ before the first hand, so every later shuffle beeps.
        shoe_.Shuffle(random_);
        if (firstHand_) return;
        for (int i = 0; i < 4; ++i) {
            screen_.Text(15, 16, 2, "  NEW DECK ");
            Tone(200, 200);
            Pause(200);
        }
        // Colour 1 restores the felt over the announcement.
        screen_.Fill(kNewDeckArea, 1);
        Pause(500);
    }

    Card TakeCard() {
        // A shoe emptied in the middle of a hand is reshuffled there, with its announcement.
        if (shoe_.Empty()) Shuffle();
        return shoe_.Take();
    }

    // Card n of a party: its square cleared and outlined, seven short tones,
    // its face (or back), then the pause. Hit cards (n >= 3) lie at a random
    // step to the right.
    void DrawCard(int base, int n, const Card& card, bool faceDown, bool pause) {
        // Hit cards lie base + 8 * next(10) pixels across, a whole text cell at a time; cards 1
        // and 2 sit at fixed places from CardX.
        const int x = n >= 3 ? base + 8 * int(random_.next(10)) : CardX(base, n), y = CardY(n);
        screen_.CardSquare(x, y);
        Tones(7, 100, 200, 3);
        if (faceDown)
            screen_.CardBack(x, y);
        else
            screen_.CardFace(x, y, card);
        if (pause) Pause(kCardPauseMs);
    }

    // ---- Betting ------------------------------------------------------------------

    // Until DEAL with a wager (true) or the idle timeout (false).
    bool Betting() {
        // The cash is cut to what the chip piles show: 547 becomes 545, the 2 dollars dropped for
        // good.
        const Chips chips = ChipBreakdown(cash_);
        cash_ = chips.total();
        cashChips_ = chips.count;
        wagerChips_ = {};
        wager_ = 0;
        limitShown_ = false;
        screen_.Clear();
        screen_.BettingScreen();
        for (size_t p = 0; p < 3; ++p) screen_.Pile(kCashPileX[p], int(p), cashChips_[p]);
        screen_.Figures(cash_, wager_);
        screen_.PileLabels(1);
        fw_.RestartIdleClock();
        // Instructions only on the first betting screen; the flag also makes later shuffles
        // audible.
        if (firstHand_) {
            screen_.Instructions();
            firstHand_ = false;
        }
        const auto blink = [this](int colour) {
            screen_.PileLabels(colour);
            // DEAL is written in colour 0, unseen, until there is a wager.
            screen_.Text(kDealColumn, kDealRow, wager_ != 0 ? colour : 0, "DEAL");
        };
        for (Cell t;;) {
            if (!WaitForTouch(blink, t)) {
                leaving_ = true;
                return false;
            }
            screen_.EraseInstructions();
            // DEAL counts only with a wager; a touch on no zone just waits again.
            if (t.in(kDealCells) && wager_ != 0) return true;
            for (size_t p = 0; p < 3; ++p) {
                if (t.in(kCashPileCells[p])) MoveChip(p, kChipValues[p]);
                if (t.in(kWagerPileCells[p])) MoveChip(p, -kChipValues[p]);
            }
        }
    }

    // A chip of pile p from the cash to the wager (value > 0) or back.
    void MoveChip(size_t p, int value) {
        const bool toWager = value > 0;
        auto& from = toWager ? cashChips_ : wagerChips_;
        auto& to = toWager ? wagerChips_ : cashChips_;
        // TryChipMove decides from the wager, cash and whether the source pile has a chip; this
        // method only carries the decision out.
        const ChipMove move = TryChipMove(wager_, cash_, value, from[p] > 0);
        if (move == ChipMove::Ignored) return;
        if (move == ChipMove::OverLimit) {
            // The limit message and its click come once, until a later move that is not Ignored
            // clears it.
            if (!limitShown_) {
                screen_.Text(11, 8, 3, "Table limit is $ 200");
                fw_.sound.ClickSound();
                limitShown_ = true;
            }
            return;
        }
        if (limitShown_) {
            screen_.Text(11, 8, 0, std::string(20, ' '));
            limitShown_ = false;
        }
        // Refused clears the limit message but moves nothing and makes no sound.
        if (move != ChipMove::Moved) return;
        const bool hadWager = wager_ != 0;
        wager_ += value;
        Tones(2, 900, 200, 3);
        // The top chip is erased at its current index before the count drops, and the
        // destination's count rises before its new top chip is drawn: 4 hundreds to 3, wager
        // hundreds 0 to 1.
        screen_.Chip((toWager ? kCashPileX : kWagerPileX)[p], from[p]--, 0);
        screen_.Chip((toWager ? kWagerPileX : kCashPileX)[p], ++to[p], kPileColours[p]);
        screen_.Figures(cash_, wager_);
        // The DEAL frame appears when the wager leaves 0 and is erased when it returns to 0.
        if (hadWager != (wager_ != 0)) screen_.DealFrame(wager_ != 0 ? 3 : 0);
    }

    // ---- A hand -------------------------------------------------------------------

    void PlayHand() {
        screen_.Clear();
        screen_.HandScreen(fw_.settings.CompanyName, wager_, cash_);
        player_ = dealer_ = Hand{};
        // Reshuffles before the deal once 130 or more cards are out.
        if (shoe_.dealt() >= kReshuffleAt) Shuffle();
        // Cards alternate player, dealer; the dealer's first card is dealt face down.
        for (int slot = 1; slot <= 2; ++slot) {
            const Card mine = TakeCard();
            player_.Add(mine);
            DrawCard(kPlayerBase, slot, mine, false, true);
            dealerCards_[size_t(slot - 1)] = TakeCard();
            dealer_.Add(dealerCards_[size_t(slot - 1)]);
            DrawCard(kDealerBase, slot, dealerCards_[size_t(slot - 1)], slot == 1, true);
        }
        // The player's blackjack wins at once, the hole card unseen, even
        // against the dealer's.
        if (player_.total == kBlackjack) {
            screen_.Text(10, 1, 1, "Blackjack");
            cash_ += BlackjackPays(wager_);
            WinningTones();
            return;
        }
        // Both dealer cards are redrawn face up, so the hole card is shown before the loss.
        if (dealer_.total == kBlackjack) {
            screen_.Text(30, 1, 1, "Blackjack");
            for (int slot = 1; slot <= 2; ++slot)
                DrawCard(kDealerBase, slot, dealerCards_[size_t(slot - 1)], false, true);
            cash_ -= wager_;
            LosingTones();
            return;
        }
        PlayerTurn();
        if (leaving_) return;
        // A player's bust is 0 after PlayerTurn, and then the dealer does not play.
        if (player_.total != 0) DealerTurn();
        SettleHand();
    }

    void PlayerTurn() {
        int n = 3;
        for (Cell t;;) {
            fw_.RestartIdleClock();
            screen_.ButtonLabel(kDouble, 0);
            // Open only before any hit: with a wager of 100, cash 200 opens it at n 3, but any hit
            // makes n 4 and closes it. The DOUBLE label is blanked and its frame drawn or erased
            // on every pass.
            const bool doubling = DoublingOpen(n, wager_, cash_);
            screen_.ButtonFrame(kDouble, doubling ? 3 : 0);
            const auto blink = [&](int colour) {
                screen_.ButtonLabel(kHit, colour);
                screen_.ButtonLabel(kStand, colour);
                if (doubling) screen_.ButtonLabel(kDouble, colour);
            };
            if (!WaitForTouch(blink, t)) {
                leaving_ = true;
                return;
            }
            bool ends = false;
            if (t.in(kHit.cells)) {
                const Card c = TakeCard();
                player_.Add(c);
                DrawCard(kPlayerBase, n++, c, false, true);
            } else if (t.in(kStand.cells)) {
                ends = true;
            } else if (t.in(kDouble.cells) && doubling) {
                // The doubled wager fits the cash since DoublingOpen required twice the wager
                // within it.
                wager_ *= 2;
                const Card c = TakeCard();
                player_.Add(c);
                DrawCard(kPlayerBase, 3, c, false, true);
                n = 4;
                screen_.MoneyBox(wager_, cash_);
                ends = true;
            } else {
                continue;
            }
            // Aces are counted as 1 only here, after an action, so two dealt aces stay 22 until
            // the first touch.
            player_.CountAcesAsOne();
            // After the sixth card n is 7, which ends the turn.
            if (ends || player_.Bust() || n > kMostCards) break;
        }
        // A bust becomes 0 so Settle treats it as the lowest total.
        if (player_.Bust()) player_.total = 0;
    }

    void DealerTurn() {
        // The hole card is shown with no pause and the second card with one, so both appear
        // together.
        DrawCard(kDealerBase, 1, dealerCards_[0], false, false);
        DrawCard(kDealerBase, 2, dealerCards_[1], false, true);
        // The result is not needed: PlayDealer leaves the final total, 0 for a bust, in dealer_
        // for SettleHand.
        PlayDealer(
            dealer_,
            [this](int slot) {
                const Card c = TakeCard();
                DrawCard(kDealerBase, slot, c, false, true);
                return c;
            },
            [this] { Pause(kDealerPauseMs); });
    }

    void SettleHand() {
        switch (Settle(player_.total, dealer_.total)) {
            case Outcome::DealerWins:
                screen_.Text(30, 1, 1, "Wins");
                // Bust only when the player's 0 lost; a dealer bust shows on the winning side
                // below.
                if (player_.total == 0) screen_.Text(10, 1, 1, "Bust");
                cash_ -= wager_;
                LosingTones();
                break;
            case Outcome::Push:
                screen_.Text(10, 1, 1, "Push");
                Tone(500, 250);
                break;
            case Outcome::PlayerWins:
                screen_.Text(10, 1, 1, "Wins");
                if (dealer_.total == 0) screen_.Text(30, 1, 1, "Bust");
                cash_ += WinPays(wager_);
                WinningTones();
                break;
        }
    }

    // WAGER plays on; QUIT, or the idle timeout, sets the wager to -1. With
    // no money left the box shows it for a moment instead.
    void AfterHand() {
        // With no cash the loop's condition ends play, so no prompt is shown.
        if (cash_ == 0) {
            screen_.MoneyBox(0, 0);
            Pause(kBrokePauseMs);
            return;
        }
        screen_.PromptButtons();
        // The box shows a wager of 0 while the player chooses.
        screen_.MoneyBox(0, cash_);
        fw_.RestartIdleClock();
        const auto blink = [this](int colour) {
            screen_.ButtonLabel(kWager, colour);
            screen_.ButtonLabel(kQuit, colour);
        };
        for (Cell t;;) {
            // A timeout counts as QUIT here, so the closing screen still follows.
            if (!WaitForTouch(blink, t) || t.in(kQuit.cells)) {
                wager_ = -1;
                return;
            }
            if (t.in(kWager.cells)) return;
        }
    }

    void ClosingScreen() {
        screen_.Clear();
        fw_.console.TextAttr = 1;
        if (cash_ >= kBankBreak) screen_.Text(11, 2, 2, "You broke the bank !");
        screen_.Text(10, 4, 1, "Thank you for playing");
        screen_.Text(10, 6, 1, "Touchscreen Blackjack");
        if (cash_ > 0) {
            screen_.Text(10, 21, 1, "Remaining cash $" + Amount(cash_, 4));
            const Chips chips = ChipBreakdown(cash_);
            // Cut to whole chips so the result line matches the piles shown.
            cash_ = chips.total();
            for (size_t p = 0; p < 3; ++p)
                screen_.Pile(kClosingPileX + kClosingPileStep * int(p), int(p), chips.count[p]);
        }
        // No ahead/behind line for a broken bank; ResultLine gives empty text at exactly 545.
        if (cash_ > 0 && cash_ < kBankBreak) {
            const ResultText line = ResultLine(cash_);
            if (!line.text.empty()) screen_.Text(line.column, 23, 1, line.text);
        }
        // Flushes touches already queued, so only a new touch cuts the wait short.
        fw_.driver.FlushPoints();
        for (int step = 0; step < kClosingSteps && !fw_.driver.PointReady(); ++step) Pause(kClosingStepMs);
    }

    Framework& fw_;
    SectionScope& scope_;
    BlackjackScreen screen_;
    // A view of the caller's cards, read only in SetUp by Stack.
    std::span<const Card> stacked_;
    Random random_;
    Shoe shoe_;
    Hand player_, dealer_;
    // Kept so the hole card can be drawn face up later.
    std::array<Card, 2> dealerCards_{};
    int cash_ = kStartingCash;
    int wager_ = 0;
    // Chip counts per pile, in kChipValues order: hundreds, quarters, fives.
    std::array<int, 3> cashChips_{}, wagerChips_{};
    bool firstHand_ = true;
    bool leaving_ = false;
    bool limitShown_ = false;
    // Starts at 1, so the first blink turns the labels to 0.
    int blinkColour_ = 1;
};

}  // namespace

// An empty stack: the deal follows the clock-seeded shuffle only.
void BlackjackSection(Framework& fw) { RunSection<Blackjack>(fw, std::span<const Card>{}); }

// The given cards are dealt first after the opening shuffle, as far as Stack can place them.
void StackedBlackjackSection(Framework& fw, std::span<const Card> stacked) { RunSection<Blackjack>(fw, stacked); }

}  // namespace vt::vtshow
