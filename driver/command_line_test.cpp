// VTDRVR's command line: the <Info> rules per connection, every flag's
// limits and error word, comments, letter case, blanks and number bases.
#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace vt::vtdrvr {
namespace {

// What an install tail must parse to, field by field.
struct InfoCase {
    const char* tail;
    uint16_t controller;
    uint16_t comPort;
    uint16_t basePort;
    uint8_t irq;
    uint16_t baudRate;
};

// Covers the default IRQs for COM1 and COM2, explicit IRQs, the module COM 0 with nothing after
// it, and hex bus ports with blanks and tabs around the commas. It also covers the bare Micro
// Channel number, and tails cut short by a comment or a carriage return.
const InfoCase kInstalls[] = {
    {"7210,1,9600", 7210, 1, 0x3F8, 4, 9600},
    {"7210,2,1200", 7210, 2, 0x2F8, 3, 1200},
    {"7210,3,9600,11", 7210, 3, 0x3E8, 11, 9600},
    {"7100,4,38400,5", 7100, 4, 0x2E8, 5, 38400},
    {"615,1,110,15", 615, 1, 0x3F8, 15, 110},
    {"7302,0", 7302, 0, 0, 0, 0},
    {"  7601 , 288 ,\t5", 7601, 0xFFFF, 0x288, 5, 0},
    {"7601,3f8,2", 7601, 0xFFFF, 0x3F8, 2, 0},
    {"7201,100,7", 7201, 0xFFFF, 0x100, 7, 0},
    {"616,2A0,5", 616, 0xFFFF, 0x2A0, 5, 0},
    {"7535,3E0,3", 7535, 0xFFFF, 0x3E0, 3, 0},
    {"7702", 7702, 0xFFFF, 0, 0, 0},
    {"7410,1,9600 -c705,3641,3412,841,1,15 ; touch screen", 7410, 1, 0x3F8, 4, 9600},
    {"630,1,9600\r-x", 630, 1, 0x3F8, 4, 9600},
};

// Each tail must parse without an error word, as an install, with all five connection fields
// matching.
TEST(CommandLine, InfoGivesTheControllerAndItsConnection) {
    for (const auto& c : kInstalls) {
        SCOPED_TRACE(c.tail);
        auto parsed = parseCommandLine(c.tail);
        ASSERT_EQ(parsed.errorWord, "");
        EXPECT_EQ(parsed.line.action, Action::Install);
        EXPECT_EQ(parsed.line.controller, c.controller);
        EXPECT_EQ(parsed.line.comPort, c.comPort);
        EXPECT_EQ(parsed.line.basePort, c.basePort);
        EXPECT_EQ(parsed.line.irq, c.irq);
        EXPECT_EQ(parsed.line.baudRate, c.baudRate);
    }
}

// A tail and the error word its first fault must report.
struct ErrorCase {
    const char* tail;
    const char* errorWord;
};

// Some words come from an earlier check: "7702 -x" reports "flag" because removal refuses <Info>.
// "7210 1,9600" reports "syntax" because a comma is expected after the controller. A lone trailing
// minus reads NUL as the flag letter.
const ErrorCase kErrors[] = {
    {"7210,3,9600", "interrupt (IRQ)"},
    {"7210,4,9600,0", "interrupt (IRQ)"},
    {"7210,1,9600,16", "interrupt (IRQ)"},
    {"7210,1,9600,", "interrupt (IRQ)"},
    {"7210,5,9600", "COM port"},
    {"7210,,9600", "COM port"},
    {"7210,1,9601", "baud rate"},
    {"7210,1", "syntax"},
    {"7210", "syntax"},
    {"7210 1,9600", "syntax"},
    {"7210,1,9600 x", "syntax"},
    {"7210,1,9600 -b5 5", "syntax"},
    {"7211,1,9600", "controller"},
    {"COM1", "controller"},
    {"7601,284,5", "Base I/O Port"},
    {"7601,F8,5", "Base I/O Port"},
    {"7601,400,5", "Base I/O Port"},
    {"616,288,5", "Base I/O Port"},
    {"616,3F0,5", "Base I/O Port"},
    {"7601,300,8", "interrupt (IRQ)"},
    {"7601,300,1", "interrupt (IRQ)"},
    {"7601,300", "syntax"},
    {"7702 -q", "flag"},
    {"7702 -x", "flag"},
    {"7410,1,9600 -c-5,3641,3412,841,1,15", "calibration range"},
    {"-c705,3641,3412,841,1", "calibration range"},
    {"-r-5,639,0,479,1", "translation range"},
    {"-r-5,639,0,479,1,x", "translation range"},
    {"-b2", "buffer size flag"},
    {"-b1001", "buffer size flag"},
    {"-b", "buffer size flag"},
    {"-i2F", "software interrupt flag"},
    {"-i100", "software interrupt flag"},
    {"-w501", "wait time flag"},
    {"-m200", "mode flag"},
    {"-s", "XY swap flag"},
    {"-s1", "XY swap flag"},
    {"-p*", "program setup flag"},
    {"-f", "FIFO flag"},
    {"-w0 -", "flag"},
};

// Only the first fault counts, because Reader keeps the first word it is given.
TEST(CommandLine, EachFaultNamesItsErrorWord) {
    for (const auto& c : kErrors) {
        SCOPED_TRACE(c.tail);
        EXPECT_EQ(parseCommandLine(c.tail).errorWord, c.errorWord);
    }
}

// Blank, comment-only and CR-first tails never reach a word, and -h in either case wins even after
// valid info.
TEST(CommandLine, NothingOrOnlyACommentOrHelpAsksForTheQuickReference) {
    for (const char* tail : {"", "  \t", "; comment", "\r7210,1,9600", "-h", "7210,1,9600 -H"}) {
        SCOPED_TRACE(tail);
        auto parsed = parseCommandLine(tail);
        EXPECT_TRUE(parsed.valid());
        EXPECT_EQ(parsed.line.action, Action::QuickReference);
    }
}

// Defaults are left untouched without flags, and updatesFlags stays false because no optional is
// set.
TEST(CommandLine, DefaultsHoldWhenNoFlagIsGiven) {
    CommandLine line = parseCommandLine("7210,1,9600").line;
    EXPECT_EQ(line.bufferSize, 5);
    EXPECT_EQ(line.interrupt, 0x65);
    EXPECT_TRUE(line.fifoAllowed);
    EXPECT_TRUE(line.programSetup);
    EXPECT_FALSE(line.mode || line.waitTime || line.calibration || line.translation || line.xySwap);
    EXPECT_FALSE(line.updatesFlags());
}

// The adjacent literals join into "-B1000". A later -b3 overrides it, and the "x" after the
// semicolon is never read.
TEST(CommandLine, FlagsTakeTheirArgumentsInAnyCaseWithBlanksBetween) {
    auto parsed = parseCommandLine(" 7702 -C705,3641,3412,841,1,255 - r -5 , 639,0,479,1,15\t-S+ -p- -F- -"
                                   "B1000 -i 6a -M1fF -w 0 -b3;x");
    ASSERT_EQ(parsed.errorWord, "");
    const CommandLine& line = parsed.line;
    EXPECT_EQ(line.calibration, (RangeWords{705, 3641, 3412, 841, 1, 255}));
    EXPECT_EQ(line.translation, (RangeWords{-5, 639, 0, 479, 1, 15}));
    EXPECT_EQ(line.xySwap, true);
    EXPECT_FALSE(line.programSetup);
    EXPECT_FALSE(line.fifoAllowed);
    EXPECT_EQ(line.bufferSize, 3);  // the last -b wins
    EXPECT_EQ(line.interrupt, 0x6A);
    EXPECT_EQ(line.mode, 0x1FF);
    EXPECT_EQ(line.waitTime, 0);
    EXPECT_TRUE(line.updatesFlags());
}

struct ActionCase {
    const char* tail;
    Action action;
    bool updatesFlags;
};

// Only mode, wait time, the two ranges and XY swap count as updates. -p, -b, -f and -i never do.
// "-s-" and "-m0" count because presence is tested, not value.
const ActionCase kActions[] = {
    {"-w0", Action::Update, true},
    {"-p+", Action::Update, false},
    {"-b1000 -f- -i60", Action::Update, false},
    {"-s-", Action::Update, true},
    {"-m0", Action::Update, true},
    {"-x", Action::Remove, false},
    {"-X -i60 ; extract", Action::Remove, false},
    {"7302,0", Action::Install, false},
};

// Each flags-only tail must parse cleanly to its action and update state.
TEST(CommandLine, FlagsAloneUpdateOrRemove) {
    for (const auto& c : kActions) {
        SCOPED_TRACE(c.tail);
        auto parsed = parseCommandLine(c.tail);
        ASSERT_EQ(parsed.errorWord, "");
        EXPECT_EQ(parsed.line.action, c.action);
        EXPECT_EQ(parsed.line.updatesFlags(), c.updatesFlags);
    }
}

TEST(CommandLine, NumbersAccumulateInSixteenBits) {
    // 65536 + 500 wraps to 500; 10000h + 65h wraps to 65h.
    EXPECT_EQ(parseCommandLine("-w66036").line.waitTime, 500);
    EXPECT_EQ(parseCommandLine("-i10065").line.interrupt, 0x65);
    // 32768 negates to 8000h, which reads back as -32768. An unsigned 65535 in a signed range
    // comes back as -1.
    EXPECT_EQ(parseCommandLine("-r-32768,32767,0,0,0,65535").line.translation,
              (RangeWords{-32768, 32767, 0, 0, 0, -1}));
}

}  // namespace
}  // namespace vt::vtdrvr
