// The serial line during detection: the BIOS COM table, the UART settings,
// the quiet check, the handshake lines and the FIFO report.
#include <gtest/gtest.h>

#include "driver/detection_test_support.h"
#include "platform/devices/uart_settings.h"

namespace vt::vtdrvr {
namespace {

using testing::DetectionTest;

// Expects the same text and exit code 1 that Session::fail prints for kComPortNotInstalled, with
// the line end added.
TEST_F(DetectionTest, PortMissingFromTheBiosTableEndsTheInstallation) {
    boot();
    DetectionRequest request = serialRequest(7210);
    request.comPort = 3;  // "none" in the default profile
    DetectionResult r = detect(request);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(printed, "COM port not installed.\r\n");
}

TEST_F(DetectionTest, BaseFromTheBiosTableAndLineFromItsHighByte) {
    MachineProfile p;
    p.module<SerialSettings>().com[1].attach = "sim:615";
    p.module<SerialSettings>().com[1].base = 0x2E8;
    boot(p);
    DetectionRequest request = serialRequest(615);
    request.comPort = 2;
    request.basePort = 0x3F8;  // ignored for serial controllers
    DetectionResult r = detect(request);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.basePort, 0x2E8);
    EXPECT_EQ(r.irq, 3);
    // A nonzero line in the request is passed through unchanged.
    request.irq = 7;
    EXPECT_EQ(detect(request).irq, 7) << "a given line is kept";
}

// The expected divisor latch bytes for a rate. Each pair is 115200 divided by the rate: 110 gives
// 1047 = 0x0417, so high 0x04 and low 0x17, and 9600 gives 12 = 0x000C.
struct BaudCase {
    uint32_t baud;
    uint8_t high, low;
};

const BaudCase kBauds[] = {
    {110, 0x04, 0x17}, {300, 0x01, 0x80}, {1200, 0x00, 0x60}, {9600, 0x00, 0x0C}, {38400, 0x00, 0x03},
};

class UartSettings : public DetectionTest, public ::testing::WithParamInterface<BaudCase> {};

// After detection, the line control register (0x3FB) reads 0x03, which is 8 data bits, no parity,
// one stop bit and the divisor latch closed. The interrupt enable register (0x3F9) reads 0.
TEST_P(UartSettings, DivisorAndEightNoneOneWithInterruptsOff) {
    boot(serialProfile("615"));
    DetectionResult r = detect(serialRequest(615, GetParam().baud));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(m().in8(0x3FB), 0x03);
    EXPECT_EQ(m().in8(0x3F9), 0x00);
    // Setting bit 7 of the line control register makes offsets 0 and 1 read the divisor latch
    // instead of the data and interrupt enable registers.
    m().out8(0x3FB, 0x83);
    EXPECT_EQ(m().in8(0x3F8), GetParam().low);
    EXPECT_EQ(m().in8(0x3F9), GetParam().high);
}

// Names each case after its rate, for example "B9600".
INSTANTIATE_TEST_SUITE_P(Rates, UartSettings, ::testing::ValuesIn(kBauds),
                         [](const auto& info) { return "B" + std::to_string(info.param.baud); });

// `model` selects the simulated controller in the profile, and `controller` is the number given in
// the request.
struct QuietCase {
    const char* model;
    uint16_t controller;
};

const QuietCase kQuiet[] = {{"615", 615}, {"630", 630}, {"730", 730}};

class QuietCheck : public DetectionTest, public ::testing::WithParamInterface<QuietCase> {};

// With the "continuous" fault, the warning sets exit code 3, but the run is not ended: the
// handshake line is still printed afterwards.
TEST_P(QuietCheck, ContinuousTransmissionWarnsAndInstallationGoesOn) {
    boot(serialProfile(GetParam().model, "continuous"));
    DetectionRequest request = serialRequest(GetParam().controller);
    request.programSetup = false;
    DetectionResult r = detect(request);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(printed,
              "WARNING - Touchscreen fault - controller is transmitting continuously.\r\n"
              "Handshaking present: DSR CTS\r\n");
}

// A controller that falls silent prints only the handshake line and leaves exit code 0.
TEST_P(QuietCheck, QuietControllerPasses) {
    boot(serialProfile(GetParam().model));
    DetectionRequest request = serialRequest(GetParam().controller);
    request.programSetup = false;
    EXPECT_EQ(detect(request).exitCode, 0);
    EXPECT_EQ(printed, "Handshaking present: DSR CTS\r\n");
}

INSTANTIATE_TEST_SUITE_P(Models, QuietCheck, ::testing::ValuesIn(kQuiet),
                         [](const auto& info) { return std::string("M") + info.param.model; });

// With nothing attached to COM1, neither DSR nor CTS is seen. The 615 still finishes with exit
// code 0.
TEST_F(DetectionTest, NoHandshakeLinesOnAnEmptyPort) {
    MachineProfile p;
    p.module<SerialSettings>().com[0].attach = "";
    boot(p);
    DetectionRequest request = serialRequest(615);
    EXPECT_EQ(detect(request).exitCode, 0);
    EXPECT_EQ(printed, "Handshaking present: None\r\n");
}

// `allowed` becomes the request's fifoAllowed flag, and `enabled` is the expected fifoInUse and
// "FIFO enabled." report.
struct FifoCase {
    const char* name;
    UartModel uart;
    uint32_t baud;
    bool allowed;
    bool enabled;
};

// Only a 16550A, with the flag on and a rate of 9600 or more, is reported. The 4800 case, the
// cleared flag and the 16450 all report nothing.
const FifoCase kFifo[] = {
    {"At19200", UartModel::Uart16550A, 19200, true, true},
    {"At9600", UartModel::Uart16550A, 9600, true, true},
    {"At4800", UartModel::Uart16550A, 4800, true, false},
    {"FlagMinus", UartModel::Uart16550A, 19200, false, false},
    {"Uart16450", UartModel::Uart16450, 19200, true, false},
};

class FifoReport : public DetectionTest, public ::testing::WithParamInterface<FifoCase> {};

TEST_P(FifoReport, OnlyAFifoThatWorksAtSpeedIsReported) {
    const FifoCase& c = GetParam();
    MachineProfile p;
    p.module<SerialSettings>().com[0].attach = "sim:7200";
    p.module<SerialSettings>().com[0].uart = c.uart;
    boot(p);
    DetectionRequest request = serialRequest(7200, c.baud);
    request.programSetup = false;
    request.fifoAllowed = c.allowed;
    DetectionResult r = detect(request);
    EXPECT_EQ(r.fifoInUse, c.enabled);
    EXPECT_EQ(printed.find("FIFO enabled.\r\n") != std::string::npos, c.enabled) << printed;
    // Reading offset 2 gives the interrupt identification register. Its top two bits are set when
    // the FIFOs are on, and they must stay clear in every case.
    EXPECT_EQ(m().in8(0x3FA) & 0xC0, 0) << "the resident driver turns the FIFO on itself";
}

INSTANTIATE_TEST_SUITE_P(Lines, FifoReport, ::testing::ValuesIn(kFifo),
                         [](const auto& info) { return std::string(info.param.name); });

// A 615 at 19200 prints no FIFO line, and fifoInUse stays false.
TEST_F(DetectionTest, FifoIsNotReportedForOtherFamilies) {
    boot(serialProfile("615"));
    DetectionResult r = detect(serialRequest(615, 19200));
    EXPECT_FALSE(r.fifoInUse);
    EXPECT_EQ(printed, "Handshaking present: DSR CTS\r\n");
}

}  // namespace
}  // namespace vt::vtdrvr
