// The host CPU an idle window costs: vtpc's window front end in realtime
// mode with the shell waiting for a key at its prompt, in text mode 03h and
// after INT 10h has set graphics mode 12h (goal: under 0.5% of one core),
// with VTSHOW's main menu animating its tiles, the map quiz blinking a
// marker after a wrong answer, the process control running its line, the
// touch-zone showcase waiting for a touch or blackjack blinking its labels
// (goal: under 2% each). Needs a
// display; run under `xvfb-run -a build/bench/vt_bench
// --benchmark_filter=Window` (counter host_cpu_percent).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "bench/bench_drive.h"
#include "platform/devices/sound_blaster_settings.h"
#include "platform/dos/dos_settings.h"
#include "platform/pc/pc.h"
#include "platform/frontends/window/window.h"

namespace {


// Sound rendered and dropped, as a window with the host's sound device
// renders it.
class DiscardedSound : public vt::AudioSink {
public:
    void play(std::span<const int16_t>) override {}
};

// Runs the window at its prompt, lets `start` put something on the screen,
// waits `settle` for it to show, then measures the host CPU over `measured`;
// `configure` may change the session's options first.
void measureIdleWindow(benchmark::State& state, const std::function<void(vt::Session&)>& start,
                       std::chrono::seconds settle, std::chrono::seconds measured,
                       const std::function<void(vt::SessionOptions&)>& configure = {}) {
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
    if (configure) configure(o);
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
            window.turn(Clock::now() + std::chrono::milliseconds(20));
    };
    turnsFor(settle);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = vt::bench::hostCpuSeconds();
        auto w0 = Clock::now();
        turnsFor(measured);
        cpu += vt::bench::hostCpuSeconds() - c0;
        wall += std::chrono::duration<double>(Clock::now() - w0).count();
    }
    state.counters["host_cpu_percent"] = 100 * cpu / wall;
}

// VTSHOW started with `command` and the menu tile under pixel (x, y) of the
// 640x480 menu touched for `hold`; the picture `settle` later.
vt::VideoFrame enterSection(vt::Session& session, const std::string& command, int x, int y, vt::Nanos hold,
                            vt::Nanos settle) {
    session.queueCommand(command);
    session.runFor(3 * vt::kSecond);
    session.fingerDown((x + 0.5) / 640, (y + 0.5) / 480);
    session.runFor(hold);
    session.fingerUp();
    session.runFor(settle);
    vt::VideoFrame shown;
    session.frame(shown);
    return shown;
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

// The map quiz in Europe, answered wrong: the message, then the asked
// country's marker blinking thirty times in 1.5 s, nobody touching. On the
// fixed clock the first question asks for France; Ireland is touched.
void VtshowMapQuizBlinkWindowHostCpu(benchmark::State& state) {
    auto tap = [](vt::Session& s, double x, double y) {
        s.fingerDown(x, y);
        s.runFor(100 * vt::kMillisecond);
        s.fingerUp();
    };
    measureIdleWindow(
        state,
        [&](vt::Session& s) {
            s.queueCommand("VTSHOW");
            s.runFor(3 * vt::kSecond);
            tap(s, 80.5 / 640, 310.5 / 480);
            s.runFor(2 * vt::kSecond);
            tap(s, 240.5 / 320, 100.5 / 200);
            s.runFor(1500 * vt::kMillisecond);
            tap(s, 63.5 / 320, 44.5 / 200);
            s.runFor(200 * vt::kMillisecond);
            const auto& tones = s.pc().machine().speaker().tones();
            if (std::none_of(tones.begin(), tones.end(), [](const vt::Tone& t) { return t.hz > 29 && t.hz < 31; }))
                state.SkipWithError("the answer was not wrong: no 30 Hz buzz");
        },
        std::chrono::seconds(1), std::chrono::seconds(2), [](vt::SessionOptions& o) {
            o.profile.module<vt::DosSettings>().startDate = "1994-05-01";
            o.profile.module<vt::DosSettings>().startTime = "08:30:00";
        });
}
BENCHMARK(VtshowMapQuizBlinkWindowHostCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
// VTSHOW's process control left alone: the conveyor stepping, the flame
// flickering every pass, the alarm line turning; with the Sound Blaster
// (argument 1) the machine's hum on the FM chip too, its sound rendered as
// for the host's sound device, through the default synthesis core (Nuked)
// or (argument 2) the MAME core.
void VtshowProcessIdleWindowHostCpu(benchmark::State& state) {
    const bool card = state.range(0) >= 1;
    bool entered = false;
    measureIdleWindow(
        state,
        [card, &entered](vt::Session& session) {
            // The process control's tile.
            entered = enterSection(session, card ? "VTSHOW -x -b220,5,1" : "VTSHOW -x", 80, 100,
                                   100 * vt::kMillisecond, 500 * vt::kMillisecond)
                          .width == 320;
        },
        std::chrono::seconds(2), std::chrono::seconds(10), [&state, card](vt::SessionOptions& o) {
            if (card) o.audioSinks.push_back(std::make_shared<DiscardedSound>());
            if (state.range(0) == 2) o.profile.module<vt::SoundBlasterSettings>().fmCore = vt::opl::FmCore::Mame;
        });
    if (!entered) state.SkipWithError("the process control did not start");
}
BENCHMARK(VtshowProcessIdleWindowHostCpu)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// VTSHOW's touch-zone showcase (its menu tile touched), waiting for a touch.
void VtshowShowcaseIdleWindowHostCpu(benchmark::State& state) {
    measureIdleWindow(
        state,
        [&state](vt::Session& s) {
            const vt::VideoFrame f = enterSection(s, "VTSHOW -t", 556, 100, 200 * vt::kMillisecond, 2 * vt::kSecond);
            // Its QUIT button's red, where the menu has none.
            if (f.width != 640 || f.at(600, 470) != vt::VideoFrame::rgba(0xEB, 0x41, 0x38))
                state.SkipWithError("the showcase did not show");
        },
        std::chrono::seconds(3), std::chrono::seconds(10));
}
BENCHMARK(VtshowShowcaseIdleWindowHostCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// VTSHOW's blackjack waiting for a bet, its pile labels blinking.
void VtshowBlackjackIdleWindowHostCpu(benchmark::State& state) {
    bool entered = false;
    measureIdleWindow(
        state,
        [&entered](vt::Session& session) {
            // The blackjack tile; the four-colour screen comes.
            entered = enterSection(session, "VTSHOW -x", 80, 410, 100 * vt::kMillisecond, 1500 * vt::kMillisecond)
                          .width == 320;
        },
        std::chrono::seconds(3), std::chrono::seconds(10));
    if (!entered) state.SkipWithError("the blackjack did not start");
}
BENCHMARK(VtshowBlackjackIdleWindowHostCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
