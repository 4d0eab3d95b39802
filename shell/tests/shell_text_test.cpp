// The interpreter's text rules that need no machine: FOR's parts, the
// prompt's codes, dates and times, and 8.3 names.
#include <gtest/gtest.h>

#include "shell/clock_text.h"
#include "shell/file_names.h"
#include "shell/for_loop.h"
#include "shell/prompt_text.h"

namespace vt {
namespace {

// Items in the set are split on commas, semicolons, equals signs and spaces. IN may touch the
// parenthesis, and surrounding spaces are dropped except after the command. An empty set still
// parses.
TEST(ForLoop, ParsesTheVariableTheSetAndTheCommand) {
    struct Case {
        const char* rest;
        char variable;
        std::vector<std::string> items;
        const char* command;
    } cases[] = {
        {"%F IN (*.TXT) DO TYPE %F", 'F', {"*.TXT"}, "TYPE %F"},
        {"%x in (a,b;c=d  e) do echo %x", 'x', {"a", "b", "c", "d", "e"}, "echo %x"},
        {"%x IN(one two) DO ECHO %x", 'x', {"one", "two"}, "ECHO %x"},
        {"  %v   IN   ( C:\\*.C )   DO   DEL %v  ", 'v', {"C:\\*.C"}, "DEL %v  "},
        {"%x IN () DO ECHO never", 'x', {}, "ECHO never"},
    };
    for (auto& c : cases) {
        auto loop = parseFor(c.rest);
        ASSERT_TRUE(loop) << c.rest;
        EXPECT_EQ(loop->variable, c.variable) << c.rest;
        EXPECT_EQ(loop->items, c.items) << c.rest;
        EXPECT_EQ(loop->command, c.command) << c.rest;
    }
    // Each bad case breaks one part: the variable must be % plus one character, IN and DO must be
    // whole words, the set needs both parentheses, and DO needs a command.
    for (const char* bad : {"", "F IN (a) DO X", "%FF IN (a) DO X", "%F (a) DO X", "%F IN a DO X", "%F IN (a DO X",
                            "%F IN (a) X", "%F IN (a) DO", "%F IN (a) DONE", "%F INTO (a) DO X"})
        EXPECT_FALSE(parseFor(bad)) << bad;
}

TEST(ForLoop, SubstitutesTheVariableAsWritten) {
    // Only the exact case of the letter is replaced, so %F stays; a % with no matching letter
    // after it is left as it is.
    EXPECT_EQ(substituteForVariable("COPY %f %f.BAK %F", 'f', "A.TXT"), "COPY A.TXT A.TXT.BAK %F");
    EXPECT_EQ(substituteForVariable("ECHO 100%", 'x', "1"), "ECHO 100%");
}

TEST(Prompt, EveryCodeShowsItsText) {
    // The facts are, in order, the current directory, the drive letter, the date, the time and the
    // version text, which the codes below pick out.
    PromptFacts facts{"C:\\TOUCH", 'C', "Tue 03-05-1996", "13:45:07.12", "VT-DOS Version 6.22"};
    struct Case {
        const char* format;
        const char* shown;
    } cases[] = {
        {"$P$G", "C:\\TOUCH>"},
        {"$n$g", "C>"},
        {"[$D $T]$_$V$G", "[Tue 03-05-1996 13:45:07.12]\r\nVT-DOS Version 6.22>"},
        {"$L$B$Q$$", "<|=$"},
        {"$E[1m$H", "\x1B[1m\b \b"},
        {"plain text", "plain text"},
        {"$X$", ""},  // an unknown code and a lone $ show nothing
    };
    // Codes match in either case: $n is the drive letter, $_ a CR LF, $E the escape byte, and $H a
    // backspace erased with a space.
    for (auto& c : cases) EXPECT_EQ(expandPrompt(c.format, facts), c.shown) << c.format;
}

TEST(ClockText, DatesAndTimesAsShown) {
    // The last field, 2, gives the weekday, shown as Tue. The hour is padded with a space, not a
    // zero.
    EXPECT_EQ(dateText({1996, 3, 5, 2}), "Tue 03-05-1996");
    EXPECT_EQ(timeText({13, 45, 7, 12}), "13:45:07.12");
    EXPECT_EQ(timeText({9, 5, 0, 0}), " 9:05:00.00");
    struct Case {
        ClockTime t;
        const char* shown;
    } twelve[] = {{{0, 5, 0, 0}, "12:05:00.00a"}, {{11, 59, 59, 99}, "11:59:59.99a"},
                  {{12, 0, 0, 0}, "12:00:00.00p"}, {{13, 45, 7, 12}, " 1:45:07.12p"}};
    // In the twelve-hour form, hour 0 shows as 12a, hour 12 as 12p and hour 13 as 1p.
    for (auto& c : twelve) EXPECT_EQ(timeText12(c.t), c.shown);
}

// Two-digit years map 80 to 99 onto 1980 to 1999 and the rest onto the 2000s, so 79 gives 2079.
// Years outside 1980 to 2099 are refused, and so is a fifth year digit.
TEST(ClockText, DatesAsDateTakesThem) {
    struct Case {
        const char* text;
        std::optional<std::tuple<int, int, int>> ymd;
    } cases[] = {
        {"3-5-96", std::make_tuple(1996, 3, 5)},   {"03/05/1996", std::make_tuple(1996, 3, 5)},
        {"12.31.79", std::make_tuple(2079, 12, 31)}, {" 1-1-80 ", std::make_tuple(1980, 1, 1)},
        {"2-29-2000", std::make_tuple(2000, 2, 29)}, {"13-1-96", std::nullopt},
        {"1-32-96", std::nullopt},  {"1-1-1979", std::nullopt}, {"1-1-2100", std::nullopt},
        {"1-1", std::nullopt},      {"1-1-96-1", std::nullopt}, {"a-1-96", std::nullopt},
        {"1--96", std::nullopt},    {"", std::nullopt},         {"1-1-19960", std::nullopt},
    };
    for (auto& c : cases) {
        auto d = parseDate(c.text);
        EXPECT_EQ(d.has_value(), c.ymd.has_value()) << c.text;
        if (d && c.ymd) {
            EXPECT_EQ(std::make_tuple(d->year, d->month, d->day), *c.ymd) << c.text;
        }
    }
}

// A p suffix adds 12 to hours 1 to 11, and 12a becomes hour 0, while a suffix on 13 or 0 is
// refused. Dots also separate the fields.
TEST(ClockText, TimesAsTimeTakesThem) {
    struct Case {
        const char* text;
        std::optional<std::tuple<int, int, int, int>> hmsh;
    } cases[] = {
        {"13", std::make_tuple(13, 0, 0, 0)},
        {"13:45", std::make_tuple(13, 45, 0, 0)},
        {"1:45:07.12", std::make_tuple(1, 45, 7, 12)},
        {"1:45p", std::make_tuple(13, 45, 0, 0)},
        {"12:30a", std::make_tuple(0, 30, 0, 0)},
        {"12:30 PM", std::make_tuple(12, 30, 0, 0)},
        {"11.15.30", std::make_tuple(11, 15, 30, 0)},
        {"24:00", std::nullopt},
        {"13:45p", std::nullopt},
        {"0:00a", std::nullopt},
        {"1:60", std::nullopt},
        {"1:2:3:4:5", std::nullopt},
        {"noon", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& c : cases) {
        auto t = parseTime(c.text);
        EXPECT_EQ(t.has_value(), c.hmsh.has_value()) << c.text;
        if (t && c.hmsh) {
            EXPECT_EQ(std::make_tuple(t->hour, t->minute, t->second, t->hundredths), *c.hmsh) << c.text;
        }
    }
}

TEST(FileNames, FcbFormAndTheQuestionBeforeDeletingAll) {
    // The name is padded to 8 characters and the extension to 3 with spaces, and both are
    // upper-cased. A * fills the rest of its field with ?, and longer parts are cut: LONGERNAME
    // becomes LONGERNA and TEXT becomes TEX.
    EXPECT_EQ(fcbForm("read*.?"), "READ?????  ");
    EXPECT_EQ(fcbForm("A.C"), "A       C  ");
    EXPECT_EQ(fcbForm("LONGERNAME.TEXT"), "LONGERNATEX");
    for (const char* all : {"*.*", "????????.???", "C:\\DIR\\*.*", "D:*.*"}) EXPECT_TRUE(namesEveryFile(all)) << all;
    for (const char* some : {"*", "*.TXT", "A*.*", "C:\\DIR\\*.C", "????????"})
        EXPECT_FALSE(namesEveryFile(some)) << some;
}

TEST(FileNames, RenameKeepsWhatTheNewPatternLeavesOpen) {
    struct Case {
        const char* name;
        const char* pattern;
        const char* renamed;
    } cases[] = {
        {"FOO.C", "*.BAK", "FOO.BAK"},         {"REPORT.TXT", "*.", "REPORT"},
        {"A1.TXT", "B?.*", "B1.TXT"},          {"LETTER.DOC", "NOTE.*", "NOTE.DOC"},
        {"README", "*.OLD", "README.OLD"},     {"DATA.123", "???X.???", "DATX.123"},
        {"X.TXT", "NEWNAME.TXT", "NEWNAME.TXT"},
    };
    for (auto& c : cases) EXPECT_EQ(renamedName(c.name, c.pattern), c.renamed) << c.name << " " << c.pattern;
    // The directory part runs through the last backslash or the drive colon, and it is empty for a
    // bare name.
    EXPECT_EQ(directoryPart("C:\\DIR\\*.TXT"), "C:\\DIR\\");
    EXPECT_EQ(directoryPart("A:X"), "A:");
    EXPECT_EQ(directoryPart("X.TXT"), "");
}

}  // namespace
}  // namespace vt
