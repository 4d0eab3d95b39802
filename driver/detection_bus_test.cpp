// Detection of the bus controllers: the 616 and 731 checks, the 731's
// programming and Orvata report, the Vireo PC-bus card with its interrupt
// line written back, the Micro Channel slot scan, and the removal commands.
#include <gtest/gtest.h>

#include "driver/detection_test_support.h"
#include "driver/detection_vireo_link.h"
#include "platform/sim/bus_cards.h"

namespace vt::vtdrvr {
namespace {

using detection::VireoLink;
using detection::VireoPacket;
using detection::vireoCommand;
using testing::DetectionTest;

// comPort value that selects a bus card rather than a COM port.
constexpr uint16_t kBus = 0xFFFF;

class BusDetection : public DetectionTest {
protected:
    // An empty card string installs nothing, so the machine boots with no card. key names where
    // the card sits, such as "card1" or "slot3".
    void bootCard(const std::string& key, const std::string& card, Bus bus = Bus::ISA) {
        MachineProfile p;
        p.bus = bus;
        if (!card.empty()) p.module<BusCardSettings>().cards[key] = card;
        boot(p);
    }
    static DetectionRequest busRequest(uint16_t controller, uint16_t base, uint8_t irq) {
        // Baud rate 0 is enough because bus cards use no UART; programSetup and fifoAllowed keep
        // their defaults.
        return DetectionRequest{controller, kBus, base, irq, 0};
    }
    // The interrupt line the Vireo card at `base` holds in its parameters.
    uint8_t cardLine(uint16_t base) {
        // Uses the same 'p' query as sendRemovalCommands: the 'P' reply carries the parameters and
        // is followed by an 'A'. Byte 3 is the line that removal writes back as 0.
        VireoLink link(m(), VireoLink::Kind::Bus, base);
        VireoPacket parameters{};
        link.send(vireoCommand('p'));
        EXPECT_TRUE(link.waitReply('P', parameters));
        link.waitReply('A');
        return parameters[3];
    }
};

struct CheckCase {
    const char* name;
    const char* card;
    Bus bus;
    uint16_t controller;
    int exitCode;
    const char* printed;
};

// Every case uses base 2A0h and IRQ 5. An empty card string means no card is present. The Micro
// Channel rows show that 616 and 731 need a PC bus.
const CheckCase kChecks[] = {
    {"Card616", "616,base=2A0,irq=5", Bus::ISA, 616, 0, ""},
    {"Card616Switches", "616,base=2A0,irq=5,switches=wrong", Bus::ISA, 616, 1,
     "Controller not found at Base I/O Port address or has incorrect mode switches.\r\n"},
    {"Card616Missing", "", Bus::ISA, 616, 1,
     "Controller not found at Base I/O Port address or has incorrect mode switches.\r\n"},
    {"Card616MicroChannel", "", Bus::MicroChannel, 616, 1, "System does not have a PC-Bus.\r\n"},
    {"Card731MicroChannel", "", Bus::MicroChannel, 731, 1, "System does not have a PC-Bus.\r\n"},
    {"Card731Switches", "731,base=2A0,irq=5,switches=wrong", Bus::ISA, 731, 1,
     "Controller not found at Base I/O Port address or is not in 12-bit/Z-mode.\r\n"},
    {"Card731EightBit", "731,base=2A0,irq=5,mode=2", Bus::ISA, 731, 1,
     "Controller not found at Base I/O Port address or is not in 12-bit/Z-mode.\r\n"},
};

class TwoPortChecks : public BusDetection, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(TwoPortChecks, StatusBitsAndBus) {
    const CheckCase& c = GetParam();
    bootCard("card1", c.card, c.bus);
    // printed collects all output from the run, so an empty expectation means no message at all.
    DetectionResult r = detect(busRequest(c.controller, 0x2A0, 5));
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(printed, c.printed);
}

INSTANTIATE_TEST_SUITE_P(Cards, TwoPortChecks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusDetection, The731IsProgrammedAndReportsAsAnOrvata) {
    // The card and the request both use 7535, and the run is expected to end with the Orvata
    // report.
    bootCard("card1", "7535,base=2A0,irq=5");
    DetectionResult r = detect(busRequest(7535, 0x2A0, 5));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(printed,
              "Controller revision level: 4.2\r\nTouchscreen type: Orvata(R)\r\nPower-on self-tests passed.\r\n");
    EXPECT_TRUE(r.orvataWaitTime);
    EXPECT_TRUE(r.pressure);
    // Port 2A2h is base + 2. After programming, every bit of 3Bh must be clear.
    EXPECT_EQ(m().in8(0x2A2) & 0x3B, 0) << "back in 12-bit mode with Z";
}

TEST_F(BusDetection, The731SelfTestCodeFails) {
    MachineProfile p;
    p.module<BusCardSettings>().cards["card1"] = "731,base=2A0,irq=5";
    // The injected self-test byte lands in controllerInfo[5], inside bytes 4 to 11, which
    // selfTestFailed scans, so the exit code becomes 2.
    p.module<SimOptions>().faults.selfTest[1] = 0x07;
    boot(p);
    DetectionResult r = detect(busRequest(731, 0x2A0, 5));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.controllerInfo[5], 0x07);
}

TEST_F(BusDetection, The731ThatKeepsReportingIsLeftAlone) {
    MachineProfile p;
    p.module<BusCardSettings>().cards["card1"] = "731,base=2A0,irq=5";
    // A card that reports without stopping is left unprogrammed: exit 0, no output and no Orvata
    // wait time.
    p.module<SimOptions>().faults.continuous = true;
    boot(p);
    DetectionResult r = detect(busRequest(731, 0x2A0, 5));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(printed, "");
    EXPECT_FALSE(r.orvataWaitTime);
}

TEST_F(BusDetection, The731WithoutProgramSetupOnlyChecks) {
    bootCard("card1", "731,base=2A0,irq=5");
    DetectionRequest request = busRequest(731, 0x2A0, 5);
    // Without -p+ the card is only checked, so nothing is printed.
    request.programSetup = false;
    DetectionResult r = detect(request);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(printed, "");
}

TEST_F(BusDetection, VireoPcBusCardGetsItsLineAndReports) {
    bootCard("card1", "7601,base=300,irq=10");
    DetectionResult r = detect(busRequest(7601, 0x300, 5));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(printed,
              "Controller revision level: VTSIM01 2.0-1.2\r\nTouchscreen type: Belcor(R)\r\n"
              "Power-on self-tests passed.\r\n");
    EXPECT_EQ(r.basePort, 0x300);
    EXPECT_EQ(r.irq, 5);
    EXPECT_EQ(cardLine(0x300), 5);
}

TEST_F(BusDetection, NoVireoCardAtTheBase) {
    bootCard("card1", "7601,base=300,irq=10");
    // No card answers at 280h, so detection fails fatally with exit 1.
    DetectionResult r = detect(busRequest(7601, 0x280, 5));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(printed, "Controller not detected.\r\n");
}

TEST_F(BusDetection, RemovalTakesThePcBusCardOffItsLine) {
    bootCard("card1", "7601,base=300,irq=10");
    sendRemovalCommands(m(), 7601, 0x300);
    // Removal writes 0 into parameter byte 3, which cardLine reads back.
    EXPECT_EQ(cardLine(0x300), 0);
}

class MicroChannelRemoval : public BusDetection, public ::testing::WithParamInterface<bool> {};

TEST_P(MicroChannelRemoval, QuietsTheCard) {
    bool removed = GetParam();
    bootCard("slot3", "7702,base=3E0,irq=11", Bus::MicroChannel);
    if (removed) sendRemovalCommands(m(), 7702, 0x3E0);
    // A touch at the screen centre, then 50 ms for the card to report it. Up to 20 packets are
    // drained, looking for one that starts with 'T'.
    pc->glass().touch(0.5, 0.5);
    m().delay(50 * kMillisecond);
    VireoLink link(m(), VireoLink::Kind::Bus, 0x3E0);
    VireoPacket p{};
    bool touchReported = false;
    for (int i = 0; i < 20 && link.receive(p); ++i) touchReported |= p[0] == 'T';
    EXPECT_EQ(touchReported, !removed);
}

INSTANTIATE_TEST_SUITE_P(Removal, MicroChannelRemoval, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Removed" : "Installed"; });

TEST_F(BusDetection, MicroChannelCardFoundByItsPosBytes) {
    bootCard("slot3", "7702,base=3E0,irq=11", Bus::MicroChannel);
    // Base and IRQ in the request are 0. The expected 3E0h and 11 can only come from the card's
    // POS bytes.
    DetectionResult r = detect(busRequest(7702, 0, 0));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.basePort, 0x3E0);
    EXPECT_EQ(r.irq, 11);
    EXPECT_EQ(printed,
              "Controller revision level: VTSIM01 2.2-1.2\r\nTouchscreen type: Belcor(R)\r\n"
              "Power-on self-tests passed.\r\n");
}

struct McaFailureCase {
    const char* name;
    Bus bus;
    const char* printed;
};

class MicroChannelFailures : public BusDetection, public ::testing::WithParamInterface<McaFailureCase> {};

TEST_P(MicroChannelFailures, EndTheInstallation) {
    // No card in either case. An ISA machine fails the bus check first, and a Micro Channel
    // machine fails the slot scan.
    bootCard("", "", GetParam().bus);
    DetectionResult r = detect(busRequest(7702, 0, 0));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(printed, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Machines, MicroChannelFailures,
                         ::testing::Values(McaFailureCase{"Isa", Bus::ISA, "System does not have a Micro Channel bus.\r\n"},
                                           McaFailureCase{"NoCard", Bus::MicroChannel, "Controller not detected.\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt::vtdrvr
