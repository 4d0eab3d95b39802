// Reprogramming an installed driver's controller: with its settings, without
// the BIOS table or the slot scan; no commands for the 615 and 616, though
// the 615's line is reported; nothing for -p- or an outside port module.
#include <gtest/gtest.h>

#include "driver/detection_test_support.h"
#include "platform/devices/uart_settings.h"
#include "platform/sim/bus_cards.h"

namespace vt::vtdrvr {
namespace {

using testing::DetectionTest;

// For a serial 7210 with setup, the report is followed by the handshake line and, on the default
// COM1, the FIFO line.
constexpr char kReport7210[] =
    "Controller revision level: VTSIM01 2.1-1.3 7210\r\nTouchscreen type: Belcor(R)\r\nPower-on self-tests passed.\r\n"
    "Handshaking present: DSR CTS\r\nFIFO enabled.\r\n";
// The Micro Channel card prints no handshake or FIFO line, since those come only from the serial
// line.
constexpr char kReport7702[] =
    "Controller revision level: VTSIM01 2.2-1.2\r\nTouchscreen type: Belcor(R)\r\nPower-on self-tests passed.\r\n";

// `request` is aggregate-initialised as controller, COM port, base, line, rate and then three
// flags, the first of which is programSetup.
struct UpdateCase {
    const char* name;
    const char* attach;  // COM1
    const char* card;    // a card: slot3 on a Micro Channel machine (77xx), else card1; or ""
    DetectionRequest request;
    int exitCode;
    const char* printed;
    const char* faults = "";  // of the [touch] section
};

// MicroChannelNoScan passes base 0x300 with the update flag set. procedureVireo then skips the
// slot scan, so the card at 0x3E0 is not found and the run ends with "Controller not detected."
// and exit code 1.
const UpdateCase kUpdates[] = {
    {"Vireo7210", "sim:7210", "", {7210, 1, 0x3F8, 4, 9600, true, true, true}, 0, kReport7210},
    {"Vireo7210NoSetup", "sim:7210", "", {7210, 1, 0x3F8, 4, 9600, false, true, true}, 0, ""},
    {"Vireo7210PortModule", "sim:7210", "", {7210, 0, 0, 4, 0, true, true, true}, 0, ""},
    {"Handshake615", "sim:615", "", {615, 1, 0x3F8, 4, 9600, true, true, true}, 0, "Handshaking present: DSR CTS\r\n"},
    {"Handshake615DsrLow", "sim:615", "", {615, 1, 0x3F8, 4, 9600, true, true, true}, 0, "Handshaking present: CTS\r\n",
     "dsr-low"},
    {"Nothing615NoSetup", "sim:615", "", {615, 1, 0x3F8, 4, 9600, false, true, true}, 0, ""},
    {"Nothing616", "", "616,base=2A0,irq=5", {616, 0xFFFF, 0x2A0, 5, 0, true, true, true}, 0, ""},
    {"MicroChannelInstalledPort", "", "7702,base=3E0,irq=11", {7702, 0xFFFF, 0x3E0, 11, 0, true, true, true}, 0,
     kReport7702},
    {"MicroChannelNoScan", "", "7702,base=3E0,irq=11", {7702, 0xFFFF, 0x300, 11, 0, true, true, true}, 1,
     "Controller not detected.\r\n"},
};

class Update : public DetectionTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(Update, ReprogramsWithTheInstalledSettings) {
    const UpdateCase& c = GetParam();
    MachineProfile p;
    p.module<SerialSettings>().com[0].attach = c.attach;
    // rfind with position 0 is a prefix test. Settings starting with "77" make the machine Micro
    // Channel and go into slot3.
    if (std::string card = c.card; card.rfind("77", 0) == 0) {
        p.bus = Bus::MicroChannel;
        p.module<BusCardSettings>().cards["slot3"] = card;
    } else if (!card.empty()) {
        p.module<BusCardSettings>().cards["card1"] = card;
    }
    // Only a nonempty faults string is parsed into the profile.
    if (*c.faults) {
        ASSERT_EQ(parseSimOptions({{"faults", c.faults}}, p.module<SimOptions>()), "");
    }
    boot(p);
    DetectionResult r = detect(c.request);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(printed, c.printed);
    // The result echoes the request's base and line in every case, including the one that fails.
    EXPECT_EQ(r.basePort, c.request.basePort);
    EXPECT_EQ(r.irq, c.request.irq);
}

INSTANTIATE_TEST_SUITE_P(Installed, Update, ::testing::ValuesIn(kUpdates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt::vtdrvr
