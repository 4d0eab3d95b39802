// The wave-data file VTSCOPE saves (.ACQ): everything one run gathered, in
// a 3105-byte little-endian record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vt::vtscope {

// One received wave: the first and second value of samples 1 to 499 (index
// 0 is sample 1). Only the low byte of a reported value is kept.
struct Wave {
    static constexpr int kMaxSamples = 499;
    std::array<uint8_t, kMaxSamples> first{}, second{};
    int samples = 0;  // stored so far

    // Sample `samples + 1`; further samples of a full wave are dropped.
    void add(uint16_t a, uint16_t b);
};

struct AcqRecord {
    static constexpr size_t kBytes = 3105;

    std::string date;  // "MM/DD/YY"
    std::string time;  // "HH:MM:SS"
    std::array<Wave, 3> waves;  // A, B, C
    uint16_t xAgc = 0, yAgc = 0;
    std::array<uint16_t, 7> p{};   // P3 to P9
    std::array<uint16_t, 10> q{};  // Q1 to Q10
    uint16_t romFirst = 0, romSecond = 0;
    uint16_t selfTestFlags = 0;
    uint16_t selfTestSecond = 99;  // the older protocol's second self-test value
    bool bus = false;
    bool vireo = false;
    std::array<uint16_t, 10> counters{};
    bool headerFilled = false;  // format bytes, identification, date and time set

    uint16_t p7() const { return p[4]; }
    std::vector<uint8_t> bytes() const;
};

// The run's date and time as the record keeps them: MM/DD/YY (the year's
// last two digits) and HH:MM:SS, each field two digits and limited to its
// largest value.
std::string recordDate(int year, int month, int day);
std::string recordTime(int hours, int minutes, int seconds);

}  // namespace vt::vtscope
