#include "platform/devices/speaker_sound.h"

#include <gtest/gtest.h>

#include "platform/devices/audio_test_support.h"
#include "platform/machine/device_context.h"

namespace vt {
namespace {

struct SpeakerBench {
    SpeakerBench() {
        b.ports.claim(pit::kChannel0, 4, &pit);
        b.ports.claim(pit::kPortB, 1, &gate);
        mixer.addSink(capture);
    }
    // How the BIOS and the kit beep: channel 2 at the divisor, both port 61h
    // bits for `length`, then off.
    void beep(uint16_t divisor, Nanos length) {
        b.ports.out8(pit::kControl, pit::kChannel2SquareWave);
        b.ports.out8(pit::kChannel2, uint8_t(divisor));
        b.ports.out8(pit::kChannel2, uint8_t(divisor >> 8));
        b.ports.out8(pit::kPortB, uint8_t(b.ports.in8(pit::kPortB) | pit::kPortBSpeakerOn));
        b.advance(length);
        b.ports.out8(pit::kPortB, uint8_t(b.ports.in8(pit::kPortB) & ~pit::kPortBSpeakerOn));
    }
    DeviceBench b;
    Pit8254 pit{b.clock, [](bool) {}};
    SpeakerGate gate{b.clock, pit};
    AudioMixer mixer{b.clock};
    SpeakerSound speaker{pit, gate, mixer};
    std::shared_ptr<audiotest::Capture> capture = std::make_shared<audiotest::Capture>();
};

TEST(SpeakerSound, ClickIs900HzFor20ms) {
    SpeakerBench s;
    s.b.advance(3 * kMillisecond);
    s.beep(uint16_t(kPitHz / 900), 20 * kMillisecond);
    s.b.advance(10 * kMillisecond);
    s.mixer.flush();
    auto click = audiotest::sounding(s.capture->left);
    ASSERT_TRUE(click);
    EXPECT_NEAR(click->seconds(), 0.020, 0.020 * 0.01);
    EXPECT_NEAR(double(click->first), double(audioFrameAt(3 * kMillisecond)), 1);
    EXPECT_NEAR(audiotest::frequency(s.capture->left, click->first, click->last), 900, 9);
    EXPECT_EQ(s.capture->left, s.capture->right);
}

TEST(SpeakerSound, FrequencyChangesAtTheirVirtualTimes) {
    SpeakerBench s;
    s.beep(uint16_t(kPitHz / 500), 40 * kMillisecond);
    s.beep(uint16_t(kPitHz / 2000), 40 * kMillisecond);
    s.mixer.flush();
    size_t mid = audioFrameAt(40 * kMillisecond);
    EXPECT_NEAR(audiotest::frequency(s.capture->left, 0, mid - 1), 500, 5);
    EXPECT_NEAR(audiotest::frequency(s.capture->left, mid, s.capture->left.size() - 1), 2000, 20);
}

TEST(SpeakerSound, OnlyBothPortBBitsSound) {
    for (uint8_t bits : {0, 1, 2}) {
        SpeakerBench s;
        s.b.ports.out8(pit::kControl, pit::kChannel2SquareWave);
        s.b.ports.out8(pit::kChannel2, 0x00);
        s.b.ports.out8(pit::kChannel2, 0x05);
        s.b.ports.out8(pit::kPortB, bits);
        s.b.advance(20 * kMillisecond);
        s.mixer.flush();
        EXPECT_FALSE(audiotest::sounding(s.capture->left)) << int(bits);
    }
}

// The frames at which the level jumps by more than `jump` from the frame
// before.
std::vector<size_t> jumps(const std::vector<int16_t>& s, int jump) {
    std::vector<size_t> at;
    for (size_t i = 1; i < s.size(); ++i)
        if (std::abs(int(s[i]) - int(s[i - 1])) > jump) at.push_back(i);
    return at;
}

// The classic direct drive: the gate closed and bit 1 toggled by hand. The
// speaker follows channel 2's output AND bit 1, so each toggle is an edge
// at its virtual time in every mode whose output a closed gate leaves
// high; mode 0 holds it low until its count ends, and nothing sounds.
TEST(SpeakerSound, BitOneToggledByHandIsHeardAtEachToggle) {
    const int kStep = int(SpeakerSound::kLevel * 32767 * 0.9);  // from rest to a peak
    for (int mode = 0; mode <= 5; ++mode) {
        SpeakerBench s;
        s.b.ports.out8(pit::kControl, uint8_t(0x80 | 0x30 | (mode << 1)));
        s.b.ports.out8(pit::kChannel2, 0x00);
        s.b.ports.out8(pit::kChannel2, 0xF0);  // a long count: mode 0 stays low throughout
        s.b.ports.out8(pit::kPortB, 0);
        std::vector<Nanos> toggles;
        for (int i = 0; i < 8; ++i) toggles.push_back(5 * kMillisecond + Nanos(i) * 1013 * kMicrosecond + 37 * Nanos(i));
        uint8_t bits = 0;
        for (Nanos t : toggles) {
            s.b.clock.advanceTo(t);
            bits ^= pit::kPortBSpeakerData;
            s.b.ports.out8(pit::kPortB, bits);
        }
        s.b.advance(100 * kMillisecond);
        s.mixer.flush();
        std::vector<size_t> expected;
        // The first toggle moves the cone from rest and is not heard; every
        // later one is heard in the frame that starts at it, and the cone
        // is back at rest kSettle after the last.
        if (mode != 0) {
            for (size_t i = 1; i < toggles.size(); ++i) expected.push_back(audioFrameAt(toggles[i]));
            expected.push_back(audioFrameAt(toggles.back() + SpeakerSound::kSettle));
        }
        EXPECT_EQ(jumps(s.capture->left, kStep), expected) << "mode " << mode;
        EXPECT_FALSE(audiotest::sounding(s.capture->left, 64, audioFrameAt(toggles.back() + SpeakerSound::kSettle) + 1))
            << "mode " << mode << ": the cone comes to rest";
        EXPECT_FALSE(audiotest::sounding(std::vector<int16_t>(s.capture->left.begin(),
                                                              s.capture->left.begin() +
                                                                  std::ptrdiff_t(audioFrameAt(toggles[1])))))
            << "mode " << mode << ": silent before the second toggle";
    }
}

TEST(AudioMixer, NothingIsRenderedWithoutASink) {
    DeviceBench b;
    Pit8254 pit{b.clock, [](bool) {}};
    SpeakerGate gate{b.clock, pit};
    b.ports.claim(pit::kChannel0, 4, &pit);
    b.ports.claim(pit::kPortB, 1, &gate);
    AudioMixer mixer{b.clock};
    SpeakerSound speaker{pit, gate, mixer};
    b.ports.out8(pit::kPortB, pit::kPortBSpeakerOn);
    b.advance(kSecond);
    EXPECT_EQ(b.clock.nextEventTime(), UINT64_MAX) << "no block events either";
    // A sink added later hears from then on.
    auto capture = std::make_shared<audiotest::Capture>();
    mixer.addSink(capture);
    b.advance(10 * kMillisecond);
    mixer.flush();
    EXPECT_EQ(capture->left.size(), audioFrameAt(kSecond + 10 * kMillisecond) - audioFrameAt(kSecond));
}

}  // namespace
}  // namespace vt
