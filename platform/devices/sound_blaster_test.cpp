/*
 * Drives the card through SoundBench, where every port access costs a microsecond of virtual time,
 * and checks what the guest and the listener would see: reset replies and the version, detection
 * under each profile switch, block timing to the nanosecond, the DMA controller after a block, a
 * stall while the channel is masked, mixer gains, the speaker switch and the profile keys.
 */
#include "platform/devices/sound_blaster.h"

#include <gtest/gtest.h>

#include "platform/devices/sound_test_bench.h"
#include "platform/hw/pic.h"

namespace vt {
namespace {

using audiotest::SoundBench;

// A square wave of `period` samples between 40h and C0h.
void fillSquare(Memory& mem, uint32_t linear, uint32_t n, uint32_t period) {
    // Period 20 gives ten C0h bytes then ten 40h bytes, which the card renders as +0.5 and -0.5.
    for (uint32_t i = 0; i < n; ++i) mem.wr8(linear + i, (i % period) < period / 2 ? 0xC0 : 0x40);
}

TEST(SoundBlaster, DspResetAnswersAndVersion) {
    SoundBench s;
    ASSERT_TRUE(s.resetDsp());
    EXPECT_EQ(s.in(s.port(sb::kReadStatus)) & sb::kDataAvailable, 0) << "nothing more to read";
    EXPECT_EQ(s.in(s.port(sb::kWrite)) & sb::kWriteBusy, 0) << "ready for a command";
    s.dsp(sb::kVersion);
    EXPECT_EQ(s.in(s.port(sb::kReadData)), sb::kVersionMajor);
    EXPECT_EQ(s.in(s.port(sb::kReadData)), sb::kVersionMinor);
    // Reading with nothing to read gives the last byte again, and changes nothing.
    EXPECT_EQ(s.in(s.port(sb::kReadData)), sb::kVersionMinor);
    EXPECT_EQ(s.in(s.port(sb::kReadStatus)), 0x7F);
    s.dsp(sb::kSpeakerStatus);
    // Speaker status reads 00h while off and FFh once on; reset leaves it off.
    EXPECT_EQ(s.in(s.port(sb::kReadData)), 0x00);
    s.dsp(sb::kSpeakerOn);
    s.dsp(sb::kSpeakerStatus);
    EXPECT_EQ(s.in(s.port(sb::kReadData)), 0xFF);
}

TEST(SoundBlaster, ResetDetectionFollowsTheProfileSwitches) {
    struct Case {
        const char* name;
        SoundBlasterSettings settings;
        bool answers;
    };
    SoundBlasterSettings absent, silent, otherPort;
    absent.present = false;
    silent.dspAnswers = false;
    otherPort.base = 0x240;
    // Absent leaves no card on the ports, silent has a card that never replies, and 240h checks
    // that the card follows its base.
    for (const Case& c : {Case{"present", {}, true}, Case{"absent", absent, false}, Case{"silent", silent, false},
                          Case{"240h", otherPort, true}}) {
        SoundBench s(c.settings);
        EXPECT_EQ(s.resetDsp(), c.answers) << c.name;
    }
}

TEST(SoundBlaster, BlockPlaysAtItsRateAndInterruptsAtItsEnd) {
    SoundBench s;
    ASSERT_TRUE(s.resetDsp());
    constexpr uint32_t kAt = 0x12340, kSamples = 2000;
    fillSquare(s.bench.mem, kAt, kSamples, 20);  // 20 samples a period
    s.playBlock(kAt, kSamples, 166);             // 90 us a sample
    // The block started with the last length byte, whose write then advanced the clock by a
    // microsecond.
    Nanos started = s.bench.clock.now() - kMicrosecond;
    // 2000 samples at 90 us end 180 ms after that.
    Nanos end = started + kSamples * 90 * kMicrosecond;

    s.bench.clock.advanceTo(end - 2 * kMicrosecond);
    EXPECT_FALSE(s.bench.pic.pending());
    s.bench.clock.advanceTo(end);
    ASSERT_TRUE(s.bench.pic.pending());
    EXPECT_EQ(s.bench.pic.acknowledge(), pic::vectorOf(5));
    EXPECT_EQ(s.in(s.port(sb::kReadStatus)), 0x7F);  // acknowledges the DSP
    // The EOI then clears the controller, leaving nothing pending.
    s.bench.ports.out8(pic::kMasterCommand, pic::kEoi);
    EXPECT_FALSE(s.bench.pic.pending());

    // The controller: terminal count on channel 1, the channel masked, the
    // address past the block.
    EXPECT_EQ(s.in(dma::kStatus) & dma::kStatusTerminalCounts, dma::statusTerminalCount(1));
    EXPECT_EQ(s.in(dma::kStatus) & dma::kStatusTerminalCounts, 0) << "reading the status clears it";
    EXPECT_TRUE(s.dma.masked(1));
    // The count was programmed as 1999; 2000 transfers take it past zero to FFFFh, and the address
    // advances 2000 bytes.
    EXPECT_EQ(s.dma.currentAddress(1), uint16_t(kAt + kSamples));
    EXPECT_EQ(s.dma.currentCount(1), 0xFFFF);

    s.bench.advance(10 * kMillisecond);
    s.mixer.flush();
    auto sound = audiotest::sounding(s.capture->left);
    ASSERT_TRUE(sound);
    // 2000 x 90 us is 0.18 s, allowed two audio frames either way; the tone is 1 MHz / 90 / 20,
    // about 556 Hz, within 0.5%.
    double seconds = kSamples * 90e-6;
    EXPECT_NEAR(sound->seconds(), seconds, 2.0 / kAudioRate);
    EXPECT_NEAR(double(sound->first), double(audioFrameAt(started)), 1.0);
    EXPECT_NEAR(audiotest::frequency(s.capture->left, sound->first, sound->last), 1e6 / 90 / 20, 1e6 / 90 / 20 * 0.005);
}

TEST(SoundBlaster, OddBlocksBehaveAsOnTheCard) {
    struct Case {
        const char* name;
        uint32_t samples;
        uint8_t timeConstant;
        Nanos period;  // what a sample takes
    };
    // Length 0 in the command is one sample; time constants above the
    // DSP's fastest play at its fastest rate.
    for (const Case& c : {Case{"one sample", 1, 166, 90 * kMicrosecond},
                          Case{"above 44 kHz", 100, 250, Nanos(256 - sb::kFastestTimeConstant) * kMicrosecond},
                          Case{"fastest", 100, 233, 23 * kMicrosecond}}) {
        SoundBench s;
        ASSERT_TRUE(s.resetDsp());
        s.playBlock(0x8000, c.samples, c.timeConstant);
        // Start is one microsecond before now, as in the block test; one nanosecond short of the
        // end must still be quiet, so the interrupt lands exactly at the last sample's end.
        Nanos end = s.bench.clock.now() - kMicrosecond + c.samples * c.period;
        s.bench.clock.advanceTo(end - 1);
        EXPECT_FALSE(s.bench.pic.pending()) << c.name;
        s.bench.clock.advanceTo(end);
        EXPECT_TRUE(s.bench.pic.pending()) << c.name;
    }
}

TEST(SoundBlaster, MaskedChannelStallsTheDspUntilUnmasked) {
    SoundBench s;
    ASSERT_TRUE(s.resetDsp());
    // Time constant 156 gives 100 us a sample, 10 ms for the block.
    s.playBlock(0x8000, 100, 156);  // 100 us a sample
    // Stops 10 us before sample 50 is due, so 50 samples have been fetched when the mask goes on
    // and the next fetch finds nothing.
    s.bench.advance(50 * 100 * kMicrosecond - 10 * kMicrosecond);
    s.out(dma::kSingleMask, dma::kMaskSet | 1);
    s.bench.advance(20 * kMillisecond);
    // 20 ms later is well past the 10 ms the block would have taken; the stall holds the interrupt
    // back.
    EXPECT_FALSE(s.bench.pic.pending()) << "half the block is still to come";
    // Unmasking resumes the block; the other 50 samples take 5 ms more.
    s.out(dma::kSingleMask, 1);
    s.bench.advance(50 * 100 * kMicrosecond);
    EXPECT_TRUE(s.bench.pic.pending());
}

TEST(SoundBlaster, MixerVolumesScaleTheDsp) {
    struct Case {
        uint8_t voice, master;
        double gain;  // relative to full volume
    };
    auto level = [](uint8_t voice, uint8_t master) {
        SoundBench s;
        EXPECT_TRUE(s.resetDsp());
        s.out(s.port(sb::kMixerIndex), sb::kVoiceVolume);
        s.out(s.port(sb::kMixerData), voice);
        s.out(s.port(sb::kMixerIndex), sb::kMasterVolume);
        s.out(s.port(sb::kMixerData), master);
        s.out(s.port(sb::kMixerIndex), sb::kVoiceVolume);
        EXPECT_EQ(s.in(s.port(sb::kMixerData)), voice) << "the register reads back";
        fillSquare(s.bench.mem, 0x8000, 1000, 10);
        s.playBlock(0x8000, 1000, 166);
        s.bench.advance(100 * kMillisecond);
        s.mixer.flush();
        // Measures 2000 frames starting 10 ms in, inside the 90 ms block.
        size_t from = audioFrameAt(10 * kMillisecond);
        return std::pair(audiotest::rms(s.capture->left, from, from + 2000),
                         audiotest::rms(s.capture->right, from, from + 2000));
    };
    auto [fullL, fullR] = level(0xEE, 0xEE);
    ASSERT_GT(fullL, 1000);
    EXPECT_NEAR(fullR, fullL, 1);
    // AAh is 8 dB down (0.3981), master 88h 12 dB (0.2512), zero on either side is silent, and -1
    // marks voice E0h: left full, right off.
    for (const Case& c : {Case{0xAA, 0xEE, 0.3981}, Case{0xEE, 0x88, 0.2512}, Case{0x00, 0xEE, 0},
                          Case{0xEE, 0x00, 0}, Case{0xE0, 0xEE, -1}}) {
        auto [l, r] = level(c.voice, c.master);
        if (c.gain < 0) {  // left full, right off
            EXPECT_NEAR(l, fullL, 1);
            EXPECT_NEAR(r, 0, 1);
        } else {
            EXPECT_NEAR(l / fullL, c.gain, 0.01) << std::hex << int(c.voice) << " " << int(c.master);
            EXPECT_NEAR(r / fullR, c.gain, 0.01);
        }
    }
}

TEST(SoundBlaster, SpeakerOffPlaysSilenceButStillInterrupts) {
    SoundBench s;
    ASSERT_TRUE(s.resetDsp());
    fillSquare(s.bench.mem, 0x8000, 200, 10);
    s.playBlock(0x8000, 200, 166);
    s.bench.advance(5 * kMillisecond);
    Nanos off = s.bench.clock.now();
    s.dsp(sb::kSpeakerOff);
    s.bench.advance(30 * kMillisecond);
    s.mixer.flush();
    // 200 samples at 90 us end at 18 ms, inside the 35 ms waited, so the interrupt comes with the
    // speaker off.
    EXPECT_TRUE(s.bench.pic.pending());
    auto sound = audiotest::sounding(s.capture->left);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(double(sound->last), double(audioFrameAt(off)), 1) << "only until the speaker went off";
}

TEST(SoundBlaster, ProfileKeys) {
    SettingsRegistry registry;
    registry.add(soundBlasterSettingsSection());
    MachineProfile p;
    // Keys the profile leaves out keep their defaults, so base stays 220h.
    ASSERT_EQ(parseProfile("[sound]\ndsp = no\nfm = no\n", registry, p), "");
    const SoundBlasterSettings& s = p.module<SoundBlasterSettings>();
    EXPECT_FALSE(s.dspAnswers);
    EXPECT_FALSE(s.fm);
    EXPECT_EQ(s.base, 0x220);
    // A value outside a key's allowed list and an unknown key both make parsing report an error.
    EXPECT_NE(parseProfile("[sound]\nfm = maybe\n", registry, p), "");
    EXPECT_NE(parseProfile("[sound]\nvolume = 1\n", registry, p), "");
}

}  // namespace
}  // namespace vt
