// What the home control draws: its two screens over their pictures (the
// weekday buttons, the lights, the title), the three clocks with their
// hands and AM/PM buttons, and the timer screen's period display. A clock
// remembers the hands it drew last, so a drawing that is not forced erases
// and draws only what moved. The section and the benchmarks draw through it.
#pragma once

#include <array>
#include <string>

#include "demo/framework/framework.h"
#include "demo/sections/home/home_rules.h"

namespace vt::vtshow::home {

class HomeScreen {
public:
    explicit HomeScreen(Framework& fw) : fw_(fw) {}

    // Every clock's next drawing complete.
    void ForgetClocks() { drawn_.fill(kNothingDrawn); }
    // Clock c's next drawing complete, as after its picture was shown again.
    void ForgetClock(int c) { drawn_[size_t(c - 1)] = kNothingDrawn; }

    // HOMEBCK1.PIC with today's weekday button lit, the lights and the wall
    // clock's AM/PM buttons for time t, the title.
    void MainScreen(const LightTimers& timers, int today, int32_t t);
    // HOMEBCK2.PIC for light n: the days its timer applies on lit, the
    // title and the caption naming the light.
    void TimerScreen(int light, const std::array<bool, kDays>& days);

    void Lights(const LightTimers& timers);
    void Light(int n, bool on);
    // Day d's button on its place, lit or plain.
    void Weekday(int d, bool lit);
    void Weekdays(const std::array<bool, kDays>& lit);
    // Clock c's AM/PM buttons showing half h (0 AM lit; otherwise PM lit).
    void HalfButtons(int c, int h);
    // Clock c at time t: the AM/PM buttons when the half changed, the hands
    // that moved erased and all drawn again (everything when forced), the
    // held hand highlighted.
    void Clock(int c, int32_t t, Hand highlight, bool forced);
    // The period from `on` to `off` written over `shown` (the text last
    // written there, erased first), which becomes the new text.
    void Period(std::string& shown, int32_t on, int32_t off);
    void Put(int image, Place at);

private:
    void Title();
    void HandAt(int c, Hand hand, int mark, int colour);

    Framework& fw_;
    std::array<HandPositions, kClockCount> drawn_{kNothingDrawn, kNothingDrawn, kNothingDrawn};
};

}  // namespace vt::vtshow::home
