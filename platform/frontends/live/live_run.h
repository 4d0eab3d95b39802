// The machine as an interactive front end runs it (window, terminal, web
// page): input from a person, and turns that sleep until something happens.
//
// A turn delivers the input waiting, then lets the machine run until it has
// nothing to do before a wall-clock instant (Machine::runAwakeUntil), the
// picture's next blink, or a slice of busy running; the front end then shows
// the picture if it changed (at most once a display frame) and sleeps until
// that instant or its own input, whichever comes first. An idle machine
// costs its device events and its blink, nothing else.
//
// Recording (a TouchLog): the session becomes a scenario script that replays
// it headless to the same screens. A script starts at the prompt after
// AUTOEXEC.BAT and times its steps in whole milliseconds from the instant
// the previous one was taken, so the run does the same: it looks for the
// prompt on the script runner's beat, starts the front end's first command
// there, and delivers input only at instants a script can name (the machine
// run to a whole number of milliseconds after the previous step, the finger
// on a point of the ScreenGrid). Input given before the prompt is dropped.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/frontends/live/screen_grid.h"
#include "platform/frontends/live/touch_log.h"
#include "platform/pc/session.h"

namespace vt {

struct LiveOptions {
    // The longest the machine runs busy before the front end looks at input
    // and picture again, and the shortest time between two pictures shown
    // (a frame of a 60 Hz display, in virtual time).
    Nanos slice = kSecond / 60;
    // Queued at the prompt (the demonstration for a person); "" for none.
    std::string firstCommand;
    // A kiosk: the first command starts again whenever the shell is back at
    // its prompt, but no sooner than `restartSpacing` of virtual time after
    // its last start, so one that cannot start (no driver) shows why rather
    // than starting over without pause. Not while recording.
    bool repeatFirstCommand = false;
    Nanos restartSpacing = 10 * kSecond;
    TouchLog* log = nullptr;  // recording, when given
};

class LiveRun {
public:
    using WallClock = std::chrono::steady_clock;

    // The session is booted, and runs no more before the first turn, when
    // a recording takes the time it starts from.
    LiveRun(Session& session, LiveOptions options);

    // Input, on the front end's thread.
    void fingerDown(double glassX, double glassY, int pressure = -1);
    void fingerUp();
    void pressKey(const std::string& name);  // a name the PC has no key for is dropped
    void typeText(const std::string& bytes);  // code page 437

    struct Turn {
        bool finished = false;     // the machine has ended: no more turns
        bool showPicture = false;  // the picture changed: show it now
        WallClock::time_point wake;  // sleep until then (or the front end's own input)
    };
    // One turn.
    Turn turn();
    // Ends a recording: the machine runs on to a whole millisecond after the
    // last step and the picture there closes the log, after a wait that
    // reaches it (or, when the shell has ended, past the instant it ended),
    // so the replay's last input lands before its picture is checked. Call
    // once, at the end.
    void finish();

    Session& session() { return session_; }
    bool recording() const { return options_.log != nullptr; }

private:
    struct FingerInput {
        bool down;
        double x, y;
        int pressure;
    };
    struct KeyInput {
        std::string name;
    };
    struct TextInput {
        std::string bytes;
    };
    using Input = std::variant<FingerInput, KeyInput, TextInput>;

    void queue(Input input);
    // Recording: the next instant a script can name.
    Nanos nextStep() const;
    void deliver(const Input& input, std::optional<ScreenGrid>& grid);
    // Runs the machine towards `step` (a recording's, UINT64_MAX for none),
    // a slice of busy running at most, or only looks at the picture while
    // the machine sleeps; fills in the turn.
    Turn run(Nanos step);
    Turn finished();
    // A kiosk: starts the first command again when it is due.
    void keepFirstCommandRunning(Turn& t);
    // Whether the picture changed and is due to be shown at virtual time
    // `at`; sets the turn's wake for a picture shown too soon otherwise.
    void showIfDue(Turn& t, Nanos at);

    Session& session_;
    LiveOptions options_;
    std::vector<Input> waiting_;  // recording: input for the next step
    bool started_ = false;        // recording: the prompt came, steps are taken
    Nanos mark_ = 0;              // recording: the instant the last step was taken
    bool marked_ = false;         // mark_ set at the first turn
    Nanos firstCommandStart_ = 0;  // a kiosk: when the first command last started
    std::optional<Nanos> stepTarget_;  // recording: the step being run to
    uint64_t shownGeneration_ = 0;     // the picture's generation when last shown
    std::optional<Nanos> shownAt_;     // virtual time it was last shown
    // When the machine last handed back asleep: the wall-clock instant it
    // sleeps until (its next event), while nothing has been posted since.
    std::optional<WallClock::time_point> asleepUntil_;
    GridPoint fingerAt_;  // recording: where the finger is, as the log has it
    int fingerPressure_ = -1;
    bool fingerDown_ = false;
};

}  // namespace vt
