/*
 * Builds the controller test results screen from a gathered AcqRecord as a list of ScreenText
 * entries. The first number of each entry is fixed per block of text, and the second steps down by
 * rows. The left block, from row 9, holds the ROM revision, the self-test results and the two AGC
 * levels. The right block, at 45, holds counters 1 to 7, plus counters 9 and 10 when a Vireo type
 * other than T7200 is given.
 */
#include "diag/vtscope/results_screen.h"

#include <array>

namespace vt::vtscope {

namespace {

std::string romRevision(const AcqRecord& r) {
    auto digit = [](unsigned v) { return char(0x30 + v); };
    // Each value becomes the character 0x30 + v. Without Vireo, ROM values 3 and 1 read "3.1".
    // With Vireo, romFirst 0x21 and romSecond 0x43 read "1.3-2.4": low nibbles first, then high
    // nibbles.
    if (!r.vireo) return {digit(r.romFirst & 0xFF), '.', digit(r.romSecond & 0xFF)};
    return {digit(r.romFirst & 0x0F), '.', digit(r.romSecond & 0x0F), '-', digit((r.romFirst >> 4) & 0x0F), '.',
            digit((r.romSecond >> 4) & 0x0F)};
}

std::string screenDrivers(uint16_t flags) {
    static const std::array<const char*, 8> kFaults = {
        "Passed",           "X-AXIS FAILED",     "Y-AXIS FAILED",     "X RECEIVE FAILED",
        "Y RECEIVE FAILED", "X TRANSMIT FAILED", "Y TRANSMIT FAILED", "NO TOUCHSCREEN"};
    // The low three bits pick one of the eight messages. Bits 0x08 and up are the separate tests
    // listed elsewhere.
    return std::string("Screen Drivers: ") + kFaults[flags & 0x07];
}

std::string gainLevel(uint16_t level) {
    // This shows the top three bits times 5, then the low nine bits. For example, 0x4064 shows as
    // "10:100". Bits 9 to 12 are not shown.
    return std::to_string((level >> 13) * 5) + ":" + std::to_string(level & 0x1FF);
}

}  // namespace

std::vector<ScreenText> resultsScreen(const AcqRecord& r, std::optional<VireoType> vireoType) {
    std::vector<ScreenText> lines;
    lines.push_back({5, 9, "Controller Test Results:"});
    lines.push_back({10, 10, "ROM Revision:   " + romRevision(r)});
    static const std::array<std::pair<const char*, uint16_t>, 5> kTests = {{{"Logic Test:     ", 0x80},
                                                                             {"Register Test:  ", 0x40},
                                                                             {"RAM Test:       ", 0x20},
                                                                             {"ROM Test:       ", 0x10},
                                                                             {"DAC Test:       ", 0x08}}};
    int row = 11;
    for (const auto& [name, bit] : kTests)
        lines.push_back({10, row++, std::string(name) + ((r.selfTestFlags & bit) ? "FAILED" : "Passed")});
    lines.push_back({10, 16, screenDrivers(r.selfTestFlags)});
    lines.push_back({10, 17, "X AGC Level:    " + gainLevel(r.xAgc)});
    lines.push_back({10, 18, "Y AGC Level:    " + gainLevel(r.yAgc)});

    static const std::array<const char*, 7> kCounters = {
        "Ctr 1, Reported:       ", "Ctr 2, Interrupted:    ", "Ctr 3, Incomplete:     ", "Ctr 4, Not Acceptable: ",
        "Ctr 5, Relearned:      ", "Ctr 6, Autosized:      ", "Ctr 7, TouchEvents:    "};
    for (size_t i = 0; i < kCounters.size(); ++i)
        lines.push_back({45, int(10 + i), kCounters[i] + std::to_string(r.counters[i])});
    // Counter 8 is never shown.
    if (vireoType && *vireoType != VireoType::T7200) {
        lines.push_back({45, 17, "Ctr 9, S/N Ratio for X:" + std::to_string(r.counters[8])});
        lines.push_back({45, 18, "Ctr 10,S/N Ratio for Y:" + std::to_string(r.counters[9])});
    }
    return lines;
}

}  // namespace vt::vtscope
