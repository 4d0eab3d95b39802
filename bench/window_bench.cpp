// The host CPU an idle window costs: vtpc's window front end in realtime
// mode with the shell waiting for a key at its prompt, in text mode 03h and
// after INT 10h has set graphics mode 12h (goal: under 0.5% of one core),
// and with VTSHOW's main menu animating its tiles (goal: under 2%). Needs a
// display; run under `xvfb-run -a build/bench/vt_bench
// --benchmark_filter=Window` (counter host_cpu_percent).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>

#include "bench/bench_drive.h"
#include "platform/frontends/window/window.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the window at its prompt, lets `start` put something on the screen,
// waits `settle` for it to show, then measures the host CPU over `measured`.
void measureIdleWindow(benchmark::State& state, const std::function<void(vt::Session&)>& start,
                       std::chrono::seconds settle, std::chrono::seconds measured) {
    if (!vt::windowAvailable()) {
        state.SkipWithError("no display for a window (run under xvfb-run -a)");
        return;
    }
    vt::bench::BenchDrive drive;
    if (!drive.ok()) {
        state.SkipWithError("no temporary directory for drive C:");
        return;
    }
    vt::SessionOptions o = drive.kitSession();
    o.clock = vt::ClockMode::Realtime;
    vt::Session session(o);
    vt::WindowFrontEnd window(session, {});
    if (!session.boot().empty() || !session.runUntilIdle(60 * vt::kSecond)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    if (std::string why = window.open(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    start(session);
    using Clock = std::chrono::steady_clock;
    auto turnsFor = [&](std::chrono::seconds d) {
        for (auto end = Clock::now() + d; Clock::now() < end;)
            window.turn(end);
    };
    turnsFor(settle);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = cpuSeconds();
        auto w0 = Clock::now();
        turnsFor(measured);
        cpu += cpuSeconds() - c0;
        wall += std::chrono::duration<double>(Clock::now() - w0).count();
    }
    state.counters["host_cpu_percent"] = 100 * cpu / wall;
}

// The shell at its prompt in a text or graphics mode.
void WindowIdleHostCpu(benchmark::State& state) {
    const uint16_t mode = uint16_t(state.range(0));
    measureIdleWindow(
        state,
        [mode](vt::Session& session) {
            auto& m = session.pc().machine();
            m.post([&m, mode] {
                vt::Regs r;
                r.ax = mode;
                m.intr(0x10, r);
            });
        },
        std::chrono::seconds(1), std::chrono::seconds(5));
}
BENCHMARK(WindowIdleHostCpu)->Arg(0x03)->Arg(0x12)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// VTSHOW's main menu, its tiles animating.
void VtshowMenuIdleWindowHostCpu(benchmark::State& state) {
    measureIdleWindow(
        state, [](vt::Session& session) { session.queueCommand("VTSHOW -x"); }, std::chrono::seconds(3),
        std::chrono::seconds(10));
}
BENCHMARK(VtshowMenuIdleWindowHostCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
