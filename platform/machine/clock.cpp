/*
 * Keeps device events and observers in two maps sorted by instant, then by one shared arming
 * number; each timer remembers its key so cancel erases it directly, and advanceTo keeps taking
 * the earliest due entry of either map.
 */
#include "platform/machine/clock.h"

#include <algorithm>

namespace vt {

void Timer::arm(Nanos at) {
    // Drops any earlier arming first, so a timer sits in a queue at most once.
    cancel();
    Scheduler::Key key = clock_.schedule(at, Scheduler::Entry{this, {}}, kind_);
    armed_ = true;
    when_ = key.when;
    order_ = key.order;
}

void Timer::armAfter(Nanos delay) { arm(clock_.now() + delay); }

void Timer::cancel() {
    if (!armed_) return;
    clock_.queueOf(kind_).erase(Scheduler::Key{when_, order_});
    armed_ = false;
}

Scheduler::Key Scheduler::schedule(Nanos when, Entry entry, EventKind kind) {
    // Past instants are raised to now, and the ever-growing order number breaks ties by arming
    // order.
    Key key{std::max(when, now_), nextOrder_++};
    queueOf(kind).emplace(key, std::move(entry));
    return key;
}

Nanos Scheduler::nextEventTimeBesides(const Timer& timer) const {
    for (const auto& [key, entry] : queue_)
        if (entry.timer != &timer) return key.when;
    return UINT64_MAX;
}

void Scheduler::at(Nanos when, std::function<void()> fn) {
    schedule(when, Entry{nullptr, std::move(fn)}, EventKind::Device);
}

void Scheduler::advanceTo(Nanos t) {
    for (;;) {
        // The earlier of the two queues' first events (armed first on a tie).
        Queue* from = nullptr;
        if (!queue_.empty() && queue_.begin()->first.when <= t) from = &queue_;
        // Keys compare instant, then order, so an equal instant goes to whichever was armed first;
        // orders are unique, so the keys never compare equal.
        if (!observers_.empty() && observers_.begin()->first.when <= t &&
            (!from || observers_.begin()->first < queue_.begin()->first))
            from = &observers_;
        if (!from) break;
        auto first = from->begin();
        now_ = std::max(now_, first->first.when);
        // Taken out and erased before the callback runs, since the callback may arm or schedule
        // anew; begin() is read again on every pass.
        Entry entry = std::move(first->second);
        from->erase(first);
        if (from == &queue_) ++deviceEventsRun_;
        if (entry.timer) {
            entry.timer->armed_ = false;
            // A copy: the callback may destroy its own timer.
            std::function<void()> fn = entry.timer->fn_;
            fn();
        } else {
            entry.fn();
        }
    }
    now_ = std::max(now_, t);
}

}  // namespace vt
