// The run-time library's random numbers: the sequence follows from the
// seed, a clock seed taken at the same virtual instant gives the same
// sequence and one a hundredth later another, and draws spread evenly over
// their range.
#include "lib/runtime/random.h"

#include <vector>

#include "lib/runtime/dos_calls_test_support.h"

namespace vt::testing {
namespace {

std::vector<uint32_t> draws(Random& r, uint32_t n, int count) {
    std::vector<uint32_t> got;
    for (int i = 0; i < count; ++i) got.push_back(r.next(n));
    return got;
}

TEST(Random, TheSeedDeterminesTheSequence) {
    Random a(7), b(7), c(8);
    auto first = draws(a, 1000, 32);
    EXPECT_EQ(draws(b, 1000, 32), first);
    EXPECT_NE(draws(c, 1000, 32), first);
    a.seed(7);
    EXPECT_EQ(draws(a, 1000, 32), first) << "seeding again starts the sequence again";
}

TEST(Random, DrawsStayInRangeAndSpreadEvenly) {
    constexpr uint32_t kBuckets = 10;
    constexpr int kDraws = 20000;
    for (uint32_t seed : {0u, 1u, 0x00010203u, 0xFFFFFFFFu}) {
        Random r(seed);
        std::vector<int> counts(kBuckets);
        for (uint32_t v : draws(r, kBuckets, kDraws)) {
            ASSERT_LT(v, kBuckets);
            ++counts[v];
        }
        for (uint32_t b = 0; b < kBuckets; ++b) {
            EXPECT_GT(counts[b], kDraws / kBuckets * 9 / 10) << "seed " << seed << ", value " << b;
            EXPECT_LT(counts[b], kDraws / kBuckets * 11 / 10) << "seed " << seed << ", value " << b;
        }
    }
    Random r(5);
    EXPECT_EQ(draws(r, 1, 8), std::vector<uint32_t>(8, 0));
    EXPECT_EQ(draws(r, 0, 8), std::vector<uint32_t>(8, 0));
}

class RandomFromClock : public DosCallsTest {
protected:
    // A program seeded from the clock after `wait` of virtual time, on a PC
    // booted afresh at a fixed date and time.
    std::vector<uint32_t> drawsAfter(Nanos wait) {
        bootAt("1995-06-01", "12:00:00");
        std::vector<uint32_t> got;
        run([&](Machine& m, DosCalls& dos, Process&) {
            m.delay(wait);
            Random r = Random::fromClock(dos);
            got = draws(r, 1000, 32);
        });
        return got;
    }
};

TEST_F(RandomFromClock, TheSameVirtualInstantGivesTheSameSequence) {
    auto first = drawsAfter(1500 * kMillisecond);
    EXPECT_EQ(drawsAfter(1500 * kMillisecond), first);
    EXPECT_NE(drawsAfter(1510 * kMillisecond), first) << "a hundredth of a second later";
}

}  // namespace
}  // namespace vt::testing
