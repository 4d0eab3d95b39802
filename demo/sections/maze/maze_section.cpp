#include "demo/sections/maze/maze_section.h"

#include <array>
#include <optional>
#include <string>

#include "demo/framework/section_scope.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/maze/maze_layout.h"
#include "demo/sections/maze/maze_rules.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

using namespace maze;
using vtdrvr::MODE_STREAM;
using vtdrvr::MODE_TRANSLATE;
using vtdrvr::MODE_UNTOUCH;
using vtdrvr::MODE_ZONES;

constexpr uint16_t kMazeMode = MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE | MODE_ZONES;  // 1Eh

constexpr TouchZone kZones[] = {kStartArea, kQuitArea, kBridges[0], kBridges[1], kBridges[2]};
constexpr WindowSpec kWindows[] = {
    {.range = kPixels640x480, .zones = kZones, .word0 = 1, .bytes08 = {0x12, 0, 0, 0}}};

constexpr int kSet = 1, kMarkerSlot = 1;
constexpr uint32_t kCycleTicks = 8, kBuzzTicks = 5, kFinishWaitTicks = 100;
constexpr uint16_t kBeepHz = 1500;
constexpr uint8_t kClockColour = 15, kHiddenColour = 0;
constexpr int kFinishBlinks = 10;

// The colour registers the decoration cycles through: each shows, a cycle
// later, the colour the one before it showed.
constexpr std::array<uint8_t, 3> kCycled = {5, 13, 14};

class Maze : public WalkEvents {
public:
    Maze(Framework& fw, SectionScope& scope) : fw_(fw), scope_(scope), windows_(fw, kWindows), walk_(*this), random_(0) {}

    bool SetUp() { return StartRun(); }

    // Runs until quit or the idle timeout, each on a fresh screen.
    void Loop() {
        for (;;) {
            Play();
            EndRun();
            if (quit_ || !StartRun()) return;
        }
    }

private:
    // A run's screen and touch.
    bool StartRun() {
        scope_.SetUpTouch({.slot = kSlotVga16, .mode = kMazeMode, .windows = &windows_});
        if (!scope_.OpenGraphics(kVgaState)) return false;
        fw_.ShowPicture("MAZE.PIC");
        fw_.LoadImageSet("MAZE.IMG", kSet);
        // The clock is console text, drawn by the video BIOS on this screen.
        fw_.console.setOutput(Console::Output::Bios);
        fw_.RestartIdleClock();
        lost_ = false;
        shownClock_.reset();
        lastCycle_ = fw_.ReadTicks();
        random_ = Random::fromClock(fw_.dos);
        return true;
    }

    // Waiting on the start, the walk, the finish.
    void Play() {
        const std::optional<Point> start = WaitForStart();
        if (!start) return;
        Walk(*start);
        if (!quit_ && walk_.finished()) Finish();
    }

    void EndRun() {
        fw_.CloseGraphics();
        fw_.driver.StopTouch();
        fw_.sound.ToneOff();
        fw_.display.HideCursor();
    }

    // A touch on the path in the start area; nothing on the quit corner or
    // the idle timeout.
    std::optional<Point> WaitForStart() {
        walk_.Reset({});
        fw_.RestartIdleClock();
        for (;;) {
            ZoneTouch t;
            if (windows_.Poll(t)) {
                const Point at = position();
                if (t.kind == kQuitKind) break;
                if (t.kind == kStartKind && OnPath(*this, at, walk_.direction())) return at;
            } else {
                if (fw_.CheckIdleTimeout()) break;
                CycleColours();
            }
        }
        quit_ = true;
        return std::nullopt;
    }

    // The walk from `start` until the goal, quit or the idle timeout.
    void Walk(Point start) {
        walk_.Reset(start);
        // The walk's first point counts as a fresh touch, also when the
        // finger stays down from the start.
        fw_.EndTouch();
        for (;;) {
            CycleColours();
            ShowClock(kClockColour);
            ZoneTouch t;
            const bool point = windows_.Poll(t);
            const Point at = position();
            if (point) {
                if (t.untouch() && !lost_) Interrupt(true);
                // A fresh touch on the goal corner is the way out.
                if (t.phase == TouchPhase::New && InGoalCorner(at.x, at.y)) {
                    quit_ = true;
                    return;
                }
                fw_.RestartIdleClock();
            }
            if (fw_.CheckIdleTimeout()) {
                quit_ = true;
                return;
            }
            if (point && !t.untouch()) {
                if (lost_) {
                    // The finger is back: the marker goes, the next point walks on.
                    fw_.images.RestoreBackground(kMarkerSlot);
                    lost_ = false;
                } else if (walk_.Touch(at, t.kind) == MazeWalk::Move::Refused) {
                    Interrupt(false);
                }
            }
            if (walk_.finished()) return;
        }
    }

    // A lift (its tone) or a wall (a buzz): the marker at the last good
    // place until the finger comes back, and the walk goes on from there.
    void Interrupt(bool lift) {
        lost_ = true;
        if (lift) {
            fw_.sound.TimeoutSound();
        } else {
            const TickTimer buzz(fw_.g);
            while (buzz.elapsed() < kBuzzTicks) {
                fw_.sound.ToneOn(uint16_t(random_.next(200) + 100));
                fw_.console.Delay(2);
            }
            fw_.sound.ToneOff();
        }
        const Point at = walk_.current();
        fw_.images.PutSetImage(at.x + kMarkerDx, at.y + kMarkerDy, kSet, kMarkerImage + walk_.direction(), kMarkerSlot);
        walk_.Resume();
    }

    // Two beeps, then the time blinks ten times; a touch ends it, the quit
    // corner also the section.
    void Finish() {
        beep();
        fw_.console.Delay(100);
        beep();
        int16_t x = 0, y = 0;
        bool untouch = false;
        // Pending points dropped. On a controller that measures pressure
        // the driver waits in GetPoint while the finger stays down, so this
        // also waits for the lift.
        while (fw_.ReadTouchRaw(x, y, untouch)) {
        }
        for (int i = 0; i < kFinishBlinks; ++i) {
            ShowClock(kHiddenColour);
            fw_.console.Delay(50);
            ShowClock(kClockColour);
            fw_.console.Delay(200);
            if (pointEnds()) return;
        }
        const uint32_t since = fw_.ReadTicks();
        while (!pointEnds() && ticksBetween(since, fw_.ReadTicks()) <= kFinishWaitTicks) {
        }
    }

    // A point (the quit corner's also ends the section).
    bool pointEnds() {
        ZoneTouch t;
        if (!windows_.Poll(t)) return false;
        if (t.kind == kQuitKind) quit_ = true;
        return true;
    }

    void beep() {
        fw_.sound.ToneOn(kBeepHz);
        fw_.console.Delay(20);
        fw_.sound.ToneOff();
    }

    // ---- What the walk does ------------------------------------------------

    int colourAt(int x, int y) override { return fw_.graph.getPixel(x, y); }

    void ClockStarted() override {
        started_ = fw_.ReadTicks();
        fw_.images.PutSetImage(kPlateX, kPlateY, kSet, kPlateImage, 0);
        writeClock(ClockText(0), kClockColour);
        beep();
    }

    void FootstepSound(int kind, bool toggle) override {
        const uint32_t b = toggle ? 300 : 150;
        for (int i = 0; i < 5; ++i) {
            const uint32_t hz = kind == kBridgeKind ? random_.next(100) + 3 * b : random_.next(50) + b / 2;
            fw_.sound.ToneOn(uint16_t(hz));
            fw_.console.Delay(2);
        }
        fw_.sound.ToneOff();
    }

    void PutFootprint(int image, Point at) override { fw_.images.PutSetImage(at.x, at.y, kSet, image, 0); }

    void Finished() override { finished_ = fw_.ReadTicks(); }

    // ---- The screen -----------------------------------------------------------

    Point position() const {
        const vtdrvr::WindowPoint p = windows_.LastPoint(0);
        return {p.x, p.y};
    }

    // The time since the clock started (to the finish once there), in
    // `colour` on black; written again only when it changes.
    void ShowClock(uint8_t colour) {
        if (!walk_.started()) return;
        const uint32_t until = walk_.finished() ? finished_ : fw_.ReadTicks();
        const std::string text = ClockText(ticksBetween(started_, until));
        if (shownClock_ && shownClock_->first == text && shownClock_->second == colour) return;
        writeClock(text, colour);
    }

    void writeClock(const std::string& text, uint8_t colour) {
        fw_.console.TextAttr = colour;  // background 0
        fw_.console.GotoXY(kClockColumn, kClockRow);
        fw_.console.Write(text);
        shownClock_ = {text, colour};
    }

    // Every 8 ticks the decoration's colours move one register on.
    void CycleColours() {
        const uint32_t now = fw_.ReadTicks();
        if (ticksBetween(lastCycle_, now) <= kCycleTicks) return;
        std::array<Regs, 3> old;
        for (size_t i = 0; i < kCycled.size(); ++i) old[i] = video(0x1015, kCycled[i]);
        for (size_t i = 0; i < kCycled.size(); ++i) {
            if (i > 0) fw_.console.Delay(1);
            const size_t to = (i + 1) % kCycled.size();
            Regs r = old[i];
            r.ax = 0x1010;
            r.bx = kCycled[to];
            fw_.g.intr(0x10, r);
        }
        lastCycle_ = now;
    }

    Regs video(uint16_t function, uint8_t reg) {
        Regs r;
        r.ax = function;
        r.bx = reg;
        fw_.g.intr(0x10, r);
        return r;
    }

    Framework& fw_;
    SectionScope& scope_;
    ZoneWindows windows_;
    MazeWalk walk_;
    Random random_;
    bool quit_ = false, lost_ = false;
    uint32_t started_ = 0, finished_ = 0, lastCycle_ = 0;
    std::optional<std::pair<std::string, uint8_t>> shownClock_;
};

}  // namespace

void MazeSection(Framework& fw) { RunSection<Maze>(fw); }

}  // namespace vt::vtshow
