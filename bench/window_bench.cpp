// The host CPU an idle window costs: vtpc's window front end in realtime
// mode with the shell waiting for a key at its prompt, in text mode 03h and
// after INT 10h has set graphics mode 12h (goal: under 0.5% of one core),
// and with VTSHOW's main menu animating its tiles (goal: under 2%), each
// without an audio device and with one (SDL's dummy driver: the mixer's
// blocks reach a device as on a desktop with sound; a silent machine should
// cost no more). Needs a display; run under `xvfb-run -a build/bench/vt_bench
// --benchmark_filter=Window` (counter host_cpu_percent).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "bench/realtime_kit.h"
#include "platform/frontends/window/window.h"
#include "platform/host/sdl_audio.h"

namespace {

// Runs the window at its prompt, lets `start` put something on the screen,
// waits `settle` for it to show, then measures the host CPU over `measured`.
void measureIdleWindow(benchmark::State& state, bool audio, const std::function<void(vt::Session&)>& start,
                       std::chrono::seconds settle, std::chrono::seconds measured) {
    if (!vt::windowAvailable()) {
        state.SkipWithError("no display for a window (run under xvfb-run -a)");
        return;
    }
    std::vector<std::shared_ptr<vt::AudioSink>> sinks;
    std::string why;
    if (audio) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto device = vt::openHostAudio(why);
        if (!device) {
            state.SkipWithError(why.c_str());
            return;
        }
        sinks.push_back(std::move(device));
    }
    vt::bench::BenchDrive drive;
    auto running = vt::bench::realtimeKitSession(drive, std::move(sinks), why);
    if (!running) {
        state.SkipWithError(why.c_str());
        return;
    }
    vt::Session& session = *running;
    vt::WindowFrontEnd window(session, {});
    if (why = window.open(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    start(session);
    using Clock = std::chrono::steady_clock;
    auto turnsFor = [&](std::chrono::seconds d) {
        for (auto end = Clock::now() + d; Clock::now() < end;) window.turn(end);
    };
    turnsFor(settle);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = vt::bench::cpuSeconds();
        auto w0 = Clock::now();
        turnsFor(measured);
        cpu += vt::bench::cpuSeconds() - c0;
        wall += std::chrono::duration<double>(Clock::now() - w0).count();
    }
    state.counters["host_cpu_percent"] = 100 * cpu / wall;
}

// The shell at its prompt in a text or graphics mode; with an audio device
// when the second argument is 1.
void WindowIdleHostCpu(benchmark::State& state) {
    const uint16_t mode = uint16_t(state.range(0));
    measureIdleWindow(
        state, state.range(1) != 0,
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
BENCHMARK(WindowIdleHostCpu)
    ->Args({0x03, 0})
    ->Args({0x03, 1})
    ->Args({0x12, 0})
    ->Args({0x12, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// VTSHOW's main menu, its tiles animating; with an audio device when the
// argument is 1.
void VtshowMenuIdleWindowHostCpu(benchmark::State& state) {
    measureIdleWindow(
        state, state.range(0) != 0, [](vt::Session& session) { session.queueCommand("VTSHOW -x"); },
        std::chrono::seconds(3), std::chrono::seconds(10));
}
BENCHMARK(VtshowMenuIdleWindowHostCpu)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
