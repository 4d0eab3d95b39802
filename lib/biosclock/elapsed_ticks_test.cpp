#include "lib/biosclock/elapsed_ticks.h"

#include <gtest/gtest.h>

#include "tests/support/booted_pc.h"

namespace vt {
namespace {

// The rows are literal counts, so a wrong day length fails them: the BIOS
// count runs from 0 to 1800AFh (1573039) and is 0 again at midnight.
TEST(ElapsedTicks, CountAcrossMidnightAndFromACountSetPastTheDay) {
    struct Case {
        uint32_t earlier, later, elapsed;
    };
    const Case cases[] = {
        {100, 100, 0},
        {100, 1192, 1092},
        {0x1800AF, 0x1800AF, 0},
        {0x1800AF, 0, 1},           // the wrap itself
        {0x17FE94, 552, 1092},      // 30 s before midnight, a minute on
        {1, 0, 1573039},            // nearly a whole day
        {0, 0x1800AF, 1573039},
        {0x1800B0, 0, 1},           // set past the day: it ends at the next tick
        {0x1800B5, 0, 1},
        {0xFFFFFFFF, 17, 18},
        {0x1800B5, 0x1800B5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ticksBetween(c.earlier, c.later), c.elapsed) << c.earlier << " to " << c.later;
        if (c.earlier <= 0x1800AF) {
            EXPECT_EQ(ticksBefore(c.later, c.elapsed), c.earlier);
        }
    }
}

class TickTimerTest : public testing::PcTest {};

// On the BIOS's own count: a timer started 10 ticks before midnight reads 30
// after 30 ticks, and one restarted after the wrap counts from there.
TEST_F(TickTimerTest, CountsTheBiosTicksOverMidnight) {
    uint32_t across = 0, afterRestart = 0, countAfter = 0;
    runProgram([&](Machine& m, Process&) {
        Regs set;
        set.ax = 0x0100;
        const uint32_t start = bda::kTicksPerDay - 10;
        set.cx = uint16_t(start >> 16);
        set.dx = uint16_t(start);
        m.intr(0x1A, set);
        TickTimer timer(m);
        while (timer.elapsed() < 30) m.idle();
        across = timer.elapsed();
        countAfter = readBiosTicks(m);
        timer.restart();
        while (timer.elapsed() < 5) m.idle();
        afterRestart = timer.elapsed();
    });
    EXPECT_EQ(across, 30u);
    EXPECT_LT(countAfter, 30u);  // the count went over midnight
    EXPECT_EQ(afterRestart, 5u);
}

}  // namespace
}  // namespace vt
