// The internal commands DOS has beside the kit's own (files, directories,
// settings, FOR, PAUSE), and Ctrl-C at the prompt and in batch files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shell/tests/session_fixture.h"

namespace vt::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(SessionTest, FileAndDirectoryCommands) {
    boot();
    for (const char* f : {"A.C", "B.C", "KEEP.TXT", "JUNK/X.OBJ", "JUNK/Y.OBJ", "FULL/F.TXT"}) tempDrive.write(f, "x");
    // LOCKED.TXT is made read-only on the host just after, so DEL must refuse it.
    tempDrive.write("LOCKED.TXT", "x");
    ::chmod((drive / "LOCKED.TXT").c_str(), 0444);
    // One-line answers fed to DEL's confirmation through < redirection.
    tempDrive.write("YES.TXT", "y\r\n");
    tempDrive.write("NO.TXT", "n\r\n");
    // The rows run in order on one drive, each seeing what earlier rows left; for instance, A.C is
    // A.BAK after the REN row. present and absent are paths under the drive checked after the
    // command.
    struct Case {
        const char* command;
        Lines output;
        std::vector<const char*> present = {};
        std::vector<const char*> absent = {};
    } cases[] = {
        {"MD C:\\NEW", {}, {"NEW"}},
        {"MKDIR C:\\NEW", {"Unable to create directory"}},
        {"MD", {"Required parameter missing"}},
        {"RD C:\\NEW", {}, {}, {"NEW"}},
        {"RMDIR C:\\FULL", {"Invalid path, not directory,", "or directory not empty"}, {"FULL/F.TXT"}},
        {"RD C:\\NOWHERE", {"Invalid path, not directory,", "or directory not empty"}},
        {"REN C:\\*.C *.BAK", {}, {"A.BAK", "B.BAK"}, {"A.C", "B.C"}},
        {"RENAME C:\\A.BAK B.BAK", {"Duplicate file name or file not found"}, {"A.BAK"}},
        {"REN C:\\NONE.X Y.X", {"Duplicate file name or file not found"}},
        {"REN C:\\A.BAK C:\\Z.BAK", {"Invalid parameter"}, {"A.BAK"}},
        {"REN C:\\A.BAK", {"Required parameter missing"}},
        {"DEL C:\\A.BAK", {}, {"B.BAK"}, {"A.BAK"}},
        {"ERASE C:\\NONE.*", {"File not found"}},
        {"DEL", {"Required parameter missing"}},
        {"DEL C:\\LOCKED.TXT", {"Access denied"}, {"LOCKED.TXT"}},
        // Every file of a directory: asked first, answered at standard input.
        {"DEL C:\\JUNK\\*.* < C:\\NO.TXT",
         {"All files in directory will be deleted!", "Are you sure (Y/N)?n"},
         {"JUNK/X.OBJ", "JUNK/Y.OBJ"}},
        {"DEL C:\\JUNK\\*.* < NUL",
         {"All files in directory will be deleted!", "Are you sure (Y/N)?"},
         {"JUNK/X.OBJ", "JUNK/Y.OBJ"}},
        {"DEL C:\\JUNK < C:\\YES.TXT",
         {"All files in directory will be deleted!", "Are you sure (Y/N)?y"},
         {"JUNK"},
         {"JUNK/X.OBJ", "JUNK/Y.OBJ"}},
        {"VOL", {"", " Volume in drive C has no label"}},
        {"VOL Q:", {"Invalid drive specification"}},
    };
    // The printed lines are compared in full, so an extra or missing message fails the row.
    for (auto& c : cases) {
        EXPECT_EQ(run(c.command), c.output) << c.command;
        for (const char* f : c.present) EXPECT_TRUE(fs::exists(drive / f)) << c.command << ": " << f;
        for (const char* f : c.absent) EXPECT_FALSE(fs::exists(drive / f)) << c.command << ": " << f;
    }
}

TEST_F(SessionTest, SettingsCommands) {
    boot();
    // EMPTY.TXT answers a DATE, TIME or PAUSE prompt with an empty line. NEWDATE.TXT gives an
    // invalid date and then a valid one, so the prompt is asked twice.
    tempDrive.write("EMPTY.TXT", "\r\n");
    tempDrive.write("NEWDATE.TXT", "13-1-96\r\n3-5-1996\r\n");
    // Order matters in these rows. BREAK and VERIFY are read back after being set, DATE reports
    // the 03-05-1996 set just before, and the two SET rows show PROMPT added and then removed by a
    // bare PROMPT.
    struct Case {
        const char* command;
        Lines output;
    } cases[] = {
        {"BREAK", {"BREAK is off"}},
        {"BREAK ON", {}},
        {"BREAK", {"BREAK is on"}},
        {"BREAK sometimes", {"Must specify ON or OFF"}},
        {"VERIFY on", {}},
        {"VERIFY", {"VERIFY is on"}},
        {"VERIFY OFF", {}},
        {"VERIFY", {"VERIFY is off"}},
        {"DATE 3-5-1996", {}},
        {"DATE < C:\\EMPTY.TXT", {"Current date is Tue 03-05-1996", "Enter new date (mm-dd-yy): "}},
        {"DATE 2-30-96 < C:\\EMPTY.TXT", {"Invalid date", "Enter new date (mm-dd-yy): "}},
        {"DATE < C:\\NEWDATE.TXT",
         {"Current date is Tue 03-05-1996", "Enter new date (mm-dd-yy): 13-1-96", "Invalid date",
          "Enter new date (mm-dd-yy): 3-5-1996"}},
        {"TIME 25:00 < C:\\EMPTY.TXT", {"Invalid time", "Enter new time: "}},
        {"PROMPT $N$G", {}},
        {"SET", {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\TOUCH", "PROMPT=$N$G"}},
        {"PROMPT", {}},
        {"SET", {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\TOUCH"}},
        {"LH C:\\RET 5", {}},
        {"LOADHIGH /L:1 ECHO loaded", {"loaded"}},
        {"CTTY C:\\AUTOEXEC.BAT", {"Invalid device"}},
        {"CTTY", {"Required parameter missing"}},
        {"PAUSE < C:\\EMPTY.TXT", {"Press any key to continue . . ."}},
    };
    for (auto& c : cases) EXPECT_EQ(run(c.command), c.output) << c.command;

    // Read back at once, 13:45:07 shows in 12-hour form with a leading blank and a closing p. Only
    // the first 25 characters and the last one are checked.
    run("TIME 13:45:07");
    auto shown = run("TIME < C:\\EMPTY.TXT");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].substr(0, 25), "Current time is  1:45:07.");
    EXPECT_EQ(shown[0].back(), 'p');

    // The prompt follows PROMPT; CTTY NUL silences everything until CTTY CON.
    run("PROMPT [$P]$G");
    // $P puts the current directory between the brackets, so the prompt reads [C:\TOUCH]>.
    EXPECT_TRUE(runUntilScreenHas("[C:\\TOUCH]>"));
    EXPECT_EQ(run("CTTY NUL"), Lines{});
    EXPECT_EQ(run("ECHO hidden"), Lines{});
    // Under CTTY NUL even an unknown command's error message is not seen. CTTY CON with a colon
    // also restores output.
    EXPECT_EQ(run("NOSUCH"), Lines{});
    EXPECT_EQ(run("CTTY CON:"), Lines{});
    EXPECT_EQ(run("ECHO back"), Lines{"back"});
}

TEST_F(SessionTest, ForRunsTheCommandForEachItem) {
    boot();
    // The batch file doubles % so FOR sees %f, and its list mixes a wildcard with the batch
    // parameter %1.
    for (const char* f : {"A.C", "B.C", "SUB/S.C"}) tempDrive.write(f, "x");
    tempDrive.write("LOOP.BAT", "@ECHO OFF\r\nFOR %%f IN (C:\\SUB\\*.C %1) DO ECHO [%%f]\r\n");
    struct Case {
        const char* command;
        Lines output;
    } cases[] = {
        {"FOR %F IN (C:\\*.C) DO ECHO %F", {"C:\\A.C", "C:\\B.C"}},
        {"FOR %x IN (one,two three) DO ECHO %x and %X", {"one and %X", "two and %X", "three and %X"}},
        {"FOR %x IN (a b) DO FOR %y IN (c) DO ECHO %x%y", {"FOR cannot be nested"}},
        {"FOR %x IN (a b) ECHO %x", {"Syntax error"}},
        {"FOR %x IN () DO ECHO never", {}},
        {"FOR %x IN (a b) DO ECHO %x > C:\\FOR.TXT", {}},
        {"C:\\LOOP word", {"[C:\\SUB\\S.C]", "[word]"}},
    };
    // A wildcard item expands to the matching files, and commas and blanks both separate items.
    // The variable matches only in its own case, so %X stays; a nested FOR and a missing DO are
    // refused, and an empty list runs nothing.
    for (auto& c : cases) EXPECT_EQ(run(c.command), c.output) << c.command;
    // Both items' lines, each with the blank before >, end up in FOR.TXT. A file made empty for
    // each item would keep only b.
    EXPECT_EQ(tempDrive.read("FOR.TXT"), "a \r\nb \r\n") << "the redirection takes the whole loop's output";
}

// Ctrl-C typed at the prompt drops the line.
TEST_F(SessionTest, CtrlCAtThePromptDropsTheLine) {
    boot();
    // Marks where this test's output starts; only lines after it are compared.
    size_t before = session->stdoutLines().size();
    session->typeText("ECHO dropped");
    // Ctrl+C comes before the carriage return, so the typed line is never run and shows with ^C.
    session->pressKey("Ctrl+C");
    session->typeText("ECHO kept\r");
    ASSERT_TRUE(runUntilScreenHas("kept"));
    ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
    const Lines& all = session->stdoutLines();
    EXPECT_EQ(Lines(all.begin() + long(before), all.end()), Lines{"kept"});
    EXPECT_TRUE(screenHas("ECHO dropped^C"));
}

// Ctrl-C while TYPE lists a long file ends the listing (DOS notices it
// during the interpreter's own output), and the prompt comes back.
TEST_F(SessionTest, CtrlCEndsALongType) {
    boot();
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\r\n";
    tempDrive.write("LONG.TXT", text);
    size_t before = session->stdoutLines().size();
    session->queueCommand("TYPE C:\\LONG.TXT");
    ASSERT_TRUE(runUntilScreenHas("line 100"));
    session->pressKey("Ctrl+C");
    ASSERT_TRUE(session->runUntilIdle(60 * kSecond));
    const Lines& all = session->stdoutLines();
    Lines got(all.begin() + long(before), all.end());
    ASSERT_FALSE(got.empty());
    EXPECT_LT(got.size(), 19000u) << "the listing went on after Ctrl-C";
    EXPECT_NE(got.back(), "line 19999");
    // A command that runs and answers afterwards shows the prompt is back.
    EXPECT_EQ(run("ECHO at the prompt"), Lines{"at the prompt"});
}

// Ctrl-C while a batch file runs asks whether to end it: at a command of
// its own (PAUSE), in a program it started (which ends), and between two
// lines. Y ends every batch file, N goes on with the next line.
TEST_F(SessionTest, CtrlCInABatchFileAsksWhetherToEndIt) {
    boot();
    tempDrive.write("PAUSES.BAT", "@ECHO OFF\r\nECHO one\r\nPAUSE\r\nECHO two\r\n");
    tempDrive.write("WAITS.BAT", "@ECHO OFF\r\nC:\\KEY\r\nECHO after %1\r\n");
    tempDrive.write("OUTER.BAT", "@ECHO OFF\r\nCALL C:\\WAITS inner\r\nECHO outer\r\n");
    struct Case {
        const char* command;
        // Screen text meaning the batch file is waiting: PAUSE's prompt, or the echoed command
        // line while C:\KEY waits.
        const char* waitFor;  // on the screen when Ctrl-C comes
        const char* answer;
        Lines output;
    } cases[] = {
        {"C:\\PAUSES", "Press any key", "y",
         {"one", "Press any key to continue . . .^C", "", "Terminate batch job (Y/N)? y"}},
        {"C:\\PAUSES", "Press any key", "N",
         {"one", "Press any key to continue . . .^C", "", "Terminate batch job (Y/N)? N", "two"}},
        {"C:\\WAITS x", "C:\\WAITS x", "n", {"^C", "", "Terminate batch job (Y/N)? n", "after x"}},
        {"C:\\OUTER", "C:\\OUTER", "y", {"^C", "", "Terminate batch job (Y/N)? y"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.command);
        size_t before = session->stdoutLines().size();
        session->queueCommand(c.command);
        ASSERT_TRUE(runUntilScreenHas(c.waitFor));
        // Gives the batch file time to reach its waiting command before Ctrl+C.
        session->runFor(100 * kMillisecond);
        session->pressKey("Ctrl+C");
        ASSERT_TRUE(runUntilScreenHas("Terminate batch job (Y/N)?"));
        session->typeText("x");  // anything but Y or N asks again
        session->typeText(c.answer);
        ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
        const Lines& all = session->stdoutLines();
        Lines got(all.begin() + long(before), all.end());
        // The rejected x leaves its own prompt line, removed here. Blank lines are dropped from
        // both sides, so only text lines are compared.
        std::erase(got, "Terminate batch job (Y/N)? x");
        std::erase(got, "");
        Lines want = c.output;
        std::erase(want, "");
        EXPECT_EQ(got, want);
        // Each row must leave the prompt working for the next one.
        EXPECT_EQ(run("ECHO at the prompt"), Lines{"at the prompt"});
    }
}

TEST_F(SessionTest, CtrlCBetweenBatchLinesEndsALoop) {
    boot();
    // GOTO back to its own label never ends, so only the Ctrl+C check between lines can stop it.
    tempDrive.write("FOREVER.BAT", "@ECHO OFF\r\n:again\r\nGOTO again\r\n");
    session->queueCommand("C:\\FOREVER");
    session->runFor(200 * kMillisecond);
    // Still running after 200 ms, so the loop does not end by itself.
    EXPECT_TRUE(session->commandRunning());
    session->pressKey("Ctrl+C");
    ASSERT_TRUE(runUntilScreenHas("Terminate batch job (Y/N)?"));
    session->typeText("y");
    ASSERT_TRUE(session->runUntilIdle(10 * kSecond));
    EXPECT_TRUE(screenHas("^C"));
}

}  // namespace
}  // namespace vt::testing
