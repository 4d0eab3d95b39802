// Redirections, pipes and COMSPEC on a booted session: what programs and
// internal commands read and write, and what reaches the screen.
#include <gtest/gtest.h>

#include "shell/tests/session_fixture.h"

namespace vt::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(SessionTest, RedirectionsMoveStandardInputAndOutput) {
    boot();
    tempDrive.write("FRUIT.TXT", "cherry\r\napple\r\n");
    tempDrive.write("ENDED.TXT", "old\r\n\x1A");
    struct Case {
        const char* command;
        Lines output;  // what reached the screen
        const char* file = nullptr;
        const char* contents = nullptr;
    } cases[] = {
        {"ECHO one > C:\\OUT.TXT", {}, "OUT.TXT", "one \r\n"},  // the blank before > is ECHO's
        {"ECHO two>>C:\\OUT.TXT", {}, "OUT.TXT", "one \r\ntwo\r\n"},
        {"ECHO three>C:\\OUT.TXT", {}, "OUT.TXT", "three\r\n"},
        {"ECHO new>>C:\\ENDED.TXT", {}, "ENDED.TXT", "old\r\nnew\r\n"},  // over the Ctrl-Z that ended it
        {"ECHO made>>C:\\MADE.TXT", {}, "MADE.TXT", "made\r\n"},
        {"C:\\UPPER < C:\\FRUIT.TXT", {"CHERRY", "APPLE"}},
        {"C:\\UPPER<C:\\FRUIT.TXT>C:\\UP.TXT", {}, "UP.TXT", "CHERRY\r\nAPPLE\r\n"},
        {"TYPE C:\\FRUIT.TXT > NUL", {}},
        {"DIR C:\\FRUIT.TXT > C:\\LIST.TXT", {}, "LIST.TXT", "\r\n Volume in drive C has no label\r\n"},
        // Error messages go to standard error, which stays on the screen.
        {"NOSUCH > C:\\ERR.TXT", {"Bad command or file name"}, "ERR.TXT", ""},
        {"TYPE C:\\NONE.TXT > C:\\ERR.TXT", {"File not found - C:\\NONE.TXT"}, "ERR.TXT", ""},
        {"C:\\UPPER < C:\\NONE.TXT", {"File not found"}},
        {"C:\\UPPER < C:\\NODIR\\X.TXT", {"Path not found"}},
        {"ECHO x > Q:\\X.TXT", {"File creation error"}},
        {"ECHO x >", {"Syntax error"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(run(c.command), c.output) << c.command;
        if (c.file) {
            std::string got = tempDrive.read(c.file);
            EXPECT_EQ(got.substr(0, std::string(c.contents).size()), c.contents) << c.command;
        }
    }
    EXPECT_EQ(run("ECHO still on the screen"), Lines{"still on the screen"});  // everything was put back
}

TEST_F(SessionTest, ExitCodesAndRedirectionsOfPrograms) {
    boot();
    run("C:\\RET 3 > C:\\R.TXT");
    EXPECT_EQ(session->lastExitCode(), 3);
    EXPECT_TRUE(fs::exists(drive / "R.TXT"));
    run("NOSUCH > NUL");
    EXPECT_EQ(session->lastExitCode(), 1);
}

TEST_F(SessionTest, PipesRunThroughFilesThatAreRemovedAfterwards) {
    boot();
    tempDrive.write("FRUIT.TXT", "cherry\r\napple\r\n");
    auto entries = [&](const fs::path& dir) {
        return std::distance(fs::directory_iterator(dir), fs::directory_iterator{});
    };
    auto rootEntries = entries(drive);
    EXPECT_EQ(run("TYPE C:\\FRUIT.TXT | C:\\UPPER"), (Lines{"CHERRY", "APPLE"}));
    EXPECT_EQ(run("TYPE C:\\FRUIT.TXT | C:\\UPPER | C:\\UPPER > C:\\P.TXT"), Lines{});
    EXPECT_EQ(tempDrive.read("P.TXT"), "CHERRY\r\nAPPLE\r\n");
    EXPECT_EQ(run("C:\\UPPER < C:\\FRUIT.TXT | FIND \"x\""), Lines{"Bad command or file name"});
    EXPECT_EQ(entries(drive), rootEntries + 1) << "only P.TXT is new: the pipe files in C:\\ are gone";
    // In %TEMP% when it is set.
    run("MD C:\\PIPES");
    run("SET TEMP=C:\\PIPES");
    EXPECT_EQ(run("ECHO through temp | C:\\UPPER"), Lines{"THROUGH TEMP "});
    EXPECT_EQ(entries(drive / "PIPES"), 0);
    EXPECT_EQ(entries(drive), rootEntries + 2);
    // Ctrl-C in a program of a pipe ends the pipe, and its file goes too.
    size_t before = session->stdoutLines().size();
    session->queueCommand("C:\\KEY | ECHO after the key");
    ASSERT_TRUE(runUntilScreenHas("C:\\KEY | ECHO"));
    session->runFor(100 * kMillisecond);
    session->pressKey("Ctrl+C");
    ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
    const Lines& all = session->stdoutLines();
    EXPECT_EQ(Lines(all.begin() + long(before), all.end()), Lines{"^C"});
    EXPECT_EQ(entries(drive / "PIPES"), 0);
    for (const char* bad : {"| C:\\UPPER", "ECHO x |", "ECHO x || C:\\UPPER"}) {
        EXPECT_EQ(run(bad), Lines{"Syntax error"}) << bad;
        EXPECT_EQ(session->lastExitCode(), 1) << bad;
    }
}

// COMSPEC is C:\COMMAND.COM, the interpreter's own program file: started
// with /C it runs one line and ends with its exit code, as system() needs.
TEST_F(SessionTest, CommandSlashCRunsOneLineAndEndsWithItsExitCode) {
    boot();
    EXPECT_EQ(run("SET"), (Lines{"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\TOUCH"}));
    struct Case {
        const char* command;
        Lines output;
        int exitCode;
    } cases[] = {
        {"C:\\COMMAND /C ECHO inside", {"inside"}, 0},
        {"C:\\COMMAND /C C:\\RET 7", {}, 7},
        {"C:\\COMMAND /c echo piped | C:\\UPPER", {"PIPED"}, 0},
        {"C:\\COMMAND /C NOSUCH", {"Bad command or file name"}, 1},
        {"C:\\COMMAND /C C:\\COMMAND /C C:\\RET 9", {}, 9},
    };
    for (auto& c : cases) {
        EXPECT_EQ(run(c.command), c.output) << c.command;
        EXPECT_EQ(session->lastExitCode(), c.exitCode) << c.command;
    }
    tempDrive.write("NEST.BAT", "@ECHO OFF\r\nC:\\COMMAND /C C:\\RET 4\r\nIF ERRORLEVEL 4 ECHO four\r\n");
    EXPECT_EQ(run("C:\\NEST"), Lines{"four"});
}

// COMMAND without /C started from the prompt gives a prompt of its own,
// read from the keyboard only: the host's queued commands wait for the
// session's prompt. EXIT leaves it.
TEST_F(SessionTest, ANestedCommandPromptEndsWithExit) {
    boot();
    size_t before = session->stdoutLines().size();
    session->queueCommand("C:\\COMMAND");
    ASSERT_TRUE(runUntilScreenHas("C:\\TOUCH>C:\\COMMAND"));
    session->runFor(100 * kMillisecond);
    session->queueCommand("ECHO queued");
    session->typeText("ECHO nested\r");
    ASSERT_TRUE(runUntilScreenHas("nested"));
    session->runFor(100 * kMillisecond);
    EXPECT_TRUE(session->commandRunning());
    EXPECT_FALSE(session->atPrompt());
    session->typeText("EXIT\r");
    ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
    const Lines& all = session->stdoutLines();
    EXPECT_EQ(Lines(all.begin() + long(before), all.end()), (Lines{"nested", "queued"}));
    EXPECT_FALSE(session->finished());
}

}  // namespace
}  // namespace vt::testing
