#include "demo/sections/home/home_section.h"

#include "demo/framework/section_scope.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/home/home_layout.h"
#include "demo/sections/home/home_rules.h"
#include "demo/sections/home/home_screen.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

using namespace home;
using vtdrvr::MODE_NO_PRESSURE;
using vtdrvr::MODE_STREAM;
using vtdrvr::MODE_TRANSLATE;
using vtdrvr::MODE_UNTOUCH;
using vtdrvr::MODE_ZONES;

constexpr uint16_t kHomeMode = MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE | MODE_ZONES | MODE_NO_PRESSURE;  // 9Eh

// The section's button sound: ten random tones of a millisecond each.
constexpr int kChirpTones = 10;
constexpr uint16_t kChirpLow = 6000, kChirpSpread = 800;

class HomeControl {
public:
    HomeControl(Framework& fw, SectionScope& scope)
        : fw_(fw), scope_(scope), main_(fw, kMainWindow), timer_(fw, kTimerWindow), screen_(fw),
          random_(Random::fromClock(fw.dos)) {}

    bool SetUp() {
        timers_ = FirstTimers();
        today_ = TodayOf(fw_.dos.date().weekday);
        offset_ = 0;
        screen_.ForgetClocks();
        if (!scope_.OpenGraphics(kVgaState)) return false;
        fw_.LoadImageSet("HOMEOVLY.IMG", kImageSet);
        // Each screen hands the driver its own window as it is drawn.
        scope_.SetUpTouch({.slot = kSlotVga16, .mode = kHomeMode, .start = false});
        DrawMainScreen();
        fw_.RestartIdleClock();
        return true;
    }

    // Until the exit button or the idle timeout.
    void Loop() {
        while (!leaving_) {
            FollowClock();
            ZoneTouch touch;
            if (NewTouch(touch)) Dispatch(touch);
            if (!leaving_ && fw_.CheckIdleTimeout()) leaving_ = true;
        }
    }

private:
    // One poll: true for the first point of a touch, which is dispatched.
    // Any point restarts the idle clock.
    bool NewTouch(ZoneTouch& touch) {
        if (!shown_->Poll(touch)) return false;
        fw_.RestartIdleClock();
        return touch.phase == TouchPhase::New;
    }

    int32_t Now() const { return ClockTime(fw_.ReadTicks(), offset_); }

    // StopTouch, the window of the screen now shown, StartTouch (which waits
    // for the finger to leave the glass): the next point starts a touch.
    void ShowWindow(ZoneWindows& windows) {
        fw_.driver.StopTouch();
        windows.Install();
        shown_ = &windows;
        fw_.driver.StartTouch();
        fw_.EndTouch();
    }

    void DrawMainScreen() {
        screen_.MainScreen(timers_, today_, Now());
        // The picture has no hands: the next pass draws the whole clock.
        screen_.ForgetClock(kWallClock);
        ShowWindow(main_);
    }

    // The wall clock, and each light whose schedule's condition changed.
    void FollowClock() {
        const int32_t t = Now();
        screen_.Clock(kWallClock, t, Hand::None, false);
        if (FollowSchedules(timers_, t, today_)) screen_.Lights(timers_);
    }

    // A new touch on the main screen.
    void Dispatch(const ZoneTouch& touch) {
        switch (touch.kind) {
        case kEditTimerKind:
            Chirp();
            EditTimer(touch.value);
            DrawMainScreen();
            fw_.RestartIdleClock();
            break;
        case kSwitchKind: {
            Chirp();
            LightTimer& light = timers_[size_t(touch.value - 1)];
            SwitchLight(light, Now(), today_);
            screen_.Light(touch.value, light.lightOn);
            break;
        }
        case kWeekdayKind:
            if (touch.value == today_) break;
            Chirp();
            screen_.Weekday(today_, false);
            today_ = touch.value;
            screen_.Weekday(today_, true);
            break;
        case kClockKind: {
            const uint32_t t0 = fw_.ReadTicks();
            int32_t t = ClockTime(t0, offset_);
            if (touch.value == kDragHands)
                DragHands(kWallClock, t);
            else
                ChooseHalf(kWallClock, t, touch.value - kAmButton);
            offset_ = t - int32_t(t0);
            break;
        }
        case kExitKind:
            Chirp();
            leaving_ = true;
            break;
        default:
            break;
        }
    }

    void Chirp() {
        for (int i = 0; i < kChirpTones; ++i) {
            fw_.sound.ToneOn(uint16_t(kChirpLow + random_.next(kChirpSpread)));
            fw_.console.Delay(1);
        }
        fw_.sound.ToneOff();
    }

    // AM (h 0) or PM (h 1) on clock c showing t: twelve hours on, unless
    // that half is shown already.
    void ChooseHalf(int c, int32_t& t, int h) {
        if (HalfOf(t) == h) return;
        Chirp();
        t = OtherHalf(t);
        screen_.HalfButtons(c, h);
    }

    // The hands of clock c, showing t, follow the finger until it lifts.
    // A first point near neither hand ends the drag at once. Either way the
    // drag has had the touch: the next point starts a new one.
    void DragHands(int c, int32_t& t) {
        if (FollowHands(c, t)) screen_.Clock(c, t, Hand::None, true);
        fw_.EndTouch();
    }

    // False when the first point picked no hand.
    bool FollowHands(int c, int32_t& t) {
        const Place centre = kClocks[size_t(c - 1)].centre;
        Pick pick;
        bool first = true;
        for (;;) {
            ZoneTouch touch;
            if (!shown_->Poll(touch)) continue;
            if (touch.untouch()) return true;
            fw_.RestartIdleClock();
            const vtdrvr::WindowPoint p = shown_->LastPoint(0);
            const int dx = p.x - centre.x, dy = p.y - centre.y;
            if (NearCentre(dx, dy)) continue;
            const int a = TouchedMark(dx, dy);
            if (first) {
                first = false;
                pick = PickHand(a, dx, dy, t);
                if (pick.hand == Hand::None) return false;
                Chirp();
                screen_.Clock(c, t, pick.hand, true);
            } else {
                t = DragTo(t, pick, a);
                screen_.Clock(c, t, pick.hand, false);
            }
        }
    }

    // The timer screen for light n, until OK, cancel or the idle timeout
    // (which sets leaving_ and changes nothing).
    void EditTimer(int n) {
        LightTimer& light = timers_[size_t(n - 1)];
        screen_.TimerScreen(n, light.days);
        ShowWindow(timer_);
        screen_.Clock(kOnClock, light.on, Hand::None, true);
        screen_.Clock(kOffClock, light.off, Hand::None, true);
        std::array<int32_t, 2> times{WholeMinutes(light.on), WholeMinutes(light.off)};
        const std::array<bool, kDays> days = light.days;
        std::string period;
        screen_.Period(period, times[0], times[1]);

        int end = 0;
        while (!end) {
            ZoneTouch touch;
            if (NewTouch(touch)) {
                switch (touch.kind) {
                case kTimerDragKind:
                    DragHands(touch.value, times[size_t(touch.value - 1)]);
                    break;
                case kToggleDayKind:
                    Chirp();
                    light.days[size_t(touch.value - 1)] = !light.days[size_t(touch.value - 1)];
                    screen_.Weekdays(light.days);
                    break;
                case kTimerHalfKind: {
                    const int c = touch.value / 2 + 1;
                    ChooseHalf(c, times[size_t(c - 1)], touch.value % 2);
                    break;
                }
                case kTimerEndKind:
                    end = touch.value;
                    break;
                default:
                    break;
                }
                screen_.Period(period, times[0], times[1]);
            }
            if (!end && fw_.CheckIdleTimeout()) {
                leaving_ = true;
                return;
            }
        }
        Chirp();
        if (end == kOk) {
            light.on = times[0];
            light.off = times[1];
            screen_.Put(kOkPressed, kOkPlace);
        } else {
            light.days = days;
            screen_.Put(kCancelPressed, kCancelPlace);
        }
        fw_.driver.FlushPoints();
    }

    Framework& fw_;
    SectionScope& scope_;
    ZoneWindows main_, timer_;
    ZoneWindows* shown_ = &main_;
    HomeScreen screen_;
    Random random_;
    LightTimers timers_{};
    int today_ = 1;
    int32_t offset_ = 0;
    bool leaving_ = false;
};

}  // namespace

void HomeSection(Framework& fw) { RunSection<HomeControl>(fw); }

}  // namespace vt::vtshow
