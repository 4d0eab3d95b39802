#include "platform/devices/audio_mixer.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Frame k sounds at k / 44100 s whatever the virtual time: exact after a
// year of running, and back again to the frame's own start.
TEST(AudioFrames, FrameNumbersAndTimesHoldForYears) {
    constexpr Nanos kYear = 365ull * 86400 * kSecond;
    EXPECT_EQ(audioFrameAt(kYear), 1390737600000ull);
    EXPECT_EQ(audioFrameTime(1390737600000ull), kYear);
    for (uint64_t f : {0ull, 1ull, 44099ull, 1390737600001ull, 100 * 1390737600000ull + 7}) {
        EXPECT_EQ(audioFrameAt(audioFrameTime(f) + 1), f) << f;  // the start, in whole nanoseconds, is rounded down
        EXPECT_EQ(audioFrameAt(audioFrameTime(f + 1) - 1), f) << f;
    }
}

}  // namespace
}  // namespace vt
