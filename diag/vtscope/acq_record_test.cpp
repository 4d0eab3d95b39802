// The .ACQ record: every field at its offset and size, zero padding between
// them, waves cut at 499 samples, and the date and time as the record keeps
// them.
#include "diag/vtscope/acq_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vt::vtscope {
namespace {

uint16_t wordAt(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A length byte, the text and zeros up to the field's size.
std::vector<uint8_t> textField(const std::string& text, size_t size) {
    std::vector<uint8_t> field(size, 0);
    field[0] = uint8_t(text.size());
    for (size_t i = 0; i < text.size(); ++i) field[1 + i] = uint8_t(text[i]);
    return field;
}

// Samples whose values tell the wave, the half and the sample apart; only
// their low bytes can be stored.
uint16_t firstValue(size_t wave, int k) { return uint16_t(0x0F00 + wave * 64 + unsigned(k)); }
uint16_t secondValue(size_t wave, int k) { return uint16_t(0xF000 + 128 + wave * 32 + unsigned(k) % 97); }

// A record as one run of gathering leaves it, with a distinct value in
// every word.
AcqRecord gathered(int samplesPerWave) {
    AcqRecord r;
    r.date = recordDate(1996, 5, 14);
    r.time = recordTime(10, 20, 30);
    r.headerFilled = true;
    for (size_t w = 0; w < r.waves.size(); ++w)
        for (int k = 1; k <= samplesPerWave; ++k) r.waves[w].add(firstValue(w, k), secondValue(w, k));
    r.xAgc = 0x1201;
    r.yAgc = 0x1302;
    for (size_t i = 0; i < r.p.size(); ++i) r.p[i] = uint16_t(0x2103 + 0x101 * i);    // P3 to P9
    for (size_t i = 0; i < r.q.size(); ++i) r.q[i] = uint16_t(0x3104 + 0x101 * i);    // Q1 to Q10
    for (size_t i = 0; i < r.counters.size(); ++i) r.counters[i] = uint16_t(0x4105 + 0x101 * i);
    r.romFirst = 0x0532;
    r.romSecond = 0x0641;
    r.selfTestFlags = 0x07A8;
    r.selfTestSecond = 0x08B9;
    r.bus = true;
    r.vireo = true;
    return r;
}

TEST(AcqRecordTest, EveryFieldAtItsOffset) {
    AcqRecord r = gathered(Wave::kMaxSamples);
    std::vector<uint8_t> b = r.bytes();
    ASSERT_EQ(b.size(), 3105u);

    EXPECT_EQ(b[0], 2) << "record format";
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 2, b.begin() + 18), textField("0000", 16));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 18, b.begin() + 27), textField("05/14/96", 9));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 27, b.begin() + 36), textField("10:20:30", 9));
    EXPECT_EQ(b[36], 1) << "P7 is not 0";

    const size_t firstAt[3] = {36, 1036, 2036}, secondAt[3] = {536, 1536, 2536};
    for (size_t w = 0; w < 3; ++w) {
        SCOPED_TRACE("wave " + std::string(1, char('A' + w)));
        for (int k = 1; k <= Wave::kMaxSamples; ++k) {
            ASSERT_EQ(b[firstAt[w] + size_t(k)], uint8_t(firstValue(w, k))) << "first value of sample " << k;
            ASSERT_EQ(b[secondAt[w] + size_t(k)], uint8_t(secondValue(w, k))) << "second value of sample " << k;
        }
        EXPECT_EQ(b[secondAt[w]], 0) << "the unused byte before the second values";
    }
    EXPECT_EQ(b[3036], 0);

    struct Word {
        size_t at;
        uint16_t value;
        const char* name;
    };
    const Word words[] = {
        {3037, 0x1201, "X AGC"}, {3039, 0x1302, "Y AGC"}, {3041, 0x2103, "P3"},   {3043, 0x2204, "P4"},
        {3045, 0x2305, "P5"},    {3047, 0x2406, "P6"},    {3049, 0x2507, "P7"},   {3051, 0x2608, "P8"},
        {3073, 0x0532, "ROM first"}, {3075, 0x0641, "ROM second"}, {3077, 0x07A8, "self-test flags"},
        {3079, 0x08B9, "second self-test value"}, {3081, 0x2709, "P9"},
    };
    for (const Word& w : words) EXPECT_EQ(wordAt(b, w.at), w.value) << w.name << " at " << w.at;
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(wordAt(b, 3053 + 2 * i), uint16_t(0x3104 + 0x101 * i)) << "Q" << i + 1;
        EXPECT_EQ(wordAt(b, 3085 + 2 * i), uint16_t(0x4105 + 0x101 * i)) << "Ctr " << i + 1;
    }
    EXPECT_EQ(b[3083], 1) << "bus";
    EXPECT_EQ(b[3084], 1) << "Vireo";
}

TEST(AcqRecordTest, ShortWavesLeaveTheRestOfTheirFieldsZero) {
    std::vector<uint8_t> b = gathered(3).bytes();
    for (size_t start : {36u, 536u, 1036u, 1536u, 2036u, 2536u})
        for (size_t at = start + 4; at < start + 500; ++at) ASSERT_EQ(b[at], 0) << "offset " << at;
    EXPECT_EQ(b[37], uint8_t(firstValue(0, 1)));
    EXPECT_EQ(b[2539], uint8_t(secondValue(2, 3)));
}

TEST(AcqRecordTest, SamplesBeyond499AreDropped) {
    // Sample 500 of wave A's first values would land on 536, sample 500 of
    // its second values on 1036 (wave B's first byte).
    AcqRecord r = gathered(0);
    for (int k = 1; k <= 600; ++k) r.waves[0].add(0xEE, 0xDD);
    EXPECT_EQ(r.waves[0].samples, Wave::kMaxSamples);
    std::vector<uint8_t> b = r.bytes();
    EXPECT_EQ(b[36 + 499], 0xEE);
    EXPECT_EQ(b[536], 0);
    EXPECT_EQ(b[536 + 499], 0xDD);
    EXPECT_EQ(b[1036], 0);
    EXPECT_EQ(b[1037], 0);
}

TEST(AcqRecordTest, FlagAndInterfaceBytesFollowTheirSettings) {
    AcqRecord r = gathered(1);
    r.p[4] = 0;  // P7
    r.bus = false;
    r.vireo = false;
    std::vector<uint8_t> b = r.bytes();
    EXPECT_EQ(b[36], 0);
    EXPECT_EQ(b[3083], 0);
    EXPECT_EQ(b[3084], 0);
    r.p[4] = 0x0100;  // a low byte of 0 still counts
    EXPECT_EQ(r.bytes()[36], 1);
}

TEST(AcqRecordTest, DateAndTimeFields) {
    struct Case {
        int year, month, day;
        const char* date;
    };
    const Case dates[] = {
        {1996, 5, 14, "05/14/96"}, {1999, 12, 31, "12/31/99"}, {2000, 1, 1, "01/01/00"}, {2026, 2, 9, "02/09/26"},
        {1996, 13, 32, "12/31/96"},
    };
    for (const Case& c : dates) EXPECT_EQ(recordDate(c.year, c.month, c.day), c.date) << c.year << "-" << c.month;

    struct Clock {
        int h, m, s;
        const char* time;
    };
    const Clock times[] = {{0, 0, 0, "00:00:00"}, {9, 5, 7, "09:05:07"}, {23, 59, 59, "23:59:59"}, {24, 60, 99, "23:59:59"}};
    for (const Clock& c : times) EXPECT_EQ(recordTime(c.h, c.m, c.s), c.time) << c.h << ":" << c.m << ":" << c.s;
}

}  // namespace
}  // namespace vt::vtscope
