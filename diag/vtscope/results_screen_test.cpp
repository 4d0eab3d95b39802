// The results screen: the texts and places of the ROM revision, the
// self-tests, the screen drivers, the gain levels and the counters.
#include "diag/vtscope/results_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vt::vtscope {
namespace {

// The text shown at (col, row), or nothing.
std::optional<std::string> textAt(const std::vector<ScreenText>& lines, int col, int row) {
    // A second text at the same place fails the current test, but the search goes on and the later
    // text is returned, so overlapping lines are reported rather than hidden.
    std::optional<std::string> found;
    for (const ScreenText& t : lines)
        if (t.col == col && t.row == row) {
            EXPECT_FALSE(found.has_value()) << "two texts at " << col << ", " << row;
            found = t.text;
        }
    return found;
}

// Each case sets only selfTestFlags. Bits 80h to 08h each mark one self-test as failed, and the
// low values 01h to 06h pick a named screen-driver failure. 0Fh sets the DAC bit and shows NO
// TOUCHSCREEN. 0xFF00 passes everything, so only the low byte is read.
TEST(ResultsScreenTest, SelfTestsAndScreenDriversByFlag) {
    struct Case {
        uint16_t flags;
        const char* failed;  // the self-tests that fail, as their rows' initials
        const char* drivers;
    };
    const Case cases[] = {
        {0x00, "", "Screen Drivers: Passed"},
        {0x80, "L", "Screen Drivers: Passed"},
        {0x40, "G", "Screen Drivers: Passed"},
        {0x20, "M", "Screen Drivers: Passed"},
        {0x10, "O", "Screen Drivers: Passed"},
        {0x08, "D", "Screen Drivers: Passed"},
        {0xF8, "LGMOD", "Screen Drivers: Passed"},
        {0x01, "", "Screen Drivers: X-AXIS FAILED"},
        {0x02, "", "Screen Drivers: Y-AXIS FAILED"},
        {0x03, "", "Screen Drivers: X RECEIVE FAILED"},
        {0x04, "", "Screen Drivers: Y RECEIVE FAILED"},
        {0x05, "", "Screen Drivers: X TRANSMIT FAILED"},
        {0x06, "", "Screen Drivers: Y TRANSMIT FAILED"},
        {0x0F, "D", "Screen Drivers: NO TOUCHSCREEN"},
        {0xFF00, "", "Screen Drivers: Passed"},  // only the low byte's bits count
    };
    struct Test {
        char initial;
        int row;
        const char* label;
    };
    // Each label is 16 characters wide, so the verdict starts at column 26 of rows 11 to 15.
    const Test tests[] = {{'L', 11, "Logic Test:     "},
                          {'G', 12, "Register Test:  "},
                          {'M', 13, "RAM Test:       "},
                          {'O', 14, "ROM Test:       "},
                          {'D', 15, "DAC Test:       "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        AcqRecord r;
        r.selfTestFlags = c.flags;
        // No Vireo type is given because the self-test and driver lines do not depend on it.
        auto lines = resultsScreen(r, std::nullopt);
        for (const Test& t : tests) {
            // A test should read FAILED exactly when its initial appears in the case's string, for
            // example 'L' and 'D' in "LGMOD".
            bool failed = std::string(c.failed).find(t.initial) != std::string::npos;
            EXPECT_EQ(textAt(lines, 10, t.row), std::string(t.label) + (failed ? "FAILED" : "Passed"));
        }
        EXPECT_EQ(textAt(lines, 10, 16), c.drivers);
    }
}

TEST(ResultsScreenTest, RomRevisionByProtocol) {
    struct Case {
        bool vireo;
        uint16_t first, second;
        const char* shown;
    };
    // For Vireo, each byte's low nibble comes before its high nibble: 12h and 34h give 2.4-1.3.
    // Each digit is '0' plus the nibble, so 0Ah shows ':'. The older protocol prints each value
    // the same way, so 10 also gives ':'.
    const Case cases[] = {
        {true, 0x12, 0x34, "ROM Revision:   2.4-1.3"},
        {true, 0x05, 0x0A, "ROM Revision:   5.:-0.0"},
        {false, 4, 2, "ROM Revision:   4.2"},
        {false, 1, 10, "ROM Revision:   1.:"},
    };
    for (const Case& c : cases) {
        AcqRecord r;
        r.vireo = c.vireo;
        r.romFirst = c.first;
        r.romSecond = c.second;
        EXPECT_EQ(textAt(resultsScreen(r, std::nullopt), 10, 10), c.shown);
    }
}

TEST(ResultsScreenTest, GainLevels) {
    struct Case {
        uint16_t level;
        const char* shown;
    };
    // A level shows its top three bits times 5, a colon, then its low nine bits. E1FFh gives
    // 7*5=35 and 1FFh=511. In 4E10h, bits 9 to 12 are set but ignored: the top bits give 2*5=10
    // and the low nine give 010h=16.
    const Case cases[] = {{0x0000, "0:0"}, {0x01FF, "0:511"}, {0x2000, "5:0"}, {0xE1FF, "35:511"}, {0x4E10, "10:16"}};
    for (const Case& c : cases) {
        AcqRecord r;
        r.xAgc = c.level;
        // Y differs from X in its top and bottom bits, so an X and Y swap would change the
        // expected text.
        r.yAgc = uint16_t(c.level ^ 0x2001);
        auto lines = resultsScreen(r, std::nullopt);
        EXPECT_EQ(textAt(lines, 10, 17), std::string("X AGC Level:    ") + c.shown);
        std::string y = std::to_string((r.yAgc >> 13) * 5) + ":" + std::to_string(r.yAgc & 0x1FF);
        EXPECT_EQ(textAt(lines, 10, 18), "Y AGC Level:    " + y);
    }
}

TEST(ResultsScreenTest, CountersAndTheSignalToNoiseRatiosByType) {
    AcqRecord r;
    // Counter i holds 1000*(i+1)+i, so every value is distinct: index 8 is 9008 and index 9 is
    // 10009, which must appear as the S/N ratios. Counter 0 is set to 65535 to check that the full
    // unsigned range prints.
    for (size_t i = 0; i < r.counters.size(); ++i) r.counters[i] = uint16_t(1000 * (i + 1) + i);
    r.counters[0] = 65535;
    const char* const labels[] = {"Ctr 1, Reported:       ", "Ctr 2, Interrupted:    ", "Ctr 3, Incomplete:     ",
                                  "Ctr 4, Not Acceptable: ", "Ctr 5, Relearned:      ", "Ctr 6, Autosized:      ",
                                  "Ctr 7, TouchEvents:    "};
    struct Case {
        std::optional<VireoType> type;
        bool ratios;
    };
    // Only the T7210, T7210B and T7100S show the two S/N ratio rows; the T7200 and the older
    // protocol do not.
    const Case cases[] = {{VireoType::T7210, true},
                          {VireoType::T7210B, true},
                          {VireoType::T7100S, true},
                          {VireoType::T7200, false},
                          {std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? int(*c.type) : -1);
        auto lines = resultsScreen(r, c.type);
        EXPECT_EQ(textAt(lines, 5, 9), "Controller Test Results:");
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(textAt(lines, 45, 10 + i), labels[i] + std::to_string(r.counters[size_t(i)]));
        EXPECT_EQ(textAt(lines, 45, 10), "Ctr 1, Reported:       65535");
        if (c.ratios) {
            EXPECT_EQ(textAt(lines, 45, 17), "Ctr 9, S/N Ratio for X:9008");
            EXPECT_EQ(textAt(lines, 45, 18), "Ctr 10,S/N Ratio for Y:10009");
        } else {
            EXPECT_FALSE(textAt(lines, 45, 17).has_value());
            EXPECT_FALSE(textAt(lines, 45, 18).has_value());
        }
        // The 17 lines are the title, ROM revision, five self-tests, screen drivers, two gain
        // levels and seven counters.
        EXPECT_EQ(lines.size(), 17u + (c.ratios ? 2 : 0));
    }
}

}  // namespace
}  // namespace vt::vtscope
