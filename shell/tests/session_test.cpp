/*
 * Drives the kit's command interpreter end to end. Each test boots the fixture's session on a
 * temporary drive, runs commands or typed keys, and checks the output lines, the screen text and
 * the last exit code. Batch files are written to the drive just before they run, so each test sets
 * up only the files it needs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/tests/session_fixture.h"

namespace vt::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(SessionTest, BootInstallsTheShellAndADefaultAutoexec) {
    boot();
    EXPECT_TRUE(fs::is_regular_file(drive / "COMMAND.COM"));
    EXPECT_TRUE(fs::is_directory(drive / "TOUCH"));
    EXPECT_EQ(tempDrive.read("AUTOEXEC.BAT"),
              "@ECHO OFF\r\nPATH C:\\TOUCH\r\nCD \\TOUCH\r\nVTDRVR 7210,1,9600 -c705,3641,3412,841,1,255\r\n");
    const Lines& booted = session->stdoutLines();
    EXPECT_NE(std::find(booted.begin(), booted.end(), "VTDRVR installed."), booted.end());
    EXPECT_TRUE(session->atPrompt());
    EXPECT_TRUE(screenHas("C:\\TOUCH>"));
    EXPECT_EQ(run("PATH"), Lines{"PATH=C:\\TOUCH"});
}

TEST_F(SessionTest, AnExistingAutoexecIsKeptAndNoInstallLeavesTheDriveBare) {
    tempDrive.write("AUTOEXEC.BAT", "@ECHO OFF\r\nECHO mine\r\n");
    // With these arguments the existing AUTOEXEC.BAT runs as written and no TOUCH directory is
    // installed.
    boot(true, false);
    EXPECT_FALSE(fs::exists(drive / "TOUCH"));
    EXPECT_EQ(session->stdoutLines(), Lines{"mine"});
    EXPECT_TRUE(screenHas("C:\\>"));
}

TEST_F(SessionTest, NoAutoexecStartsAtTheRootPrompt) {
    tempDrive.write("AUTOEXEC.BAT", "ECHO should not run\r\n");
    // With false, AUTOEXEC.BAT is not run, so nothing is printed even though the file exists.
    boot(false);
    EXPECT_TRUE(session->stdoutLines().empty());
    EXPECT_TRUE(screenHas("C:\\>"));
}

TEST_F(SessionTest, QueuedCommandReportsItsExitCode) {
    boot();
    size_t bootLines = session->stdoutLines().size();  // what AUTOEXEC.BAT printed
    EXPECT_FALSE(session->lastExitCode());
    session->queueCommand("C:\\RET 7");
    // Queueing starts the command at once: it counts as running, and the prompt is gone before any
    // time passes.
    EXPECT_TRUE(session->commandRunning());
    EXPECT_FALSE(session->atPrompt());
    ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
    EXPECT_FALSE(session->commandRunning());
    EXPECT_EQ(session->lastExitCode(), 7);
    EXPECT_TRUE(screenHas("C:\\TOUCH>C:\\RET 7"));  // echoed after the prompt as if typed
    // The line count stays at the boot's because RET prints nothing and the echoed command line is
    // not counted as output.
    EXPECT_EQ(session->stdoutLines().size(), bootLines);  // the prompt is not program output
}

TEST_F(SessionTest, TypingAtThePromptWithEditing) {
    boot();
    size_t bootLines = session->stdoutLines().size();
    // The three Backspaces remove "pyo", leaving "ECHO t"; adding "yped" gives "ECHO typed", so
    // the only new output line is "typed".
    session->typeText("ECHO tpyo");
    session->pressKey("Backspace");
    session->pressKey("Backspace");
    session->pressKey("Backspace");
    session->typeText("yped\r");
    ASSERT_TRUE(session->runFor(500 * kMillisecond));
    ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
    EXPECT_EQ(Lines(session->stdoutLines().begin() + long(bootLines), session->stdoutLines().end()), Lines{"typed"});
    EXPECT_EQ(session->lastExitCode(), 0);
    // An unknown key name is refused with false.
    EXPECT_FALSE(session->pressKey("NoSuchKey"));
}

TEST_F(SessionTest, ExitEndsTheShell) {
    boot();
    run("C:\\RET 4");
    session->queueCommand("EXIT");
    // The loop ends once runFor returns false, which it does when the shell has ended.
    while (session->runFor(100 * kMillisecond)) {
    }
    EXPECT_TRUE(session->finished());
    EXPECT_FALSE(session->timeLimitHit());
    // EXIT leaves the code of the last program, 4 from RET, as the session's exit code.
    EXPECT_EQ(session->lastExitCode(), 4);
}

// The cases run in order on one session, so each sees the state the earlier ones left: COLOR is
// set, listed and removed, the current directory moves to the root and back, and the path is
// cleared and set again.
TEST_F(SessionTest, InternalCommands) {
    boot();
    tempDrive.write("NOTE.TXT", "first line\r\nsecond line\r\n\x1Aignored");
    tempDrive.write("TOUCH/X.DAT", "123");
    struct Case {
        const char* command;
        Lines output;
    } cases[] = {
        {"ECHO hello world", {"hello world"}},
        {"ECHO.", {""}},
        {"ECHO", {"ECHO is on"}},
        {"SET COLOR=blue", {}},
        {"SET", {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\TOUCH", "COLOR=blue"}},
        {"SET COLOR=", {}},
        {"SET", {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\TOUCH"}},
        {"TYPE C:\\NOTE.TXT", {"first line", "second line"}},
        {"TYPE NOWHERE.TXT", {"File not found - NOWHERE.TXT"}},
        {"CD", {"C:\\TOUCH"}},
        {"CD ..", {}},
        {"CD", {"C:\\"}},
        {"CD NOWHERE", {"Invalid directory"}},
        {"CD\\TOUCH", {}},
        {"CD", {"C:\\TOUCH"}},
        {"Q:", {"Invalid drive specification"}},
        {"REM nothing at all", {}},
        {"PATH ;", {}},
        {"PATH", {"No Path"}},
        {"PATH c:\\touch", {}},
        {"PATH", {"PATH=C:\\TOUCH"}},
        {"NOSUCH", {"Bad command or file name"}},
        {"IF EXIST C:\\NOTE.TXT ECHO there", {"there"}},
        {"IF NOT EXIST C:\\NOTE.TXT ECHO there", {}},
        {"IF a==a ECHO same", {"same"}},
        {"IF a==b ECHO same", {}},
        {"IF ERRORLEVEL", {"Syntax error"}},
    };
    for (auto& c : cases) EXPECT_EQ(run(c.command), c.output) << c.command;
}

TEST_F(SessionTest, DirListsTheDirectory) {
    boot();
    tempDrive.write("TOUCH/DATA.BIN", std::string(1234, 'x'));
    auto lines = run("DIR");
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2], " Directory of C:\\TOUCH");
    bool sawData = false;
    // The rfind at position 0 tests for a prefix: the 8.3 name padded into columns, and the size
    // with a thousands separator.
    for (auto& l : lines) sawData = sawData || (l.rfind("DATA     BIN          1,234 ", 0) == 0);
    EXPECT_TRUE(sawData);
    // The second-to-last line holds the file count, and the last line holds the free space.
    EXPECT_NE(lines[lines.size() - 2].find(" file(s) "), std::string::npos);
    EXPECT_NE(lines.back().find("bytes free"), std::string::npos);
    EXPECT_EQ(run("DIR *.XYZ").back(), "File not found");
}

TEST_F(SessionTest, VariablesAndParametersWithEchoOff) {
    boot();
    tempDrive.write("GREET.BAT", "@ECHO OFF\r\nSET WHO=%1\r\nECHO hello %WHO% from %0\r\nECHO [%2]\r\n");
    // %0 expands to the batch file's full name and the missing %2 expands to nothing, hence "[]".
    EXPECT_EQ(run("C:\\GREET world"), (Lines{"hello world from C:\\GREET.BAT", "[]"}));
    EXPECT_FALSE(screenHas("SET WHO"));
}

TEST_F(SessionTest, EchoOnShowsBatchLinesOnScreenButNotAsOutput) {
    boot();
    tempDrive.write("LOUD.BAT", "ECHO loud\r\n");
    EXPECT_EQ(run("C:\\LOUD"), Lines{"loud"});
    EXPECT_TRUE(screenHas("C:\\TOUCH>ECHO loud"));
}

TEST_F(SessionTest, ErrorlevelFollowsTheLastProgram) {
    boot();
    tempDrive.write("LEVEL.BAT",
              "@ECHO OFF\r\nC:\\RET %1\r\nIF ERRORLEVEL 4 ECHO four or more\r\nIF ERRORLEVEL 3 ECHO three or more\r\n"
              "IF NOT ERRORLEVEL 3 ECHO below three\r\nECHO still runs\r\n");
    // With 3, ERRORLEVEL 4 is false because the test is "at least", ERRORLEVEL 3 is true, and NOT
    // ERRORLEVEL 3 is false.
    EXPECT_EQ(run("C:\\LEVEL 3"), (Lines{"three or more", "still runs"}));
    EXPECT_EQ(session->lastExitCode(), 3);  // a batch file ends with ERRORLEVEL
    EXPECT_EQ(run("C:\\LEVEL 0"), (Lines{"below three", "still runs"}));
    EXPECT_EQ(session->lastExitCode(), 0);
    run("NOSUCH");
    // A command that is not found sets the exit code to 1.
    EXPECT_EQ(session->lastExitCode(), 1);
}

TEST_F(SessionTest, GotoLoopsUntilAConditionHolds) {
    boot();
    tempDrive.write("LOOP.BAT",
              "@ECHO OFF\r\nSET N=\r\n:again\r\nSET N=%N%x\r\nECHO pass %N%\r\nIF NOT \"%N%\"==\"xxx\" GOTO again\r\n"
              "GOTO end\r\nECHO skipped\r\n:end\r\nECHO done\r\nGOTO nowhere\r\nECHO after\r\n");
    // N grows to x, xx and xxx, and the loop stops at xxx. GOTO end skips one line, and the
    // missing label prints an error and ends the batch before "after".
    EXPECT_EQ(run("C:\\LOOP"), (Lines{"pass x", "pass xx", "pass xxx", "done", "Label not found"}));
}

TEST_F(SessionTest, CallReturnsButPlainBatchNamesChain) {
    boot();
    tempDrive.write("INNER.BAT", "@ECHO inner %1\r\n");
    tempDrive.write("CALLER.BAT", "@ECHO OFF\r\nCALL C:\\INNER one\r\nECHO back\r\nC:\\INNER two\r\nECHO never\r\n");
    // Naming a batch file without CALL hands control to it for good, so "never" is not printed.
    EXPECT_EQ(run("C:\\CALLER"), (Lines{"inner one", "back", "inner two"}));
}

TEST_F(SessionTest, NestedCallsReturnInOrderWithTheirOwnParameters) {
    boot();
    tempDrive.write("R.BAT", "@ECHO OFF\r\nIF \"%1\"==\"\" GOTO end\r\nECHO in %1\r\nSHIFT\r\nCALL C:\\R %1 %2 %3\r\n"
                       "ECHO out %0\r\n:end\r\n");
    // Each level prints %1, SHIFTs and calls itself with the rest, so a level's %0 becomes the
    // value it printed. After the shift at the top, %0 is a, which is why the outputs unwind c, b,
    // a. The empty %1 at the fourth level jumps straight to :end.
    EXPECT_EQ(run("C:\\R a b c"), (Lines{"in a", "in b", "in c", "out c", "out b", "out a"}));
}

// A batch file that calls itself ends at the nesting bound with every batch
// file around it; the interpreter goes on at the prompt.
TEST_F(SessionTest, SelfCallingBatchEndsAtTheNestingBound) {
    boot();
    tempDrive.write("R.BAT", "@CALL C:\\R\r\n@ECHO never\r\n");
    tempDrive.write("TOP.BAT", "@CALL C:\\R\r\n@ECHO never either\r\n");
    // The recursion starts bare, through CALL, and from inside another batch file. In each case
    // every level is abandoned and the shell still answers afterwards.
    for (const char* command : {"C:\\R", "CALL C:\\R", "C:\\TOP"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(run(command), Lines{"Batch file nesting too deep"});
        EXPECT_EQ(session->lastExitCode(), 1);
        EXPECT_EQ(run("ECHO alive"), Lines{"alive"});
    }
}

TEST_F(SessionTest, ProgramsAreFoundThroughThePath) {
    boot();
    // RET.COM moves into C:\TOUCH, so from the root only PATH can find it.
    fs::rename(drive / "RET.COM", drive / "TOUCH" / "RET.COM");
    tempDrive.write("TOUCH/HELLO.BAT", "@ECHO from path\r\n");
    run("CD \\");
    EXPECT_EQ(run("RET 5"), Lines{});
    EXPECT_EQ(session->lastExitCode(), 5);
    EXPECT_EQ(run("hello"), Lines{"from path"});
    run("PATH ;");
    // With the path cleared, RET is no longer found, but a path relative to the current directory
    // still runs it.
    EXPECT_EQ(run("RET 5"), Lines{"Bad command or file name"});
    EXPECT_EQ(run("TOUCH\\RET 6"), Lines{});
    EXPECT_EQ(session->lastExitCode(), 6);
}

TEST_F(SessionTest, TypeCannotLeaveTheDrive) {
    boot();
    // Parent steps past the drive's root do not reach outside it, and the name is reported as not
    // found.
    auto lines = run("TYPE C:\\..\\..\\..\\..\\etc\\passwd");
    EXPECT_EQ(lines, Lines{"File not found - C:\\..\\..\\..\\..\\etc\\passwd"});
}

}  // namespace
}  // namespace vt::testing
