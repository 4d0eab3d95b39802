// VTSHOW's four-colour sections in fast mode: a scripted blackjack hand
// (tests/scripts/vtshow_blackjack.vts: betting, a hand, the closing screen)
// and a jigsaw solved by the quit corner (tests/scripts/vtshow_jigsaw.vts),
// each goal under one host second; and the jigsaw's drag, a piece moved by
// the finger report after report (goal: under 1 ms of host time a move).
// Counters: host_s_per_run; host_cpu_ms_per_move, the process's CPU time
// (every thread, so a busy machine does not count) per move with the
// machine's own time between reports, and move_cpu_ms, that less the same
// stretch of virtual time with the finger held still.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_drive.h"
#include "bench/realtime_kit.h"
#include "bench/section_bench.h"

namespace {

using vt::bench::bootedAtNoon;

void VtshowCgaScriptFastMode(benchmark::State& state, const char* name) { vt::bench::ScriptFastMode(state, name); }
BENCHMARK_CAPTURE(VtshowCgaScriptFastMode, blackjack_hand, "vtshow_blackjack.vts")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(VtshowCgaScriptFastMode, jigsaw_quit_corner, "vtshow_jigsaw.vts")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Piece 2 picked in the game and dragged back and forth, a new position
// every 20 ms of virtual time (the simulated controller reports every 10 ms).
void VtshowJigsawDragMove(benchmark::State& state) {
    constexpr int kMoves = 500;
    constexpr vt::Nanos kStep = 20 * vt::kMillisecond;
    vt::bench::BenchDrive drive;
    std::unique_ptr<vt::Session> session;
    if (!bootedAtNoon(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    auto at = [&](int x, int y) { session->fingerDown((x + 0.5) / 320, (y + 0.5) / 200); };
    session->queueCommand("VTSHOW");
    session->runFor(3 * vt::kSecond);
    session->fingerDown(556.5 / 640, 310.5 / 480);  // the jigsaw's tile
    session->runFor(100 * vt::kMillisecond);
    session->fingerUp();
    session->runFor(6 * vt::kSecond);  // the introduction
    at(300, 10);                        // the game starts
    session->runFor(100 * vt::kMillisecond);
    session->fingerUp();
    session->runFor(300 * vt::kMillisecond);
    at(79, 25);  // piece 2 picked
    session->runFor(100 * vt::kMillisecond);
    double moving = 0, still = 0;
    int moves = 0;
    for (auto _ : state) {
        double start = vt::bench::cpuSeconds();
        for (int i = 0; i < kMoves; ++i) {
            // Around the left of the screen, never near its home.
            at(60 + (i % 40) * 2, 30 + (i % 25) * 3);
            session->runFor(kStep);
        }
        moving += vt::bench::cpuSeconds() - start;
        start = vt::bench::cpuSeconds();
        for (int i = 0; i < kMoves; ++i) session->runFor(kStep);
        still += vt::bench::cpuSeconds() - start;
        moves += kMoves;
    }
    session->fingerUp();
    state.counters["host_cpu_ms_per_move"] = 1000 * moving / moves;
    state.counters["move_cpu_ms"] = 1000 * (moving - still) / moves;
}
BENCHMARK(VtshowJigsawDragMove)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
