// The window front end of vtpc (SDL2): the PC's picture scaled to a 4:3
// window, the left mouse button as a finger on the glass, the keyboard as
// the PC's, Alt+Enter for full screen and PrintScreen for a screenshot. The
// title names the mode. Sound goes its own way (platform/host/sdl_audio.h).
// On a kiosk's screen it opens full screen, hides the host's pointer and
// ignores its close button and Alt+Enter (WindowSettings).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/frontends/live/live_run.h"
#include "platform/frontends/window/window_settings.h"
#include "platform/machine/clock.h"
#include "platform/pc/session.h"

namespace vt {

struct WindowOptions {
    // How the machine runs: the longest slice between two looks at picture
    // and input, the first command, a recording.
    LiveOptions live = {};
    // Where the screenshot key writes its PNG files.
    std::filesystem::path screenshotDir = ".";
    bool fullscreen = false;  // opens covering the whole display
    WindowSettings settings = {};  // the profile's [window]
};

// Whether a window can be shown: DISPLAY or WAYLAND_DISPLAY is set and
// SDL's video starts on it.
bool windowAvailable();

class WindowFrontEnd {
public:
    WindowFrontEnd(Session& session, WindowOptions options);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the window showing the current picture; "" or why not.
    std::string open();
    // One turn: runs the machine until it sleeps or a slice has passed,
    // shows the picture if it changed, and sleeps in the host's event queue
    // until the machine's next event, the picture's next blink, an event of
    // its own or `until`, whichever comes first. False once the user closed
    // the window or the shell ended.
    bool turn(std::chrono::steady_clock::time_point until);
    // Turns until the window is closed, the shell ends or SIGINT/SIGTERM/
    // SIGHUP arrive, then finishes the recording; returns the last exit code
    // the shell saw (0 if none), or 128 + the signal number.
    int run();
    // Ends a recording (LiveRun::finish); run() does it by itself.
    void finish();

    // What the screenshot key wrote last ("" when nothing yet).
    const std::string& lastScreenshot() const;
    std::string title() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vt
