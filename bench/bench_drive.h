// A temporary drive C: for a benchmark's session with the kit installed,
// removed when the benchmark is done.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos/drive_settings.h"
#include "platform/pc/pc.h"
#include "platform/pc/session.h"
#include "shell/kit.h"

namespace vt::bench {

class BenchDrive {
public:
    BenchDrive() : path_((std::filesystem::temp_directory_path() / "vtbench-XXXXXX").string()) {
        ok_ = ::mkdtemp(path_.data()) != nullptr;
    }
    ~BenchDrive() {
        std::error_code ec;
        if (ok_) std::filesystem::remove_all(path_, ec);
    }
    BenchDrive(const BenchDrive&) = delete;
    BenchDrive& operator=(const BenchDrive&) = delete;

    bool ok() const { return ok_; }
    std::filesystem::path path() const { return path_; }
    // The kit's shell on this drive, without a time limit.
    SessionOptions kitSession() const {
        SessionOptions o;
        o.shell = kitShell();
        o.profile.module<DriveSettings>().mounts = {DriveMount{'C', path_, false, std::nullopt}};
        o.timeLimit = UINT64_MAX / 2;
        return o;
    }

    // C:\NAME.EXE, a program of the benchmark's own that the session's DOS
    // runs; `dataParas` paragraphs of data area.
    void addProgram(Session& session, const std::string& name, uint16_t dataParas,
                    std::function<std::unique_ptr<Program>()> make) const {
        const auto image = ProgramRegistry::fileImage(name);
        std::ofstream(std::filesystem::path(path_) / (name + ".EXE"), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        session.pc().dos().programs().add(ProgramEntry{name, dataParas, std::move(make)});
    }

private:
    std::string path_;
    bool ok_ = false;
};

// A session of the kit's shell at its prompt, or false.
inline bool booted(BenchDrive& drive, Session& session) {
    return drive.ok() && session.boot().empty() && session.runUntilIdle(60 * kSecond);
}

// Runs `command` at the prompt to its end: the host seconds it took, or
// nothing when it did not end with exit code 0 within `limit`.
inline std::optional<double> timedCommand(Session& session, const std::string& command, Nanos limit) {
    const auto start = std::chrono::steady_clock::now();
    session.queueCommand(command);
    if (!session.runUntilIdle(limit) || session.lastExitCode() != 0) return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Moves the finger along `path` (pixel positions of a 640x480 screen), one
// report period a step: the host milliseconds a step.
template <typename Path>
double movesHostMs(Session& session, int steps, Path path) {
    constexpr Nanos kReportPeriod = 10 * kMillisecond;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        const auto [x, y] = path(i);
        session.fingerDown((x + 0.5) / 640, (y + 0.5) / 480);
        session.runFor(kReportPeriod);
    }
    return 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

// The finger `steps` times round (cx, cy) at radius r from 12 o'clock
// clockwise, `step` radians a move: the host milliseconds a move.
inline double roundMovesHostMs(Session& session, int steps, int cx, int cy, int r, double step) {
    return movesHostMs(session, steps, [&](int i) {
        const double a = i * step;
        return std::pair{cx + int(std::lround(r * std::sin(a))), cy - int(std::lround(r * std::cos(a)))};
    });
}

// VTSHOW started from the prompt, the menu's tile at (tileX, tileY) of the
// 640x480 menu touched, then the finger put down at (x, y) and held there;
// false when the machine stopped.
inline bool inVtshowSection(Session& session, int tileX, int tileY, int x, int y) {
    const auto glass = [](int px, int py) { return std::pair{(px + 0.5) / 640, (py + 0.5) / 480}; };
    session.queueCommand("VTSHOW");
    if (!session.runFor(3 * kSecond)) return false;
    const auto [tx, ty] = glass(tileX, tileY);
    session.fingerDown(tx, ty);
    if (!session.runFor(200 * kMillisecond)) return false;
    session.fingerUp();
    if (!session.runFor(2500 * kMillisecond)) return false;
    const auto [fx, fy] = glass(x, y);
    session.fingerDown(fx, fy);
    return session.runFor(300 * kMillisecond);
}

}  // namespace vt::bench
