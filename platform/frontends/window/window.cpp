#include "platform/frontends/window/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/frontends/terminal/cp437.h"
#include "platform/frontends/window/sdl_keys.h"
#include "platform/frontends/window/window_layout.h"
#include "platform/frontends/window/window_picture.h"
#include "platform/host/png_file.h"
#include "platform/host/stop_signals.h"

namespace vt {

namespace {

using WallClock = std::chrono::steady_clock;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// "vtpc-20240131-142500.png" in `dir`, with "-2", "-3", ... when taken.
std::filesystem::path screenshotPath(const std::filesystem::path& dir) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "vtpc-%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    auto path = dir / (std::string(stamp) + ".png");
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return std::filesystem::absolute(path, ec);
}

// `utf8` as Latin-1, the ICCCM's STRING: a dash Latin-1 lacks becomes '-',
// anything else it lacks '?'.
std::string latin1(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        out += cp < 0x100 ? char(cp) : cp >= 0x2010 && cp <= 0x2015 ? '-' : '?';
    }
    return out;
}

// The window's title as the desktop shows it. SDL hands X11 the title
// through the C library's locale, which is "C" in vtpc, so anything beyond
// ASCII (the dash) would arrive mangled or not at all: on X11 the
// properties are set here, _NET_WM_NAME in UTF-8 and WM_NAME in Latin-1
// for window managers that read only that one.
void setWindowTitle(SDL_Window* window, const std::string& title) {
    SDL_SetWindowTitle(window, title.c_str());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    std::string name = latin1(title);
    XStoreName(display, xwindow, name.c_str());
    XFlush(display);
}

}  // namespace

bool windowAvailable() {
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) return false;
    // The stop signals are the front end's (run), not turned into SDL's quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

struct WindowFrontEnd::Impl {
    Impl(Session& s, WindowOptions o) : session(s), options(std::move(o)), live(s, options.live) {}
    ~Impl() {
        if (wakeEvent) session.pc().machine().setPostListener({});
        picture.reset();
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::string open() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no window: ") + SDL_GetError();
        videoStarted = true;
        // X11 takes the window's surface in shared memory and sends the
        // display only the lines that changed; SDL's default there would
        // draw the whole window through a renderer for every change.
        if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        session.frame(next);
        auto [w, h] = initialWindowSize(next.width, next.height);
        uint32_t flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        window = SDL_CreateWindow("vtpc", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
        if (!window) return std::string("cannot open a window: ") + SDL_GetError();
        if (options.settings.hideCursor) SDL_ShowCursor(SDL_DISABLE);
        if (!SDL_GetWindowSurface(window)) return std::string("cannot draw in the window: ") + SDL_GetError();
        picture = std::make_unique<WindowPicture>(window);
        SDL_StartTextInput();
        // Work posted to the machine from another thread (a host serial
        // line) wakes the event queue the front end sleeps in.
        wakeEvent = SDL_RegisterEvents(1);
        if (wakeEvent == uint32_t(-1)) wakeEvent = 0;
        if (wakeEvent)
            session.pc().machine().setPostListener([event = wakeEvent, self = std::this_thread::get_id()] {
                if (std::this_thread::get_id() == self) return;
                SDL_Event e{};
                e.type = event;
                SDL_PushEvent(&e);
            });
        refresh();
        draw();
        return "";
    }

    bool turn(WallClock::time_point until) {
        LiveRun::Turn t = live.turn();
        // Rendering the frame is what a window costs the host, so it is
        // rendered only when the adapter's picture changed since the last
        // one: an idle machine's screen costs nothing but its blink.
        if (t.showPicture || !haveShown) refresh();
        draw();
        if (t.finished || session.finished()) return false;
        // Sleeping in the event queue until the machine has something to do
        // keeps an idle machine off the host's CPU; an input event ends the
        // sleep at once. Rounded up, so the machine is not woken early.
        SDL_Event e;
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::min(t.wake, until) - WallClock::now()).count();
        wait = std::min<int64_t>(wait, INT_MAX);
        bool got = wait > 0 ? SDL_WaitEventTimeout(&e, int(wait)) : SDL_PollEvent(&e);
        while (got) {
            handle(e);
            got = SDL_PollEvent(&e);
        }
        draw();
        return !quit;
    }

    // Takes the adapter's picture and marks the lines that changed for
    // drawing.
    void refresh() {
        shownGeneration = session.pictureGeneration();
        uint64_t content = session.pictureContentGeneration();
        if (haveShown && content == shownContent) {
            // Only the blink moved: the cursor's row, not the whole frame.
            if (auto band = session.frameBlink(shown)) {
                changedFirst = std::min(changedFirst, band->first);
                changedEnd = std::max(changedEnd, band->second);
                return;
            }
        }
        shownContent = content;
        session.frame(next);
        if (next.width <= 0 || next.height <= 0) return;
        bool sameSize = haveShown && next.width == shown.width && next.height == shown.height;
        if (sameSize) {
            auto [first, end] = changedLines(next, shown);
            if (first >= end && next.text == shown.text) return;
            changedFirst = std::min(changedFirst, first);
            changedEnd = std::max(changedEnd, end);
        } else {
            redraw = true;
        }
        std::swap(shown, next);
        haveShown = true;
        if (std::string t = windowTitle(shown, session.screen()); t != title) {
            title = t;
            setWindowTitle(window, title);
        }
    }

    // The whole window when its size or the frame's changed or it was
    // uncovered, else the band of lines that changed.
    void draw() {
        if (!picture || !haveShown) return;
        if (redraw) picture->repaint(shown);
        else if (changedFirst < changedEnd) picture->update(shown, changedFirst, changedEnd);
        redraw = false;
        changedFirst = INT_MAX;
        changedEnd = 0;
    }

    // The picture in window coordinates, where the mouse is reported.
    std::optional<std::pair<double, double>> glassUnder(int x, int y, bool clamp) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return glassAt(fitPicture(w, h), x + 0.5, y + 0.5, clamp);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: quit = !options.settings.locked; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) liftFinger();
                redraw = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                if (auto g = glassUnder(e.button.x, e.button.y, false)) {
                    fingerDown = true;
                    live.fingerDown(g->first, g->second);
                }
                break;
            case SDL_MOUSEMOTION:
                if (fingerDown && (e.motion.state & SDL_BUTTON_LMASK))
                    if (auto g = glassUnder(e.motion.x, e.motion.y, true)) live.fingerDown(g->first, g->second);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) liftFinger();
                break;
            case SDL_KEYDOWN: key(e.key.keysym); break;
            case SDL_TEXTINPUT:
                if (textFromKey) live.typeText(utf8ToCp437(e.text.text));
                break;
            default: break;
        }
    }

    void liftFinger() {
        if (!fingerDown) return;
        fingerDown = false;
        live.fingerUp();
    }

    // Keys the front end keeps for itself, then PC keys by name; a key the
    // front end or a PC key name took types no text besides.
    void key(const SDL_Keysym& k) {
        textFromKey = false;
        if (k.sym == SDLK_RETURN && (k.mod & KMOD_ALT)) {
            if (options.settings.locked) return;  // the kiosk's screen stays as it is
            bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            redraw = true;
        } else if (k.sym == SDLK_PRINTSCREEN) {
            screenshot();
        } else if (auto name = pcKeyName(k.sym, k.mod)) {
            live.pressKey(*name);
        } else {
            textFromKey = true;
        }
    }

    void screenshot() {
        refresh();  // the picture as it is now, not as last looked at
        auto path = screenshotPath(options.screenshotDir).string();
        if (std::string why = writePng(shown, path); !why.empty()) {
            std::fprintf(stderr, "vtpc: cannot write the screenshot %s: %s\n", path.c_str(), why.c_str());
            return;
        }
        lastShot = path;
        std::fprintf(stderr, "vtpc: screenshot saved as %s\n", path.c_str());
    }

    Session& session;
    WindowOptions options;
    LiveRun live;
    uint32_t wakeEvent = 0;  // the SDL event that wakes the queue for posted work
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowPicture> picture;
    VideoFrame shown, next;  // what the window shows, and the frame taken to compare
    int changedFirst = INT_MAX, changedEnd = 0;  // the frame lines not drawn yet
    bool haveShown = false, redraw = true, quit = false;
    bool fingerDown = false;
    bool textFromKey = true;  // whether the last key pressed may type its text
    uint64_t shownGeneration = 0;  // the picture's generation when it was last taken
    uint64_t shownContent = 0;     // and without the blink's changes
    std::string title, lastShot;
};

WindowFrontEnd::WindowFrontEnd(Session& session, WindowOptions options)
    : impl_(std::make_unique<Impl>(session, std::move(options))) {}
WindowFrontEnd::~WindowFrontEnd() = default;

std::string WindowFrontEnd::open() { return impl_->open(); }
bool WindowFrontEnd::turn(std::chrono::steady_clock::time_point until) { return impl_->turn(until); }
const std::string& WindowFrontEnd::lastScreenshot() const { return impl_->lastShot; }
std::string WindowFrontEnd::title() const { return impl_->title; }

int WindowFrontEnd::run() {
    // A stop signal ends the run as closing the window does; a second one
    // while the machine does not come back ends the process.
    StopSignals stop(StopSignals::Second::EndsTheProcess);
    while (!stop.caught() && turn(WallClock::time_point::max())) {
    }
    finish();
    if (int sig = stop.caught()) return 128 + sig;
    return impl_->session.lastExitCode().value_or(0);
}

void WindowFrontEnd::finish() { impl_->live.finish(); }

}  // namespace vt
