// The window front end on a private Xvfb server: the window opens with the
// mode in its title, a mouse press and drag reach the glass, keys reach the
// BIOS, and the screenshot key writes the picture. Events are pushed into
// SDL's queue and the front end is turned by hand, so the machine runs in
// fast mode and nothing waits on the clock.
#include "platform/frontends/window/window.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/host/png_file.h"
#include "platform/pc/shell_link.h"
#include "tests/support/booted_pc.h"
#include "tests/support/leak_check_pause.h"
#include "tests/support/xvfb_server.h"

namespace vt {
namespace {

using WallClock = std::chrono::steady_clock;

struct RecordedKeys {
    std::vector<uint16_t> keys;  // INT 16h 10h answers, in order
};

// A stand-in interpreter that reads every key through the BIOS.
ShellSetup keyReadingShell(std::vector<uint16_t>& keys) {
    return {"C:\\KEYS.COM", [&keys](Dos& dos, const DriveMount& c, ShellLink& link, bool) {
                testing::installProgram(dos, c.hostDir, "KEYS.COM", "KEYS",
                                        [&link, &keys](Machine& m, Process&) -> int {
                                            link.setShellStarted();
                                            for (;;) {
                                                Regs r;
                                                r.ax = 0x1100;
                                                m.intr(0x16, r);
                                                if (r.zf()) {
                                                    m.idle();
                                                    continue;
                                                }
                                                r.ax = 0x1000;
                                                m.intr(0x16, r);
                                                keys.push_back(r.ax);
                                            }
                                        },
                                        16);
                return std::string();
            }};
}

// A property of the vtpc window on the test's display, read over a
// connection of its own as a desktop would: its type's name and its bytes.
std::pair<std::string, std::string> windowProperty(const char* name) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return {};
    std::pair<std::string, std::string> found;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && found.first.empty(); ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, children[i], XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type,
                               &format, &items, &after, &data) == Success &&
            type != None) {
            char* typeName = XGetAtomName(d, type);
            found = {typeName, std::string(reinterpret_cast<char*>(data), items)};
            XFree(typeName);
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    XCloseDisplay(d);
    return found;
}

// The vtpc window as the test's display holds it, seen and sent to over a
// connection of its own, as a window manager would: the one top-level
// window with a title. Its requests to a window manager (_NET_WM_STATE
// messages to the root window) are heard from the moment it is made.
class DisplayView {
public:
    DisplayView() : d_(XOpenDisplay(nullptr)) {
        if (!d_) return;
        XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
        XSync(d_, False);
    }
    ~DisplayView() {
        if (d_) XCloseDisplay(d_);
    }
    // Finds the window (once it is there). The window's own connection may
    // not have been served yet: each look is a round trip, which lets the
    // server take its requests.
    bool found() {
        for (int look = 0; d_ && look < 100 && !window_; ++look) window_ = titled();
        return window_ != 0;
    }

    // Whether the window asks a window manager to show it full screen: in
    // its state property as it is mapped, then in each message that adds (1)
    // or removes (0) the state, the last one counting.
    bool wantsFullscreen() {
        Atom state = XInternAtom(d_, "_NET_WM_STATE", False), full = XInternAtom(d_, "_NET_WM_STATE_FULLSCREEN", False);
        if (!fullscreen_) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            fullscreen_ = false;
            if (XGetWindowProperty(d_, window_, state, 0, 64, False, XA_ATOM, &type, &format, &items, &after,
                                   &data) == Success &&
                data) {
                auto* atoms = reinterpret_cast<Atom*>(data);
                fullscreen_ = std::find(atoms, atoms + items, full) != atoms + items;
            }
            if (data) XFree(data);
        }
        XSync(d_, False);
        for (XEvent e; XCheckTypedEvent(d_, ClientMessage, &e);)
            if (e.xclient.window == window_ && e.xclient.message_type == state &&
                (Atom(e.xclient.data.l[1]) == full || Atom(e.xclient.data.l[2]) == full))
                fullscreen_ = e.xclient.data.l[0] == 1;
        return *fullscreen_;
    }

    // What a window manager sends when the window's close button is pressed;
    // once this returns the X server has passed it on.
    void requestClose() const {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window_;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, window_, False, NoEventMask, &e);
        XSync(d_, False);
    }

private:
    ::Window titled() const {
        ::Window found = 0, root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count);
        Atom name = XInternAtom(d_, "_NET_WM_NAME", False);
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d_, children[i], name, 0, 64, False, AnyPropertyType, &type, &format, &items,
                                   &after, &data) == Success &&
                type != None)
                found = children[i];
            if (data) XFree(data);
        }
        if (children) XFree(children);
        return found;
    }

    Display* d_;
    ::Window window_ = 0;
    std::optional<bool> fullscreen_;
};

class WindowTest : protected RecordedKeys, public testing::BootedSessionTest {
protected:
    WindowTest() : BootedSessionTest(keyReadingShell(keys)) {}

    void SetUp() override {
        if (!testing::XvfbServer::installed()) GTEST_SKIP() << "no Xvfb to open windows on";
        xvfb_ = std::make_unique<testing::XvfbServer>();
        ASSERT_TRUE(xvfb_->running()) << "Xvfb did not start";
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        sdlAllocationsUnchecked_.emplace();
        // The stand-in never reaches a prompt: booted is running.
        session = std::make_unique<Session>(options(false, false));
        ASSERT_EQ(session->boot(), "");
        open({});
    }
    // (Re)opens the window on the session.
    void open(WindowOptions wo) {
        window_.reset();
        wo.screenshotDir = drive;
        window_ = std::make_unique<WindowFrontEnd>(*session, wo);
        ASSERT_EQ(window_->open(), "");
        turns(1);
    }
    void TearDown() override {
        window_.reset();
        BootedSessionTest::TearDown();
        xvfb_.reset();
        sdlAllocationsUnchecked_.reset();
    }

    void turns(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window_->turn(WallClock::now()));
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event mouse(uint32_t type, int x, int y, uint32_t buttons) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = buttons;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event text(const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, s, sizeof e.text.text - 1);
        return e;
    }

    std::optional<testing::LeakCheckPause> sdlAllocationsUnchecked_;
    std::unique_ptr<testing::XvfbServer> xvfb_;
    std::unique_ptr<WindowFrontEnd> window_;
};

// The desktop shows the title: in UTF-8 where it reads _NET_WM_NAME, in
// Latin-1 where it reads only WM_NAME.
TEST_F(WindowTest, TheDesktopShowsTheModeInTheTitle) {
    using Property = std::pair<std::string, std::string>;
    EXPECT_EQ(window_->title(), "vtpc \u2014 80x25 text");
    EXPECT_EQ(windowProperty("_NET_WM_NAME"), (Property{"UTF8_STRING", "vtpc \u2014 80x25 text"}));
    EXPECT_EQ(windowProperty("WM_NAME"), (Property{"STRING", "vtpc - 80x25 text"}));
    session->pc().machine().post([this] {
        Regs r;
        r.ax = 0x0012;
        session->pc().machine().intr(0x10, r);
    });
    turns(2);
    EXPECT_EQ(windowProperty("_NET_WM_NAME"), (Property{"UTF8_STRING", "vtpc \u2014 640x480 graphics"}));
    EXPECT_EQ(windowProperty("WM_NAME"), (Property{"STRING", "vtpc - 640x480 graphics"}));
}

TEST_F(WindowTest, TheMouseButtonIsTheFinger) {
    // 720x400 text opens at 720x540, all of it picture: window pixel
    // (180, 405) is glass (0.25, 0.75) give or take half a pixel.
    const Glass& glass = session->pc().glass();
    push(mouse(SDL_MOUSEBUTTONDOWN, 180, 405, SDL_BUTTON_LMASK));
    turns(2);
    ASSERT_TRUE(glass.finger().down);
    EXPECT_NEAR(glass.finger().x, 0.25, 1.0 / 720);
    EXPECT_NEAR(glass.finger().y, 0.75, 1.0 / 540);

    push(mouse(SDL_MOUSEMOTION, -40, 700, SDL_BUTTON_LMASK));  // dragged off the window
    turns(2);
    EXPECT_TRUE(glass.finger().down);
    EXPECT_EQ(glass.finger().x, 0.0);
    EXPECT_EQ(glass.finger().y, 1.0);

    push(mouse(SDL_MOUSEBUTTONUP, 10, 10, 0));
    turns(2);
    EXPECT_FALSE(glass.finger().down);
}

TEST_F(WindowTest, KeysReachTheBiosAsScanCodesAndCharacters) {
    push(key(SDLK_F1));
    push(key(SDLK_a));
    push(text("a"));
    push(key(SDLK_x, KMOD_LALT));
    push(text("x"));  // X11 reports Alt+X's letter too: not typed
    push(key(SDLK_KP_7, KMOD_NUM));
    push(text("7"));  // the keypad goes to the PC's keypad (Num Lock off: Home)
    push(key(SDLK_UP, KMOD_LCTRL));
    turns(3);
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x3B00, 0x1E61, 0x2D00, 0x4700, 0x8DE0}));
}

TEST_F(WindowTest, TheScreenshotKeyWritesThePictureAsAPng) {
    const std::string words = "on the picture";
    for (size_t i = 0; i < words.size(); ++i)
        session->pc().machine().mem().wr8(FarPtr(0xB800, uint16_t(i * 2)), uint8_t(words[i]));
    session->typeText(words);
    turns(2);
    push(key(SDLK_PRINTSCREEN));
    turns(1);
    ASSERT_NE(window_->lastScreenshot(), "");
    EXPECT_EQ(std::filesystem::path(window_->lastScreenshot()).parent_path(), std::filesystem::absolute(drive));

    VideoFrame shown;
    session->frame(shown);
    std::string error;
    auto saved = readPng(window_->lastScreenshot(), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->width, shown.width);
    EXPECT_EQ(saved->height, shown.height);
    EXPECT_EQ(saved->pixels, shown.pixels);
    EXPECT_EQ(keys.size(), 14u) << "the screenshot key is the host's, not the PC's";
}

// A kiosk's window: full screen from the start, without the host's pointer.
TEST_F(WindowTest, FullscreenFromTheStartAndTheCursorHidden) {
    {
        DisplayView desktop;
        ASSERT_TRUE(desktop.found());
        EXPECT_FALSE(desktop.wantsFullscreen()) << "a plain window";
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    }
    window_.reset();
    DisplayView desktop;  // there before the window, as a window manager is
    open({.fullscreen = true, .settings = {.hideCursor = true}});
    ASSERT_TRUE(desktop.found());
    EXPECT_TRUE(desktop.wantsFullscreen());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

// A locked window keeps a passer-by in: the close button and Alt+Enter do
// nothing, while the PC's own keys (Esc) still reach it. Unlocked, both do
// what they always did.
TEST_F(WindowTest, ALockedWindowIgnoresItsCloseButtonAndAltEnter) {
    static std::atomic<int> closeRequests{0};
    auto watch = [](void*, SDL_Event* e) {
        if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE) ++closeRequests;
        return 0;
    };
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "not locked");
        open({.settings = {.locked = locked}});
        SDL_AddEventWatch(watch, nullptr);  // the window's video start began a new event loop
        DisplayView desktop;
        ASSERT_TRUE(desktop.found());
        ASSERT_FALSE(desktop.wantsFullscreen());

        keys.clear();
        push(key(SDLK_RETURN, KMOD_LALT));
        push(key(SDLK_ESCAPE));
        turns(2);
        EXPECT_EQ(keys, (std::vector<uint16_t>{0x011B})) << "Esc is the PC's, Alt+Enter the window's";
        EXPECT_EQ(desktop.wantsFullscreen(), !locked);

        closeRequests = 0;
        desktop.requestClose();
        bool closed = false;
        for (int i = 0; i < 100 && !closed && closeRequests == 0; ++i) closed = !window_->turn(WallClock::now());
        if (!closed) closed = !window_->turn(WallClock::now());  // the request seen, its turn taken
        EXPECT_EQ(closeRequests, 1) << "the close request reached the window";
        EXPECT_EQ(closed, !locked);
        SDL_DelEventWatch(watch, nullptr);
    }
}

// SIGINT, SIGTERM and SIGHUP end the run as closing the window does, with
// 128 + the signal's number. Each is sent once the run has its handler in
// place; should none come, the window is closed instead, and the run's
// code says so.
TEST_F(WindowTest, AStopSignalEndsTheRunWith128PlusItsNumber) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        std::thread sender([sig] {
            for (int i = 0; i < 5000; ++i) {
                struct sigaction now {};
                sigaction(sig, nullptr, &now);
                if (now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN) {
                    ::kill(::getpid(), sig);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        int code = window_->run();
        sender.join();
        EXPECT_EQ(code, 128 + sig) << strsignal(sig);
    }
}

}  // namespace
}  // namespace vt
