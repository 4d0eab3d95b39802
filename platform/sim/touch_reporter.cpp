/*
 * Turns glass changes into timed reports through the next_ timer. tick reports the finger and
 * re-arms the timer. glassChanged starts ticking on a press, and on a release it cancels the timer
 * and calls lift. The glass listener added in the constructor is removed in the destructor.
 */
#include "platform/sim/touch_reporter.h"

#include <algorithm>

namespace vt {

TouchReporter::TouchReporter(Scheduler& clock, Glass& glass, Timing timing,
                             std::function<void(const Finger&)> report, std::function<void(const Finger&)> lift)
    : clock_(clock),
      glass_(glass),
      timing_(std::move(timing)),
      report_(std::move(report)),
      lift_(std::move(lift)),
      next_(clock, [this] { tick(); }) {
    listener_ = glass_.onChange([this] { glassChanged(); });
    wasDown_ = glass_.finger().down;
    // A finger that is already down at construction is reported at once.
    if (wasDown_) tick();
}

TouchReporter::~TouchReporter() {
    glass_.removeListener(listener_);
}

void TouchReporter::runContinuously() {
    continuous_ = true;
    timing_.period = 0;
    if (!next_.armed()) tick();
}

void TouchReporter::lineRateChanged(Nanos lineFreeAt) {
    if (!next_.armed()) return;
    // The latest of the three wins: with now at 10 ms, the last report at 5 ms, a 10 ms period and
    // the line free at 18 ms, the next report comes at 18 ms.
    next_.arm(std::max({clock_.now(), lastReport_ + timing_.period, lineFreeAt}));
}

void TouchReporter::glassChanged() {
    bool down = glass_.finger().down;
    if (down == wasDown_) return;  // a move: the next report takes the new position
    wasDown_ = down;
    // In continuous mode a press or a release neither starts nor stops reports, and lift is never
    // called.
    if (continuous_) return;
    if (down) {
        tick();
    } else {
        next_.cancel();
        lift_(glass_.finger());
    }
}

void TouchReporter::tick() {
    if (!continuous_ && !glass_.finger().down) return;
    lastReport_ = clock_.now();
    report_(glass_.finger());
    schedule();
}

void TouchReporter::schedule() {
    Nanos gap = std::max(timing_.period, timing_.packetTime ? timing_.packetTime() : Nanos(0));
    // The floor of 1 ns stops a zero period with no packet time from re-arming at the same instant
    // forever.
    next_.armAfter(std::max<Nanos>(gap, 1));
}

}  // namespace vt
