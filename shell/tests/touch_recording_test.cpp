// --record-touch: a person's session in the window, driven through the
// window test's display (a private Xvfb, events pushed into SDL's queue),
// becomes a scenario script that replays headless to the same final picture.
#include "shell/touch_recording.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/frontends/window/window.h"
#include "shell/kit.h"
#include "shell/script_parser.h"
#include "shell/script_runner.h"
#include "tests/support/leak_check_pause.h"
#include "tests/support/temp_drive.h"
#include "tests/support/xvfb_server.h"

namespace vt {
namespace {

using WallClock = std::chrono::steady_clock;

SessionOptions kitSession(const testing::TempDrive& drive) {
    SessionOptions o;
    o.shell = kitShell();
    o.profile.module<DriveSettings>().mounts = {drive.mount('C')};
    o.timeLimit = 120 * kSecond;
    return o;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::XvfbServer::installed()) GTEST_SKIP() << "no Xvfb to open windows on";
        xvfb_ = std::make_unique<testing::XvfbServer>();
        ASSERT_TRUE(xvfb_->running()) << "Xvfb did not start";
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        sdlAllocationsUnchecked_.emplace();
    }
    void TearDown() override {
        window_.reset();
        session_.reset();
        xvfb_.reset();
        sdlAllocationsUnchecked_.reset();
    }

    // Turns the window (the machine in fast mode) for `d` of virtual time.
    void turnsFor(Nanos d) {
        Nanos end = session_->pc().machine().now() + d;
        while (session_->pc().machine().now() < end) ASSERT_TRUE(window_->turn(WallClock::now()));
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // A mouse event at the centre of a point of a `w` x `h` picture shown in
    // the window, which opened at 720x540 for the text screen of the boot.
    static SDL_Event mouse(uint32_t type, double x, double y, int w, int h) {
        SDL_Event e{};
        e.type = type;
        int wx = int((x + 0.5) * 720 / w), wy = int((y + 0.5) * 540 / h);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = wx;
            e.motion.y = wy;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = wx;
            e.button.y = wy;
        }
        return e;
    }
    static SDL_Event key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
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
    testing::TempDrive liveDrive_{"vtrecord"}, replayDrive_{"vtreplay"};
    std::unique_ptr<Session> session_;
    std::unique_ptr<WindowFrontEnd> window_;
};

TEST_F(RecordingTest, AWindowSessionReplaysHeadlessToTheSamePicture) {
    const auto scriptPath = liveDrive_.path().parent_path() / (liveDrive_.path().filename().string() + ".vts");
    std::string error;
    auto recording = TouchRecording::create(scriptPath.string(), {}, error);
    ASSERT_TRUE(recording) << error;

    // As vtpc starts a window for a person: the demonstration first.
    SessionOptions o = kitSession(liveDrive_);
    session_ = std::make_unique<Session>(o);
    ASSERT_EQ(session_->boot(), "");
    WindowOptions wo;
    wo.live.firstCommand = demoCommand(o.profile);
    wo.live.log = recording.get();
    window_ = std::make_unique<WindowFrontEnd>(*session_, wo);
    ASSERT_EQ(window_->open(), "");
    turnsFor(4 * kSecond);

    // The on-screen keyboard's tile, held a moment; in the section, "a"
    // (cell 10,17) pressed and dragged to "s" (cell 16,17), which types it.
    push(mouse(SDL_MOUSEBUTTONDOWN, 240, 420, 640, 480));
    turnsFor(120 * kMillisecond);
    push(mouse(SDL_MOUSEBUTTONUP, 240, 420, 640, 480));
    turnsFor(2 * kSecond);
    push(mouse(SDL_MOUSEBUTTONDOWN, 9 * 9, 16 * 16, 720, 400));
    turnsFor(200 * kMillisecond);
    for (int col = 10; col <= 15; ++col) {
        push(mouse(SDL_MOUSEMOTION, col * 9, 16 * 16, 720, 400));
        turnsFor(50 * kMillisecond);
    }
    push(mouse(SDL_MOUSEBUTTONUP, 15 * 9, 16 * 16, 720, 400));
    turnsFor(500 * kMillisecond);
    // QUIT (cell 73,2) back to the menu, Esc there ends VTSHOW, and a
    // command typed at the prompt.
    push(mouse(SDL_MOUSEBUTTONDOWN, 72 * 9, 16, 720, 400));
    turnsFor(100 * kMillisecond);
    push(mouse(SDL_MOUSEBUTTONUP, 72 * 9, 16, 720, 400));
    turnsFor(3 * kSecond);
    push(key(SDLK_ESCAPE));
    turnsFor(2 * kSecond);
    for (const char* c : {"e", "c", "h", "o", " ", "'"}) {
        push(key(SDL_Keycode(c[0])));  // a key that types, then its text
        push(text(*c == '\'' ? "\"" : std::string(1, char(std::toupper(*c))).c_str()));
    }
    push(key(SDLK_RETURN));
    turnsFor(kSecond);
    window_->finish();
    ASSERT_EQ(recording->close(), "");
    if (getenv("VT_SHOW_RECORDING")) std::cout << readAll(scriptPath);

    VideoFrame live;
    session_->frame(live);
    EXPECT_TRUE(live.text) << "the session ended at the prompt";
    std::string script = readAll(scriptPath);
    for (const char* step : {"run \"C:\\TOUCH\\VTSHOW -b220,5,1\"", "touch 240 420", "slide 10 17 11 17", "lift",
                             "key esc", "type \"E\"", "type \"\\x22\"", "key enter", "expect-picture sha256="})
        EXPECT_NE(script.find(step), std::string::npos) << "no \"" << step << "\" in\n" << script;

    // The replay: a fresh drive, the script from the prompt on, as vtpc
    // --headless --script runs it; its last step checks the picture.
    window_.reset();
    session_.reset();
    ParsedScript parsed = parseScript(script);
    ASSERT_FALSE(parsed.error) << parsed.error->message << " at line " << parsed.error->line;
    Session replay(kitSession(replayDrive_));
    ASSERT_EQ(replay.boot(), "");
    std::ostringstream out, err;
    EXPECT_EQ(runScript(replay, parsed, out, err), 0) << err.str() << "\n" << script;
    if (!HasFailure()) std::filesystem::remove(scriptPath);
}

}  // namespace
}  // namespace vt
