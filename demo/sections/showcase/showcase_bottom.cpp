// The showcase's bottom row (a toggle, a momentary button, a push-on
// push-off button, the Low/Medium/High pop-up, a button that must be held
// for a second and the pressure meter) and its directory list.
#include "demo/sections/showcase/showcase.h"

namespace vt::vtshow::showcase {

namespace {

constexpr int kTimedSteps = 100;
constexpr unsigned kTimedStepMs = 10;
constexpr int kPressureInk = 4, kPressurePaper = 5;

int lampImage(bool on) { return on ? kLampOnImage : kLampOffImage; }

}  // namespace

void Showcase::BottomButton() {
    switch (value_) {
    case kBottomToggle:
        fw_.sound.PlayEffect(4);
        ToggleImage(bottomToggle_, kBottomSet, kToggleOnImage, kToggleOnAt, kBottomToggleSlot);
        break;
    case kBottomMomentary: BottomMomentary(); break;
    case kPushOnOff: PushOnOff(); break;
    case kChoiceButton: ChoiceButton(); break;
    case kTimedButton: TimedButton(); break;
    case kPressureMeter:
        if (pressureMeter_) PressureMeter();
        break;
    default: break;
    }
}

void Showcase::BottomMomentary() {
    fw_.sound.PlayEffect(4);
    screen_.Put(kBottomSet, kPressedImage, kMomentaryPressedAt, kTouchSlot);
    screen_.Put(kBottomSet, kLampOnImage, kMomentaryLampAt);
    WaitForUntouch();
    fw_.sound.PlayEffect(5);
    screen_.Restore(kTouchSlot);
}

// Pressed it shows its state; released, the other.
void Showcase::PushOnOff() {
    fw_.sound.PlayEffect(4);
    screen_.Put(kBottomSet, kPressedImage, kPushPressedAt);
    screen_.Put(kBottomSet, lampImage(pushOnOff_), pushOnOff_ ? kPushLampOnPressedAt : kPushLampOffPressedAt);
    WaitForUntouch();
    fw_.sound.PlayEffect(5);
    screen_.Put(kBottomSet, kReleasedImage, kPushReleasedAt);
    pushOnOff_ = !pushOnOff_;
    screen_.Put(kBottomSet, lampImage(pushOnOff_), pushOnOff_ ? kPushLampOnReleasedAt : kPushLampOffReleasedAt);
}

// The choices pop up over the row; the one under the finger lights, and the
// last one lit when the finger lifts (Medium when none was) goes on the
// button.
void Showcase::ChoiceButton() {
    screen_.Put(kBottomSet, kChoicePopupImage, kChoicePopupAt, kTouchSlot);
    windows_.EnableWindow(kChoiceWindow);
    int choice = 0;
    do {
        if (kind_ == kChoiceKind && value_ >= 1 && value_ <= 3 && value_ != choice) {
            fw_.sound.PlayEffect(4);
            if (choice != 0) screen_.Restore(kPopupSlot);
            choice = value_;
            screen_.Put(kBottomSet, kChoiceLitImage + choice, kChoiceLitAt[size_t(choice - 1)], kPopupSlot);
        }
        Poll();
    } while (!untouched());
    windows_.DisableWindow(kChoiceWindow);
    fw_.sound.PlayEffect(5);
    screen_.Restore(kPopupSlot);
    screen_.Restore(kTouchSlot);
    if (choice == 0) choice = 2;
    screen_.Put(kBottomSet, kChoiceCaptionImage + choice, kChoiceCaptionAt);
}

// Held for about a second, counting down, it switches; let go earlier,
// nothing changes.
void Showcase::TimedButton() {
    fw_.sound.PlayEffect(4);
    screen_.Put(kBottomSet, kPressedImage, kTimedPressedAt);
    int count = kTimedSteps;
    do {
        screen_.Put(kBottomSet, CountdownImage(count), kCountdownAt);
        fw_.console.Delay(kTimedStepMs);
        --count;
        if (count == 0) break;
        Poll();
    } while (!untouched());
    if (count == 0) {
        timed_ = !timed_;
        screen_.Put(kBottomSet, lampImage(timed_), kTimedLampPressedAt);
        fw_.sound.ClickSound();
        WaitForUntouch();
    }
    fw_.sound.PlayEffect(5);
    screen_.Put(kBottomSet, kReleasedImage, kTimedReleasedAt);
    screen_.Put(kBottomSet, lampImage(timed_), kTimedLampReleasedAt);
}

// A tone and the number follow the pressure while the button is held. The
// tone is set again only when the pressure changes, so a steady finger
// gives a steady tone.
void Showcase::PressureMeter() {
    fw_.sound.PlayEffect(4);
    screen_.Put(kBottomSet, kPressedImage, kPressurePressedAt, kTouchSlot);
    int toneZ = -1;
    do {
        if (pressureMeasured_) {
            if (z_ != toneZ) fw_.sound.ToneOn(uint16_t(fw_.sound.FmPresent() ? z_ / 2 + 100 : 5 * z_ + 100));
            toneZ = z_;
            const std::string text = std::to_string(z_);
            if (text != pressureText_) {
                screen_.WritePressure(pressureText_, kPressurePaper);
                screen_.WritePressure(text, kPressureInk);
                pressureText_ = text;
            }
        }
        Poll();
    } while (!untouched());
    pressureText_ = "0";
    fw_.sound.PlayEffect(5);
    fw_.sound.ToneOff();
    screen_.Restore(kTouchSlot);
}

// Rows are chosen by touch, the scroll bar jumps, and a finger above or
// below the list scrolls it.
void Showcase::List() {
    fw_.sound.PlayEffect(1);
    uint32_t stepTime = fw_.ReadTicks();
    do {
        if (kind_ == kListKind && value_ == kScrollBar) {
            list_ = ScrollBarView(y_);
            RedrawList();
        } else if (kind_ == kListKind && value_ >= 1 && value_ <= kListRows) {
            list_.selected = value_;
            RedrawList();
        } else {
            const EdgeScroll scroll = EdgeScrollFor(y_, pressureMeasured_, z_);
            const uint32_t now = fw_.ReadTicks();
            if (ticksBetween(stepTime, now) > uint32_t(scroll.ticks)) {
                list_.first = ScrollFirst(list_.first, scroll.direction);
                RedrawList();
                stepTime = now;
            }
        }
        Poll();
    } while (!untouched());
}

void Showcase::RedrawList() {
    if (list_ == shownList_) return;
    screen_.DrawList(list_, shownList_.first, kThumbSlot);
    shownList_ = list_;
}

}  // namespace vt::vtshow::showcase
