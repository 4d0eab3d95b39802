/*
 * PcTest builds a Pc when needed and runs each test body as an installed DOS program until it
 * ends. BootedSessionTest boots a Session, calls the fixture's booted() hook, then runs commands
 * and checks their output and the screen. Both mount the fixture's temporary drive as C:.
 */
#include "platform/dos/drive_settings.h"
#include "tests/support/booted_pc.h"

namespace vt::testing {

void PcTest::boot(MachineProfile profile) {
    // The mount is set before the Pc is built, so the PC has C: from the start.
    profile.module<DriveSettings>().mounts = {tempDrive.mount('C')};
    pc = std::make_unique<Pc>(profile);
    ASSERT_EQ(pc->error(), "");
}

void PcTest::runProgram(std::function<void(Machine&, Process&)> body, Nanos limit, uint16_t dataParas) {
    // Boots with a default profile when the test has not called boot.
    if (!pc) boot();
    installProgram(pc->dos(), drive, "BODY.EXE", "BODY",
                   [body](Machine& m, Process& p) {
                       // The body's own result is not used; the program always exits with 0.
                       body(m, p);
                       return 0;
                   },
                   dataParas);
    std::string failure;
    ASSERT_TRUE(runToEnd(pc->machine(), pc->dos(), "C:\\BODY.EXE", "", limit, &failure)) << failure;
}

SessionOptions BootedSessionTest::options(bool autoexec, bool installKit) const {
    SessionOptions o;
    o.shell = shell_;
    o.profile.module<DriveSettings>().mounts = {tempDrive.mount('C')};
    o.autoexec = autoexec;
    o.installKit = installKit;
    o.timeLimit = 120 * kSecond;
    return o;
}

void BootedSessionTest::boot(const SessionOptions& o) {
    session = std::make_unique<Session>(o);
    ASSERT_EQ(session->boot(), "");
    // booted() runs before the session first runs to the prompt, so programs it installs exist
    // before any command.
    booted();
    ASSERT_TRUE(session->runUntilIdle(60 * kSecond)) << session->endMessage();
}

std::vector<std::string> BootedSessionTest::run(const std::string& command) {
    // Counted before queueing the command, so only the lines this command writes are returned.
    size_t before = session->stdoutLines().size();
    session->queueCommand(command);
    EXPECT_TRUE(session->runUntilIdle(60 * kSecond)) << command << ": " << session->endMessage();
    auto& all = session->stdoutLines();
    return {all.begin() + long(before), all.end()};
}

bool BootedSessionTest::screenHas(const std::string& text) const {
    auto scr = session->screen();
    for (int row = 0; row < scr.rows; ++row)
        if (scr.rowText(row).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace vt::testing
