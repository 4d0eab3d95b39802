// The sound data as built: voice files and the instrument bank that parse
// as their formats say, and the bank read into the sorted instrument list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "demo/framework/sound/instrument_bank.h"
#include "demo/framework/sound/sound_files.h"

namespace vt::vtshow {
namespace {

uint32_t get16(std::span<const uint8_t> b, size_t at) { return b[at] | b[at + 1] << 8; }
// Adds the third byte as bits 16 to 23. The voice block's length is a 24-bit number.
uint32_t get24(std::span<const uint8_t> b, size_t at) { return get16(b, at) | uint32_t(b[at + 2]) << 16; }

// Exactly eight names in this order. Effect n's file is the (n + 1)th entry because the bank comes
// first.
TEST(SoundFiles, AreTheBankAndTheSevenVoiceFiles) {
    std::vector<std::string> names;
    for (const DataFile& f : soundFiles()) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"VTSHOW.BNK", "EFFECT1.VOC", "EFFECT2.VOC", "EFFECT3.VOC",
                                               "EFFECT4.VOC", "EFFECT5.VOC", "EFFECT6.VOC", "EFFECT7.VOC"}));
}

TEST(SoundFiles, VoiceFilesHoldOneSoundBlockOfTheirSamples) {
    struct Case {
        uint32_t samples;
        uint8_t timeConstant;
    };
    // The sample count and time constant of each effect, as built. By the rate formula the sound
    // test uses, 1e6 / (256 - t), 166 gives about 11111 Hz and 165 about 10989 Hz.
    const Case cases[kEffects] = {{779, 166}, {972, 166}, {625, 166}, {1164, 166}, {690, 166}, {2376, 165}, {1050, 165}};
    for (int n = 1; n <= kEffects; ++n) {
        SCOPED_TRACE(n);
        std::span<const uint8_t> f = kEffectFiles[n - 1].bytes;
        const Case& c = cases[n - 1];
        // Header 1Ah, block header 4, time constant and pack byte 2, the samples, then one
        // terminator byte. For effect 1 that is 26 + 4 + 2 + 779 + 1 = 812 bytes, so the file
        // holds one sound block and nothing else.
        ASSERT_EQ(f.size(), 0x1Au + 4 + 2 + c.samples + 1);
        EXPECT_EQ(std::string(f.begin(), f.begin() + 20), std::string("Creative Voice File\x1A", 20));
        EXPECT_EQ(get16(f, 0x14), 0x1Au) << "first block";
        EXPECT_EQ(get16(f, 0x16), 0x010Au) << "version 1.10";
        // ~010Ah is FEF5h, and FEF5h + 1234h, kept to 16 bits, gives 1129h, the value the format
        // header asserts.
        EXPECT_EQ(get16(f, 0x18), (~0x010Au + 0x1234u) & 0xFFFF) << "check word";
        EXPECT_EQ(f[0x1A], 1) << "sound data";
        // The block length counts the time constant and pack byte as well as the samples, so
        // effect 1 claims 781.
        EXPECT_EQ(get24(f, 0x1B), c.samples + 2);
        EXPECT_EQ(f[0x1E], c.timeConstant);
        EXPECT_EQ(f[0x1F], 0) << "8-bit unsigned";
        EXPECT_EQ(f.back(), 0) << "terminator";
        // The samples start at 20h, which is 1Ah + 4 + 2.
        auto samples = f.subspan(0x20, c.samples);
        auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        // Unsigned 8-bit silence is 128. A swing of more than 60 between the lowest and highest
        // sample counts as audible, and both ends stay within 2 of rest so the effect starts and
        // stops without a click.
        EXPECT_GT(*high - *low, 60) << "audible";
        EXPECT_NEAR(samples.front(), 128, 2) << "starts at rest";
        EXPECT_NEAR(samples.back(), 128, 2) << "ends at rest";
    }
}

TEST(SoundFiles, BankHasItsHeaderAndFourNamedInstruments) {
    std::span<const uint8_t> b = kBankFile.bytes;
    // The bank header is 28 bytes, so every header field read below lies inside it.
    ASSERT_GE(b.size(), 28u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 8), "ADLIB-");
    EXPECT_EQ(get16(b, 8), 4u) << "used";
    EXPECT_EQ(get16(b, 10), 32u) << "slots";
    // Each 32-bit offset is read as two 16-bit halves, the low half first.
    uint32_t names = get16(b, 12) | get16(b, 14) << 16, data = get16(b, 16) | get16(b, 18) << 16;
    // These bounds let the loop below read all 32 twelve-byte name records, and let 32 thirty-byte
    // instrument records fit in the file.
    ASSERT_LE(names + 32 * 12, data);
    ASSERT_LE(data + 32 * 30, b.size());
    std::vector<std::string> used;
    // Byte 2 of a name record is the used flag and the name starts at byte 3. Reading it as a C
    // string depends on the zero padding inside the record.
    for (uint32_t i = 0; i < 32; ++i)
        if (b[names + i * 12 + 2]) used.push_back(reinterpret_cast<const char*>(&b[names + i * 12 + 3]));
    // Sorted so the check does not depend on which slots the generator used.
    std::sort(used.begin(), used.end());
    EXPECT_EQ(used, (std::vector<std::string>{"BEEP", "BELLS", "MACHINE", "PIANO"}));
}

// Each name is taken up to its first zero byte.
std::vector<std::string> namesOf(const InstrumentList& list) {
    std::vector<std::string> names;
    for (const Instrument& in : list) names.emplace_back(in.name.data());
    return names;
}

TEST(InstrumentBank, LoadsTheUsedInstrumentsSortedAndOnce) {
    InstrumentList list;
    loadBank(kBankFile.bytes, list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"BEEP", "BELLS", "MACHINE", "PIANO"}));
    // Each name leads to its own record: BEEP sustains, BELLS adds its operators.
    EXPECT_EQ(findInstrument(list, instrumentName("beep"))->carrier[bnk::kEnvelopeType], 1);
    // BELLS' modulator connection is 0, so its operators add. PIANO's is 1, frequency modulation.
    // Both names are matched regardless of case.
    EXPECT_EQ(findInstrument(list, instrumentName("Bells"))->modulator[bnk::kConnection], 0);
    EXPECT_EQ(findInstrument(list, instrumentName("PIANO"))->modulator[bnk::kConnection], 1);
    // A name that is not in the list gives a null pointer.
    EXPECT_EQ(findInstrument(list, instrumentName("ORGAN")), nullptr);

    // A second bank adds only names the list lacks; a fifth record in use
    // that repeats "PIANO" is not added again.
    std::vector<uint8_t> more(kBankFile.bytes.begin(), kBankFile.bytes.end());
    uint32_t names = get16(more, 12);
    // Two more records are marked used, so the used count goes from 4 to 6.
    more[8] = 6;
    // Writes one name record: the low byte of the data index, the used flag, then the name
    // zero-padded over bytes 3 to 11.
    auto name = [&](int slot, const char* text, uint8_t index) {
        uint8_t* r = &more[names + size_t(slot) * 12];
        r[0] = index, r[2] = 1;
        std::fill(r + 3, r + 12, 0);
        std::copy(text, text + std::strlen(text), r + 3);
    };
    // Slot 4 repeats PIANO but points at data record 1, so if it replaced the earlier entry the
    // modulator checked below would differ.
    name(4, "PIANO", 1);
    name(5, "ZITHER", 0);
    Instrument piano = *findInstrument(list, instrumentName("PIANO"));
    loadBank(more, list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"BEEP", "BELLS", "MACHINE", "PIANO", "ZITHER"}));
    // The PIANO already in the list is kept and the duplicate is ignored.
    EXPECT_EQ(findInstrument(list, instrumentName("PIANO"))->modulator, piano.modulator);

    InstrumentList none;
    // With one signature byte changed, loadBank adds nothing even to an empty list.
    more[2] = 'X';
    loadBank(more, none);
    EXPECT_TRUE(none.empty()) << "no signature, no instruments";
}

TEST(InstrumentBank, NamesAreUpperCaseEightCharactersZeroPadded) {
    EXPECT_EQ(instrumentName("piano"), (InstrumentName{'P', 'I', 'A', 'N', 'O', 0, 0, 0, 0}));
    // Names are cut to eight characters and the ninth byte stays zero: "harpsichord" becomes
    // HARPSICH.
    EXPECT_EQ(instrumentName("harpsichord"), (InstrumentName{'H', 'A', 'R', 'P', 'S', 'I', 'C', 'H', 0}));
}

TEST(InstrumentBank, RegisterImagePacksTheOperatorFields) {
    Instrument in;
    // key-scale level, multiple, feedback, attack, sustain level, envelope
    // type, decay, release, total level, AM, vibrato, KSR, connection
    in.modulator = {2, 5, 6, 12, 7, 1, 3, 9, 33, 1, 0, 1, 1};
    in.carrier = {1, 15, 0, 4, 2, 0, 11, 1, 60, 0, 1, 0, 0};
    in.modulatorWave = 3;
    in.carrierWave = 1;
    RegisterImage r = registerImage(in);
    // The modulator has AM, envelope type and KSR set and multiple 5, which gives B5h. The carrier
    // at r[1] has only vibrato with multiple 15, which gives 4Fh.
    EXPECT_EQ(r[0], 0x80 | 0x20 | 0x10 | 5);  // AM, sustain, KSR, multiple
    EXPECT_EQ(r[1], 0x40 | 15);               // vibrato, multiple
    // Key-scale level goes in the top two bits, above the 6-bit total level.
    EXPECT_EQ(r[2], 2 << 6 | 33);
    EXPECT_EQ(r[3], 1 << 6 | 60);
    // Attack in the high nibble and decay in the low one: modulator 12 and 3 give C3h, carrier 4
    // and 11 give 4Bh.
    EXPECT_EQ(r[4], 0xC3);
    EXPECT_EQ(r[5], 0x4B);
    // Sustain level in the high nibble, release in the low one: 7 and 9 give 79h, and 2 and 1 give
    // 21h.
    EXPECT_EQ(r[6], 0x79);
    EXPECT_EQ(r[7], 0x21);
    EXPECT_EQ(r[8], 3);
    EXPECT_EQ(r[9], 1);
    // Feedback is shifted left by one. Bit 0 is the inverse of the modulator's connection field,
    // so connection 1 (frequency modulation) leaves it clear.
    EXPECT_EQ(r[10], 6 * 2 + 0) << "frequency modulation: connection bit clear";
    in.modulator[bnk::kConnection] = 0;
    EXPECT_EQ(registerImage(in)[10], 6 * 2 + 1) << "additive";
}

}  // namespace
}  // namespace vt::vtshow
