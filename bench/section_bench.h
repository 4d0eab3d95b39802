// What the benchmarks of VTSHOW's sections share: the kit's session at
// noon (the numbers a section draws from the clock come out the same), a
// scenario script run through in fast mode, and a section's screen drawn
// over and over by a program of the benchmark's own beside VTSHOW's files.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "bench/bench_drive.h"
#include "demo/framework/framework.h"
#include "platform/dos/dos_settings.h"
#include "platform/pc/pc.h"
#include "shell/script_runner.h"

namespace vt::bench {

using BenchClock = std::chrono::steady_clock;

inline double secondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// The kit's session at noon, at its prompt; false when it does not get there.
inline bool bootedAtNoon(BenchDrive& drive, std::unique_ptr<Session>& session) {
    SessionOptions o = drive.kitSession();
    o.profile.module<DosSettings>().startTime = "12:00:00";
    session = std::make_unique<Session>(o);
    return booted(drive, *session);
}

// tests/scripts/`name` run on a fresh session at noon each iteration; the
// counter host_s_per_run.
inline void ScriptFastMode(benchmark::State& state, const char* name) {
    std::ifstream file(std::string(VTKIT_SCRIPTS_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    const ParsedScript script = parseScript(text.str());
    double seconds = 0;
    for (auto _ : state) {
        BenchDrive drive;
        std::unique_ptr<Session> session;
        if (!bootedAtNoon(drive, session)) {
            state.SkipWithError("the shell did not reach its prompt");
            return;
        }
        std::ostringstream out, err;
        const auto start = BenchClock::now();
        if (runScript(*session, script, out, err) != 0) {
            state.SkipWithError(("the script failed: " + err.str()).c_str());
            return;
        }
        seconds += secondsSince(start);
    }
    state.counters["host_s_per_run"] = seconds / double(state.iterations());
}

// A screen drawn `times` times (the i-th drawing draw(fw, i)) by the
// program C:\`name`.EXE run from C:\TOUCH, where VTSHOW's files are, with
// the framework's graphics open at 640x480x16; the counter
// host_ms_per_screen.
using DrawScreen = std::function<void(vtshow::Framework&, int)>;

inline void ScreenDrawn(benchmark::State& state, const std::string& name, int times, DrawScreen draw) {
    class DrawScreenProgram : public Program {
    public:
        DrawScreenProgram(int times, DrawScreen draw) : times_(times), draw_(std::move(draw)) {}
        int main(Guest& g, Process& p) override {
            vtshow::Framework fw(g, p, vtshow::FrameworkMemory::at(p.data));
            fw.display.DetectTextDisplay();
            if (!fw.OpenGraphics(vtshow::kVgaState)) return 1;
            for (int i = 0; i < times_; ++i) draw_(fw, i);
            fw.CloseGraphics();
            return 0;
        }

    private:
        int times_;
        DrawScreen draw_;
    };

    BenchDrive drive;
    Session session(drive.kitSession());
    if (!booted(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    drive.addProgram(session, name, vtshow::kFrameworkArea.paragraphs(),
                     [times, draw] { return std::make_unique<DrawScreenProgram>(times, draw); });
    session.queueCommand("CD C:\\TOUCH");
    double seconds = 0;
    int drawn = 0;
    for (auto _ : state) {
        auto took = timedCommand(session, "C:\\" + name, 600 * kSecond);
        if (!took) {
            state.SkipWithError("the screens were not drawn");
            return;
        }
        seconds += *took;
        drawn += times;
    }
    state.counters["host_ms_per_screen"] = 1000 * seconds / drawn;
}

}  // namespace vt::bench
