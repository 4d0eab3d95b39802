/*
 * Exercises the OPL2 model through a SoundBench holding a Sound Blaster card. It checks detection
 * by the chip's timers at each decoded port pair, the timers against the virtual clock, and then
 * each synthesis core's sound as captured from the mixer. Registers are written either through the
 * guest ports or straight through Opl2::write, and audio is judged by RMS, measured pitch and
 * exact zeros over frame ranges from audioFrameAt. The last tests check that the profile's fm_core
 * reaches the card and that the mixer's FM volume scales the output.
 */
#include "platform/devices/opl2.h"

#include <algorithm>
#include <span>
#include <utility>

#include <gtest/gtest.h>

#include "platform/devices/sound_blaster_settings.h"
#include "platform/devices/sound_test_bench.h"
#include "platform/machine/profile.h"

namespace vt {
namespace {

using audiotest::SoundBench;

// Channel 0's modulator and carrier register in an operator bank.
constexpr uint8_t mod(uint8_t bank) { return opl::operatorRegister(bank, 0, false); }
constexpr uint8_t car(uint8_t bank) { return opl::operatorRegister(bank, 0, true); }
// Channel 0 as a plain sine: a silent modulator, a carrier of multiple 1 at
// full level with the fastest attack.
constexpr std::pair<uint8_t, uint8_t> kSineCarrier[] = {
    {mod(opl::kCharacteristic), 0x21}, {car(opl::kCharacteristic), 0x21}, {mod(opl::kLevels), 0x3F},
    {car(opl::kLevels), 0x00},         {mod(opl::kAttackDecay), 0xF0},    {car(opl::kAttackDecay), 0xF0}};
// Writes in table order straight to Opl2::write, so each write first brings the sound up to the
// bench's current time.
void writeAll(Opl2& fm, std::span<const std::pair<uint8_t, uint8_t>> regs) {
    for (auto [r, v] : regs) fm.write(r, v);
}

// The kit's FM detection: both timer flags clear after a reset, timer 1's
// flag and the IRQ bit set after 201 status reads with timer 1 started at
// FFh.
bool detectFm(SoundBench& s, uint16_t index) {
    // One register write as the guest makes it: the index goes to the even port and the value to
    // the data port above it.
    auto reg = [&](uint8_t r, uint8_t v) {
        s.out(index, r);
        s.out(uint16_t(index + opl::kData), v);
    };
    constexpr uint8_t kResetTimers = opl::kMaskTimer1 | opl::kMaskTimer2;
    reg(opl::kTest, 0);
    // Both mask bits and no start bits stop both timers. A control write without the IRQ-reset bit
    // leaves the flags as they are.
    reg(opl::kTimerControl, kResetTimers);
    reg(opl::kTimerControl, opl::kTimerIrqReset);
    uint8_t s1 = s.in(index);
    // With preset FFh, timer 1's period is (256 - 255) ticks, a single tick.
    reg(opl::kTimer1, 0xFF);
    reg(opl::kTimerControl, opl::kMaskTimer2 | opl::kStartTimer1);
    // Nothing else advances the clock between the start and s2, so these reads themselves must
    // span one tick for the flag to appear, as the cases that expect a chip require.
    for (int i = 0; i < 200; ++i) s.in(index);
    uint8_t s2 = s.in(index);
    reg(opl::kTimerControl, kResetTimers);
    reg(opl::kTimerControl, opl::kTimerIrqReset);
    // Timer 2 is masked and never started, so s2 must show exactly the IRQ bit and timer 1's flag.
    return (s1 & opl::kStatusFlags) == 0 && (s2 & opl::kStatusFlags) == (opl::kStatusIrq | opl::kStatusTimer1);
}

TEST(Opl2, DetectionAnswersForPresentAndAbsentChips) {
    SoundBlasterSettings noFm, noCard, otherBase;
    noFm.fm = false;
    noCard.present = false;
    otherBase.base = 0x240;
    struct Case {
        const char* name;
        SoundBlasterSettings settings;
        uint16_t index;
        bool found;
    } cases[] = {{"388h", {}, 0x388, true},
                 {"base", {}, 0x220, true},
                 {"base+2", {}, 0x222, true},
                 {"base+8", {}, 0x228, true},
                 {"no FM part at 388h", noFm, 0x388, false},
                 {"no FM part at the base", noFm, 0x220, false},
                 {"no FM part at base+2", noFm, 0x222, false},
                 {"no FM part at base+8", noFm, 0x228, false},
                 {"no card", noCard, 0x388, false},
                 {"no card at 220h", noCard, 0x220, false},
                 {"card at 240h", otherBase, 0x248, true},
                 {"card at 240h, its base", otherBase, 0x240, true},
                 {"card at 240h, not at 220h", otherBase, 0x220, false}};
    // Each case builds a fresh bench, so no timer or flag state carries over from one case to the
    // next.
    for (const Case& c : cases) {
        SoundBench s(c.settings);
        EXPECT_EQ(detectFm(s, c.index), c.found) << c.name;
    }
}

// Each pair the card decodes is the same chip: a timer started through one
// pair fires in the status every other pair reads.
TEST(Opl2, EveryPairReachesTheOneChip) {
    SoundBench s;
    s.out(s.port(sb::kFmRightIndex), opl::kTimer1);
    s.out(s.port(sb::kFmRightData), 0xFF);
    s.out(s.port(sb::kFmRightIndex), opl::kTimerControl);
    s.out(s.port(sb::kFmRightData), opl::kMaskTimer2 | opl::kStartTimer1);
    // Timer 1 at FFh fires after one tick. The flags then stay set until an IRQ reset, so every
    // later read through any pair sees them.
    s.bench.advance(100 * kMicrosecond);
    for (uint16_t index : {s.port(sb::kFmLeftIndex), s.port(sb::kFmRightIndex), s.port(sb::kFmIndex), opl::kAdlibBase})
        EXPECT_EQ(s.in(index) & opl::kStatusFlags, opl::kStatusIrq | opl::kStatusTimer1) << std::hex << index;
}

TEST(Opl2, TimersRunOnTheVirtualClock) {
    SoundBench s;
    Opl2& fm = *s.card->fm();
    constexpr uint8_t kTimer2Fired = opl::kStatusIrq | opl::kStatusTimer2;
    fm.write(opl::kTimerControl, opl::kTimerIrqReset);
    // The period is (256 - 254) = 2 ticks, or 640 us, counted from the start write below.
    fm.write(opl::kTimer2, 0xFE);  // timer 2: 2 x 320 us
    fm.write(opl::kTimerControl, opl::kMaskTimer1 | opl::kStartTimer2);
    // At 639 us updateTimers counts 639 / 640 = 0 whole periods, no more than periodsSeen, so no
    // flag is set. One more microsecond makes the count 1.
    s.bench.advance(639 * kMicrosecond);
    EXPECT_EQ(fm.status() & opl::kStatusFlags, 0);
    s.bench.advance(kMicrosecond);
    EXPECT_EQ(fm.status() & opl::kStatusFlags, kTimer2Fired);
    fm.write(opl::kTimerControl, opl::kTimerIrqReset);
    EXPECT_EQ(fm.status() & opl::kStatusFlags, 0) << "reset clears the flags";
    // It is now 1280 us since the start: 2 periods against 1 seen, so the flag comes back without
    // a restart, because the reset left the timer running.
    s.bench.advance(640 * kMicrosecond);
    EXPECT_EQ(fm.status() & opl::kStatusFlags, kTimer2Fired) << "the timer reloads and runs on";
    // With no start bit, both timers stop, and updateTimers skips stopped timers, so 10 ms later
    // nothing is set.
    fm.write(opl::kTimerControl, opl::kMaskTimer2);  // stopped and masked
    fm.write(opl::kTimerControl, opl::kTimerIrqReset);
    s.bench.advance(10 * kMillisecond);
    EXPECT_EQ(fm.status() & opl::kStatusFlags, 0);
}

// Each synthesis core the profile can choose; the timers above are the
// model's own whatever the core.
class Opl2CoreTest : public ::testing::TestWithParam<opl::FmCore> {
protected:
    static SoundBlasterSettings card() {
        SoundBlasterSettings settings;
        settings.fmCore = GetParam();
        return settings;
    }
};

TEST_P(Opl2CoreTest, NoteSoundsAtItsPitch) {
    SoundBench s(card());
    Opl2& fm = *s.card->fm();
    // The sine, sustained.
    writeAll(fm, kSineCarrier);
    const std::pair<uint8_t, uint8_t> sustained[] = {{mod(opl::kSustainRelease), 0x00}, {car(opl::kSustainRelease), 0x00},
                                                     {mod(opl::kWaveSelect), 0x00},     {car(opl::kWaveSelect), 0x00},
                                                     {opl::kFeedbackConnection, 0x00}};
    writeAll(fm, sustained);
    // 432 is 1B0h. B0h goes to the low register, and the high bit 1, with block 2 shifted into
    // bits 2-4, joins kKeyOn in the key-on/block register.
    constexpr int kF = 432, kBlock = 2;
    fm.write(opl::kFrequencyLow, kF & 0xFF);
    fm.write(opl::kKeyOnBlock, uint8_t(opl::kKeyOn | (kBlock << 2) | (kF >> 8)));
    s.bench.advance(500 * kMillisecond);
    // Keying off at 500 ms and then flushing leaves the 50-450 ms window inside the held part of
    // the note.
    fm.write(opl::kKeyOnBlock, 0);
    s.mixer.flush();
    double expected = kF * 49716.0 / double(1 << (20 - kBlock));  // about 81.9 Hz
    size_t from = audioFrameAt(50 * kMillisecond), to = audioFrameAt(450 * kMillisecond);
    EXPECT_GT(audiotest::rms(s.capture->left, from, to), 500);
    EXPECT_NEAR(audiotest::frequency(s.capture->left, from, to), expected, expected * 0.01);
}

// A chip whose notes have all been released is exact silence (the core is
// not even run), and the next note after it sounds as a first one would.
TEST_P(Opl2CoreTest, ReleasedChipIsSilentUntilTheNextNote) {
    SoundBench s(card());
    Opl2& fm = *s.card->fm();
    // The sine with the fastest release.
    writeAll(fm, kSineCarrier);
    // 0Fh sets the fastest release, so a keyed-off note dies out well inside the 400 ms gap.
    const std::pair<uint8_t, uint8_t> fastRelease[] = {{mod(opl::kSustainRelease), 0x0F}, {car(opl::kSustainRelease), 0x0F}};
    writeAll(fm, fastRelease);
    constexpr int kF = 0x2B0, kBlock = 2;
    auto note = [&](Nanos length) {
        fm.write(opl::kFrequencyLow, kF & 0xFF);
        fm.write(opl::kKeyOnBlock, uint8_t(opl::kKeyOn | (kBlock << 2) | (kF >> 8)));
        s.bench.advance(length);
        // The key-off rewrites the same block and F-number with only the key-on bit cleared.
        fm.write(opl::kKeyOnBlock, uint8_t((kBlock << 2) | (kF >> 8)));
    };
    // The first note lasts from 0 to 100 ms and is followed by 400 ms of release and silence. The
    // second note starts at 500 ms, recorded in `second` before it is keyed.
    note(100 * kMillisecond);
    s.bench.advance(400 * kMillisecond);
    const Nanos second = s.bench.clock.now();
    note(100 * kMillisecond);
    s.bench.advance(100 * kMillisecond);
    s.mixer.flush();
    const auto& left = s.capture->left;
    auto first = audiotest::sounding(left, 64);
    ASSERT_TRUE(first);
    EXPECT_LT(first->first, audioFrameAt(5 * kMillisecond));
    // Released within 50 ms of the key-off, then nothing at all.
    auto quiet = std::find_if(left.begin() + std::ptrdiff_t(audioFrameAt(150 * kMillisecond)),
                              left.begin() + std::ptrdiff_t(audioFrameAt(second)), [](int16_t v) { return v != 0; });
    // From 150 ms, 50 ms after the first key-off, up to the second note, every sample must be
    // exactly zero, which the silent path's zero fill gives.
    EXPECT_EQ(quiet, left.begin() + std::ptrdiff_t(audioFrameAt(second)));
    // The second note wakes the chip at its own virtual time.
    auto again = audiotest::sounding(left, 64, audioFrameAt(second));
    ASSERT_TRUE(again);
    // The second note's register writes clear the silent state, so its sound must begin within 5
    // ms of that note's virtual time.
    EXPECT_LT(again->first - audioFrameAt(second), audioFrameAt(5 * kMillisecond));
    double pitch = kF * 49716.0 / double(1 << (20 - kBlock));
    // Pitch is measured from 100 frames after onset up to 95 ms into the note, before its key-off
    // at 100 ms. 688 * 49716 / 2^18 is about 130.5 Hz.
    EXPECT_NEAR(audiotest::frequency(left, again->first + 100, audioFrameAt(second + 95 * kMillisecond)), pitch,
                pitch * 0.01);
}

// A half-sine carrier (wave select 1) has no negative half, but only while
// the test register's bit 5 enables wave selection; without it every
// operator plays a sine.
TEST_P(Opl2CoreTest, WaveSelectionFollowsTheTestRegister) {
    // Returns the lowest sample of a half-sine carrier held from 50 to 190 ms. With
    // enableAfterWave, the wave select is written while selection is off and takes effect only
    // because a change of the enable bit makes Opl2::write resend every wave-select register to
    // the core.
    auto lowest = [](uint8_t test, bool enableAfterWave) {
        SoundBench s(card());
        Opl2& fm = *s.card->fm();
        if (!enableAfterWave) fm.write(opl::kTest, test);
        writeAll(fm, kSineCarrier);
        fm.write(car(opl::kWaveSelect), 0x01);
        if (enableAfterWave) fm.write(opl::kTest, test);
        fm.write(opl::kFrequencyLow, 0x44);
        // 0x44 with 0x32 gives key-on, block 4 and F-number 244h (580). By the formula in
        // NoteSoundsAtItsPitch, 580 * 49716 / 2^16 is about 440 Hz.
        fm.write(opl::kKeyOnBlock, 0x32);
        s.bench.advance(200 * kMillisecond);
        s.mixer.flush();
        const auto& left = s.capture->left;
        return *std::min_element(left.begin() + std::ptrdiff_t(audioFrameAt(50 * kMillisecond)),
                                 left.begin() + std::ptrdiff_t(audioFrameAt(190 * kMillisecond)));
    };
    EXPECT_LT(lowest(0x00, false), -1000) << "a sine while wave selection is off";
    EXPECT_GT(lowest(opl::kWaveSelectEnable, false), -100) << "a half sine once it is on";
    EXPECT_GT(lowest(opl::kWaveSelectEnable, true), -100) << "turning it on applies the wave selected before";
}

INSTANTIATE_TEST_SUITE_P(Cores, Opl2CoreTest,
                         ::testing::Values(opl::FmCore::Nuked, opl::FmCore::Mame, opl::FmCore::Woody),
                         [](const auto& info) { return std::string(opl::fmCoreName(info.param)); });

// The choice reaches the chip: the same note comes out of each core, and
// no two cores make it the same samples.
TEST(Opl2, EachCoreMakesItsOwnSound) {
    // Each core's whole capture is kept so that the three can be compared pairwise after the loop.
    std::vector<std::vector<int16_t>> outputs;
    for (opl::FmCore core : {opl::FmCore::Nuked, opl::FmCore::Mame, opl::FmCore::Woody}) {
        SoundBlasterSettings settings;
        settings.fmCore = core;
        SoundBench s(settings);
        Opl2& fm = *s.card->fm();
        writeAll(fm, kSineCarrier);
        fm.write(opl::kFrequencyLow, 0x44);
        fm.write(opl::kKeyOnBlock, 0x32);
        s.bench.advance(100 * kMillisecond);
        s.mixer.flush();
        EXPECT_GT(audiotest::rms(s.capture->left, audioFrameAt(20 * kMillisecond), audioFrameAt(90 * kMillisecond)), 500)
            << opl::fmCoreName(core);
        outputs.push_back(s.capture->left);
    }
    EXPECT_NE(outputs[0], outputs[1]);
    EXPECT_NE(outputs[0], outputs[2]);
    EXPECT_NE(outputs[1], outputs[2]);
}

TEST(Opl2, FmCoreComesFromTheProfile) {
    // Only the Sound Blaster section is registered, so the profile text is parsed against its keys
    // alone.
    SettingsRegistry registry;
    registry.add(soundBlasterSettingsSection());
    struct Case {
        const char* text;
        const char* error;
        opl::FmCore core;
    } cases[] = {{"[sound]\n", "", opl::FmCore::Nuked},
                 {"[sound]\nfm_core = mame\n", "", opl::FmCore::Mame},
                 {"[sound]\nfm_core = Woody\n", "", opl::FmCore::Woody},
                 {"[sound]\nirq = 7\n\nfm_core = opl3\n", "profile line 4: fm_core must be nuked, mame or woody",
                  opl::FmCore::Nuked}};
    for (const Case& c : cases) {
        MachineProfile profile;
        EXPECT_EQ(parseProfile(c.text, registry, profile), c.error) << c.text;
        // An empty error string means the parse succeeded; cases that expect an error do not check
        // the core.
        if (*c.error) continue;
        EXPECT_EQ(profile.module<SoundBlasterSettings>().fmCore, c.core) << c.text;
    }
}

TEST(Opl2, FmVolumeRegisterScalesTheChip) {
    auto level = [](uint8_t fmVolume) {
        SoundBench s;
        // The FM volume is set through the card's mixer index and data ports before any note is
        // written.
        s.out(s.port(sb::kMixerIndex), sb::kFmVolume);
        s.out(s.port(sb::kMixerData), fmVolume);
        Opl2& fm = *s.card->fm();
        writeAll(fm, kSineCarrier);
        fm.write(opl::kFrequencyLow, 0x44);
        fm.write(opl::kKeyOnBlock, 0x32);
        s.bench.advance(200 * kMillisecond);
        s.mixer.flush();
        return audiotest::rms(s.capture->left, audioFrameAt(50 * kMillisecond), audioFrameAt(190 * kMillisecond));
    };
    // 0x99 puts level 9 in both nibbles, so the left capture is compared with mixerLevelGain(0x9)
    // whichever nibble drives it. A volume of 0x00 must give exact silence.
    double full = level(0xFF), quieter = level(0x99), off = level(0x00);
    EXPECT_GT(full, 500);
    EXPECT_NEAR(quieter / full, mixerLevelGain(0x9), 0.01);
    EXPECT_EQ(off, 0);
}

}  // namespace
}  // namespace vt
