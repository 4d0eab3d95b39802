// The tests' ear: tones found for as long as they sound, square waves
// like the speaker's, other pitches and silence not taken for them, and
// the WAV files vtpc writes read back.
#include "tests/support/tone_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace vt::testing {
namespace {

constexpr int kRate = 44100;

// `ms` of a wave at `hz` (a sine, or a square of the same amplitude).
void append(Recording& r, double hz, int ms, bool square, double amplitude = 8000) {
    const int n = kRate * ms / 1000;
    const size_t start = r.mono.size();
    for (int i = 0; i < n; ++i) {
        const double s = std::sin(2 * M_PI * hz * double(start + size_t(i)) / kRate);
        r.mono.push_back(int16_t(amplitude * (square ? (s >= 0 ? 1 : -1) : s)));
    }
}

TEST(ToneProbe, MeasuresHowLongEachToneSounds) {
    Recording r{kRate, {}};
    append(r, 1500, 300, true);
    append(r, 0, 200, false, 0);   // silence
    append(r, 900, 100, true);     // the touch click's pitch
    append(r, 1100, 250, false);
    struct Case {
        double hz;
        int ms;
    } const cases[] = {{1500, 300}, {900, 100}, {1100, 250}, {2000, 0}, {1300, 0}};
    for (const Case& c : cases) EXPECT_NEAR(toneMilliseconds(r, c.hz), c.ms, 10) << c.hz << " Hz";
}

TEST(ToneProbe, NoiseIsNoTone) {
    Recording r{kRate, {}};
    uint32_t seed = 1;
    for (int i = 0; i < kRate / 2; ++i) {
        seed = seed * 1103515245 + 12345;
        r.mono.push_back(int16_t((seed >> 16) % 16000) - 8000);
    }
    EXPECT_EQ(toneMilliseconds(r, 1500), 0);
}

TEST(ToneProbe, ReadsStereoWavFilesAndRefusesOthers) {
    const std::string path = ::testing::TempDir() + "tone_probe.wav";
    {
        std::ofstream out(path, std::ios::binary);
        const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const int frames = kRate / 10;
        out << "RIFF";
        u32(36 + frames * 4);
        out << "WAVEfmt ";
        u32(16), u16(1), u16(2), u32(kRate), u32(kRate * 4), u16(4), u16(16);
        out << "data";
        u32(frames * 4);
        for (int i = 0; i < frames; ++i) {
            const int16_t s = int16_t(8000 * std::sin(2 * M_PI * 1500 * i / kRate));
            u16(uint16_t(s)), u16(uint16_t(s));
        }
    }
    std::string error;
    const auto r = readWav(path, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->rate, kRate);
    EXPECT_EQ(r->mono.size(), size_t(kRate / 10));
    EXPECT_EQ(toneMilliseconds(*r, 1500), 100);
    std::ofstream(path, std::ios::binary) << "RIFF1234WAVEjunk";
    EXPECT_FALSE(readWav(path, error));
    EXPECT_FALSE(readWav(path + ".none", error));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace vt::testing
