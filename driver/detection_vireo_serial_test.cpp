// Detection of the serial Vireo controllers: the identification report per
// model, the detection failures, the self-test verdict and what is left in
// ControllerInfo.
#include <gtest/gtest.h>

#include "driver/detection_test_support.h"

namespace vt::vtdrvr {
namespace {

using testing::DetectionTest;

// One simulated model per row: the profile name for serialProfile, the controller number for the
// request, the revision text expected after "VTSIM01 ", the touchscreen type line, and whether
// detection should report pressure.
struct ModelCase {
    const char* model;
    uint16_t controller;
    const char* revision;  // the revision line after the owner text
    const char* screen;
    bool pressure;
};

// Of these rows only the 7410 expects pressure to be reported.
const ModelCase kModels[] = {
    {"7210", 7210, "2.1-1.3 7210", "Belcor(R)", false},
    {"7410", 7410, "1.3-2.4", "Orvata(R)", true},
    {"7100", 7100, "1.2-1.1 7100S", "Tessin(R)", false},
    {"7300", 7300, "3.0-1.4", "Mirren(R)", false},
};

class VireoSerialModels : public DetectionTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(VireoSerialModels, IdentifiesAndReports) {
    const ModelCase& c = GetParam();
    boot(serialProfile(c.model));
    DetectionResult r = detect(serialRequest(c.controller));
    EXPECT_EQ(r.exitCode, 0);
    // The whole output is compared, so the order of the five lines and their CRLF endings is part
    // of what is checked.
    EXPECT_EQ(printed, std::string("Controller revision level: VTSIM01 ") + c.revision +
                           "\r\nTouchscreen type: " + c.screen +
                           "\r\nPower-on self-tests passed.\r\nHandshaking present: DSR CTS\r\nFIFO enabled.\r\n");
    EXPECT_EQ(r.pressure, c.pressure);
    // 3F8h and IRQ 4 are COM1's usual base port and interrupt line on a PC.
    EXPECT_EQ(r.basePort, 0x3F8);
    EXPECT_EQ(r.irq, 4);
    // Entries 12 to 18 of the 20-byte controller record hold the seven characters "VTSIM01", and
    // entry 19 is zero right after them.
    EXPECT_EQ(std::string(r.controllerInfo.begin() + 12, r.controllerInfo.begin() + 19), "VTSIM01");
    EXPECT_EQ(r.controllerInfo[19], 0);
}

// Each instance is named from its model, e.g. "M7410".
INSTANTIATE_TEST_SUITE_P(Models, VireoSerialModels, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string("M") + info.param.model; });

TEST_F(DetectionTest, RevisionNibblesGoToControllerInfo) {
    boot(serialProfile("7410"));
    DetectionResult r = detect(serialRequest(7410));
    // ID byte 4 = 43h, ID byte 5 = 21h.
    EXPECT_EQ(r.controllerInfo[0], 3);
    EXPECT_EQ(r.controllerInfo[1], 1);
    EXPECT_EQ(r.controllerInfo[2], 4);
    EXPECT_EQ(r.controllerInfo[3], 2);
}

// A fault case: the instance name, the fault string handed to the simulated 7410 profile, and the
// full output expected.
struct FailureCase {
    const char* name;
    const char* faults;
    const char* message;
};

const FailureCase kFailures[] = {
    {"DsrLow", "dsr-low", "Controller not detected.\r\n"},
    {"Silent", "silent", "Controller not responding.\r\n"},
    {"WrongReplies", "wrong-replies", "Controller not responding correctly.\r\n"},
};

class VireoSerialFailures : public DetectionTest, public ::testing::WithParamInterface<FailureCase> {};

// Each fault ends detection with exit code 1, and its one message is everything printed.
TEST_P(VireoSerialFailures, EndTheInstallationWithTheMessage) {
    boot(serialProfile("7410", GetParam().faults));
    DetectionResult r = detect(serialRequest(7410));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(printed, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Faults, VireoSerialFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The two self-test result bytes as hex text given to the profile, a line that must appear in the
// output, and the exit code.
struct SelfTestCase {
    const char* bytes;
    const char* report;
    int exitCode;
};

// 00,00 passes with 0; 00,07 and 20,01 add the not-connected hint; 0A,01 fails without it; each
// failing row exits with 2.
const SelfTestCase kSelfTests[] = {
    {"00,00", "Power-on self-tests passed.\r\n", 0},
    {"00,07", "Power-on self-tests failed - code 00-07 - touchscreen may not be connected.\r\n", 2},
    {"20,01", "Power-on self-tests failed - code 20-01 - touchscreen may not be connected.\r\n", 2},
    {"0A,01", "Power-on self-tests failed - code 0A-01\r\n", 2},
};

class VireoSelfTest : public DetectionTest, public ::testing::WithParamInterface<SelfTestCase> {};

TEST_P(VireoSelfTest, ReportAndExitCode) {
    const SelfTestCase& c = GetParam();
    boot(serialProfile("7410", "", c.bytes));
    DetectionResult r = detect(serialRequest(7410));
    // A search rather than equality, since the other report lines surround the self-test line; on
    // failure the whole output is shown.
    EXPECT_NE(printed.find(c.report), std::string::npos) << printed;
    EXPECT_EQ(r.exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Codes, VireoSelfTest, ::testing::ValuesIn(kSelfTests));

TEST_F(DetectionTest, ContinuousTransmissionWarnsBeforeTheAcknowledgementCheck) {
    boot(serialProfile("7210", "continuous"));
    DetectionResult r = detect(serialRequest(7210));
    // 200 packets drained: the warning. Then a touch report stands where the
    // acknowledgement of "Q" should be.
    EXPECT_EQ(printed,
              "WARNING - Touchscreen fault - controller is transmitting continuously.\r\n"
              "Controller not responding correctly.\r\n");
    EXPECT_EQ(r.exitCode, 1);
}

// With programSetup off nothing is asked of the controller, so the controller record stays all
// zero.
TEST_F(DetectionTest, WithoutProgramSetupOnlyTheHandshakeIsReported) {
    boot();
    DetectionRequest request = serialRequest(7210);
    request.programSetup = false;
    DetectionResult r = detect(request);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(printed, "Handshaking present: DSR CTS\r\nFIFO enabled.\r\n");
    EXPECT_EQ(r.controllerInfo, (std::array<uint8_t, 20>{}));
}

TEST_F(DetectionTest, OutsidePortModuleSendsNothing) {
    boot();
    DetectionRequest request = serialRequest(7210);
    // COM port 0 takes the path that prints nothing and still exits with 0.
    request.comPort = 0;
    DetectionResult r = detect(request);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace vt::vtdrvr
