// The 256-colour sections' costs: one finger-paint report drawn with the
// broad brush at its widest, its disc and a ribbon to the last report
// (goal: under 1 ms of host time, so a stroke never lags the finger); and
// each section's screen drawn, from the menu's tap to the section's first
// picture (goal: under 20 ms). The process control idle in the window is
// measured with the other windows (window_bench.cpp).
#include <benchmark/benchmark.h>


#include "bench/realtime_kit.h"
#include "demo/sections/paint/paint_canvas.h"
#include "demo/sections/paint/paint_palette.h"
#include "demo/sections/paint/paint_rules.h"
#include "platform/pc/pc.h"

namespace {

using namespace vt::vtshow::paint;


// Paints `reports` reports of size 15 in mode 13h on a paper of every
// shade, each 40 pixels from the last, and keeps the host time they took.
class PaintReports : public vt::Program {
public:
    PaintReports(int reports, double& seconds) : reports_(reports), seconds_(seconds) {}
    int main(vt::Guest& g, vt::Process& p) override {
        vt::Regs r;
        r.ax = 0x0013;
        g.intr(0x10, r);
        auto paper = p.heap.alloc(kPaperWidth * kPaperHeight);
        if (!paper) return 1;
        for (int i = 0; i < kPaperWidth * kPaperHeight; ++i)
            g.mem().wr8(*paper + uint16_t(i), uint8_t(colourOf(kPaperPaint, i % 16)));
        PaintCanvas canvas(g.mem(), *paper);
        BrushStroke stroke(canvas);
        stroke.begin();
        const double start = vt::bench::cpuSeconds();
        for (int i = 0; i < reports_; ++i) {
            const int x = 100 + 40 * (i % 2), y = 60 + 40 * (i / 2 % 2);
            stroke.report(x, y, kMaxBrush, kRedPaint + i % 3);
        }
        seconds_ = vt::bench::cpuSeconds() - start;
        return 0;
    }

private:
    int reports_;
    double& seconds_;
};

void VtshowPaintBroadReport(benchmark::State& state) {
    static constexpr int kReports = 2000;
    vt::bench::BenchDrive drive;
    vt::Session session(drive.kitSession());
    if (!booted(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    double seconds = 0, total = 0;
    drive.addProgram(session, "PAINTREP", 0, [&] { return std::make_unique<PaintReports>(kReports, seconds); });
    int reports = 0;
    for (auto _ : state) {
        session.queueCommand("C:\\PAINTREP");
        if (!session.runUntilIdle(600 * vt::kSecond) || session.lastExitCode() != 0) {
            state.SkipWithError("the reports were not painted");
            return;
        }
        total += seconds;
        reports += kReports;
    }
    state.counters["host_us_per_report"] = 1e6 * total / reports;
}
BENCHMARK(VtshowPaintBroadReport)->Unit(benchmark::kMillisecond)->Iterations(5);

// A section entered from the menu in fast mode: the host CPU time from the
// tile's tap to the section's first picture, less the same stretch of
// virtual time with the section running (its animation, its polling).
void VtshowSectionScreen(benchmark::State& state) {
    // The tiles of process control and finger paint on the 640x480 menu.
    const double x = state.range(0) == 1 ? 80 : 240, y = state.range(0) == 1 ? 100 : 300;
    constexpr vt::Nanos kStretch = 600 * vt::kMillisecond;
    vt::bench::BenchDrive drive;
    double drawing = 0;
    int entered = 0;
    for (auto _ : state) {
        vt::Session session(drive.kitSession());
        if (!booted(drive, session)) {
            state.SkipWithError("the shell did not reach its prompt");
            return;
        }
        session.queueCommand("VTSHOW");
        session.runFor(3 * vt::kSecond);
        const double start = vt::bench::cpuSeconds();
        session.fingerDown((x + 0.5) / 640, (y + 0.5) / 480);
        session.runFor(100 * vt::kMillisecond);
        session.fingerUp();
        session.runFor(kStretch - 100 * vt::kMillisecond);
        const double drawn = vt::bench::cpuSeconds();
        session.runFor(kStretch);
        drawing += (drawn - start) - (vt::bench::cpuSeconds() - drawn);
        ++entered;
    }
    state.counters["host_ms_to_draw"] = 1000 * drawing / entered;
}
BENCHMARK(VtshowSectionScreen)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
