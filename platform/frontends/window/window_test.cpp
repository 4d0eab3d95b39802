// The window front end on a private Xvfb server: the window opens with the
// mode in its title, a mouse press and drag reach the glass, keys reach the
// BIOS, and the screenshot key writes the picture. Events are pushed into
// SDL's queue and the front end is turned by hand, so the machine runs in
// fast mode and nothing waits on the clock.
#include "platform/frontends/window/window.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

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
        WindowOptions wo;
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
