// Host cost of the machine's basic operations, and how fast virtual time runs
// in fast mode for a program that only polls.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/machine/machine.h"
#include "platform/pc/pc.h"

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
// BIOS tick between polls, as many DOS programs do. Reports virtual seconds
// run per host second.
void FastModePollingSpeed(benchmark::State& state) {
    vt::MachineProfile profile;
    double virtualSeconds = 0, hostSeconds = 0;
    for (auto _ : state) {
        vt::Pc pc(profile);
        vt::Machine& m = pc.machine();
        uint32_t lastTick = 0;
        m.startGuest([&] {
            for (;;) {
                vt::Regs r;
                r.ax = 0x0100;
                m.intr(0x16, r);
                m.cli();
                lastTick = m.mem().rd32(vt::FarPtr(0x40, 0x6C));
                m.sti();
            }
        });
        auto start = std::chrono::steady_clock::now();
        m.runFor(60 * vt::kSecond);
        hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        virtualSeconds += 60;
        benchmark::DoNotOptimize(lastTick);
    }
    state.counters["virtual_s_per_host_s"] = virtualSeconds / hostSeconds;
}
BENCHMARK(FastModePollingSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
