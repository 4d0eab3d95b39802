// The machine's one virtual clock and its event queue. Time is counted in
// nanoseconds since power-on; devices schedule callbacks at future instants.
#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace vt {

using Nanos = uint64_t;

constexpr Nanos kMicrosecond = 1000;
constexpr Nanos kMillisecond = 1000 * kMicrosecond;
constexpr Nanos kSecond = 1000 * kMillisecond;

class Scheduler {
public:
    using EventId = uint64_t;

    Nanos now() const { return now_; }

    // Runs `fn` when the clock reaches `at` (or at once on the next dispatch
    // if `at` is already past). Returns an id for cancel().
    EventId at(Nanos at, std::function<void()> fn);
    EventId after(Nanos delay, std::function<void()> fn) { return at(now_ + delay, std::move(fn)); }
    void cancel(EventId id);

    // Instant of the earliest pending event, or UINT64_MAX when there is none.
    Nanos nextEventTime();

    // Moves the clock forward to `t` (never backwards), running every event
    // due on the way in time order; the clock stands at each event's instant
    // while its callback runs.
    void advanceTo(Nanos t);

private:
    struct Event {
        Nanos when;
        EventId id;
        std::function<void()> fn;
    };
    struct Later {
        bool operator()(const Event& a, const Event& b) const {
            return a.when != b.when ? a.when > b.when : a.id > b.id;
        }
    };
    void dropCancelledHead();

    Nanos now_ = 0;
    EventId nextId_ = 1;
    std::priority_queue<Event, std::vector<Event>, Later> queue_;
    std::vector<EventId> cancelled_;  // sorted; usually tiny
};

}  // namespace vt
