/*
 * A handler records the first stop signal in a process-wide atomic. Each StopSignals installs that
 * handler for every stop signal and keeps the actions it replaced, an enclosing instance's caught
 * signal and its second-signal rule. It puts all three back when it ends and counts the live
 * instances in depth.
 */
#include "platform/host/stop_signals.h"

#include <atomic>

namespace vt {

namespace {

std::atomic<int> caughtSignal{0};
std::atomic<bool> secondEnds{false};
std::atomic<int> depth{0};

void note(int sig) {
    int none = 0;
    // The exchange only succeeds while nothing is recorded, so a later signal is dropped unless
    // secondEnds asks it to end the process with the default action.
    if (caughtSignal.compare_exchange_strong(none, sig) || !secondEnds) return;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

StopSignals::StopSignals(Second second)
    : outer_(caughtSignal.exchange(0)),
      outerSecond_(secondEnds.exchange(second == Second::EndsTheProcess) ? Second::EndsTheProcess : Second::Noted) {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &action, &saved_[i]);
    ++depth;
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &saved_[i], nullptr);
    secondEnds = outerSecond_ == Second::EndsTheProcess;
    // If the enclosing instance had caught nothing, the inner one's signal stays recorded for it.
    if (outer_) caughtSignal = outer_;
    --depth;
}

int StopSignals::caught() const { return caughtSignal; }

bool StopSignals::watching() { return depth > 0; }

}  // namespace vt
