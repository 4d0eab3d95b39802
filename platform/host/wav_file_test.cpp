/*
 * Reads the WAV files back and checks their header fields and interleaved samples. Creation must
 * fail for an empty or unreachable path. A whole PC, with the speaker and a Sound Blaster DMA
 * block playing into the sink, must produce samples at the frames their virtual times give.
 */
#include "platform/host/wav_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bios/speaker_beep.h"
#include "platform/devices/audio_test_support.h"
#include "platform/devices/sound_test_bench.h"
#include "platform/pc/pc.h"

namespace vt {
namespace {

struct WavFile {
    uint32_t riffSize = 0, rate = 0, dataSize = 0;
    uint16_t format = 0, channels = 0, bits = 0;
    std::vector<int16_t> left, right;
};

uint32_t le32(const std::string& b, size_t at) {
    // Little-endian, with the top byte widened before the shift so that it does not shift into the
    // sign bit of an int.
    return uint32_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24);
}
uint16_t le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

WavFile readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile w;
    EXPECT_GE(b.size(), 44u);
    if (b.size() < 44) return w;
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(b.substr(36, 4), "data");
    w.riffSize = le32(b, 4);
    w.format = le16(b, 20);
    w.channels = le16(b, 22);
    w.rate = le32(b, 24);
    w.bits = le16(b, 34);
    w.dataSize = le32(b, 40);
    // The data size must match the bytes after the 44-byte header, which shows that close rewrote
    // the header.
    EXPECT_EQ(w.dataSize, b.size() - 44);
    // Frames are four bytes, left sample then right sample, and a trailing partial frame is
    // skipped.
    for (size_t i = 44; i + 3 < b.size(); i += 4) {
        w.left.push_back(int16_t(le16(b, i)));
        w.right.push_back(int16_t(le16(b, i + 2)));
    }
    return w;
}

struct TempFile {
    // The pid and a per-process counter give each test its own file, which the destructor removes.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("vt_wav_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".wav");
    ~TempFile() { std::filesystem::remove(path); }
    static inline int counter = 0;
};

TEST(WavFileSink, WritesAHeaderAndTheFrames) {
    TempFile f;
    std::string error;
    {
        // The sink is destroyed at the end of this block, so its destructor's close completes the
        // file before it is read.
        auto sink = WavFileSink::create(f.path.string(), error);
        ASSERT_TRUE(sink) << error;
        const int16_t frames[] = {1, -1, 32767, -32768, 0, 300};
        sink->play(frames);
        EXPECT_EQ(sink->framesWritten(), 3u);
    }
    WavFile w = readWav(f.path);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, kAudioRate);
    EXPECT_EQ(w.bits, 16);
    // 36 header bytes plus 3 frames of 4 bytes each give 48.
    EXPECT_EQ(w.riffSize, 36u + 12u);
    EXPECT_EQ(w.left, (std::vector<int16_t>{1, 32767, 0}));
    EXPECT_EQ(w.right, (std::vector<int16_t>{-1, -32768, 300}));
}

TEST(WavFileSink, RefusesWhatCannotBeWritten) {
    std::string error;
    EXPECT_FALSE(WavFileSink::create("", error));
    // The missing directory makes OutputFile::create fail, and its reason is passed on unchanged.
    EXPECT_FALSE(WavFileSink::create("/nonexistent-dir/x.wav", error));
    EXPECT_EQ(error, "No such file or directory") << "the reason, as every output gives it";
}

// The whole PC in fast mode: the speaker's click and a DSP block land in
// the file at their virtual times, and the file ends at the machine's now.
TEST(WavFileSink, HoldsWhatThePcPlayedSampleAccurately) {
    TempFile f;
    Nanos clickAt = 0, blockAt = 0, end = 0;
    constexpr uint32_t kSamples = 1111;  // 100 ms at 11.1 kHz
    {
        Pc pc{MachineProfile{}};
        ASSERT_EQ(pc.error(), "");
        std::string error;
        std::shared_ptr<AudioSink> sink = WavFileSink::create(f.path.string(), error);
        ASSERT_TRUE(sink) << error;
        pc.audio().addSink(sink);
        Machine& m = pc.machine();
        m.delay(7 * kMillisecond);
        clickAt = m.now() + 4 * kMicrosecond;  // after the three timer writes and the port 61h read
        // A divisor of kPitHz / 900 sets the speaker tone to about 900 Hz for 20 ms.
        speakerBeep(m, uint16_t(kPitHz / 900), 20 * kMillisecond);
        m.delay(30 * kMillisecond);
        // Unsigned 8-bit samples alternating every 10 samples between 0x30 and 0xD0 give a square
        // wave with a 20-sample period.
        for (uint32_t i = 0; i < kSamples; ++i) m.mem().wr8(0x20000 + i, (i / 10) % 2 ? 0x30 : 0xD0);
        const uint16_t base = SoundBlasterSettings{}.base;
        // The DSP reset sequence writes 1, waits, writes 0, waits, and then the data port must
        // read the ready byte.
        m.out8(uint16_t(base + sb::kReset), 1);
        m.delay(kMillisecond);
        m.out8(uint16_t(base + sb::kReset), 0);
        m.delay(kMillisecond);
        ASSERT_EQ(m.in8(uint16_t(base + sb::kReadData)), sb::kReady);
        // A time constant of 166 means 256 - 166 = 90 us per sample, so the block lasts 1111 * 90
        // us, about 100 ms.
        audiotest::playDspBlock([&](uint16_t p, uint8_t v) { m.out8(p, v); }, SoundBlasterSettings{}, 0x20000, kSamples,
                                166);
        blockAt = m.now();
        m.delay(200 * kMillisecond);
        end = m.now();
    }
    WavFile w = readWav(f.path);
    // The file holds every frame up to the machine's time at the end, including the silence.
    EXPECT_EQ(w.left.size(), audioFrameAt(end));
    auto click = audiotest::sounding(w.left);
    ASSERT_TRUE(click);
    EXPECT_NEAR(double(click->first), double(audioFrameAt(clickAt)), 1);
    // Cutting the samples 25 ms after the click starts keeps the 20 ms click apart from the later
    // DSP block.
    size_t gap = audioFrameAt(clickAt + 25 * kMillisecond);
    auto clickOnly = audiotest::sounding(std::vector<int16_t>(w.left.begin(), w.left.begin() + std::ptrdiff_t(gap)));
    ASSERT_TRUE(clickOnly);
    EXPECT_NEAR(clickOnly->seconds(), 0.020, 0.0002);
    EXPECT_NEAR(audiotest::frequency(w.left, clickOnly->first, clickOnly->last), 900, 9);

    auto block = audiotest::sounding(w.left, 64, gap);
    ASSERT_TRUE(block);
    EXPECT_NEAR(double(block->first), double(audioFrameAt(blockAt)), 1);
    EXPECT_NEAR(block->seconds(), kSamples * 90e-6, 2.0 / kAudioRate);
    // A 20-sample period at 90 us per sample gives 1e6 / 90 / 20, about 555.6 Hz, checked to
    // within 1%.
    EXPECT_NEAR(audiotest::frequency(w.left, block->first, block->last), 1e6 / 90 / 20, 1e6 / 90 / 20 * 0.01);
}

}  // namespace
}  // namespace vt
