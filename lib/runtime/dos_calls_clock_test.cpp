// The run-time library's date and time on a booted PC: they start at the
// profile's [dos] date and time and follow the virtual clock, across
// midnight too.
#include "lib/runtime/dos_calls_test_support.h"

namespace vt::testing {
namespace {

struct ClockCase {
    const char* date;
    const char* time;
    Nanos wait;  // virtual time the program lets pass before it asks
    DosDate expected;
};

constexpr int64_t kCentisPerDay = 24 * 60 * 60 * 100;

int64_t centisOfDay(const DosTime& t) {
    return ((int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

class DosCallsClock : public DosCallsTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(DosCallsClock, DateAndTimeStartAtTheProfileAndFollowTheVirtualClock) {
    const ClockCase& c = GetParam();
    bootAt(c.date, c.time);
    auto start = parseStartTime(c.time);
    ASSERT_TRUE(start);
    const int64_t startCentis = ((int64_t(start->hour) * 60 + start->minute) * 60 + start->second) * 100;

    run(
        [&](Machine& m, DosCalls& dos, Process&) {
            m.delay(c.wait);
            Nanos before = m.now();
            DosTime time = dos.time();
            Nanos after = m.now();
            DosDate date = dos.date();

            EXPECT_EQ(date.year, c.expected.year);
            EXPECT_EQ(date.month, c.expected.month);
            EXPECT_EQ(date.day, c.expected.day);
            EXPECT_EQ(date.weekday, c.expected.weekday);
            // DOS booted at virtual time 0.
            int64_t earliest = (startCentis + before / (10 * kMillisecond)) % kCentisPerDay;
            int64_t latest = (startCentis + after / (10 * kMillisecond)) % kCentisPerDay;
            EXPECT_GE(centisOfDay(time), earliest);
            EXPECT_LE(centisOfDay(time), latest);
        },
        c.wait + 30 * kSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, DosCallsClock,
    ::testing::Values(ClockCase{"1994-03-15", "10:20:30", 0, {1994, 3, 15, 2}},
                      ClockCase{"2107-12-31", "08:00:00", 90 * kSecond + 250 * kMillisecond, {2107, 12, 31, 6}},
                      ClockCase{"2000-02-28", "23:59:30", 45 * kSecond, {2000, 2, 29, 2}}));

}  // namespace
}  // namespace vt::testing
