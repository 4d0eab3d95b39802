// The yield-point watchdog: a guest that never reaches a yield point ends
// the process with a message naming the program, instead of hanging.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/machine/machine.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

// Runs a guest that spins without a yield point; never returns normally.
void runAStuckGuest(Machine& m) {
    static std::atomic<uint64_t> spins{0};
    m.startGuest([] {
        for (;;) spins.fetch_add(1, std::memory_order_relaxed);
    });
    m.runFor(kSecond);
}

TEST(WatchdogDeathTest, AGuestWithoutAYieldPointEndsTheProcessNamingTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Machine m;
            m.setStallLimit(300ms);
            m.setRunningProgram("LOOPER");
            runAStuckGuest(m);
        },
        ::testing::ExitedWithCode(Machine::kStalledExitCode), "LOOPER ran without a yield point");
}

TEST(WatchdogDeathTest, TheHandlerHearsOfItFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Machine m;
            m.setStallLimit(300ms);
            m.setStallHandler([](const std::string& message) { std::fprintf(stderr, "handler: %s\n", message.c_str()); });
            runAStuckGuest(m);
        },
        ::testing::ExitedWithCode(Machine::kStalledExitCode), "handler: the guest ran without a yield point");
}

// Yield points keep the watchdog quiet however long the guest runs in host
// time, and so does sleeping to follow the wall clock: the guest finishes
// and the process ends normally. The stall limit leaves a loaded host 400 ms
// to give the guest thread the processor between two yield points; the
// sleep is well over two stall limits.
TEST(WatchdogDeathTest, YieldPointsAndRealtimeSleepsAreProgress) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Machine m;
            m.setStallLimit(400ms);
            m.setClockMode(ClockMode::Realtime);
            m.startGuest([&] {
                m.delay(900 * kMillisecond);  // one sleep of over two stall limits
                for (int i = 0; i < 1000; ++i) m.yield();
            });
            while (m.runFor(kSecond)) {
            }
            std::fprintf(stderr, "finished: %d\n", int(m.guestFinished()));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "finished: 1");
}

}  // namespace
}  // namespace vt
