#include "platform/machine/clock.h"

#include <algorithm>

namespace vt {

Scheduler::EventId Scheduler::at(Nanos when, std::function<void()> fn) {
    EventId id = nextId_++;
    queue_.push(Event{std::max(when, now_), id, std::move(fn)});
    return id;
}

void Scheduler::cancel(EventId id) {
    auto pos = std::lower_bound(cancelled_.begin(), cancelled_.end(), id);
    if (pos == cancelled_.end() || *pos != id) cancelled_.insert(pos, id);
}

void Scheduler::dropCancelledHead() {
    while (!queue_.empty()) {
        auto pos = std::lower_bound(cancelled_.begin(), cancelled_.end(), queue_.top().id);
        if (pos == cancelled_.end() || *pos != queue_.top().id) return;
        cancelled_.erase(pos);
        queue_.pop();
    }
}

Nanos Scheduler::nextEventTime() {
    dropCancelledHead();
    return queue_.empty() ? UINT64_MAX : queue_.top().when;
}

void Scheduler::advanceTo(Nanos t) {
    for (;;) {
        dropCancelledHead();
        if (queue_.empty() || queue_.top().when > t) break;
        Event ev = queue_.top();
        queue_.pop();
        now_ = std::max(now_, ev.when);
        ev.fn();
    }
    now_ = std::max(now_, t);
}

}  // namespace vt
