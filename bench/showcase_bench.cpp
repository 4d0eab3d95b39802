// The touch-zone showcase's costs in host time: drawing its whole screen
// (the picture, the four image sets loaded, the knob, marker, needles, list
// and name; goal under 20 ms), and a finger move answered while a block is
// dragged or a dial turned (the controller's report, the driver, the
// section's redraw; goal under 1 ms a move), beside the same moves where no
// control answers. The idle section in the window is measured with the
// other windows (window_bench.cpp).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench/bench_drive.h"
#include "bench/section_bench.h"
#include "demo/framework/framework.h"
#include "demo/sections/showcase/showcase_screen.h"
#include "platform/pc/pc.h"

namespace {

using namespace vt;
using namespace vt::vtshow::showcase;
using vt::bench::booted;
using vt::bench::movesHostMs;
using vt::bench::timedCommand;

void VtshowShowcaseScreen(benchmark::State& state) {
    bench::ScreenDrawn(state, "SHOWSCRN", 20, [](vtshow::Framework& fw, int) {
        ShowcaseScreen screen(fw);
        ScreenState shown;
        shown.companyName = "Northwind Traders";
        screen.DrawScreen(shown);
    });
}
BENCHMARK(VtshowShowcaseScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

// VTSHOW in the showcase, the finger put down at (x, y) and held there.
bool inShowcase(bench::BenchDrive& drive, Session& session, int x, int y) {
    return booted(drive, session) && bench::inVtshowSection(session, 556, 100, x, y);
}

// Block 2 dragged to and fro along the tray (no target takes it there).
void VtshowShowcaseDragMove(benchmark::State& state) {
    bench::BenchDrive drive;
    Session session(drive.kitSession());
    if (!inShowcase(drive, session, 330, 32)) {
        state.SkipWithError("the showcase did not start");
        return;
    }
    double ms = 0;
    for (auto _ : state)
        ms += movesHostMs(session, 200, [](int i) { return std::pair{290 + std::abs(i % 100 - 50) * 2, 32 + i % 7}; });
    state.counters["host_ms_per_move"] = ms / double(state.iterations());
}
BENCHMARK(VtshowShowcaseDragMove)->Unit(benchmark::kMillisecond)->Iterations(3);

// Dial 3 turned round and round, five degrees a move.
void VtshowShowcaseDialMove(benchmark::State& state) {
    const At centre = kDials[2].centre;
    bench::BenchDrive drive;
    Session session(drive.kitSession());
    if (!inShowcase(drive, session, centre.x, centre.y - 20)) {
        state.SkipWithError("the showcase did not start");
        return;
    }
    double ms = 0;
    for (auto _ : state)
        ms += bench::roundMovesHostMs(session, 200, centre.x, centre.y, 20, M_PI / 36);
    state.counters["host_ms_per_move"] = ms / double(state.iterations());
}
BENCHMARK(VtshowShowcaseDialMove)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same moves over the title band, where no control answers: what the
// machine, the controller and the driver cost alone, to set the two above
// against on a busy host.
void VtshowShowcaseMoveOffControls(benchmark::State& state) {
    bench::BenchDrive drive;
    Session session(drive.kitSession());
    if (!inShowcase(drive, session, 100, 214)) {
        state.SkipWithError("the showcase did not start");
        return;
    }
    double ms = 0;
    for (auto _ : state)
        ms += movesHostMs(session, 200, [](int i) { return std::pair{50 + std::abs(i % 100 - 50) * 2, 214}; });
    state.counters["host_ms_per_move"] = ms / double(state.iterations());
}
BENCHMARK(VtshowShowcaseMoveOffControls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
