// The demonstration's costs: its pictures shown (a 640x480x16 picture and a
// 320x200x256 one, goal under 5 ms of host time each) and the main menu's
// idle timeout and prompt passing in fast mode (goal: the 75 virtual seconds
// in under one host second). The idle menu in the window is measured with
// the other windows (window_bench.cpp).
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

#include "bench/bench_drive.h"
#include "demo/framework/common/fatal_error.h"
#include "demo/framework/images/pictures.h"
#include "lib/picture/picture_header.h"
#include "platform/pc/pc.h"


namespace {

using vt::bench::booted;
using vt::bench::timedCommand;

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
    if (!booted(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    writeMode19Picture(drive.path() / "RAMP.PIC");
    const std::string file = state.range(0) == 18 ? "C:\\TOUCH\\MAINMENU.PIC" : "C:\\RAMP.PIC";
    drive.addProgram(session, "SHOWPIC", (vt::DosCalls::kScratchBytes + vt::picture::PictureShow::kScratchBytes) / 16,
                     [file] { return std::make_unique<ShowPictureProgram>(file, kTimes); });
    double seconds = 0;
    int shown = 0;
    for (auto _ : state) {
        auto took = timedCommand(session, "C:\\SHOWPIC", 600 * vt::kSecond);
        if (!took) {
            state.SkipWithError("the pictures were not shown");
            return;
        }
        seconds += *took;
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
        if (!booted(drive, session)) {
            state.SkipWithError("the shell did not reach its prompt");
            return;
        }
        auto took = timedCommand(session, "VTSHOW", 120 * vt::kSecond);
        if (!took) {
            state.SkipWithError("the menu did not time out");
            return;
        }
        seconds += *took;
    }
    state.counters["host_s_per_timeout"] = seconds / double(state.iterations());
}
BENCHMARK(VtshowMenuTimeoutFastMode)->Unit(benchmark::kMillisecond)->Iterations(3);


}  // namespace
