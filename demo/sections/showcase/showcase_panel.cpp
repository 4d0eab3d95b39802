// The showcase's middle row: the two toggle buttons and the momentary one,
// the keypad behind the number display, the radio buttons, the slider,
// the positioner with its arrows, and the three dials.
#include "demo/sections/showcase/showcase.h"

namespace vt::vtshow::showcase {

namespace {

constexpr uint16_t kMomentaryHertz = 1500;
constexpr uint32_t kArrowHoldTicks = 5;  // before an arrow repeats

struct ArrowImage {
    int image;
    At at;
};
// Picks the pressed image and its position for an arrow zone; any value other than the left, right
// and up arrows gets the down arrow's.
ArrowImage arrowImage(int arrow) {
    switch (arrow) {
    case kLeftArrow: return {kLeftArrowImage, kLeftArrowAt};
    case kRightArrow: return {kRightArrowImage, kRightArrowAt};
    case kUpArrow: return {kUpArrowImage, kUpArrowAt};
    default: return {kDownArrowImage, kDownArrowAt};
    }
}

}  // namespace

// Dispatches the touched zone in value_ to its control. Radio buttons and dials have no case of
// their own, so the default tests their ranges and passes the offset from each range's start:
// kDial1 + 2 becomes dial index 2.
void Showcase::Control() {
    switch (value_) {
    case kButtonA:
        fw_.sound.PlayEffect(3);
        ToggleImage(buttonA_, kPanelSet, kButtonAImage, kButtonAAt, kButtonASlot);
        break;
    case kMomentary: Momentary(); break;
    case kButtonB:
        fw_.sound.PlayEffect(1);
        ToggleImage(buttonB_, kPanelSet, kButtonBImage, kButtonBAt, kButtonBSlot);
        break;
    case kNumberDisplay: Keypad(); break;
    case kSlider: Slider(); break;
    case kPad: Pad(); break;
    case kLeftArrow:
    case kRightArrow:
    case kUpArrow:
    case kDownArrow: Arrow(value_); break;
    default:
        if (value_ >= kRadioFirst && value_ <= kRadioLast) Radio(value_ - kRadioFirst);
        if (value_ >= kDial1 && value_ <= kDial3) DialControl(value_ - kDial1);
        break;
    }
}

// The flag `on` must match the screen: when set, the slot is restored, removing the image;
// otherwise the image is put into the slot. Then the flag flips.
void Showcase::ToggleImage(bool& on, int set, int image, At at, int slot) {
    if (on)
        screen_.Restore(slot);
    else
        screen_.Put(set, image, at, slot);
    on = !on;
}

// Blocks until the finger lifts, with the tone sounding and the pressed image shown the whole
// time; both are undone afterwards.
void Showcase::Momentary() {
    screen_.Put(kPanelSet, kMomentaryImage, kMomentaryAt, kTouchSlot);
    fw_.sound.ToneOn(kMomentaryHertz);
    WaitForUntouch();
    fw_.sound.ToneOff();
    screen_.Restore(kTouchSlot);
}

// The keypad pops up beside the display until its enter key; QUIT, still
// reachable, ends the section from there.
void Showcase::Keypad() {
    fw_.sound.ClickSound();
    screen_.Put(kPanelSet, kKeypadImage, kKeypadAt, kTouchSlot);
    windows_.EnableWindow(kKeypadWindow);
    levelCovered_ = true;
    // Only the first key of this visit replaces the number; every later one goes through
    // KeypadEntry with first false.
    bool first = true;
    for (;;) {
        Poll();
        // With no touch in progress, the idle timeout is checked. On timeout, quit_ is set and the
        // loop is left by the same path as QUIT, so either way the window is disabled and the slot
        // restored.
        if (phase_ == TouchPhase::None || untouched()) {
            if (fw_.CheckIdleTimeout()) {
                quit_ = true;
                break;
            }
            continue;
        }
        if (kind_ == kQuitKind) {
            fw_.sound.PlayEffect(2);
            quit_ = true;
            break;
        }
        // Touches on any other kind of zone are ignored while the keypad is up.
        if (kind_ != kKeyKind) continue;
        if (value_ == kEnterKey) {
            fw_.sound.ClickSound();
            break;
        }
        const int key = value_;
        const At offset = kKeyOffsets[size_t(key)];
        fw_.sound.PlayEffect(2);
        // The pressed key is drawn at the keypad's corner plus that key's offset, in its own popup
        // slot, and removed once the finger lifts.
        screen_.Put(kPanelSet, kKeyImage + key, {kKeypadAt.x + offset.x, kKeypadAt.y + offset.y}, kPopupSlot);
        number_ = KeypadEntry(number_, key, first);
        screen_.ShowNumber(number_);
        WaitForUntouch();
        screen_.Restore(kPopupSlot);
        // Cleared after any key, backspace included, so a backspace as the first key divides the
        // number that was there.
        first = false;
    }
    windows_.DisableWindow(kKeypadWindow);
    screen_.Restore(kTouchSlot);
    levelCovered_ = false;
}

// All buttons share kRadioSlot, so the lit one is restored away before the new choice is drawn;
// touching the lit button leaves none lit. Buttons stack upwards: button b sits kRadioStep * b
// above kRadioBottomY.
void Showcase::Radio(int b) {
    if (radio_ >= 0) {
        fw_.sound.PlayEffect(2);
        screen_.Restore(kRadioSlot);
    }
    radio_ = RadioAfterTouch(radio_, b);
    if (radio_ == b) {
        fw_.sound.PlayEffect(2);
        screen_.Put(kPanelSet, kRadioImage + b, {kRadioX, kRadioBottomY - kRadioStep * b}, kRadioSlot);
    }
}

// The knob follows the finger until it lifts and is redrawn only when its top changes;
// levelTarget_ is set once, from where the knob was left.
void Showcase::Slider() {
    do {
        const int top = KnobTopFor(y_);
        if (top != knobTop_) {
            knobTop_ = top;
            screen_.Restore(kKnobSlot);
            screen_.Put(kPanelSet, kKnobImage, {kKnobX, knobTop_}, kKnobSlot);
        }
        Poll();
    } while (!untouched());
    levelTarget_ = LevelTarget(knobTop_);
}

void Showcase::MoveMarker(At to) {
    if (to.x == marker_.x && to.y == marker_.y) return;
    screen_.DrawGuideLines(marker_, 0);
    screen_.Restore(kMarkerSlot);
    marker_ = to;
    screen_.PutMarker(marker_, kMarkerSlot);
}

void Showcase::Pad() {
    do {
        MoveMarker(PadMarker(x_, y_));
        Poll();
    } while (!untouched());
}

// One step at once, then, held for more than five ticks, a step a poll.
void Showcase::Arrow(int arrow) {
    // Only the first step shows the pressed image and then waits until the finger lifts or more
    // than kArrowHoldTicks ticks pass. After that, each pass takes one step and one poll.
    bool firstStep = true;
    do {
        fw_.sound.PlayEffect(1);
        MoveMarker(ArrowStep(marker_, arrow));
        if (firstStep) {
            const ArrowImage pressed = arrowImage(arrow);
            screen_.Put(kPanelSet, pressed.image, pressed.at, kTouchSlot);
            const TickTimer held(fw_.g);
            do {
                Poll();
            } while (!untouched() && held.elapsed() <= kArrowHoldTicks);
            firstStep = false;
        }
        // Polls only while still touched, so a lift seen during the wait ends the outer loop at
        // once.
        if (!untouched()) Poll();
    } while (!untouched());
    screen_.Restore(kTouchSlot);
}

// The needle follows the finger round the centre; a touch on the centre
// itself turns nothing.
void Showcase::DialControl(int k) {
    const Dial& dial = kDials[size_t(k)];
    // A reference into dials_, so each turn is stored.
    double& angle = dials_[size_t(k)];
    // Only the first touch is tested for the dead centre; a finger that later crosses the centre
    // still turns the dial.
    if (InDeadCentre(x_ - dial.centre.x, y_ - dial.centre.y)) return;
    double from = TouchAngle(x_ - dial.centre.x, y_ - dial.centre.y);
    int x = x_, y = y_;
    while (!untouched()) {
        Poll();
        // Polls that bring no movement are skipped.
        if (x_ == x && y_ == y) continue;
        x = x_, y = y_;
        const double to = TouchAngle(x - dial.centre.x, y - dial.centre.y);
        screen_.DrawDial(k, angle, true);
        angle = TurnDial(dial, angle, from, to);
        // from follows the finger, so each step turns the dial by the change since the last
        // position.
        from = to;
        screen_.DrawDial(k, angle, false);
        // Only the first dial clicks at its detents.
        if (k == 0) ClickDetent();
    }
}

// Plays a click only when dial 1's angle reaches a different detent step from the last one, which
// dial1Step_ remembers.
void Showcase::ClickDetent() {
    const int step = DetentStep(dials_[0]);
    if (step == dial1Step_) return;
    fw_.sound.PlayEffect(1);
    dial1Step_ = step;
}

}  // namespace vt::vtshow::showcase
