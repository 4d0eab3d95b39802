// Test support for VTALIGN's file steps: a booted PC whose C: is writable,
// D: read-only and E: limited in size; test bodies run as a program with DOS
// calls, a transfer buffer and a driver client in its data area, and the
// text the steps write is kept.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calib/file_access.h"
#include "lib/driverclient/driver_client.h"
#include "platform/dos/dos.h"
#include "tests/support/booted_pc.h"
#include "tests/support/lambda_program.h"

namespace vt::vtalign::testing {

// What a test body works with inside its program.
struct ProgramSide {
    Machine& machine;
    Process& process;
    DosCalls& dos;
    FileAccess& files;
    driverclient::DriverClient& driver;
};

class CalibFilesTest : public vt::testing::PcTest {
protected:
    // Bytes E: may hold in all.
    static constexpr uint64_t kSmallDriveBytes = 600;

    // Boots the PC (unless a fixture did) and mounts D: and E:.
    void SetUp() override {
        if (!pc) boot();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(pc->dos().mount(DriveMount{'D', readOnlyDrive.path().string(), true, std::nullopt}), "");
        ASSERT_EQ(pc->dos().mount(DriveMount{'E', smallDrive.path().string(), false, kSmallDriveBytes}), "");
        pc->dos().setStdoutSink([this](const std::string& line) { stdoutLines.push_back(line); });
    }

    // The program's data area: DOS calls' scratch, the transfer buffer, the
    // driver client, then room from kFreeDataOffset for a test's own use.
    static constexpr uint16_t kFreeDataOffset = 0x0F00;
    static constexpr uint16_t kDataParas = 0x110;

    using Body = std::function<int(ProgramSide&)>;

    // Runs each body as a program of its own (C:\STEPS0.EXE, ...), one after
    // the other; their exit codes. A PC starts its guest side once, so a test
    // runs its programs in one call.
    std::vector<int> inPrograms(std::vector<Body> bodies) {
        EXPECT_FALSE(ran_) << "a test runs its programs in one call";
        ran_ = true;
        for (size_t i = 0; i < bodies.size(); ++i) {
            vt::testing::installProgram(
                pc->dos(), drive, "STEPS" + std::to_string(i) + ".EXE", "STEPS" + std::to_string(i),
                [body = bodies[i]](Machine& m, Process& p) {
                    DosCalls dos(m, p.data);
                    FarPtr buffer = p.data + DosCalls::kScratchBytes;
                    FileAccess files{m, dos, buffer};
                    driverclient::DriverClient driver(m, buffer + FileAccess::kBufferBytes);
                    ProgramSide side{m, p, dos, files, driver};
                    return body(side);
                },
                kDataParas);
        }
        std::vector<int> codes(bodies.size(), -1);
        Machine& m = pc->machine();
        m.setTimeLimit(m.now() + 60 * kSecond);
        m.startGuest([&] {
            for (size_t i = 0; i < bodies.size(); ++i) {
                uint16_t error = 0;
                auto code = pc->dos().exec("C:\\STEPS" + std::to_string(i) + ".EXE", "", &error);
                EXPECT_TRUE(code.has_value()) << "DOS error " << error;
                codes[i] = code.value_or(-1);
            }
        });
        while (m.runFor(100 * kMillisecond)) {
        }
        EXPECT_EQ(m.guestEndMessage(), "");
        return codes;
    }
    int inProgram(Body body) { return inPrograms({std::move(body)})[0]; }

    Output output() {
        return [this](const std::string& text) { printed += text; };
    }

    vt::testing::TempDrive readOnlyDrive{"vtro"};
    vt::testing::TempDrive smallDrive{"vtsmall"};
    std::string printed;                   // what the steps wrote through their Output
    std::vector<std::string> stdoutLines;  // standard output of the program

private:
    bool ran_ = false;
};

}  // namespace vt::vtalign::testing
