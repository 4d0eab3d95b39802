// A kiosk keeps the demonstration running: left alone it never reaches the
// DOS prompt, when a passer-by leaves VTSHOW (Esc at its menu) the shell starts it again
// at once, and a start that fails (no driver) is tried again every ten
// seconds rather than without pause.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/frontends/live/live_run.h"
#include "shell/tests/session_fixture.h"

namespace vt {
namespace {

class KioskTest : public testing::SessionTest {
protected:
    // As vtpc runs a person's session: no time limit.
    void bootForPeople(bool autoexec = true) {
        SessionOptions o = options(autoexec);
        o.timeLimit = UINT64_MAX / 2;
        boot(o);
    }
    // Turns the live run until `done` holds or `limit` of virtual time has
    // passed; whether it held.
    template <class Done>
    bool turnUntil(LiveRun& run, Done done, Nanos limit) {
        Machine& m = session->pc().machine();
        for (Nanos end = m.now() + limit; m.now() < end;) {
            if (done()) return true;
            if (run.turn().finished) return false;
        }
        return done();
    }
    // The screensaver's picture: nine tenths of the screen black.
    bool mostlyBlack() const {
        VideoFrame screen;
        session->frame(screen);
        const auto black = std::count(screen.pixels.begin(), screen.pixels.end(), VideoFrame::kOpaqueBlack);
        return black > long(screen.pixels.size()) * 9 / 10;
    }
    size_t linesSaying(const std::string& text) const {
        const auto& lines = session->stdoutLines();
        return size_t(std::count(lines.begin(), lines.end(), text));
    }
};

TEST_F(KioskTest, TheDemonstrationStartsAgainWhenItEnds) {
    bootForPeople();
    EXPECT_EQ(kioskCommand(session->options().profile), "C:\\TOUCH\\VTSHOW -b220,5,1 -x -s");
    LiveRun run(*session, {.firstCommand = kioskCommand(session->options().profile), .repeatFirstCommand = true});
    auto showingMenu = [this] { return !session->showsText(); };
    ASSERT_TRUE(turnUntil(run, showingMenu, 30 * kSecond)) << "VTSHOW's menu in 640x480";
    // Nobody touches it for two minutes: the menu's timeout (a minute, and
    // the prompt's 15 seconds) starts the screensaver, never the DOS prompt.
    Machine& m = session->pc().machine();
    ASSERT_FALSE(turnUntil(run, [this] { return session->atPrompt(); }, 120 * kSecond))
        << "-x -s: the menu does not end by itself";
    EXPECT_TRUE(mostlyBlack()) << "the screensaver's logos on black";

    // A key brings the menu back from the screensaver; Esc at the menu
    // ends VTSHOW.
    run.pressKey("Esc");
    ASSERT_TRUE(turnUntil(run, [&] { return !mostlyBlack(); }, 5 * kSecond)) << "the menu is back from the screensaver";
    ASSERT_FALSE(session->lastExitCode().has_value()) << "the first start of VTSHOW still runs";
    run.pressKey("Esc");
    ASSERT_TRUE(turnUntil(run, [this] { return session->lastExitCode() == 0; }, 5 * kSecond)) << "VTSHOW ends on Esc";
    const Nanos left = m.now();
    ASSERT_TRUE(turnUntil(run, showingMenu, 30 * kSecond)) << "the menu is back";
    EXPECT_LT(m.now() - left, 5 * kSecond) << "started again at once, not after the spacing";
    EXPECT_TRUE(session->commandRunning());
}

TEST_F(KioskTest, AStartThatFailsIsTriedAgainEveryTenSeconds) {
    bootForPeople(/*autoexec=*/false);  // no AUTOEXEC.BAT: no driver, and VTSHOW ends at once
    LiveRun run(*session, {.firstCommand = kioskCommand(session->options().profile), .repeatFirstCommand = true});
    const std::string failed = "VTDRVR not installed.";
    ASSERT_TRUE(turnUntil(run, [&] { return linesSaying(failed) == 1; }, 5 * kSecond));
    Machine& m = session->pc().machine();
    const Nanos first = m.now();
    turnUntil(run, [] { return false; }, 35 * kSecond);
    EXPECT_EQ(linesSaying(failed), 4u) << "started at 0, 10, 20 and 30 seconds";
    EXPECT_GE(m.now() - first, 35 * kSecond);
}

TEST_F(KioskTest, WithoutTheKioskTheFirstCommandRunsOnce) {
    bootForPeople(false);
    LiveRun run(*session, {.firstCommand = kioskCommand(session->options().profile)});
    turnUntil(run, [] { return false; }, 25 * kSecond);
    EXPECT_EQ(linesSaying("VTDRVR not installed."), 1u);
}

}  // namespace
}  // namespace vt
