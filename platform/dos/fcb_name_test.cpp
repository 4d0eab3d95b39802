/*
 * Checks parse against a table of texts, flags and prior FCB contents, and parseTail against whole
 * command tails, with a drive predicate under which only A:, C: and D: exist. Each parse case
 * starts from a head built by headOf and then compares AL, the count consumed, the drive byte and
 * the eleven name bytes.
 */
#include "platform/dos/fcb_name.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vt::fcbname {
namespace {

// Drives A: (a diskette drive), C: and D: are there.
bool drives(int d) { return d == 0 || d == 2 || d == 3; }

// Builds a starting or expected head: the drive byte, then eleven name-and-extension bytes copied
// verbatim, so `eleven` must hold at least 11 characters; the last four bytes stay zero, which is
// also what parse must leave there.
FcbHead headOf(uint8_t drive, const char* eleven) {
    FcbHead h{};
    h[0] = drive;
    std::memcpy(&h[1], eleven, 11);
    return h;
}

// driveBefore and before give the FCB's state going in; drive, fields, al and consumed give what
// parse must leave or return.
struct ParseCase {
    const char* text;
    uint8_t flags;
    const char* before;  // the FCB's name fields before the parse
    uint8_t driveBefore;
    uint8_t drive;
    const char* fields;
    uint8_t al;
    size_t consumed;
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, FillsTheFieldsAndSaysWhatItSaw) {
    const ParseCase& c = GetParam();
    FcbHead h = headOf(c.driveBefore, c.before);
    // Nonzero bytes here show that parse clears the current block and record size itself rather
    // than inheriting the zeros headOf wrote.
    h[12] = h[13] = h[14] = h[15] = 0x55;
    std::string text = c.text;
    auto res = parse(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), c.flags, h, drives);
    EXPECT_EQ(res.al, c.al);
    EXPECT_EQ(res.consumed, c.consumed);
    EXPECT_EQ(h[0], c.drive);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[1]), 11), c.fields);
    EXPECT_EQ(h[12] | h[13] | h[14] | h[15], 0) << "the current block and record size are cleared";
}

// In "c:foo.txt rest", C gives 'C' - '@' = 3 and drives(2) is true, so AL stays 0, and the scan
// stops at the blank after TXT, after 9 characters. In "longername.text" the name keeps LONGERNA,
// takes but drops ME, and the extension keeps TEX and drops the final T, 15 characters in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parse,
    ::testing::Values(
        ParseCase{"foo.txt", 0, "XXXXXXXXYYY", 9, 0, "FOO     TXT", 0x00, 7},
        ParseCase{"c:foo.txt rest", 0, "XXXXXXXXYYY", 0, 3, "FOO     TXT", 0x00, 9},
        ParseCase{"  \tb:x", 0, "XXXXXXXXYYY", 0, 2, "X          ", 0xFF, 6},         // B: is not there
        ParseCase{"*.c", 0, "           ", 0, 0, "????????C  ", 0x01, 3},
        ParseCase{"a?c.*", 0, "           ", 0, 0, "A?C     ???", 0x01, 5},
        ParseCase{"longername.text", 0, "           ", 0, 0, "LONGERNATEX", 0x00, 15},  // extra letters are taken
        ParseCase{",foo", 1, "           ", 0, 0, "FOO        ", 0x00, 4},          // one separator skipped
        ParseCase{",foo", 0, "           ", 0, 0, "           ", 0x00, 0},          // not skipped: nothing
        ParseCase{" ; foo", 1, "           ", 0, 0, "FOO        ", 0x00, 6},
        ParseCase{"", 0x0E, "OLDNAMEXOLD", 4, 4, "OLDNAMEXOLD", 0x00, 0},           // everything kept
        ParseCase{".bak", 0x04, "OLDNAMEXOLD", 0, 0, "OLDNAMEXBAK", 0x00, 4},       // the name kept
        ParseCase{"new.", 0x08, "OLDNAMEXOLD", 0, 0, "NEW        ", 0x00, 4},       // a dot blanks the extension
        ParseCase{"new", 0x08, "OLDNAMEXOLD", 0, 0, "NEW     OLD", 0x00, 3},        // no dot keeps it
        ParseCase{"d:", 0x02, "           ", 1, 4, "           ", 0x00, 2},
        ParseCase{"foo/x", 0, "           ", 0, 0, "FOO        ", 0x00, 3},         // a switch ends the name
        ParseCase{"\x84t.c", 0, "           ", 0, 0, "\x8eT      C  ", 0x00, 4}));  // code page 437's upper case

// In " /W B:" the slash starts the first parameter, and parse stops at it, so the first FCB stays
// blank; B: is absent, so FFh lands in the high byte. In " Q:X", Q gives drive 17 and drives(16)
// is false, so FFh is the low byte.
TEST(ParseTail, TheFirstTwoParametersAndTheirDrivesValidity) {
    struct Case {
        const char* tail;
        FcbHead first, second;
        uint16_t ax;
    } cases[] = {
        {" A:FOO.TXT B:BAR.DAT", headOf(1, "FOO     TXT"), headOf(2, "BAR     DAT"), 0xFF00},
        {"  c:one,d:two", headOf(3, "ONE        "), headOf(4, "TWO        "), 0x0000},
        {" /W B:", headOf(0, "           "), headOf(2, "           "), 0xFF00},
        {"", headOf(0, "           "), headOf(0, "           "), 0x0000},
        {" Q:X", headOf(17, "X          "), headOf(0, "           "), 0x00FF},
    };
    // Each tail is copied into a std::string so the span carries its length; the empty tail finds
    // no parameter starts, and both FCBs are parsed from an empty span.
    for (const auto& c : cases) {
        std::string tail = c.tail;
        auto res = parseTail(std::span(reinterpret_cast<const uint8_t*>(tail.data()), tail.size()), drives);
        EXPECT_EQ(res.first, c.first) << c.tail;
        EXPECT_EQ(res.second, c.second) << c.tail;
        EXPECT_EQ(res.ax, c.ax) << c.tail;
    }
}

}  // namespace
}  // namespace vt::fcbname
