#include "platform/devices/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/devices/audio_test_support.h"

namespace vt {
namespace {

using audiotest::Capture;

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

// A source that holds one level until it is given another.
class Level : public AudioSource {
public:
    using AudioSource::AudioSource;
    void set(float level) {
        catchUp();
        level_ = level;
    }

protected:
    void render(uint64_t, std::span<float> out) override { std::fill(out.begin(), out.end(), level_); }

private:
    float level_ = 0;
};

struct MixerBench {
    void advance(Nanos d) { clock.advanceTo(clock.now() + d); }
    Scheduler clock;
    AudioMixer mixer{clock};
};

bool silent(const std::vector<int16_t>& s) {
    return std::all_of(s.begin(), s.end(), [](int16_t v) { return v == 0; });
}

// What sounded before a sink was added is not handed to it, however the
// addition falls: while nothing listened, or in the middle of a block
// another sink is hearing. From its addition on it hears what the others
// hear, frame for frame.
TEST(AudioMixer, SinkAddedLateHearsNothingOfTheSoundBefore) {
    for (Nanos added : {3 * kMillisecond, 10 * kMillisecond}) {
        for (bool alone : {true, false}) {
            MixerBench b;
            Level tone(b.mixer);
            auto early = std::make_shared<Capture>(), late = std::make_shared<Capture>();
            if (!alone) b.mixer.addSink(early);
            tone.set(0.5f);
            b.advance(2 * kMillisecond);
            tone.set(0);
            b.advance(added - 2 * kMillisecond);
            b.mixer.addSink(late);
            b.advance(20 * kMillisecond);
            b.mixer.flush();
            const char* how = alone ? "alone" : "beside another sink";
            ASSERT_EQ(late->left.size(), audioFrameAt(added + 20 * kMillisecond) - audioFrameAt(added)) << how << added;
            EXPECT_TRUE(silent(late->left)) << how << " at " << added;
            EXPECT_TRUE(silent(late->right)) << how << " at " << added;
            if (alone) continue;
            ASSERT_EQ(early->left.size(), audioFrameAt(added + 20 * kMillisecond));
            EXPECT_FALSE(silent(early->left)) << "the first sink heard the tone";
            EXPECT_TRUE(std::equal(late->left.rbegin(), late->left.rend(), early->left.rbegin()));
        }
    }
}

// Each source's level times its gain, added up, times the master gain, on
// each side; a sum beyond full scale is clipped to it.
TEST(AudioMixer, GainsAddUpUnderTheMasterGainAndClip) {
    struct Case {
        const char* name;
        float a, b;                      // the two sources' levels
        StereoGain gainA, gainB, master;
        double left, right;              // expected, in full scale
    } cases[] = {
        {"each side its gains", 0.25f, 0.5f, {1, 0.5f}, {0.5f, 0}, {1, 1}, 0.5, 0.125},
        {"the master gain last", 0.25f, 0.5f, {1, 0.5f}, {0.5f, 0}, {0.8f, 2}, 0.4, 0.25},
        {"a sum beyond full scale", 0.75f, 0.75f, {1, 1}, {1, 1}, {1, 1}, 1, 1},
        {"beyond it below", -0.75f, -0.5f, {1, 1}, {1, 1}, {1, 1}, -1, -1},
        {"the master gain beyond it", 0.6f, 0, {1, -1}, {1, 1}, {2, 2}, 1, -1},
    };
    for (const Case& c : cases) {
        MixerBench b;
        Level a(b.mixer), other(b.mixer);
        auto sink = std::make_shared<Capture>();
        b.mixer.addSink(sink);
        a.set(c.a);
        other.set(c.b);
        a.setGain(c.gainA);
        other.setGain(c.gainB);
        b.mixer.setMasterGain(c.master);
        b.advance(kMillisecond);
        b.mixer.flush();
        ASSERT_FALSE(sink->left.empty()) << c.name;
        for (size_t i = 0; i < sink->left.size(); ++i) {
            ASSERT_NEAR(sink->left[i], c.left * INT16_MAX, 1) << c.name << " frame " << i;
            ASSERT_NEAR(sink->right[i], c.right * INT16_MAX, 1) << c.name << " frame " << i;
        }
    }
}

// At the end of a run the frames since the last block reach the sinks, the
// mixer lets them go (a WAV file is complete once its sink is destroyed)
// and nothing is mixed or scheduled any more.
TEST(AudioMixer, FinishHandsOverTheLastFramesAndLetsTheSinksGo) {
    MixerBench b;
    Level tone(b.mixer);
    auto sink = std::make_shared<Capture>();
    b.mixer.addSink(sink);
    tone.set(0.5f);
    b.advance(kAudioBlock + 2 * kMillisecond);
    ASSERT_EQ(sink->left.size(), audioFrameAt(kAudioBlock)) << "one block so far";
    b.mixer.finish();
    EXPECT_EQ(sink->left.size(), audioFrameAt(kAudioBlock + 2 * kMillisecond));
    EXPECT_EQ(sink.use_count(), 1) << "the mixer no longer holds the sink";
    EXPECT_FALSE(b.mixer.active());
    EXPECT_EQ(b.clock.nextEventTime(), UINT64_MAX) << "no block events";
    b.advance(kSecond);
    b.mixer.flush();
    EXPECT_EQ(sink->left.size(), audioFrameAt(kAudioBlock + 2 * kMillisecond));
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A source that holds one level and says it is quiet while that is 0.
class SilentLevel : public AudioSource {
public:
    using AudioSource::AudioSource;
    void set(float level) {
        catchUp();
        level_ = level;
    }
    bool quiet() const override { return level_ == 0; }

protected:
    void render(uint64_t, std::span<float> out) override { std::fill(out.begin(), out.end(), level_); }

private:
    float level_ = 0;
};

// A sink that counts the blocks and rests it is told of.
struct CountingCapture : audiotest::Capture {
    int blocks = 0, rests = 0, skips = 0;
    void play(std::span<const int16_t> stereo) override {
        ++blocks;
        Capture::play(stereo);
    }
    void rest() override { ++rests; }
    void skip(uint64_t frames) override {
        ++skips;
        AudioSink::skip(frames);
    }
};

// A silence costs no block events once every source is quiet; the next
// sound is handed over on time, after exactly the silence in between, as a
// file must hold it. A source that is not quiet keeps the blocks going.
TEST(AudioMixer, RestsThroughASilenceAndWakesForTheNextSound) {
    MixerBench b;
    SilentLevel tone(b.mixer);
    auto sink = std::make_shared<CountingCapture>();
    b.mixer.addSink(sink);
    b.advance(AudioMixer::kBlocksBeforeRest * kAudioBlock + kMillisecond);
    EXPECT_TRUE(b.mixer.resting());
    EXPECT_EQ(sink->rests, 1);
    EXPECT_EQ(b.clock.nextEventTime(), UINT64_MAX) << "no block event while resting";
    int blocks = sink->blocks;
    b.advance(10 * kSecond);
    EXPECT_EQ(sink->blocks, blocks) << "a silent machine costs nothing";

    Nanos start = b.clock.now() + 3 * kMillisecond;
    b.advance(3 * kMillisecond);
    tone.set(0.5f);
    EXPECT_FALSE(b.mixer.resting());
    EXPECT_EQ(sink->skips, 1);
    b.advance(20 * kMillisecond);
    b.mixer.flush();
    ASSERT_EQ(sink->left.size(), audioFrameAt(b.clock.now())) << "every frame, the silence included";
    auto heard = audiotest::sounding(sink->left);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->first, audioFrameAt(start));

    // Sounding, it does not rest, however long.
    b.advance(AudioMixer::kBlocksBeforeRest * kAudioBlock * 3);
    EXPECT_FALSE(b.mixer.resting());
}

}  // namespace
}  // namespace vt
