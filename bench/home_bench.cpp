// The home control's costs in host time: drawing each of its screens whole
// (the picture, the weekday buttons, the lamps or the clocks with their
// hands and buttons, the title; goal under 20 ms), and a finger turning the
// wall clock's minute hand round (the controller's report, the driver, the
// hand erased and drawn again; goal under 1 ms a move).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_drive.h"
#include "bench/realtime_kit.h"
#include "demo/framework/framework.h"
#include "demo/sections/home/home_screen.h"
#include "platform/dos/dos_settings.h"
#include "platform/pc/pc.h"

namespace {

using namespace vt;
using namespace vt::vtshow::home;
using vt::bench::booted;

// Draws the main screen (`timer` false) or the timer screen `times` times,
// from C:\TOUCH where the pictures are, keeping the host time it took.
class DrawHomeScreens : public Program {
public:
    DrawHomeScreens(bool timer, int times, double& seconds) : timer_(timer), times_(times), seconds_(seconds) {}
    int main(Guest& g, Process& p) override {
        vtshow::Framework fw(g, p, vtshow::FrameworkMemory::at(p.data));
        fw.display.DetectTextDisplay();
        if (!fw.OpenGraphics(vtshow::kVgaState)) return 1;
        fw.LoadImageSet("HOMEOVLY.IMG", kImageSet);
        HomeScreen screen(fw);
        const LightTimers timers = FirstTimers();
        const double start = vt::bench::cpuSeconds();
        for (int i = 0; i < times_; ++i) {
            const int32_t t = (i * 7919 * kMinute) % kDay;
            if (timer_) {
                screen.TimerScreen(1, timers[0].days);
                screen.Clock(kOnClock, t, Hand::None, true);
                screen.Clock(kOffClock, OtherHalf(t), Hand::None, true);
                std::string period;
                screen.Period(period, t, OtherHalf(t));
            } else {
                screen.MainScreen(timers, 2, t);
                screen.Clock(kWallClock, t, Hand::None, true);
            }
        }
        seconds_ = vt::bench::cpuSeconds() - start;
        fw.CloseGraphics();
        return 0;
    }

private:
    bool timer_;
    int times_;
    double& seconds_;
};

void VtshowHomeScreen(benchmark::State& state) {
    static constexpr int kTimes = 20;
    bench::BenchDrive drive;
    Session session(drive.kitSession());
    if (!booted(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    double seconds = 0, total = 0;
    drive.addProgram(session, "HOMESCRN", vtshow::kFrameworkArea.paragraphs(),
                     [&] { return std::make_unique<DrawHomeScreens>(state.range(0) == 1, kTimes, seconds); });
    session.queueCommand("CD C:\\TOUCH");
    int drawn = 0;
    for (auto _ : state) {
        session.queueCommand("C:\\HOMESCRN");
        if (!session.runUntilIdle(600 * kSecond) || session.lastExitCode() != 0) {
            state.SkipWithError("the screens were not drawn");
            return;
        }
        total += seconds;
        drawn += kTimes;
    }
    state.counters["host_ms_per_screen"] = 1000 * total / drawn;
}
// 0: the main screen, 1: the timer screen.
BENCHMARK(VtshowHomeScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The minute hand taken at 12 and turned round, six degrees (a minute) a
// move, eighty pixels from the centre; at ten o'clock, so the touch at 12
// takes the minute hand.
void VtshowHomeHandMove(benchmark::State& state) {
    const Place c = kClocks[kWallClock - 1].centre;
    bench::BenchDrive drive;
    SessionOptions options = drive.kitSession();
    options.profile.module<DosSettings>().startTime = "10:00:00";
    Session session(options);
    if (!booted(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    if (!bench::inVtshowSection(session, 80, 200, c.x, c.y - 80)) {
        state.SkipWithError("the home control did not start");
        return;
    }
    double ms = 0;
    for (auto _ : state) ms += bench::roundMovesHostMs(session, 240, c.x, c.y, 80, M_PI / 30);
    state.counters["host_ms_per_move"] = ms / double(state.iterations());
}
BENCHMARK(VtshowHomeHandMove)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
