/*
 * Tests the command-line helpers against tables of inputs and expected results. It covers
 * batch-line expansion of %n parameters and %NAME% variables, splitting the command word from its
 * argument, the interpreter's tail switches, IF clauses and the file names tried when searching
 * for a program.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <map>

namespace vt {
namespace {

// Only PATH and NAME are defined, and the map lookup is case-sensitive. Because the %name% row
// expects "kit", the name must reach here as NAME.
std::optional<std::string> fakeEnv(const std::string& name) {
    static const std::map<std::string, std::string> env = {{"PATH", "C:\\TOUCH"}, {"NAME", "kit"}};
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
}

TEST(BatchExpansion, ParametersVariablesAndPercentSigns) {
    struct Case {
        const char* line;
        const char* expanded;
    } cases[] = {
        {"ECHO %1 and %2", "ECHO first and second"},
        {"ECHO %0", "ECHO RUN.BAT"},
        {"ECHO [%5]", "ECHO []"},  // a missing parameter is empty
        {"ECHO %name% %PATH%", "ECHO kit C:\\TOUCH"},
        {"ECHO [%UNDEFINED%]", "ECHO []"},
        {"ECHO 100%%", "ECHO 100%"},
        {"ECHO %1%NAME%", "ECHO firstkit"},
        {"ECHO broken %NAME", "ECHO broken "},  // no closing sign: dropped with the rest
    };
    // %0 is params[0], the batch file's own name; %1 and %2 follow, and %5 is past the end.
    std::vector<std::string> params = {"RUN.BAT", "first", "second"};
    for (auto& c : cases) EXPECT_EQ(expandBatchLine(c.line, params, fakeEnv), c.expanded) << c.line;
}

// A batch line never expands beyond a command line: a file that calls
// itself with its line as the parameters would double it at every level.
TEST(BatchExpansion, IsCutAtTheLongestCommandLine) {
    // Each pass feeds the expansion back in as %0. The first pass is already "CALL " plus 100 A, a
    // blank, 100 A, a blank and 100 B: 307 characters before the cut.
    const std::string line = "CALL %0 %0 %1";
    std::vector<std::string> params = {std::string(100, 'A'), std::string(100, 'B')};
    for (int level = 0; level < 40; ++level) {
        std::string expanded = expandBatchLine(line, params, fakeEnv);
        ASSERT_LE(expanded.size(), kMaxCommandLine) << "level " << level;
        params[0] = expanded;
    }
    // "ECHO " takes 5 characters, so 122 x fill the 127 the cut allows, the same limit the
    // 300-character line below is cut to.
    EXPECT_EQ(expandBatchLine("ECHO %0", {std::string(200, 'x')}, fakeEnv), "ECHO " + std::string(122, 'x'));
    EXPECT_EQ(expandBatchLine(std::string(300, 'y'), {}, fakeEnv), std::string(127, 'y'));
}

TEST(CommandWord, SplitsInternalCommandsWrittenWithTheirArgument) {
    struct Case {
        const char* line;
        const char* word;
        const char* rest;
    } cases[] = {
        {"  echo hello world ", "ECHO", "hello world"},
        {"ECHO.", "ECHO", "."},
        {"echo.text", "ECHO", ".text"},
        {"CD..", "CD", ".."},
        {"cd\\touch", "CD", "\\touch"},
        {"DIR/W", "DIR", "/W"},
        {"PATH=C:\\TOUCH", "PATH", "C:\\TOUCH"},
        {"SET X=1", "SET", "X=1"},
        {"C:\\TOUCH\\MICEOFF.EXE -x", "C:\\TOUCH\\MICEOFF.EXE", "-x"},
        {"D:", "D:", ""},
        {"ECHOES", "ECHOES", ""},
    };
    for (auto& c : cases) {
        // An internal name with a glued ".", "\", "/" or "=" argument is split from it. ECHOES and
        // a program path stay whole, and rest loses the blanks around the argument.
        auto w = splitCommandWord(c.line);
        EXPECT_EQ(w.word, c.word) << c.line;
        EXPECT_EQ(w.rest, c.rest) << c.line;
    }
}

// ECHO shows the blanks that end its text, as DOS does (ECHO x > F writes
// "x " and the line end); the other commands see the rest without them.
TEST(CommandWord, TheTailKeepsTheBlanksThatEndTheLine) {
    struct Case {
        const char* line;
        const char* tail;
    } cases[] = {{"ECHO hi  ", "hi  "}, {"ECHO hi\r\n", "hi"}, {"ECHO   ", ""}, {"ECHO. \t", ". \t"}, {"ECHO", ""}};
    // Trailing blanks and tabs stay in tail, but the CR LF ending a line does not.
    for (auto& c : cases) EXPECT_EQ(splitCommandWord(c.line).tail, c.tail) << c.line;
}

TEST(ShellTail, SlashPRunsAutoexecAndSlashCTakesTheRestAsTheCommand) {
    struct Case {
        const char* tail;
        bool autoexec;
        std::optional<std::string> command;
    } cases[] = {
        {"", false, std::nullopt},
        {" /P", true, std::nullopt},
        {" /p", true, std::nullopt},
        {" /C DIR /W", false, "DIR /W"},
        {" /c echo a | sort > x", false, "echo a | sort > x"},
        {" C:\\ /E:1024 /C ECHO /P", false, "ECHO /P"},  // after /C everything is the command's
        {" /CECHO glued", false, "ECHO glued"},
        {" /C", false, ""},
        {" /PATH", false, std::nullopt},
    };
    for (auto& c : cases) {
        // Everything after /C, glued or not, is the command, switches included; /PATH is not read
        // as /P.
        ShellStart s = parseShellTail(c.tail);
        EXPECT_EQ(s.autoexec, c.autoexec) << c.tail;
        EXPECT_EQ(s.command, c.command) << c.tail;
    }
}

TEST(IfClause, ParsesTheThreeConditions) {
    // NOT sets negate, and the words after the condition go to command.
    auto level = parseIf("NOT ERRORLEVEL 3 GOTO fail");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->kind, IfClause::Kind::ErrorLevel);
    EXPECT_TRUE(level->negate);
    EXPECT_EQ(level->level, 3);
    EXPECT_EQ(level->command, "GOTO fail");

    auto exist = parseIf("exist C:\\AUTOEXEC.BAT echo yes");
    ASSERT_TRUE(exist);
    EXPECT_EQ(exist->kind, IfClause::Kind::Exist);
    EXPECT_FALSE(exist->negate);
    EXPECT_EQ(exist->left, "C:\\AUTOEXEC.BAT");
    EXPECT_EQ(exist->command, "echo yes");

    auto equal = parseIf("\"%1\"==\"\" GOTO usage");
    ASSERT_TRUE(equal);
    EXPECT_EQ(equal->kind, IfClause::Kind::Equal);
    EXPECT_EQ(equal->left, "\"%1\"");
    EXPECT_EQ(equal->right, "\"\"");
    EXPECT_EQ(equal->command, "GOTO usage");

    // Blanks around == are dropped from both sides.
    auto spaced = parseIf("a == a ECHO same");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->left, "a");
    EXPECT_EQ(spaced->right, "a");
}

TEST(IfClause, RejectsIncompleteConditions) {
    // Each lacks a part: a number after ERRORLEVEL, the command after the condition, or a single
    // word left of ==.
    for (const char* bad : {"", "ERRORLEVEL", "ERRORLEVEL x ECHO", "ERRORLEVEL 1", "EXIST", "a==a", "a b==c ECHO",
                            "NOT", "just words"})
        EXPECT_FALSE(parseIf(bad)) << bad;
}

TEST(ProgramSearch, CurrentDirectoryThenPathWithEachExtension) {
    auto c = programCandidates("miceoff", "C:\\TOUCH;;D:\\BIN\\");
    std::vector<std::string> want = {"miceoff.COM",          "miceoff.EXE",          "miceoff.BAT",
                                     "C:\\TOUCH\\miceoff.COM", "C:\\TOUCH\\miceoff.EXE", "C:\\TOUCH\\miceoff.BAT",
                                     "D:\\BIN\\miceoff.COM",   "D:\\BIN\\miceoff.EXE",   "D:\\BIN\\miceoff.BAT"};
    EXPECT_EQ(c, want);
}

TEST(ProgramSearch, AnExtensionOrADirectoryNarrowsTheSearch) {
    // A given extension tries only that name. A directory in the name drops the PATH search, and a
    // drive with an extension leaves one candidate.
    EXPECT_EQ(programCandidates("RUN.BAT", "C:\\TOUCH"),
              (std::vector<std::string>{"RUN.BAT", "C:\\TOUCH\\RUN.BAT"}));
    EXPECT_EQ(programCandidates("C:\\TOUCH\\MICEOFF", "D:\\"),
              (std::vector<std::string>{"C:\\TOUCH\\MICEOFF.COM", "C:\\TOUCH\\MICEOFF.EXE", "C:\\TOUCH\\MICEOFF.BAT"}));
    EXPECT_EQ(programCandidates("A:X.COM", "C:\\TOUCH"), (std::vector<std::string>{"A:X.COM"}));
}

}  // namespace
}  // namespace vt
