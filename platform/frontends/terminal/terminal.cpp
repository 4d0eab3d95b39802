#include "platform/frontends/terminal/terminal.h"

#include <cstdio>
#include <optional>
#include <thread>
#include <type_traits>

#include "platform/frontends/terminal/input_decoder.h"
#include "platform/frontends/terminal/picture_renderer.h"
#include "platform/frontends/terminal/raw_terminal.h"
#include "platform/frontends/terminal/screen_renderer.h"
#include "platform/host/wake_pipe.h"

namespace vt {
namespace {

using WallClock = std::chrono::steady_clock;

// Hands one decoded input to the machine; false when it asks to leave.
bool deliver(LiveRun& session, const TerminalEvent& event) {
    return std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TypedText>) {
                session.typeText(e.bytes);
            } else if constexpr (std::is_same_v<T, KeyPress>) {
                session.pressKey(e.name);  // a name the PC has no key for is dropped
            } else if constexpr (std::is_same_v<T, FingerEvent>) {
                if (e.kind == FingerEvent::Kind::Up)
                    session.fingerUp();
                else
                    session.fingerDown(e.x, e.y);
            } else {
                return false;
            }
            return true;
        },
        event);
}

class TerminalLoop {
public:
    TerminalLoop(Session& session, const TerminalOptions& options)
        : session_(session), options_(options), terminal_(options.inputFd, options.outputFd),
          live_(session, options.live) {
        fitToTerminal();
        // A guest stuck without a yield point ends the process from this
        // thread: leave the terminal usable before the message is printed.
        session_.pc().machine().setStallHandler([this](const std::string& message) {
            terminal_.restore();
            std::fprintf(stderr, "vtpc: %s\n", message.c_str());
        });
        // Work posted to the machine from another thread (a host serial
        // line) ends the front end's sleep.
        session_.pc().machine().setPostListener([this, self = std::this_thread::get_id()] {
            if (std::this_thread::get_id() != self) wake_.signal();
        });
    }
    ~TerminalLoop() {
        session_.pc().machine().setPostListener({});
        session_.pc().machine().setStallHandler({});
    }

    int run() {
        try {
            bool leave = false;
            while (!leave && !terminal_.signalReceived()) {
                LiveRun::Turn t = live_.turn();
                if (!show(t.showPicture)) break;
                if (t.finished || session_.finished()) break;
                // Waiting for input until the machine has something to do
                // keeps an idle machine off the host's CPU.
                leave = !takeInput(t.wake);
            }
            live_.finish();
        } catch (...) {
            terminal_.restore();
            throw;
        }
        terminal_.restore();
        if (int sig = terminal_.signalReceived()) return 128 + sig;
        return session_.lastExitCode().value_or(0);
    }

private:
    void fitToTerminal() {
        auto [cols, rows] = terminal_.size();
        termCols_ = cols;
        termRows_ = rows;
        renderer_.setTerminalSize(cols, rows);
        pictureRenderer_.invalidate();
    }

    // Draws what changed; false once the terminal is gone. Nothing is looked
    // at while the picture stands still and the terminal keeps its size.
    bool show(bool changed) {
        bool resized = terminal_.takeResize();
        if (resized) fitToTerminal();
        if (shown_ && !changed && !resized) return true;
        shown_ = true;
        bool graphics = !session_.showsText();
        if (graphics != graphics_) {
            graphics_ = graphics;
            renderer_.invalidate();
            pictureRenderer_.invalidate();
            if (!graphics && !terminal_.write("\x1b[0m\x1b[2J")) return false;
        }
        std::string out;
        if (graphics_) {
            session_.frame(picture_);
            // Terminal cells over the picture are the glass under the mouse.
            auto [cols, rows] = halfBlockGrid(termCols_, termRows_);
            decoder_.setScreenSize(cols, rows);
            out = pictureRenderer_.render(downscaleToHalfBlocks(picture_, cols, rows));
        } else {
            TextSnapshot screen = session_.screen();
            decoder_.setScreenSize(screen.cols, screen.rows);
            out = renderer_.render(screen);
        }
        return out.empty() || terminal_.write(out);
    }

    // Reads and delivers input until `until`; false when the user asked to
    // leave or the terminal closed.
    bool takeInput(WallClock::time_point until) {
        // A lone Esc waits no longer than its own wait for the rest.
        if (decoder_.waiting()) until = std::min(until, lastInput_ + options_.escapeWait);
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - WallClock::now());
        bool closed = false;
        std::string bytes = terminal_.read(std::max(wait, std::chrono::milliseconds(0)), closed, wake_.readFd());
        wake_.drain();
        if (closed) return false;
        std::vector<TerminalEvent> events;
        if (!bytes.empty()) {
            lastInput_ = WallClock::now();
            events = decoder_.feed(bytes);
        } else if (decoder_.waiting() && WallClock::now() - lastInput_ >= options_.escapeWait) {
            events = decoder_.timeout();
        }
        for (const auto& event : events)
            if (!deliver(live_, event)) return false;
        return true;
    }

    Session& session_;
    TerminalOptions options_;
    RawTerminal terminal_;
    ScreenRenderer renderer_;
    PictureRenderer pictureRenderer_;
    VideoFrame picture_;
    bool graphics_ = false;
    bool shown_ = false;  // the picture was drawn once
    int termCols_ = -1, termRows_ = -1;
    InputDecoder decoder_;
    WallClock::time_point lastInput_{};
    LiveRun live_;
    WakePipe wake_;
};

}  // namespace

int runTerminal(Session& session, const TerminalOptions& options) {
    TerminalLoop loop(session, options);
    return loop.run();
}

}  // namespace vt
