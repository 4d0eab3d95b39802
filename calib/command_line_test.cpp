/*
 * Tests the command-line parser end to end: each case passes a whole command tail through
 * SplitParameters and ParseFlags, with file existence answered by a single accepted name. The
 * cases cover flag letters and signs, file name completion after -s+ and -u+, the -c and -p
 * arguments, the message of each refusal, and the leading-digit number readers.
 */
#include "calib/command_line.h"

#include <gtest/gtest.h>

namespace vt::vtalign {
namespace {

ParseResult parse(const std::string& tail, const std::string& existing = "VTPOINTS.CAL") {
    // Only a name equal to `existing` counts as present, so an empty `existing` makes the default
    // file missing.
    return ParseFlags(SplitParameters(tail), [&](const std::string& name) { return name == existing; });
}

TEST(CommandLineTest, ModesSignsAndNames) {
    ParseResult r = parse("-m3,13 -s+ -U- -q -i60 -I65");
    ASSERT_FALSE(r.usage) << r.message;
    EXPECT_TRUE(r.flags.batch);
    EXPECT_EQ(r.flags.modeList, (std::vector<int>{0x03, 0x13}));
    EXPECT_EQ(r.flags.save, Choice::Yes);
    EXPECT_EQ(r.flags.update, Choice::No);
    EXPECT_TRUE(r.flags.quick);
    EXPECT_EQ(r.flags.interrupt, 0x65);  // the last -i counts
    EXPECT_TRUE(r.flags.calibrationFile.empty());

    EXPECT_EQ(parse("-m").flags.modeList, (std::vector<int>{0}));
    // A trailing comma ends the first list, and 999 is read as hex.
    EXPECT_EQ(parse("-m12, -m999").flags.modeList, (std::vector<int>{0x12, 0x999}));
    EXPECT_EQ(parse("\t-s-\t").flags.save, Choice::No);
}

TEST(CommandLineTest, FileNamesAfterThePlusWithOrWithoutTheComma) {
    struct Case {
        const char* tail;
        const char* calibrationFile;
        const char* batchBase;
    };
    // With no default directory for -s, a name that has a full stop is kept as typed; -u+ alone
    // sets the choice but leaves batchBase empty.
    for (const Case& c : {Case{"-s+C:\\TOUCH", "C:\\TOUCH\\VTPOINTS.CAL", ""},
                          Case{"-s+,C:\\TOUCH", "C:\\TOUCH\\VTPOINTS.CAL", ""},
                          Case{"-s+,POINTS.DAT", "POINTS.DAT", ""}, Case{"-u+D:", "", "D:\\AUTOEXEC."},
                          Case{"-u+,BOOT.BAT", "", "C:\\BOOT."}, Case{"-u+,C:\\DOS\\START.BAT", "", "C:\\DOS\\START."},
                          Case{"-u+C:\\DOS.OLD\\AUTOEXEC.BAT", "", "C:\\DOS.OLD\\AUTOEXEC."},
                          Case{"-u+,C:\\DOS.OLD\\AUTOEXEC", "", "C:\\DOS.OLD\\AUTOEXEC."},
                          Case{"-u+", "", ""}}) {
        ParseResult r = parse(c.tail);
        SCOPED_TRACE(c.tail);
        ASSERT_FALSE(r.usage) << r.message;
        EXPECT_EQ(r.flags.calibrationFile, c.calibrationFile);
        EXPECT_EQ(r.flags.batchBase, c.batchBase);
    }
}

TEST(CommandLineTest, FromFileAndProprietary) {
    ParseResult r = parse("-c10");
    ASSERT_FALSE(r.usage) << r.message;
    EXPECT_TRUE(r.flags.fromFile);
    EXPECT_EQ(r.flags.fromFileMode, 0x10);
    EXPECT_EQ(r.flags.fromFileName, "VTPOINTS.CAL");
    // The completed name C:\TOUCH\VTPOINTS.CAL is made the one existing file, so the existence
    // check passes.
    r = parse("-c101,C:\\TOUCH", "C:\\TOUCH\\VTPOINTS.CAL");
    ASSERT_FALSE(r.usage) << r.message;
    EXPECT_EQ(r.flags.fromFileMode, 0x101);
    EXPECT_EQ(r.flags.fromFileName, "C:\\TOUCH\\VTPOINTS.CAL");
    // A comma at the end names no file.
    EXPECT_EQ(parse("-c3,").flags.fromFileName, "VTPOINTS.CAL");
    // 0x1FF is the highest mode accepted.
    EXPECT_EQ(parse("-c1FF").flags.fromFileMode, 0x1FF);

    r = parse("-m12 -p54,132,43");
    ASSERT_FALSE(r.usage);
    EXPECT_TRUE(r.flags.proprietary);
    EXPECT_EQ(r.flags.proprietaryMode, 0x54);
    EXPECT_EQ(r.flags.proprietaryColumns, 132);
    EXPECT_EQ(r.flags.proprietaryRows, 43);
    // -p appends its mode after the -m modes.
    EXPECT_EQ(r.flags.modeList, (std::vector<int>{0x12, 0x54}));
}

TEST(CommandLineTest, RefusalsEndWithTheUsagePages) {
    struct Case {
        const char* tail;
        const char* message;
    };
    // An empty message means the usage pages follow with no line before them.
    for (const Case& c : {Case{"m3", "Flag syntax error."}, Case{"-m3 /s+", "Flag syntax error."},
                          Case{"-s", "Flag syntax error."}, Case{"-u*", "Flag syntax error."}, Case{"-x", ""},
                          Case{"-", ""}, Case{"-c", ""},
                          Case{"-c200", "Invalid video mode - 0200h."},
                          Case{"-c12,NONE.CAL", "Could not find file - NONE.CAL"},
                          Case{"-c12", "Could not find file - VTPOINTS.CAL"},
                          Case{"-c12,AB:X.CAL", "Syntax error in specified calibration file path - AB:X.CAL"},
                          Case{"-s+AB:X.CAL", "Syntax error in specified calibration file path - AB:X.CAL"},
                          Case{"-u+AB:X.BAT", "Syntax error in specified AUTOEXEC file path - AB:X.BAT"}}) {
        // Only -c12 runs with no existing file, so its default name is reported missing.
        ParseResult r = parse(c.tail, std::string(c.tail) == "-c12" ? "" : "VTPOINTS.CAL");
        SCOPED_TRACE(c.tail);
        EXPECT_TRUE(r.usage);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(CommandLineTest, NumbersAreTheirLeadingDigits) {
    EXPECT_EQ(leadingHex("1aZ"), 0x1A);
    EXPECT_EQ(leadingHex("x1"), 0);
    EXPECT_EQ(leadingHex("12345"), 0x2345);  // 16 bits
    EXPECT_EQ(leadingDecimal("132,43"), 132);
    EXPECT_EQ(leadingDecimal(""), 0);
}

}  // namespace
}  // namespace vt::vtalign
