// What the front ends' benchmarks share: the kit's session as a person runs
// it (realtime, booted to its prompt) and the host CPU it costs.
#pragma once

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_drive.h"

namespace vt::bench {

// CPU seconds spent by the process (RUSAGE_SELF) or the calling thread
// (RUSAGE_THREAD).
inline double cpuSeconds(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The kit's session on `drive` in realtime with `sinks` (its options changed
// by `configure` first, when given), booted and idle at its prompt; nullptr
// with the reason in `why`.
inline std::unique_ptr<Session> realtimeKitSession(const BenchDrive& drive,
                                                   std::vector<std::shared_ptr<AudioSink>> sinks, std::string& why,
                                                   const std::function<void(SessionOptions&)>& configure = {}) {
    if (!drive.ok()) {
        why = "no temporary directory for drive C:";
        return nullptr;
    }
    SessionOptions o = drive.kitSession();
    o.clock = ClockMode::Realtime;
    o.audioSinks = std::move(sinks);
    if (configure) configure(o);
    auto session = std::make_unique<Session>(o);
    if (!session->boot().empty() || !session->runUntilIdle(60 * kSecond)) {
        why = "the shell did not reach its prompt";
        return nullptr;
    }
    return session;
}

}  // namespace vt::bench
