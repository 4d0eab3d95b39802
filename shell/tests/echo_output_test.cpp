// The interpreter's own output (ECHO, its prompt) reaches the screen the
// way a program's does: through DOS and the video BIOS by their interrupt
// vectors, so a resident program hooking INT 10h (as TAPSTER does to catch
// its commands) sees every character.
#include <gtest/gtest.h>

#include "shell/tests/session_fixture.h"

namespace vt::testing {
namespace {

class EchoOutputTest : public SessionTest {
protected:
    // HOOK.COM stays resident with a hook on INT 10h that records each
    // character written by teletype (AH=0Eh) and chains to the BIOS.
    void booted() override {
        SessionTest::booted();
        installProgram(session->pc().dos(), drive, "HOOK.COM", "HOOK",
                       [this](Machine& m, Process& p) {
                           FarPtr entry(p.psp, 0x100);
                           FarPtr previous = m.vector(0x10);
                           m.registerRoutine(entry, [this, &m, previous](Regs& r) {
                               if (r.ah() == 0x0E) teletype += char(r.al());
                               m.farCall(previous, r);
                           });
                           m.setVector(0x10, entry);
                           stayResident(m);
                           return 1;
                       },
                       16);
    }

    std::string teletype;
};

TEST_F(EchoOutputTest, EchoAndPromptGoThroughTheVideoVector) {
    boot();
    run("C:\\HOOK");
    teletype.clear();
    EXPECT_EQ(run("ECHO hello, hook"), std::vector<std::string>{"hello, hook"});
    EXPECT_NE(teletype.find("hello, hook\r\n"), std::string::npos) << teletype;
    // The prompt that follows went the same way.
    EXPECT_NE(teletype.find("C:\\TOUCH>"), std::string::npos) << teletype;
}

// A batch file's ECHO carries the lead-in characters of a command to a
// hook unchanged, as a program's output does.
TEST_F(EchoOutputTest, BatchEchoCarriesEveryByte) {
    tempDrive.write("LEADIN.BAT", "@ECHO OFF\r\nECHO \xFF\xFFver/\r\n");
    boot();
    run("C:\\HOOK");
    teletype.clear();
    run("C:\\LEADIN");
    EXPECT_NE(teletype.find("\xFF\xFFver/\r\n"), std::string::npos) << teletype;
    EXPECT_EQ(teletype.find("ECHO"), std::string::npos) << "echo off shows no command line";
}

}  // namespace
}  // namespace vt::testing
