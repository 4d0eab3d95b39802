// The machine's one virtual clock and its timers. Time is counted in
// nanoseconds since power-on; devices own timers that the clock runs at the
// instants they are armed for.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>

namespace vt {

using Nanos = uint64_t;

constexpr Nanos kMicrosecond = 1000;
constexpr Nanos kMillisecond = 1000 * kMicrosecond;
constexpr Nanos kSecond = 1000 * kMillisecond;

// value * num / den, exact for every virtual time: the product is taken in
// 128 bits, so a conversion of nanoseconds into a device's clocks (or back)
// holds for centuries of virtual time rather than hours.
constexpr uint64_t scaleTime(uint64_t value, uint64_t num, uint64_t den) {
    return uint64_t(static_cast<unsigned __int128>(value) * num / den);
}
// The same, rounded to the nearest unit.
constexpr uint64_t scaleTimeRounded(uint64_t value, uint64_t num, uint64_t den) {
    return uint64_t((static_cast<unsigned __int128>(value) * num + den / 2) / den);
}

class Scheduler;

// What an event is to the guest. A device event may change what the guest
// sees: a waiting guest goes to the next one (an idle jump ends there). An
// observer only looks at the machine for the host (the audio mixer handing
// a block to its sinks): the clock runs it as time passes it, but a waiting
// guest passes over it, so adding or removing one moves no event the guest
// sees by a nanosecond.
enum class EventKind { Device, Observer };

// A callback the clock runs at an instant its owner chooses. Arming it again
// moves it; cancel() or the timer's destruction takes it off the clock, so an
// owner never leaves an event behind that would call into a dead object.
// The callback runs with the timer disarmed and may arm it again.
class Timer {
public:
    Timer(Scheduler& clock, std::function<void()> fn, EventKind kind = EventKind::Device)
        : clock_(clock), fn_(std::move(fn)), kind_(kind) {}
    ~Timer() { cancel(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Runs the callback when the clock reaches `at` (on the next dispatch
    // if `at` is already past), replacing any earlier arming.
    void arm(Nanos at);
    void armAfter(Nanos delay);
    void cancel();
    bool armed() const { return armed_; }
    // The instant it is armed for (meaningful while armed()).
    Nanos when() const { return when_; }

private:
    friend class Scheduler;
    Scheduler& clock_;
    std::function<void()> fn_;
    EventKind kind_;
    bool armed_ = false;
    Nanos when_ = 0;
    uint64_t order_ = 0;
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    Nanos now() const { return now_; }

    // A one-shot event nobody needs to cancel (a test's scripted stimulus, a
    // line delivering a byte): runs `fn` when the clock reaches `at`.
    void at(Nanos at, std::function<void()> fn);
    void after(Nanos delay, std::function<void()> fn) { at(now_ + delay, std::move(fn)); }

    // Instant of the earliest pending device event, or UINT64_MAX when there
    // is none.
    Nanos nextEventTime() const { return queue_.empty() ? UINT64_MAX : queue_.begin()->first.when; }
    // The same, leaving `timer` out of account.
    Nanos nextEventTimeBesides(const Timer& timer) const;
    // Instant of the earliest pending observer, or UINT64_MAX.
    Nanos nextObserverTime() const { return observers_.empty() ? UINT64_MAX : observers_.begin()->first.when; }
    // How many device events have run so far.
    uint64_t deviceEventsRun() const { return deviceEventsRun_; }

    // Moves the clock forward to `t` (never backwards), running every event
    // due on the way, devices' and observers' alike, in time order, and
    // events due at the same instant in the order they were armed; the clock
    // stands at each event's instant while its callback runs.
    void advanceTo(Nanos t);

private:
    friend class Timer;
    struct Key {
        Nanos when;
        uint64_t order;
        auto operator<=>(const Key&) const = default;
    };
    // A timer, or a one-shot's callback when `timer` is null.
    struct Entry {
        Timer* timer = nullptr;
        std::function<void()> fn;
    };
    using Queue = std::map<Key, Entry>;
    Key schedule(Nanos when, Entry entry, EventKind kind);
    Queue& queueOf(EventKind kind) { return kind == EventKind::Device ? queue_ : observers_; }

    Nanos now_ = 0;
    uint64_t nextOrder_ = 0;
    uint64_t deviceEventsRun_ = 0;
    Queue queue_;      // device events
    Queue observers_;  // observers
};

}  // namespace vt
