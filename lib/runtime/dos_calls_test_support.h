// Test bodies run as a program on a booted PC, with the run-time library's
// DOS calls on a scratch area of the size they need.
#pragma once

#include <functional>

#include "lib/runtime/dos_calls.h"
#include "platform/dos/dos_settings.h"
#include "tests/support/booted_pc.h"

namespace vt::testing {

class DosCallsTest : public PcTest {
protected:
    using Body = std::function<void(Machine&, DosCalls&, Process&)>;
    static constexpr uint16_t kDataParas = DosCalls::kScratchBytes / 16;

    // Boots a fresh PC whose DOS starts at `date` and `time` ([dos]).
    void bootAt(const char* date, const char* time) {
        pc.reset();
        MachineProfile profile;
        profile.module<DosSettings>().startDate = date;
        profile.module<DosSettings>().startTime = time;
        boot(profile);
    }

    void run(const Body& body, Nanos limit = 30 * kSecond) {
        runProgram(
            [&body](Machine& m, Process& p) {
                DosCalls dos(m, p.data);
                body(m, dos, p);
            },
            limit, kDataParas);
    }
};

}  // namespace vt::testing
