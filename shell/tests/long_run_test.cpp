// A kiosk left running: the idle machine taken through thirty days of
// virtual time (fast mode) still keeps the date, counts timer ticks,
// takes keys and touches and plays a tone timed by the PIT.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/dos/dos_settings.h"
#include "shell/script_runner.h"
#include "shell/tests/session_fixture.h"

namespace vt::testing {
namespace {

struct Date {
    int year, month, day, weekday;  // weekday 0 = Sunday

    void next() {
        static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        int inMonth = kDays[month - 1] + (month == 2 && leap);
        weekday = (weekday + 1) % 7;
        if (++day <= inMonth) return;
        day = 1;
        if (++month <= 12) return;
        month = 1;
        ++year;
    }
};

std::string hex4(unsigned v) {
    char s[8];
    std::snprintf(s, sizeof s, "%04X", v & 0xFFFF);
    return s;
}

TEST_F(SessionTest, ThirtyDaysIdleLeaveTheDateTicksKeysTouchAndToneWorking) {
    SessionOptions o = options();
    o.profile.module<DosSettings>().startDate = "2024-02-14";  // a Wednesday, a leap February ahead
    o.profile.module<DosSettings>().startTime = "12:00:00";
    o.timeLimit = 40ull * 86400 * kSecond;
    boot(o);

    std::ostringstream script;
    script << "wait-text \"C:\\TOUCH>\"\n";
    // Noon of each day: DOS has turned its date over at every midnight.
    Date d{2024, 2, 14, 3};
    for (int day = 1; day <= 30; ++day) {
        d.next();
        script << "wait 86400000\n"
               << "int 21 AX=2A00\n"
               << "expect-regs AX=2A" << hex4(unsigned(d.weekday)).substr(2) << " CX=" << hex4(unsigned(d.year))
               << " DX=" << hex4(unsigned(d.month << 8 | d.day)) << "\n";
    }
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 15);
    // The timer still counts every tick: ten minutes from a count of 0.
    script << "poke 0040:006C 00 00 00 00\n"
           << "wait 600000\n"
           << "expect-mem 0040:006C AC 2A 00 00\n"
           // A key reaches the shell.
           << "type \"ECHO still awake\\r\"\n"
           << "wait-text \"still awake\" 1000\n"
           // A touch reaches the driver: GetPoint gives the touched cell.
           << "exec \"VTDRVR -r1,80,1,25,1,15 -m0F\"\n"
           << "expect-exit 0\n"
           << "int 65 AX=0001\n"
           << "int 65 AX=0003\n"
           << "touch 40 12\n"
           << "wait 200\n"
           << "int 65 AX=0008\n"
           << "expect-regs AX=0001 BX=0028 CX=000C\n"
           << "lift\n"
           // The bell: the BIOS times its tone with the PIT.
           << "int 10 AX=0E07\n"
           << "wait 500\n";
    std::ostringstream out, err;
    ASSERT_EQ(runScript(*session, parseScript(script.str()), out, err), 0) << err.str();

    const auto& tones = session->pc().machine().speaker().tones();
    ASSERT_FALSE(tones.empty());
    const Tone& bell = tones.back();
    EXPECT_GT(bell.start, 30ull * 86400 * kSecond);
    EXPECT_NEAR(bell.hz, double(kPitHz) / 1331, 1);
    EXPECT_NEAR(double(bell.duration), double(125 * kMillisecond), double(kMillisecond));
}

}  // namespace
}  // namespace vt::testing
