// vtpc: the virtual PC with the touch kit, on the host.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/frontends/headless/headless.h"
#include "platform/host/output_file.h"
#include "platform/host/sdl_audio.h"
#include "platform/host/wav_file.h"
#include "platform/pc/session.h"
#include "shell/kit.h"
#include "shell/script_runner.h"
#include "shell/touch_recording.h"
#include "shell/vtpc_front_ends.h"
#include "shell/vtpc_options.h"

namespace {

using vt::VtpcOptions;

int usageError(const std::string& message) {
    std::cerr << "vtpc: " << message << "\nTry 'vtpc --help' for the options.\n";
    return vt::kExitUsage;
}

// C: when none is given: a directory of the user's own, made on first use.
std::optional<std::string> defaultDriveC(std::string& error) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
    else {
        error = "neither XDG_DATA_HOME nor HOME is set; give drive C: with --drive C=DIR";
        return std::nullopt;
    }
    auto dir = base / "vtpc" / "drive_c";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return std::nullopt;
    }
    return dir.string();
}

// The options a replay of a recording needs: the profile and the drives.
std::vector<std::string> replayOptions(const VtpcOptions& o) {
    std::vector<std::string> out;
    if (!o.configFile.empty()) out.insert(out.end(), {"--config", o.configFile});
    for (auto& d : o.drives) {
        std::string mount = std::string(1, d.letter) + "=" + d.hostDir + (d.readOnly ? ":ro" : "");
        if (d.sizeLimit) mount += ":limit=" + std::to_string(*d.sizeLimit);
        out.insert(out.end(), {"--drive", mount});
    }
    return out;
}

bool buildProfile(const VtpcOptions& o, vt::MachineProfile& profile, std::string& error) {
    if (!o.configFile.empty()) {
        error = vt::loadProfile(o.configFile, vt::vtpcSettings(), profile);
        if (!error.empty()) return false;
    }
    vt::applyComPorts(o, profile);
    auto& drives = profile.module<vt::DriveSettings>();
    for (auto& d : o.drives) drives.put(d);
    for (auto& d : drives.mounts)
        if (d.letter == 'C') return true;
    auto dir = defaultDriveC(error);
    if (!dir) return false;
    vt::DriveMount c;
    c.letter = 'C';
    c.hostDir = *dir;
    drives.mounts.push_back(c);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = vt::parseVtpcArgs(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) return usageError(error);
    VtpcOptions o = *parsed;
    if (o.help) {
        std::cout << vt::vtpcUsage();
        return 0;
    }
    if (o.helpConfig) {
        std::cout << "The machine profile (--config FILE) holds these sections and keys; each shows its default.\n\n"
                  << vt::vtpcSettings().describe();
        return 0;
    }
    if (o.version) {
        std::cout << vt::kVtpcVersion << "\n";
        return 0;
    }

    bool scripted = o.scriptFile || !o.execs.empty();
    const vt::FrontEndKind* frontEnd = vt::chooseFrontEnd(o, error);
    if (!frontEnd) return usageError(error);
    bool person = frontEnd->forAPerson;

    vt::ParsedScript script;
    if (o.scriptFile) {
        std::string text;
        if (std::string why = vt::readInputFile(*o.scriptFile, text); !why.empty()) {
            std::cerr << "vtpc: cannot read script: " << why << "\n";
            return vt::kExitMalformedScript;
        }
        script = vt::parseScript(text);
        if (script.error) {
            std::cerr << "vtpc: " << *o.scriptFile << " line " << script.error->line << ": " << script.error->message
                      << "\n";
            return vt::kExitMalformedScript;
        }
    }

    vt::SessionOptions so;
    if (!buildProfile(o, so.profile, error)) return usageError(error);
    so.shell = vt::kitShell();
    so.autoexec = o.autoexec;
    so.installKit = o.install;
    auto clock = vt::chooseClockMode(o, !person, so.profile, error);
    if (!clock) return usageError(error);
    so.clock = *clock;
    so.timeLimit = person ? UINT64_MAX / 2 : vt::Nanos(o.limitSeconds * double(vt::kSecond));
    if (!person) so.onStdoutLine = [](const std::string& line) { std::cout << line << "\n" << std::flush; };

    // An output waiting on a named pipe counts against the run's time limit
    // (the virtual time run so far and the host time it has waited).
    std::unique_ptr<vt::Session> running;
    vt::Nanos ranFor = 0;  // once the session is gone
    bool limitReachedWaiting = false;
    vt::setOutputPatience([&](std::chrono::nanoseconds waited) -> std::string {
        vt::Nanos used = running ? running->pc().machine().now() : ranFor;
        if (running) running->pc().machine().keepAlive();
        if (used + vt::Nanos(waited.count()) < so.timeLimit) return "";
        limitReachedWaiting = true;
        return "the time limit was reached while it waited for a reader";
    });
    // A file that cannot be written is named, and the run fails if it had not already.
    int code = 0;
    auto outputFailed = [&code](const std::string& file, const std::string& why) {
        if (why.empty()) return;
        std::cerr << "vtpc: cannot write " << file << ": " << why << "\n";
        if (code == 0) code = 1;
    };

    std::shared_ptr<vt::WavFileSink> wav;
    if (!o.audioOutFile.empty()) {
        wav = vt::WavFileSink::create(o.audioOutFile, error);
        if (!wav) {
            outputFailed(o.audioOutFile, error);
            return limitReachedWaiting ? vt::kExitTimeLimit : code;
        }
        so.audioSinks.push_back(wav);
    }
    // The host's sound device follows the wall clock, so only a realtime
    // run plays on it; without one the machine runs on, silent. A front end
    // may carry the sound elsewhere instead (the web page plays it).
    if (so.clock == vt::ClockMode::Realtime && !o.mute && frontEnd->hostSound) {
        std::string why;
        if (auto device = vt::openHostAudio(why)) so.audioSinks.push_back(std::move(device));
        else std::cerr << "vtpc: " << why << "; running without sound\n";
    }

    std::unique_ptr<vt::TouchRecording> recording;
    if (!o.recordTouchFile.empty()) {
        recording = vt::TouchRecording::create(o.recordTouchFile, replayOptions(o), error);
        if (!recording) {
            outputFailed(o.recordTouchFile, error);
            return limitReachedWaiting ? vt::kExitTimeLimit : code;
        }
    }

    running = std::make_unique<vt::Session>(so);
    vt::Session& session = *running;
    if (auto err = session.boot(); !err.empty()) return usageError(err);
    // What a DOS program asked for and did not get goes to standard error,
    // vtpc's log, one line each; the program goes on with the DOS's error.
    session.pc().dos().setDebugLog([](const std::string& line) { std::cerr << "vtpc: " << line << "\n"; });

    // Started for a person, the PC shows the demonstration once AUTOEXEC.BAT
    // has installed the driver; leaving it gives the DOS prompt.
    vt::LiveOptions live;
    if (person && !scripted && o.demo && o.install)
        live.firstCommand = o.kiosk ? vt::kioskCommand(so.profile) : vt::demoCommand(so.profile);
    live.repeatFirstCommand = o.kiosk;
    live.log = recording.get();

    vt::FrontEndRun run{session, o, script, live};
    auto ended = frontEnd->run(run, error);
    if (!ended) return usageError(error);
    code = *ended;
    if (!o.dumpScreenFile.empty()) outputFailed(o.dumpScreenFile, vt::dumpScreen(session, o.dumpScreenFile));
    if (!o.snapOnExitFile.empty()) outputFailed(o.snapOnExitFile, vt::snapScreen(session, o.snapOnExitFile));
    if (recording) outputFailed(o.recordTouchFile, recording->close());
    // The machine hands the last of its sound to the file as it goes.
    ranFor = session.pc().machine().now();
    running.reset();
    if (wav) outputFailed(o.audioOutFile, wav->close());
    std::cout.flush();
    return limitReachedWaiting ? vt::kExitTimeLimit : code;
}
