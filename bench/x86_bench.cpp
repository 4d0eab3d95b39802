// The x86 processor's host cost: instructions per host second for a register
// loop and for a loop of port reads, the round trip of INT 21h from x86 code
// to the native DOS and back, how fast virtual time runs while an x86
// program waits for a key, and EXEC of a small program.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_drive.h"
#include "bench/realtime_kit.h"
#include "bench/virtual_speed.h"
#include "platform/cpu/x86_processor.h"
#include "platform/machine/machine.h"
#include "platform/pc/pc.h"

namespace {

constexpr vt::FarPtr kCode{0x1000, 0}, kStack{0x1000, 0xFFF0};

// Runs the x86 routine at kCode (ending in RETF) once per iteration and
// reports x86 instructions per host second and host nanoseconds per `unit`
// of the routine (loop passes), on the thread's CPU clock, so other work on
// a shared host does not count.
void measureRoutine(benchmark::State& state, vt::Machine& m, const std::vector<uint8_t>& code, double units,
                    const char* unitCounter) {
    m.mem().write(kCode, code);
    auto* cpu = static_cast<vt::X86Processor*>(m.x86());
    uint64_t before = cpu->instructions();
    double seconds = 0;
    for (auto _ : state) {
        vt::Regs r;
        r.ds = kCode.seg;
        double start = vt::bench::cpuSeconds(RUSAGE_THREAD);
        m.runX86(r, kCode, kStack);
        seconds += vt::bench::cpuSeconds(RUSAGE_THREAD) - start;
    }
    double instructions = double(cpu->instructions() - before);
    state.counters["x86_instructions_per_s"] = instructions / seconds;
    if (unitCounter) state.counters[unitCounter] = seconds * 1e9 / (units * double(state.iterations()));
}

// mov di,100 / o: xor cx,cx / l: add ax,bx / inc dx / loop l / dec di / jnz o / retf
const std::vector<uint8_t> kRegisterLoop = {0xbf, 0x64, 0x00, 0x31, 0xc9, 0x01, 0xd8, 0x42,
                                            0xe2, 0xfb, 0x4f, 0x75, 0xf6, 0xcb};

void X86RegisterLoop(benchmark::State& state) {
    vt::Machine m;
    m.attachX86(std::make_unique<vt::X86Processor>(m, 20));
    measureRoutine(state, m, kRegisterLoop, 0, nullptr);
}
BENCHMARK(X86RegisterLoop)->Unit(benchmark::kMillisecond);

// mov cx,50000 / l: in al,21h / add bx,ax / loop l / retf: the master PIC's mask register.
void X86PortReadLoop(benchmark::State& state) {
    vt::Machine m;
    m.attachX86(std::make_unique<vt::X86Processor>(m, 20));
    measureRoutine(state, m, {0xb9, 0x50, 0xc3, 0xe4, 0x21, 0x01, 0xc3, 0xe2, 0xfa, 0xcb}, 50000, "ns_per_port_read");
}
BENCHMARK(X86PortReadLoop)->Unit(benchmark::kMillisecond);

// mov di,50000 / l: mov ah,30h / int 21h / dec di / jnz l / retf: DOS's version, from x86 code
// to the native DOS and back.
void X86Int21RoundTrip(benchmark::State& state) {
    vt::Pc pc{vt::MachineProfile{}};
    measureRoutine(state, pc.machine(), {0xbf, 0x50, 0xc3, 0xb4, 0x30, 0xcd, 0x21, 0x4f, 0x75, 0xf9, 0xcb}, 50000,
                   "ns_per_int21");
}
BENCHMARK(X86Int21RoundTrip)->Unit(benchmark::kMillisecond);

// An x86 program waiting for a key: l: mov ah,1 / int 16h / jz l (a key never comes).
void X86FastModePollingInt16(benchmark::State& state) {
    vt::Pc pc{vt::MachineProfile{}};
    vt::Machine& m = pc.machine();
    m.mem().write(kCode, std::vector<uint8_t>{0xb4, 0x01, 0xcd, 0x16, 0x74, 0xfa, 0xcb});
    vt::bench::measurePollingLoop(state, m, 60 * vt::kSecond, [&] {
        vt::Regs r;
        r.ds = kCode.seg;
        m.runX86(r, kCode, kStack);
    });
}
BENCHMARK(X86FastModePollingInt16)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same through DOS: l: mov ah,0Bh / int 21h / or al,al / jz l.
void X86FastModePollingInt21KeyCheck(benchmark::State& state) {
    vt::Pc pc{vt::MachineProfile{}};
    vt::Machine& m = pc.machine();
    m.mem().write(kCode, std::vector<uint8_t>{0xb4, 0x0b, 0xcd, 0x21, 0x08, 0xc0, 0x74, 0xf8, 0xcb});
    vt::bench::measurePollingLoop(state, m, 60 * vt::kSecond, [&] {
        vt::Regs r;
        r.ds = kCode.seg;
        m.runX86(r, kCode, kStack);
    });
}
BENCHMARK(X86FastModePollingInt21KeyCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

// A program waiting in HLT with the timer ticking.
void X86FastModeHalted(benchmark::State& state) {
    vt::Pc pc{vt::MachineProfile{}};
    vt::Machine& m = pc.machine();
    m.mem().write(kCode, std::vector<uint8_t>{0xfb, 0xf4, 0xeb, 0xfd});  // sti / l: hlt / jmp l
    vt::bench::measurePollingLoop(state, m, 60 * vt::kSecond, [&] {
        vt::Regs r;
        r.ds = kCode.seg;
        m.runX86(r, kCode, kStack);
    });
}
BENCHMARK(X86FastModeHalted)->Unit(benchmark::kMillisecond)->Iterations(3);

// EXEC of a small .COM and its return, as the command interpreter starts a
// program: the file read, the environment, the block and the PSP with its
// FCBs from the tail, the program's x86 code (mov ax,4C00h / int 21h) and
// its end (host_us_per_exec, on the thread's CPU clock).
void DosExecSmallCom(benchmark::State& state) {
    vt::bench::BenchDrive drive;
    std::ofstream(drive.path() / "TINY.COM", std::ios::binary) << std::string("\xB8\x00\x4C\xCD\x21", 5);
    vt::Pc pc{vt::MachineProfile{}};
    if (!pc.dos().mount(vt::DriveMount{'C', drive.path().string(), false, std::nullopt}).empty())
        return state.SkipWithError("no drive for the program");
    double seconds = 0;
    for (auto _ : state) {
        double start = vt::bench::cpuSeconds(RUSAGE_THREAD);
        auto code = pc.dos().exec("C:\\TINY.COM", " A:IN.TXT B:OUT.TXT");
        seconds += vt::bench::cpuSeconds(RUSAGE_THREAD) - start;
        if (code != 0) return state.SkipWithError("TINY.COM did not run");
    }
    state.counters["host_us_per_exec"] = seconds * 1e6 / double(state.iterations());
}
BENCHMARK(DosExecSmallCom)->Unit(benchmark::kMicrosecond);

}  // namespace
