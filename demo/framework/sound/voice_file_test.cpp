// Reading a voice file's sound block: the samples and time constant of a
// well-formed block, nothing for a block that is short, of another type,
// empty or longer than the file or one DMA transfer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "demo/framework/sound/sound_formats.h"
#include "demo/framework/sound/voice_file.h"

namespace vt::vtshow {
namespace {

// A header, then a block of `type` claiming `length` bytes, holding the
// time constant, the pack byte and `samples` samples.
std::vector<uint8_t> voiceFile(uint8_t type, uint32_t length, size_t samples) {
    std::vector<uint8_t> f(voc::kHeaderSize, 0);
    f.insert(f.end(), {type, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 0xA6, voc::kPack8Bit});
    for (size_t i = 0; i < samples; ++i) f.push_back(uint8_t(i * 7));
    return f;
}

TEST(VoiceFile, AWellFormedBlockGivesItsSamplesAndTimeConstant) {
    auto f = voiceFile(voc::kSoundData, 2 + 300, 300);
    auto v = voiceSamples(f);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->timeConstant, 0xA6);
    ASSERT_EQ(v->samples.size(), 300u);
    EXPECT_EQ(v->samples.data(), f.data() + voc::kHeaderSize + 6);
    EXPECT_EQ(v->samples[299], uint8_t(299 * 7));
    // A block shorter than the file: only its own samples.
    EXPECT_EQ(voiceSamples(voiceFile(voc::kSoundData, 2 + 10, 300))->samples.size(), 10u);
}

TEST(VoiceFile, AMalformedBlockGivesNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    auto cut = voiceFile(voc::kSoundData, 2 + 300, 300);
    cut.resize(voc::kHeaderSize + 5);
    const Case cases[] = {
        {"no block header", std::vector<uint8_t>(voc::kHeaderSize, 0)},
        {"cut inside the block header", cut},
        {"another block type", voiceFile(voc::kTerminator, 2 + 300, 300)},
        {"no sample", voiceFile(voc::kSoundData, 2, 0)},
        {"a length below its prefix", voiceFile(voc::kSoundData, 1, 10)},
        {"longer than the file", voiceFile(voc::kSoundData, 2 + 301, 300)},
        {"more than one DMA transfer", voiceFile(voc::kSoundData, 2 + 0x10000, 0x10000)},
        {"a 24-bit length near its top", voiceFile(voc::kSoundData, 0xFFFFFF, 10)},
    };
    for (const Case& c : cases) EXPECT_FALSE(voiceSamples(c.file)) << c.what;
}

}  // namespace
}  // namespace vt::vtshow
