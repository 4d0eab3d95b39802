// Host cost of the machine's basic operations, and how fast virtual time runs
// in fast mode while a program waits for a key (polling the keyboard BIOS and
// the tick, polling DOS, or the shell at its prompt).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "bench/bench_drive.h"
#include "bench/virtual_speed.h"
#include "platform/machine/machine.h"
#include "platform/pc/pc.h"
#include "platform/pc/session.h"
#include "shell/kit.h"

namespace {

void SoftwareInterruptRoundTrip(benchmark::State& state) {
    vt::Machine m;
    m.registerRoutine(vt::FarPtr(0x2000, 0x10), [](vt::Regs& r) { r.ax = uint16_t(r.bx + 1); });
    m.setVector(0x65, vt::FarPtr(0x2000, 0x10));
    vt::Regs r;
    for (auto _ : state) {
        r.bx = r.ax;
        m.intr(0x65, r);
        benchmark::DoNotOptimize(r.ax);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SoftwareInterruptRoundTrip);

void PortRead(benchmark::State& state) {
    vt::Machine m;
    for (auto _ : state) benchmark::DoNotOptimize(m.in8(0x21));  // the master PIC's mask register
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PortRead);

void UnclaimedPortWrite(benchmark::State& state) {
    vt::Machine m;
    for (auto _ : state) m.out8(0x2E0, 0x55);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UnclaimedPortWrite);

// A program that waits for a key by polling INT 16h AH=01h and reading the
// BIOS tick between polls, as many DOS programs do.
void FastModePollingInt16AndTick(benchmark::State& state) {
    vt::Pc pc{vt::MachineProfile{}};
    vt::Machine& m = pc.machine();
    uint32_t lastTick = 0;
    vt::bench::measurePollingLoop(state, m, 60 * vt::kSecond, [&] {
        vt::Regs r;
        r.ax = 0x0100;
        m.intr(0x16, r);
        m.cli();
        lastTick = m.mem().rd32(vt::FarPtr(0x40, 0x6C));
        m.sti();
        benchmark::DoNotOptimize(lastTick);
    });
}
BENCHMARK(FastModePollingInt16AndTick)->Unit(benchmark::kMillisecond)->Iterations(3);

// A program that waits for a key through DOS: INT 21h AH=0Bh in a loop.
void FastModePollingInt21KeyCheck(benchmark::State& state) {
    vt::Pc pc{vt::MachineProfile{}};
    vt::Machine& m = pc.machine();
    vt::bench::measurePollingLoop(state, m, 60 * vt::kSecond, [&] {
        vt::Regs r;
        r.ax = 0x0B00;
        m.intr(0x21, r);
        benchmark::DoNotOptimize(r.ax);
    });
}
BENCHMARK(FastModePollingInt21KeyCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shell at its prompt, waiting for a key, after the default AUTOEXEC.BAT
// (the touch driver resident) has run.
void FastModeShellPrompt(benchmark::State& state) {
    vt::bench::BenchDrive drive;
    if (!drive.ok()) {
        state.SkipWithError("no temporary directory for drive C:");
        return;
    }
    vt::Session session(drive.kitSession());
    if (!session.boot().empty() || !session.runUntilIdle(60 * vt::kSecond)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    const vt::Nanos span = 600 * vt::kSecond;
    vt::bench::VirtualSpeed speed;
    for (auto _ : state) speed.measure(span, [&] { session.runFor(span); });
    speed.report(state);
}
BENCHMARK(FastModeShellPrompt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
