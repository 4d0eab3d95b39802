// The demonstration's costs: its pictures shown (a 640x480x16 picture and a
// 320x200x256 one, goal under 5 ms of host time each), the main menu's idle
// timeout and prompt passing in fast mode (goal: the 75 virtual seconds in
// under one host second), and the host CPU of the menu idle in realtime in
// the window (goal under 2% of one core; needs a display: run under
// `xvfb-run -a build/bench/vt_bench --benchmark_filter=Vtshow`).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>

#include "bench/bench_drive.h"
#include "demo/common/fatal_error.h"
#include "demo/images/pictures.h"
#include "lib/picture/picture_header.h"
#include "platform/pc/pc.h"

#if VTKIT_WINDOW_BENCH
#include "platform/frontends/window/window.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A 320x200x256 picture: a colour ramp over the whole screen.
void writeMode19Picture(const std::filesystem::path& file) {
    vt::picture::PictureHeader h;
    std::copy_n("VTPICT", 6, h.bytes().begin());
    h.setWord(vt::picture::kVersion, 1);
    h.bytes()[vt::picture::kMode] = 19;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(h.bytes().data()), vt::picture::kHeaderBytes);
    for (int i = 0; i < 256; ++i) out.put(char(i / 4)).put(char(63 - i / 4)).put(char(i % 64));
    for (int i = 0; i < 64000; ++i) out.put(char(i % 320 + i / 320));
}

// Shows `file` `times` times from a program of its own.
class ShowPictureProgram : public vt::Program {
public:
    ShowPictureProgram(std::string file, int times) : file_(std::move(file)), times_(times) {}
    int main(vt::Guest& g, vt::Process& p) override {
        vt::DosCalls dos(g, p.data);
        vt::vtshow::FatalErrors fatal(g, dos);
        vt::vtshow::Pictures pictures(g, dos, p.heap, fatal, p.data + vt::DosCalls::kScratchBytes);
        for (int i = 0; i < times_; ++i) pictures.ShowPicture(file_, 4);
        return 0;
    }

private:
    std::string file_;
    int times_;
};

void VtshowShowPicture(benchmark::State& state) {
    static constexpr int kTimes = 20;
    vt::bench::BenchDrive drive;
    vt::Session session(drive.kitSession());
    if (!drive.ok() || !session.boot().empty() || !session.runUntilIdle(60 * vt::kSecond)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    writeMode19Picture(drive.path() / "RAMP.PIC");
    const std::string file = state.range(0) == 18 ? "C:\\TOUCH\\MAINMENU.PIC" : "C:\\RAMP.PIC";
    const auto image = vt::ProgramRegistry::fileImage("SHOWPIC");
    std::ofstream(drive.path() / "SHOWPIC.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    session.pc().dos().programs().add(vt::ProgramEntry{
        "SHOWPIC", (vt::DosCalls::kScratchBytes + vt::picture::PictureShow::kScratchBytes) / 16,
        [file] { return std::make_unique<ShowPictureProgram>(file, kTimes); }});
    double seconds = 0;
    int shown = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        session.queueCommand("C:\\SHOWPIC");
        if (!session.runUntilIdle(600 * vt::kSecond) || session.lastExitCode() != 0) {
            state.SkipWithError("the pictures were not shown");
            return;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        shown += kTimes;
    }
    state.counters["host_ms_per_picture"] = 1000 * seconds / shown;
}
BENCHMARK(VtshowShowPicture)->Arg(18)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(3);

// The menu with nobody there: a minute to the prompt, 15 s to the end.
void VtshowMenuTimeoutFastMode(benchmark::State& state) {
    vt::bench::BenchDrive drive;
    double seconds = 0;
    for (auto _ : state) {
        vt::Session session(drive.kitSession());
        if (!drive.ok() || !session.boot().empty() || !session.runUntilIdle(60 * vt::kSecond)) {
            state.SkipWithError("the shell did not reach its prompt");
            return;
        }
        auto start = Clock::now();
        session.queueCommand("VTSHOW");
        if (!session.runUntilIdle(120 * vt::kSecond) || session.lastExitCode() != 0) {
            state.SkipWithError("the menu did not time out");
            return;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["host_s_per_timeout"] = seconds / double(state.iterations());
}
BENCHMARK(VtshowMenuTimeoutFastMode)->Unit(benchmark::kMillisecond)->Iterations(3);

#if VTKIT_WINDOW_BENCH
// The menu in the window in realtime, its tiles animating.
void VtshowMenuIdleWindowHostCpu(benchmark::State& state) {
    if (!vt::windowAvailable()) {
        state.SkipWithError("no display for a window (run under xvfb-run -a)");
        return;
    }
    vt::bench::BenchDrive drive;
    vt::SessionOptions o = drive.kitSession();
    o.clock = vt::ClockMode::Realtime;
    vt::Session session(o);
    vt::WindowFrontEnd window(session, {});
    if (!drive.ok() || !session.boot().empty() || !session.runUntilIdle(60 * vt::kSecond)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    if (std::string why = window.open(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    session.queueCommand("VTSHOW -x");
    auto turnsFor = [&](std::chrono::seconds d) {
        for (auto end = Clock::now() + d; Clock::now() < end;)
            window.turn(Clock::now() + std::chrono::milliseconds(20));
    };
    turnsFor(std::chrono::seconds(3));  // the menu drawn
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double c0 = cpuSeconds();
        auto w0 = Clock::now();
        turnsFor(std::chrono::seconds(10));
        cpu += cpuSeconds() - c0;
        wall += std::chrono::duration<double>(Clock::now() - w0).count();
    }
    state.counters["host_cpu_percent"] = 100 * cpu / wall;
}
BENCHMARK(VtshowMenuIdleWindowHostCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
#endif

}  // namespace
