// Video poker's costs in host time: drawing its whole screen (the picture,
// both image sets loaded, the pay table, the bet and the meters; goal under
// 20 ms), a finger moving over the cards while they are held and let go
// (the controller's report, the driver, the section's poll and the hold
// marker; goal under 1 ms a move), and the scripted game in fast mode
// (tests/scripts/vtshow_poker.vts: the bet, the deal, the holds, the draw,
// the payout, the cash-out; goal under one host second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "bench/bench_drive.h"
#include "demo/framework/framework.h"
#include "demo/sections/poker/poker_screen.h"
#include "platform/dos/dos_settings.h"
#include "platform/pc/pc.h"
#include "shell/script_runner.h"

namespace {

using namespace vt;
using Clock = std::chrono::steady_clock;
using vt::bench::booted;
using vt::bench::timedCommand;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The kit's session at noon (the deck follows from the clock), at its
// prompt; false when it does not get there.
bool bootedAtNoon(bench::BenchDrive& drive, std::unique_ptr<Session>& session) {
    SessionOptions o = drive.kitSession();
    o.profile.module<DosSettings>().startTime = "12:00:00";
    session = std::make_unique<Session>(o);
    return booted(drive, *session);
}

// Draws the machine's screen `times` times from a program of its own, with
// the framework's graphics open.
class DrawScreenProgram : public Program {
public:
    explicit DrawScreenProgram(int times) : times_(times) {}
    int main(Guest& g, Process& p) override {
        vtshow::Framework fw(g, p, vtshow::FrameworkMemory::at(p.data));
        fw.display.DetectTextDisplay();
        if (!fw.OpenGraphics(vtshow::kVgaState)) return 1;
        vtshow::poker::PokerScreen screen(fw);
        for (int i = 0; i < times_; ++i) screen.DrawScreen(1 + i % 5, 50 + i, i);
        fw.CloseGraphics();
        return 0;
    }

private:
    int times_;
};

void VtshowPokerScreen(benchmark::State& state) {
    static constexpr int kTimes = 20;
    bench::BenchDrive drive;
    Session session(drive.kitSession());
    if (!booted(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    const auto image = ProgramRegistry::fileImage("POKERSCR");
    std::ofstream(drive.path() / "TOUCH" / "POKERSCR.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    session.pc().dos().programs().add(ProgramEntry{"POKERSCR", vtshow::kFrameworkArea.paragraphs(),
                                                   [] { return std::make_unique<DrawScreenProgram>(kTimes); }});
    session.queueCommand("CD C:\\TOUCH");
    double seconds = 0;
    int drawn = 0;
    for (auto _ : state) {
        auto took = timedCommand(session, "POKERSCR", 600 * kSecond);
        if (!took) {
            state.SkipWithError("the screens were not drawn");
            return;
        }
        seconds += *took;
        drawn += kTimes;
    }
    state.counters["host_ms_per_screen"] = 1000 * seconds / drawn;
}
BENCHMARK(VtshowPokerScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

// A finger sliding to and fro over the five cards after a deal, a new
// position every report period: each card it reaches is held or let go
// once a touch, the rest of the moves only polled.
void VtshowPokerHoldMove(benchmark::State& state) {
    constexpr Nanos kReportPeriod = 10 * kMillisecond;
    bench::BenchDrive drive;
    std::unique_ptr<Session> session;
    if (!bootedAtNoon(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    const auto finger = [&](int x, int y) { session->fingerDown((x + 0.5) / 640, (y + 0.5) / 480); };
    const auto tap = [&](int x, int y) {
        finger(x, y);
        session->runFor(100 * kMillisecond);
        session->fingerUp();
        session->runFor(2 * kSecond);
    };
    session->queueCommand("VTSHOW");
    session->runFor(3 * kSecond);
    tap(240, 200);  // the video poker tile
    tap(470, 440);  // deal
    finger(70, 300);
    session->runFor(300 * kMillisecond);
    double ms = 0;
    constexpr int kMoves = 400;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kMoves; ++i) {
            finger(20 + std::abs(i % 200 - 100) * 6, 300 + i % 5);
            session->runFor(kReportPeriod);
        }
        ms += 1000 * secondsSince(start) / kMoves;
    }
    state.counters["host_ms_per_move"] = ms / double(state.iterations());
}
BENCHMARK(VtshowPokerHoldMove)->Unit(benchmark::kMillisecond)->Iterations(3);

void VtshowPokerScriptFastMode(benchmark::State& state) {
    std::ifstream file(std::string(VTKIT_SCRIPTS_DIR) + "/vtshow_poker.vts");
    std::stringstream text;
    text << file.rdbuf();
    const ParsedScript script = parseScript(text.str());
    double seconds = 0;
    for (auto _ : state) {
        bench::BenchDrive drive;
        std::unique_ptr<Session> session;
        if (!bootedAtNoon(drive, session)) {
            state.SkipWithError("the shell did not reach its prompt");
            return;
        }
        std::ostringstream out, err;
        const auto start = Clock::now();
        if (runScript(*session, script, out, err) != 0) {
            state.SkipWithError(("the script failed: " + err.str()).c_str());
            return;
        }
        seconds += secondsSince(start);
    }
    state.counters["host_s_per_run"] = seconds / double(state.iterations());
}
BENCHMARK(VtshowPokerScriptFastMode)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
