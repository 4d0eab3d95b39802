// Reprogramming an installed driver's controller: with its settings, without
// the BIOS table or the slot scan, and nothing for the 615, 616, -p- or an
// outside port module.
#include <gtest/gtest.h>

#include "driver/detection_test_support.h"

namespace vt::vtdrvr {
namespace {

using testing::DetectionTest;

constexpr char kReport7210[] =
    "Controller revision level: VTSIM01 2.1-1.3 7210\r\nTouchscreen type: Belcor(R)\r\nPower-on self-tests passed.\r\n"
    "Handshaking present: DSR CTS\r\nFIFO enabled.\r\n";
constexpr char kReport7702[] =
    "Controller revision level: VTSIM01 2.2-1.2\r\nTouchscreen type: Belcor(R)\r\nPower-on self-tests passed.\r\n";

struct UpdateCase {
    const char* name;
    const char* attach;  // COM1
    const char* slot3;   // a Micro Channel card, or ""
    DetectionRequest request;
    int exitCode;
    const char* printed;
};

const UpdateCase kUpdates[] = {
    {"Vireo7210", "sim:7210", "", {7210, 1, 0x3F8, 4, 9600, true, true, true}, 0, kReport7210},
    {"Vireo7210NoSetup", "sim:7210", "", {7210, 1, 0x3F8, 4, 9600, false, true, true}, 0, ""},
    {"Vireo7210PortModule", "sim:7210", "", {7210, 0, 0, 4, 0, true, true, true}, 0, ""},
    {"Nothing615", "sim:615", "", {615, 1, 0x3F8, 4, 9600, true, true, true}, 0, ""},
    {"MicroChannelInstalledPort", "", "7702,base=3E0,irq=11", {7702, 0xFFFF, 0x3E0, 11, 0, true, true, true}, 0,
     kReport7702},
    {"MicroChannelNoScan", "", "7702,base=3E0,irq=11", {7702, 0xFFFF, 0x300, 11, 0, true, true, true}, 1,
     "Controller not detected.\r\n"},
};

class Update : public DetectionTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(Update, ReprogramsWithTheInstalledSettings) {
    const UpdateCase& c = GetParam();
    MachineProfile p;
    p.com[0].attach = c.attach;
    if (*c.slot3) {
        p.bus = Bus::MicroChannel;
        p.extra["cards"]["slot3"] = c.slot3;
    }
    boot(p);
    DetectionResult r = detect(c.request);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(r.basePort, c.request.basePort);
    EXPECT_EQ(r.irq, c.request.irq);
}

INSTANTIATE_TEST_SUITE_P(Installed, Update, ::testing::ValuesIn(kUpdates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt::vtdrvr
