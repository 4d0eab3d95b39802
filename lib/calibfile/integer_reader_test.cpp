// The calibration file's readers: the integer reading rule and its end
// tests, and the start-up reading of one slot per video mode.
#include "lib/calibfile/integer_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/calibfile/mode_slots.h"

namespace vt::calibfile {
namespace {

TEST(CalibrationFileFormat, IntegerReadingRule) {
    struct Case {
        std::string text;
        std::vector<int16_t> values;
        int error;
    };
    const Case cases[] = {
        {" 18\t705\r\n3641", {18, 705, 3641, 0}, 0},   // any control character separates; the end reads 0
        {"+5 -12 007", {5, -12, 7}, 0},
        {"32768 65537 -32769", {-32768, 1, 32767}, 0},  // only the low 16 bits count
        {"4\x1A 5", {4, 0}, 0},                         // Ctrl-Z ends the file
        {"12a", {0}, kInvalidNumber},
        {"- 3", {0}, kInvalidNumber},
        {"99999999999", {0}, kInvalidNumber},       // beyond 32 bits
    };
    // Each case reads exactly as many values as it lists, so the trailing 0 in the first case is a
    // read past the end of the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IntegerReader in(c.text);
        std::vector<int16_t> got;
        for (size_t i = 0; i < c.values.size(); ++i) got.push_back(in.next());
        EXPECT_EQ(got, c.values);
        // The error is checked only after every read, and since next never clears it, it shows
        // whether any one read failed. "- 3" fails on the lone "-" token, and "99999999999" fails
        // because its digits pass INT32_MAX + 1.
        EXPECT_EQ(in.error(), c.error);
    }
}

TEST(CalibrationFileFormat, EndTestsAndLineSkipping) {
    // After the 1, the first skipLine passes " 2 junk\r\n" and leaves "  \r\n", a Ctrl-Z and a 7.
    // The second skipLine stops on the Ctrl-Z, so the 7 is never reached.
    IntegerReader in("1 2 junk\r\n  \r\n\x1A 7");
    EXPECT_FALSE(in.strictEnd());
    EXPECT_EQ(in.next(), 1);
    in.skipLine();
    EXPECT_FALSE(in.strictEnd());  // a blank line is still something
    EXPECT_TRUE(in.blankEnd());    // ... but nothing but blanks before the Ctrl-Z
    in.skipLine();
    EXPECT_TRUE(in.strictEnd());
}

TEST(CalibrationFileModeSlots, RecordsReplaceTheirModesSlotsTheLastOneWinning) {
    // Slot i belongs to modes[i]. Modes 4 and 19 get no record in any case, so their slots keep
    // the driver range.
    const uint16_t modes[] = {3, 4, 18, 19};
    const Range driver{1, 2, 3, 4, 5, 6};
    const Range r3{705, 3641, 3412, 841, 1, 15}, r18a{10, 20, 30, 40, 1, 15}, r18b{11, 21, 31, 41, 1, 15};
    struct Case {
        const char* what;
        std::string text;
        SlotsOutcome outcome;
        std::array<Range, 4> slots;
    };
    const Case cases[] = {
        {"an empty file", "", SlotsOutcome::Read, {driver, driver, driver, driver}},
        {"two records of mode 18 and one of 257",
         "  3  705 3641 3412  841    1   15\r\n 18 10 20 30 40 1 15\r\n257 0 0 0 0 1 1\r\n 18 11 21 31 41 1 15\r\n",
         SlotsOutcome::Read, {r3, driver, r18b, driver}},
        {"a record split over two lines, no line end at the end", " 18 10 20\r\n30 40 1 15", SlotsOutcome::Read,
         {driver, driver, r18a, driver}},
        {"an empty last line", " 18 10 20 30 40 1 15\r\n\r\n", SlotsOutcome::Read, {driver, driver, r18a, driver}},
        {"ends inside a record", " 3 705 3641 3412 841 1 15\r\n 18 10 20\r\n", SlotsOutcome::EndsInRecord,
         {r3, driver, driver, driver}},
        {"a token that is not a number", " 3 705 x 3412 841 1 15\r\n", SlotsOutcome::BadNumber,
         {driver, driver, driver, driver}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from driver ranges, so the expected slots show only what the file
        // changed.
        std::array<Range, 4> slots{driver, driver, driver, driver};
        EXPECT_EQ(readModeSlots(c.text, modes, slots), c.outcome);
        EXPECT_EQ(slots, c.slots);
    }
}

}  // namespace
}  // namespace vt::calibfile
