// The map quiz in fast mode: from the map menu through ten answered
// questions of Europe and the score screen back to VTSHOW's menu (goal:
// under one host second for the quiz's 40-odd virtual seconds). The quiz
// in the window, its marker blinking, is measured with the other windows
// (window_bench.cpp).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_drive.h"
#include "platform/dos/dos_settings.h"
#include "platform/pc/session.h"

namespace {

using Clock = std::chrono::steady_clock;

// A tap at pixel (x, y) of a `width` x `height` screen.
bool tap(vt::Session& s, int x, int y, int width, int height) {
    s.fingerDown((x + 0.5) / width, (y + 0.5) / height);
    if (!s.runFor(100 * vt::kMillisecond)) return false;
    s.fingerUp();
    return true;
}

void VtshowMapQuizFastMode(benchmark::State& state) {
    vt::bench::BenchDrive drive;
    double seconds = 0;
    for (auto _ : state) {
        vt::SessionOptions o = drive.kitSession();
        o.profile.module<vt::DosSettings>().startDate = "1994-05-01";
        o.profile.module<vt::DosSettings>().startTime = "08:30:00";
        vt::Session session(o);
        if (!drive.ok() || !session.boot().empty() || !session.runUntilIdle(60 * vt::kSecond)) {
            state.SkipWithError("the shell did not reach its prompt");
            return;
        }
        session.queueCommand("VTSHOW");
        bool ran = session.runFor(3 * vt::kSecond) && tap(session, 80, 310, 640, 480) &&
                   session.runFor(2 * vt::kSecond);
        const auto start = Clock::now();
        // Europe, then France touched ten times: one right answer at most,
        // every other one wrong with its blinking marker.
        ran = ran && tap(session, 240, 100, 320, 200) && session.runFor(1500 * vt::kMillisecond);
        for (int q = 0; q < 10 && ran; ++q) ran = tap(session, 116, 96, 320, 200) && session.runFor(5 * vt::kSecond);
        ran = ran && tap(session, 160, 100, 320, 200) && session.runFor(2 * vt::kSecond);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        // Back at the menu, which Esc ends.
        session.pressKey("Esc");
        if (!ran || !session.runUntilIdle(10 * vt::kSecond) || session.lastExitCode() != 0) {
            state.SkipWithError("the quiz did not run to VTSHOW's end");
            return;
        }
    }
    state.counters["host_s_per_quiz"] = seconds / double(state.iterations());
}
BENCHMARK(VtshowMapQuizFastMode)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
