// A whole virtual PC in use: the assembled Pc, and a command interpreter
// running as the root process on the guest thread. Front ends, scenario
// scripts and program tests drive the machine through this class and never
// touch machine state from another thread: input is queued for the machine's
// next yield point.
//
// The platform does not know which interpreter or which programs: the
// application hands them in (ShellSetup), so nothing here depends on them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/text_snapshot.h"
#include "platform/machine/machine.h"
#include "platform/machine/profile.h"
#include "platform/pc/pc.h"

namespace vt {

class ShellLink;

// The command interpreter a session runs as its root process: its program
// file, and the set-up that registers the programs DOS can run (the
// interpreter among them, talking to the session through `link`) and writes
// the files drive C: needs, with `installKit` also the application's own
// (SessionOptions::installKit). The set-up returns "" or an error message.
struct ShellSetup {
    std::string path;  // started with the tail "/P" to run AUTOEXEC.BAT first
    std::function<std::string(Dos& dos, const DriveMount& driveC, ShellLink& link, bool installKit)> install;
};

struct SessionOptions {
    ShellSetup shell;          // what runs as the root process (required)
    MachineProfile profile;    // drives included (C: must be given)
    bool autoexec = true;      // run AUTOEXEC.BAT at boot
    bool installKit = true;    // put missing kit files in C:\TOUCH, a default AUTOEXEC.BAT if none
    ClockMode clock = ClockMode::Fast;
    Nanos timeLimit = 600 * kSecond;  // virtual time after which the run halts
    std::function<void(const std::string&)> onStdoutLine;  // each program output line as it completes
    // Where the machine's audio goes, from power-on (a WAV file, the host's
    // sound device). None: nothing is rendered at all.
    std::vector<std::shared_ptr<AudioSink>> audioSinks;
};

// The finger on the glass as the front end last set it (normalised 0..1).
struct FingerState {
    bool down = false;
    double x = 0, y = 0;
    int pressure = -1;
};

class Session {
public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Builds the Pc, sets up the shell, starts it on the guest thread
    // (current drive C:) and lets the machine run until the shell is
    // running. Returns "" or an error message (also when the shell's program
    // file cannot be started).
    std::string boot();
    Pc& pc();
    const SessionOptions& options() const { return options_; }

    // Lets the machine run `d` of virtual time; false once the shell has
    // exited or the machine halted.
    bool runFor(Nanos d);
    // Lets the machine run until virtual time `t`, but in realtime it also
    // hands back as soon as the machine has nothing to do before a
    // wall-clock instant, sleepingUntil(): a front end then sleeps itself,
    // woken by its own input too, and calls again (Machine::runAwakeUntil).
    Machine::SliceEnd runAwakeUntil(Nanos t);
    std::chrono::steady_clock::time_point sleepingUntil() const;
    bool finished() const;
    bool timeLimitHit() const;
    // Why the guest side ended early (time limit, fault), or "".
    std::string endMessage() const;

    // Input, taken by the machine at its next yield point.
    void typeText(const std::string& bytes);
    bool pressKey(const std::string& name);  // false for an unknown name
    void fingerDown(double glassX, double glassY, int pressure = -1);
    void fingerUp();
    FingerState finger() const { return finger_; }

    // Commands at the prompt.
    void queueCommand(const std::string& commandLine);
    bool commandRunning() const;
    std::optional<int> lastExitCode() const;
    bool atPrompt() const;

    // Runs until the shell waits at the prompt with nothing queued or
    // running, the shell ends, or `limit` of virtual time has passed.
    // Returns true when it is idle at the prompt.
    bool runUntilIdle(Nanos limit);

    // Output.
    TextSnapshot screen() const;
    // The picture between two slices (runFor, runUntilIdle), at the mode's
    // native resolution; `out` keeps its buffer from frame to frame.
    void frame(VideoFrame& out) const;
    // Moves on whenever the picture frame() gives changes (a register or
    // video memory write that shows, the DAC, the cursor's or characters'
    // blink), never on reads: a front end renders only when it moved. Read
    // between slices, like the frame.
    uint64_t pictureGeneration() const;
    // The generation without the blink's changes. While it stands still, a
    // front end holding the frame of it brings the blink up to date in that
    // frame with frameBlink, which paints the cursor's row again and returns
    // its scan lines (nullopt: take the whole frame).
    uint64_t pictureContentGeneration() const;
    std::optional<std::pair<int, int>> frameBlink(VideoFrame& out) const;
    // Whether the picture is a text mode, whose cells screen() gives.
    bool showsText() const;
    const std::vector<std::string>& stdoutLines() const { return stdoutLines_; }

    // Whether `name` names a key the keyboard can press ("Esc", "alt+f1",
    // "Kp7", "!"), case-insensitive.
    static bool isKeyName(const std::string& name);

private:
    void onLine(const std::string& line);

    SessionOptions options_;
    std::unique_ptr<ShellLink> link_;
    std::unique_ptr<Pc> pc_;
    std::vector<std::string> stdoutLines_;
    FingerState finger_;
    bool booted_ = false;
    std::optional<uint16_t> shellError_;  // DOS's error when the interpreter could not be loaded
};

}  // namespace vt
