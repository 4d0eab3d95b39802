// Fixtures on a whole PC: a PC (BIOS and DOS) booted from a profile with a
// temporary drive C:, test bodies run on it as programs, and a session
// booted on a temporary drive with the command interpreter the test gives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/pc/session.h"
#include "tests/support/lambda_program.h"
#include "tests/support/temp_drive.h"

namespace vt::testing {

class PcTest : public ::testing::Test {
protected:
    void TearDown() override { pc.reset(); }

    // Builds the PC from `profile` with the temporary drive as C:; fails the
    // test when the PC cannot be built.
    void boot(MachineProfile profile = {});

    // Runs `body` as the program C:\BODY.EXE with a data area of `dataParas`;
    // fails the test when it does not finish within `limit` of virtual time.
    void runProgram(std::function<void(Machine&, Process&)> body, Nanos limit = 30 * kSecond,
                    uint16_t dataParas = 32);

    TempDrive tempDrive{"vtpc"};
    const std::filesystem::path drive = tempDrive.path();
    std::unique_ptr<Pc> pc;
};

// A session on a temporary drive C:. The platform knows no command
// interpreter: the test hands one in as `shell` (the kit's, or a stand-in).
class BootedSessionTest : public ::testing::Test {
protected:
    explicit BootedSessionTest(ShellSetup shell) : shell_(std::move(shell)) {}
    void TearDown() override { session.reset(); }

    SessionOptions options(bool autoexec = true, bool installKit = true) const;

    // Boots the session and lets it run until the interpreter waits for input.
    void boot(bool autoexec = true, bool installKit = true) { boot(options(autoexec, installKit)); }
    void boot(const SessionOptions& o);

    // Runs a command at the prompt; returns the program output it produced.
    std::vector<std::string> run(const std::string& command);

    // Called once the session has booted, before it first runs to the
    // prompt: a fixture adds its own programs here.
    virtual void booted() {}

    bool screenHas(const std::string& text) const;

    TempDrive tempDrive{"vtshell"};
    const std::filesystem::path drive = tempDrive.path();
    std::unique_ptr<Session> session;

private:
    ShellSetup shell_;
};

}  // namespace vt::testing
