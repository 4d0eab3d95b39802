// How fast virtual time runs in fast mode while guest code waits: virtual
// seconds per host second, reported in the "virtual_s_per_host_s" counter
// (or the other way round, host milliseconds per virtual second, for work
// measured against the virtual time it stands for, such as mixed audio).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "platform/machine/machine.h"

namespace vt::bench {

class VirtualSpeed {
public:
    // Runs `run`, which lets `span` of virtual time pass, and counts the
    // host time it took.
    void measure(Nanos span, const std::function<void()>& run) {
        auto start = std::chrono::steady_clock::now();
        run();
        hostSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        virtualSeconds_ += double(span) / double(kSecond);
    }
    void report(benchmark::State& state) const {
        state.counters["virtual_s_per_host_s"] = hostSeconds_ > 0 ? virtualSeconds_ / hostSeconds_ : 0;
    }
    // The other way round: host milliseconds a virtual second takes.
    double hostMillisecondsPerVirtualSecond() const {
        return virtualSeconds_ > 0 ? 1000 * hostSeconds_ / virtualSeconds_ : 0;
    }

private:
    double virtualSeconds_ = 0, hostSeconds_ = 0;
};

// Starts `pass` in an endless loop on the machine's guest thread (a program
// that only waits) and measures `span` of virtual time of it.
inline void measurePollingLoop(benchmark::State& state, Machine& m, Nanos span, std::function<void()> pass) {
    m.startGuest([pass = std::move(pass)] {
        for (;;) pass();
    });
    VirtualSpeed speed;
    for (auto _ : state) speed.measure(span, [&] { m.runFor(span); });
    speed.report(state);
}

}  // namespace vt::bench
