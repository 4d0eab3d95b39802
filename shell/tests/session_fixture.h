// A session with the kit's command interpreter booted on a temporary drive
// C:, with a test program RET that ends with the exit code given on its
// command line.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "shell/kit.h"
#include "tests/support/booted_pc.h"

namespace vt::testing {

namespace fs = std::filesystem;

class SessionTest : public BootedSessionTest {
protected:
    SessionTest() : BootedSessionTest(kitShell()) {}

    void booted() override {
        installProgram(session->pc().dos(), drive, "RET.COM", "RET",
                       [](Machine& m, Process& p) { return std::atoi(p.commandTail(m.mem()).c_str()); }, 16);
    }
};

}  // namespace vt::testing
