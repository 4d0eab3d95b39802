// What the simulated acoustic-wave (Orvata) controllers measure, as their
// diagnostic commands report it: the two automatic gain levels, the
// parameters P3 to P9 and Q1 to Q10, the event counters and three received
// waves. The Vireo controllers (serial 7100, 7200, 7210, 7210B) and the older
// protocol's 730 and 731 report the same data, each in its own encoding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt::acoustic {

struct Sample {
    uint16_t first = 0, second = 0;
    bool operator==(const Sample&) const = default;
};

struct Diagnostics {
    uint16_t xAgc = 0, yAgc = 0;
    std::array<uint16_t, 7> p{};          // P3 to P9
    std::array<uint16_t, 10> counters{};  // Ctr 1 to Ctr 10
    std::array<uint16_t, 10> q{};         // Q1 to Q10
    std::array<std::vector<Sample>, 3> waves;  // A, B, C
};

// The data every simulated controller reports, with waves of `waveSamples`
// samples each. No sample pairs two values of 255, so no 8-bit list ends
// early on a value that looks like its end marker.
Diagnostics diagnostics(int waveSamples);

// The serial number bytes a 7100S reports in its "U" reply (bytes 3 to 7).
constexpr std::array<uint8_t, 5> kSerialNumber = {0x12, 0x34, 0x56, 0x78, 0x9A};

}  // namespace vt::acoustic
