/*
 * Runs the video-poker section. Poker sets up touch and graphics, then polls the zone windows and
 * dispatches each new touch to a bet change, a hand or cash out. A hand runs PlayHand,
 * DealAndDraw, Draw and then Evaluate, and every drawing goes through PokerScreen. The last
 * touch's kind_, value_ and phase_ are shared state that only Poll changes. Press, Normal and
 * Disable keep each button's image and its entry in buttons_ in step. The machine ends on cash
 * out, the idle timeout or a key; only cash out counts the credits down.
 */
#include "demo/sections/poker/poker_section.h"

#include <array>

#include "demo/framework/section_scope.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/poker/poker_layout.h"
#include "demo/sections/poker/poker_rules.h"
#include "demo/sections/poker/poker_screen.h"
#include "lib/biosclock/elapsed_ticks.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

using namespace poker;
using vtdrvr::MODE_BUFFERED;
using vtdrvr::MODE_STREAM;
using vtdrvr::MODE_TRANSLATE;
using vtdrvr::MODE_UNTOUCH;
using vtdrvr::MODE_ZONES;

constexpr uint16_t kPokerMode = MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE | MODE_ZONES;  // 1Fh

constexpr WindowSpec kWindows[] = {
    {.range = kPixels640x480, .zones = kZones, .word0 = 1, .bytes08 = {0x12, 0, 0, 0}}};

// A deal or draw press counts only when released this soon.
constexpr uint32_t kPressTicks = 19;

// The sampled effects.
enum : int { kHoldSound = 3, kPressSound = 4, kReleaseSound = 5, kCoinSound = 6, kCardSound = 7 };

// A button's state in buttons_: Press and Disable act only on a normal button, and Normal brings
// any other state back.
enum : int { kPressed = 1, kNormal = 2, kDisabled = 3 };

class Poker {
public:
    // random_ is given a placeholder seed here; SetUp reseeds it from the clock before any deal.
    Poker(Framework& fw, SectionScope& scope) : fw_(fw), scope_(scope), windows_(fw, kWindows), screen_(fw), random_(0) {}

    bool SetUp() {
        fw_.RestartIdleClock();
        random_ = Random::fromClock(fw_.dos);
        scope_.SetUpTouch({.slot = kSlotVga16, .mode = kPokerMode, .windows = &windows_});
        // Starting Lifted means a Poll that reads no point reports no touch, so nothing is
        // dispatched until a real new touch.
        phase_ = TouchPhase::Lifted;
        if (!scope_.OpenGraphics(kVgaState)) return false;
        screen_.DrawScreen(bet_, credits_, win_);
        buttons_.fill(kNormal);
        // The bet starts at 1, so it cannot go lower.
        Disable(kLessButton);
        return true;
    }

    // Bets, hands and cash out, until cash out, the idle timeout or a key.
    void Loop() {
        while (!quit_ && !timedOut_) {
            if (Poll() == TouchPhase::New) Dispatch();
            // This breaks out of the loop instead of returning, so that a cash-out press still
            // reaches CashOut below; the timeout and key cases return and skip it.
            if (quit_ || timedOut_) break;
            if (fw_.CheckIdleTimeout()) return;
            if (keySeen_ || fw_.console.KeyPressed()) return;
        }
        if (quit_) CashOut();
    }

private:
    void Dispatch() {
        // The bet can be 0 after BetAfterHand, when the credits have run out; then deal does
        // nothing.
        if (kind_ == kDealKind && bet_ > 0) {
            const uint32_t t0 = fw_.ReadTicks();
            Press(kDealButton);
            PollUntilUntouch();
            Normal(kDealButton);
            // A hand is played only if the press was released within kPressTicks and the last
            // point was still on the deal zone. A press held 19 ticks or longer is ignored.
            if (ticksBetween(t0, fw_.ReadTicks()) < kPressTicks && kind_ == kDealKind) PlayHand();
        } else if (kind_ == kCashKind) {
            quit_ = true;
        } else if (kind_ == kBetKind && value_ == kBetLess && bet_ > 1) {
            BetChange(kLessButton);
            // The decrement is done first, so a step from 2 to 1 disables Less.
            if (--bet_ == 1) Disable(kLessButton);
            screen_.DrawBet(bet_);
            // BetChange drew the old column plain, so only the new bet's column ends up lit.
            screen_.DrawColumn(bet_, true);
            // The bet has moved off More's limit, so More is re-enabled. Normal does nothing if
            // More is already normal.
            Normal(kMoreButton);
        } else if (kind_ == kBetKind && value_ == kBetMore && CanBetMore(bet_, credits_)) {
            BetChange(kMoreButton);
            // More stops at kMostBet or when the bet equals the credits, whichever comes first.
            if (++bet_ == kMostBet || bet_ == credits_) Disable(kMoreButton);
            screen_.DrawBet(bet_);
            screen_.DrawColumn(bet_, true);
            Normal(kLessButton);
        }
    }

    // The bet button's press and release; after a hand the table is
    // cleared for the next.
    void BetChange(int b) {
        Press(b);
        PollUntilUntouch();
        Normal(b);
        // After a hand, the first bet change clears the banner, the cards and the lit label before
        // the new bet is shown.
        if (handPlayed_) {
            RemoveBanner();
            for (int p = 1; p <= kPlaces; ++p) screen_.ShowBack(p);
            screen_.DrawLabels(kNothing);
            handPlayed_ = false;
        }
        screen_.DrawColumn(bet_, false);
    }

    void PlayHand() {
        // Disable acts only on normal buttons, so a button that is already disabled stays as it
        // is.
        Disable(kLessButton);
        Disable(kMoreButton);
        Disable(kCashButton);
        screen_.DrawLabels(kNothing);
        RemoveBanner();
        for (int p = 1; p <= kPlaces; ++p) screen_.ShowBack(p);
        // The bet is taken before the deal, so a hand ended by the timeout keeps it.
        credits_ -= bet_;
        screen_.DrawMeter(kCreditsMeter, credits_);

        const Category category = DealAndDraw();

        screen_.DrawLabels(category);
        if (category != kNothing) {
            fw_.images.PutSetImage(kBannerX, kBannerY, kCardSet, kBannerImage, kBannerSlot);
            bannerShown_ = true;
            // The win is the bet times the category's pay.
            win_ = bet_ * kPays[size_t(category)];
            screen_.DrawMeter(kWinMeter, win_);
            const std::vector<int> steps = CountUp(credits_, win_);
            for (size_t i = 0; i < steps.size(); ++i) {
                credits_ = steps[i];
                screen_.DrawMeter(kCreditsMeter, credits_);
                fw_.sound.PlayEffect(kCoinSound);
                // Each value from CountUp is drawn with a coin sound, one tick apart, with no wait
                // after the last.
                if (i + 1 < steps.size()) Wait(1);
            }
        }
        // When the credits can no longer cover the bet, BetAfterHand lowers it. If it gives 0, no
        // column is lit.
        if (credits_ < bet_) {
            screen_.DrawColumn(bet_, false);
            bet_ = BetAfterHand(bet_, credits_);
            if (bet_ > 0) screen_.DrawColumn(bet_, true);
            screen_.DrawBet(bet_);
        }
        if (CanBetLess(bet_, credits_)) Normal(kLessButton);
        if (CanBetMore(bet_, credits_)) Normal(kMoreButton);
        // Draw set the deal button back to normal; with no credits left it is disabled again here.
        if (credits_ == 0) Disable(kDealButton);
        Normal(kCashButton);
        handPlayed_ = true;
        fw_.driver.FlushPoints();
    }

    // The deal, the holds and the draw; the hand's category (nothing when
    // the idle timeout ended the hand).
    Category DealAndDraw() {
        // Deal stays disabled through the holds; Draw makes it normal again.
        Disable(kDealButton);
        deck_.Shuffle(random_);
        for (int p = 1; p <= kPlaces; ++p) {
            // The deal takes deck positions 1-5 and the draw takes 6-10, so no card can appear
            // twice in a hand.
            hand_[size_t(p - 1)] = deck_.at(p);
            held_[size_t(p - 1)] = false;
            screen_.ShowFace(p, hand_[size_t(p - 1)]);
            Wait(1);
            fw_.sound.PlayEffect(kCardSound);
        }
        fw_.images.PutSetImage(button(kDealButton).x, button(kDealButton).y, kCardSet, kDrawLookImage, 0);
        fw_.driver.FlushPoints();
        fw_.images.PutSetImage(kHintX, firstHand_ ? kHintFirstY : kHintY, kTableSet, kHintImage, kHintSlot);

        // The hint stays until a new touch.
        PollUntilUntouch();
        fw_.RestartIdleClock();
        do {
            if (fw_.CheckIdleTimeout()) {
                timedOut_ = true;
                // A timeout returns nothing, so the hand pays nothing and the bet already taken is
                // lost.
                return kNothing;
            }
        } while (Poll() == TouchPhase::Lifted);
        fw_.images.RestoreBackground(kHintSlot);

        // Holds until a draw: the touch that took the hint away is new; a
        // finger sliding over the cards toggles each card once a touch, also
        // when it slides back or trembles on the line between two cards.
        std::array<bool, kHandCards> toggled{};
        fw_.RestartIdleClock();
        for (;;) {
            // The deal zone doubles as the draw button and follows the same short-press rule as
            // deal.
            if (kind_ == kDealKind && phase_ == TouchPhase::New) {
                const uint32_t t0 = fw_.ReadTicks();
                Press(kDrawButton);
                PollUntilUntouch();
                Normal(kDrawButton);
                if (ticksBetween(t0, fw_.ReadTicks()) < kPressTicks && kind_ == kDealKind) break;
                // Clearing kind_ after a long press stops the branch above from firing again until
                // a new point arrives.
                kind_ = 0;
            } else if (kind_ == kCardKind && phase_ == TouchPhase::Continues && !toggled[size_t(value_ - 1)]) {
                toggled[size_t(value_ - 1)] = true;
                fw_.sound.PlayEffect(kHoldSound);
                bool& held = held_[size_t(value_ - 1)];
                held = !held;
                // A held card's hold button shows its disabled image; Normal restores the
                // background to let the card go.
                if (held) Disable(kFirstHold + value_ - 1);
                else Normal(kFirstHold + value_ - 1);
            }
            // A lift ends the touch, so every card can be toggled again by the next touch.
            if (Poll() == TouchPhase::Lifted) toggled = {};
            if (fw_.CheckIdleTimeout()) {
                timedOut_ = true;
                return kNothing;
            }
        }
        return Draw();
    }

    // The cards not held replaced from deck positions 6-10.
    Category Draw() {
        Disable(kDrawButton);
        for (int p = 1; p <= kPlaces; ++p)
            if (!held_[size_t(p - 1)]) screen_.ShowBack(p);
        Wait(2);
        for (int p = 1; p <= kPlaces; ++p) {
            if (held_[size_t(p - 1)]) continue;
            Wait(1);
            // Place p takes deck position p + kPlaces: place 3 gets card 8.
            hand_[size_t(p - 1)] = deck_.at(p + kPlaces);
            screen_.ShowFace(p, hand_[size_t(p - 1)]);
            fw_.sound.PlayEffect(kCardSound);
        }
        // Normal plays the release sound only for a pressed button, so returning held cards'
        // buttons from disabled makes no sound.
        for (int p = 1; p <= kPlaces; ++p) Normal(kFirstHold + p - 1);
        Normal(kDrawButton);
        Normal(kDealButton);
        firstHand_ = false;
        return Evaluate(hand_);
    }

    // The credits counted down to the player, until a new touch.
    void CashOut() {
        Press(kCashButton);
        PollUntilUntouch();
        Normal(kCashButton);
        // A new touch during the countdown stops it and sets the credits to 0 at once.
        for (const int left : CountDown(credits_)) {
            credits_ = left;
            screen_.DrawMeter(kCreditsMeter, credits_);
            fw_.sound.PlayEffect(kCoinSound);
            Wait(1);
            if (Poll() == TouchPhase::New) {
                credits_ = 0;
                break;
            }
        }
    }

    // ---- Touch and time ---------------------------------------------------------

    // The last point's zone and its phase; without a point the phase
    // before. A key the reading took is remembered: it ends the machine at
    // the end of the pass.
    TouchPhase Poll() {
        ZoneTouch t;
        const bool point = windows_.Poll(t);
        keySeen_ |= t.keyTaken;
        // Only a point updates the zone, the phase and the idle clock; without a point, phase_
        // stays as it was and is returned.
        if (point) {
            kind_ = t.kind;
            value_ = t.value;
            fw_.RestartIdleClock();
            phase_ = t.phase;
        }
        return phase_;
    }

    void PollUntilUntouch() {
        while (Poll() != TouchPhase::Lifted) {
        }
    }

    // Until more than `ticks` ticks have passed (a count that runs backwards
    // ends it too).
    void Wait(uint32_t ticks) {
        const TickTimer timer(fw_.g);
        // The comparison is <=, so Wait(1) lasts until more than one tick has passed.
        while (timer.elapsed() <= ticks) {
        }
    }

    // ---- Buttons ----------------------------------------------------------------

    void Press(int b) {
        // A disabled or already pressed button is not pressed, so it makes no sound and its image
        // is not changed.
        if (buttons_[size_t(b - 1)] != kNormal) return;
        fw_.sound.PlayEffect(kPressSound);
        fw_.images.PutSetImage(button(b).x, button(b).y, kCardSet, button(b).pressed, buttonSlot(b));
        buttons_[size_t(b - 1)] = kPressed;
    }

    void Normal(int b) {
        int& state = buttons_[size_t(b - 1)];
        if (state == kNormal) return;
        if (state == kPressed) fw_.sound.PlayEffect(kReleaseSound);
        // This puts back the background saved under the button's slot, which removes whatever
        // image Press or Disable put there.
        fw_.images.RestoreBackground(buttonSlot(b));
        state = kNormal;
    }

    void Disable(int b) {
        if (buttons_[size_t(b - 1)] != kNormal) return;
        fw_.images.PutSetImage(button(b).x, button(b).y, kCardSet, button(b).disabled, buttonSlot(b));
        buttons_[size_t(b - 1)] = kDisabled;
    }

    void RemoveBanner() {
        if (!bannerShown_) return;
        fw_.images.RestoreBackground(kBannerSlot);
        bannerShown_ = false;
    }

    Framework& fw_;
    SectionScope& scope_;
    ZoneWindows windows_;
    PokerScreen screen_;
    Random random_;
    Deck deck_;
    Hand hand_{};
    std::array<bool, kHandCards> held_{};
    // Indexed by button number minus one.
    std::array<int, kButtons> buttons_{};
    int credits_ = kStartingCredits, bet_ = 1, win_ = 0;
    bool firstHand_ = true, bannerShown_ = false, handPlayed_ = false, quit_ = false, timedOut_ = false;
    bool keySeen_ = false;
    TouchPhase phase_ = TouchPhase::Lifted;
    int kind_ = 0, value_ = 0;
};

}  // namespace

void PokerSection(Framework& fw) { RunSection<Poker>(fw); }

}  // namespace vt::vtshow
