// Test support for controller detection: a PC built from a profile, with
// the detection run's printed text collected.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/detection.h"
#include "platform/devices/uart_settings.h"
#include "platform/pc/pc.h"
#include "platform/sim/serial_controllers.h"
#include "tests/support/booted_pc.h"

namespace vt::vtdrvr::testing {

class DetectionTest : public vt::testing::PcTest {
protected:
    void boot(const MachineProfile& profile = {}) {
        PcTest::boot(profile);
        ASSERT_FALSE(HasFatalFailure());
        // A wait that never ends halts the machine instead of the test run.
        m().setTimeLimit(m().now() + 120 * kSecond);
    }

    DetectionResult detect(const DetectionRequest& request) {
        printed.clear();
        return detectAndProgram(m(), request, [this](const std::string& text) { printed += text; });
    }

    // A profile with `model` on COM1 and the [touch] `faults` and self-test bytes.
    static MachineProfile serialProfile(const std::string& model, const std::string& faults = "",
                                        const std::string& selfTest = "") {
        MachineProfile p;
        p.module<SerialSettings>().com[0].attach = "sim:" + model;
        if (!faults.empty()) {
            EXPECT_EQ(parseSimOptions({{"faults", faults}}, p.module<SimOptions>()), "");
        }
        if (!selfTest.empty()) {
            EXPECT_EQ(parseSimOptions({{"self-test", selfTest}}, p.module<SimOptions>()), "");
        }
        return p;
    }

    static DetectionRequest serialRequest(uint16_t controller, uint32_t baudRate = 9600) {
        return DetectionRequest{controller, 1, 0, 0, baudRate};
    }

    Machine& m() { return pc->machine(); }

    std::string printed;
};

}  // namespace vt::vtdrvr::testing
