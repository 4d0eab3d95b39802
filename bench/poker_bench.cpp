// Video poker's costs in host time: drawing its whole screen (the picture,
// both image sets loaded, the pay table, the bet and the meters; goal under
// 20 ms), a finger moving over the cards while they are held and let go
// (the controller's report, the driver, the section's poll and the hold
// marker; goal under 1 ms a move), and the scripted game in fast mode
// (tests/scripts/vtshow_poker.vts: the bet, the deal, the holds, the draw,
// the payout, the cash-out; goal under one host second).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/section_bench.h"
#include "demo/sections/poker/poker_screen.h"

namespace {

using namespace vt;
using bench::bootedAtNoon;

void VtshowPokerScreen(benchmark::State& state) {
    bench::ScreenDrawn(state, "POKERSCR", 20, [](vtshow::Framework& fw, int i) {
        vtshow::poker::PokerScreen(fw).DrawScreen(1 + i % 5, 50 + i, i);
    });
}
BENCHMARK(VtshowPokerScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

// A finger sliding to and fro over the five cards after a deal, a new
// position every report period: each card it reaches is held or let go
// once a touch, the rest of the moves only polled.
void VtshowPokerHoldMove(benchmark::State& state) {
    bench::BenchDrive drive;
    std::unique_ptr<Session> session;
    // The tile, then DEAL tapped and five cards dealt.
    if (!bootedAtNoon(drive, session) || !bench::inVtshowSection(*session, 240, 200, 470, 440)) {
        state.SkipWithError("video poker did not start");
        return;
    }
    session->fingerUp();
    session->runFor(2 * kSecond);
    session->fingerDown(70.5 / 640, 300.5 / 480);
    session->runFor(300 * kMillisecond);
    double ms = 0;
    for (auto _ : state)
        ms += bench::movesHostMs(*session, 400, [](int i) { return std::pair{20 + std::abs(i % 200 - 100) * 6, 300 + i % 5}; });
    state.counters["host_ms_per_move"] = ms / double(state.iterations());
}
BENCHMARK(VtshowPokerHoldMove)->Unit(benchmark::kMillisecond)->Iterations(3);

void VtshowPokerScriptFastMode(benchmark::State& state) { bench::ScriptFastMode(state, "vtshow_poker.vts"); }
BENCHMARK(VtshowPokerScriptFastMode)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
