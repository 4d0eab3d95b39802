// A PC for the tests of the file commands (targets and pictures): drives C:
// and A: on temporary directories, and test bodies run as a program with
// the run-time library's calls and scratch memory of its own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/devices/video_settings.h"
#include "platform/dos/drive_settings.h"
#include "lib/runtime/dos_calls.h"
#include "tests/support/booted_pc.h"

namespace vt::tapster::testing {

class FileCommandTest : public vt::testing::PcTest {
protected:
    // The program's data: DosCalls' scratch, then kScratch bytes for the
    // command, then free memory from kFree on.
    static constexpr uint16_t kScratch = DosCalls::kScratchBytes;
    static constexpr uint16_t kFree = kScratch + 0x400;
    static constexpr uint16_t kDataParas = 0x300;

    using Body = std::function<void(Machine&, DosCalls&, Process&)>;

    void bootWith(Adapter adapter = Adapter::VGA, bool colour = true) {
        MachineProfile profile;
        profile.module<VideoSettings>().adapter = adapter;
        profile.module<VideoSettings>().colorDisplay = colour;
        profile.module<DriveSettings>().mounts = {tempDrive.mount('C'), driveA.mount('A')};
        pc = std::make_unique<Pc>(profile);
        ASSERT_EQ(pc->error(), "");
    }

    // One program run a test (the machine runs one program to its end).
    void run(const Body& body) {
        if (!pc) bootWith();
        vt::testing::installProgram(pc->dos(), drive, "FILES.EXE", "FILES",
                                    [body](Machine& m, Process& p) {
                                        DosCalls dos(m, p.data);
                                        body(m, dos, p);
                                        return 0;
                                    },
                                    kDataParas);
        std::string failure;
        ASSERT_TRUE(vt::testing::runToEnd(pc->machine(), pc->dos(), "C:\\FILES.EXE", "", 60 * kSecond, &failure))
            << failure;
    }

    vt::testing::TempDrive driveA{"vtdrivea"};
};

}  // namespace vt::tapster::testing
