#include "platform/sim/touch_reporter.h"

#include <algorithm>

namespace vt {

TouchReporter::TouchReporter(Scheduler& clock, Glass& glass, Timing timing,
                             std::function<void(const Finger&)> report, std::function<void(const Finger&)> lift)
    : clock_(clock), glass_(glass), timing_(std::move(timing)), report_(std::move(report)), lift_(std::move(lift)) {
    listener_ = glass_.onChange([this] { glassChanged(); });
    wasDown_ = glass_.finger().down;
    if (wasDown_) tick();
}

TouchReporter::~TouchReporter() {
    glass_.removeListener(listener_);
    if (event_) clock_.cancel(event_);
}

void TouchReporter::runContinuously() {
    continuous_ = true;
    timing_.period = 0;
    if (!event_) tick();
}

void TouchReporter::lineRateChanged(Nanos lineFreeAt) {
    if (!event_) return;
    clock_.cancel(event_);
    Nanos due = std::max({clock_.now(), lastReport_ + timing_.period, lineFreeAt});
    event_ = clock_.at(due, [this] { tick(); });
}

void TouchReporter::glassChanged() {
    bool down = glass_.finger().down;
    if (down == wasDown_) return;  // a move: the next report takes the new position
    wasDown_ = down;
    if (continuous_) return;
    if (down) {
        tick();
    } else {
        if (event_) clock_.cancel(event_);
        event_ = 0;
        lift_(glass_.finger());
    }
}

void TouchReporter::tick() {
    event_ = 0;
    if (!continuous_ && !glass_.finger().down) return;
    lastReport_ = clock_.now();
    report_(glass_.finger());
    schedule();
}

void TouchReporter::schedule() {
    Nanos gap = std::max(timing_.period, timing_.packetTime ? timing_.packetTime() : Nanos(0));
    event_ = clock_.after(std::max<Nanos>(gap, 1), [this] { tick(); });
}

}  // namespace vt
