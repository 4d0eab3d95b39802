// Detection of the 615, 630 and 730 serial controllers: the 630's commands,
// acknowledgements and revision text, the 730's handshake attempts and its
// Orvata report.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "driver/detection_test_support.h"
#include "platform/devices/uart_settings.h"
#include "platform/sim/controller_630.h"

namespace vt::vtdrvr {
namespace {

using testing::DetectionTest;

// A far side that answers each byte from the PC with what `reply` returns.
class ScriptedController : public SerialDevice {
public:
    using Reply = std::function<std::vector<uint8_t>(uint8_t)>;
    explicit ScriptedController(Reply reply) : reply_(std::move(reply)) {}
    // DSR and CTS are raised so the handshake line reads "DSR CTS".
    void connect(SerialPort& port) override {
        SerialDevice::connect(port);
        ModemStatus status = port.modemStatus();
        status.dsr = status.cts = true;
        port.setModemStatus(status);
    }
    void receive(uint8_t byte, const LineFormat&) override {
        // Every byte from the PC is answered at once with the scripted bytes; the line format is
        // ignored.
        for (uint8_t b : reply_(byte)) port_->transmit(b);
    }

private:
    Reply reply_;
};

// A 630 that acknowledges everything and answers C5h with `text`.
ScriptedController::Reply fake630(std::string text) {
    // Commands arrive in threes (attention, code, parameter) and every byte gets 01h. count % 3 ==
    // 1 is the code byte. After the parameter of a C5h command, the text follows the
    // acknowledgement. Example: 01 C1 A6 01 C5 A6 sends the text at count 5.
    return [text, count = 0, revision = false](uint8_t byte) mutable {
        std::vector<uint8_t> out{0x01};
        if (count % 3 == 1) revision = byte == Controller630::kReportRevision;
        if (count++ % 3 == 2 && revision) out.insert(out.end(), text.begin(), text.end());
        return out;
    };
}

// A 730 that answers its handshake with three replies of the given values.
ScriptedController::Reply fake730(std::array<int, 9> values) {
    return [values](uint8_t byte) {
        std::vector<uint8_t> out;
        // Only the last handshake byte, 01h, triggers the replies.
        if (byte != 0x01) return out;
        for (size_t i = 0; i < 9; i += 3) {
            int v1 = values[i], v2 = values[i + 1], v3 = values[i + 2];
            // Each value is split into its bits above 6 and its low 6 bits, which readReply joins
            // as high*64+low. The C0h on the first byte is masked off there. Example: 105 goes as
            // 1 and 29h, and 1*64+41 = 105.
            std::vector<uint8_t> reply{uint8_t(0xC0 | (v1 >> 6)), uint8_t(v1 & 0x3F), uint8_t(v2 >> 6),
                                       uint8_t(v2 & 0x3F), uint8_t(v3 >> 6), uint8_t(v3 & 0x3F)};
            out.insert(out.end(), reply.begin(), reply.end());
        }
        return out;
    };
}

class SerialFamilies : public DetectionTest {
protected:
    void bootWith(ScriptedController::Reply reply) {
        MachineProfile p;
        // An empty attachment leaves COM1 free for the scripted device attached after boot.
        p.module<SerialSettings>().com[0].attach = "";
        boot(p);
        pc->com(0)->attach(std::make_unique<ScriptedController>(std::move(reply)));
    }
};

// A 615 gets no commands: only the handshake line is printed, and every info byte stays zero.
TEST_F(DetectionTest, The615NeedsNothingMore) {
    boot(serialProfile("615"));
    DetectionResult r = detect(serialRequest(615));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(printed, "Handshaking present: DSR CTS\r\n");
    EXPECT_EQ(r.controllerInfo, (std::array<uint8_t, 20>{}));
}

struct RateCodeCase {
    uint32_t baud;
    uint8_t code;
};

class RateCode630 : public DetectionTest, public ::testing::WithParamInterface<RateCodeCase> {};

TEST_P(RateCode630, ProgramsTheRateAndReportsTheRevision) {
    MachineProfile p;
    p.module<SerialSettings>().com[0].attach = "";
    boot(p);
    // A PC slow enough that 30000 polls outlast an acknowledgement at 300 baud.
    m().setYieldCost(3 * kMicrosecond);
    // attach returns the attached device, which is cast back to read the rate code it was sent.
    auto& controller = static_cast<Controller630&>(
        pc->com(0)->attach(std::make_unique<Controller630>(pc->glass(), pc->simOptions())));
    DetectionResult r = detect(serialRequest(630, GetParam().baud));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(controller.rateCode(), GetParam().code);
    EXPECT_EQ(printed, "Controller revision level: REV 1.3\r\nHandshaking present: DSR CTS\r\n");
}

// 300 and 1200 have their own codes; every other rate, such as 2400 or 9600, falls to A6h.
INSTANTIATE_TEST_SUITE_P(Rates, RateCode630,
                         ::testing::Values(RateCodeCase{300, 0x66}, RateCodeCase{1200, 0xE6},
                                           RateCodeCase{2400, 0xA6}, RateCodeCase{9600, 0xA6}),
                         [](const auto& info) { return "B" + std::to_string(info.param.baud); });

struct RevisionCase {
    const char* name;
    const char* reply;
    const char* printed;  // the revision line, or "" for none
};

// Only a text starting with R is cut at seven characters and closed with CR LF. Other text is kept
// up to its line feed, and an empty reply prints no revision line.
const RevisionCase kRevisions[] = {
    {"LongRevisionIsCut", "REV 12.345\r\n", "Controller revision level: REV 12.\r\n"},
    {"OtherTextKeptWhole", "V 12.345 ABC\r\n", "Controller revision level: V 12.345 ABC\r\n"},
    {"NoTextNoLine", "", ""},
    // The text buffer keeps its last '$' end marker: 39 characters at most.
    {"OverlongTextStopsAtTheBuffer", "V2345678901234567890123456789012345678901234567890\r\n",
     "Controller revision level: V23456789012345678901234567890123456789"},
};

class Revision630 : public SerialFamilies, public ::testing::WithParamInterface<RevisionCase> {};

TEST_P(Revision630, TextUpToTheLineFeed) {
    bootWith(fake630(GetParam().reply));
    DetectionResult r = detect(serialRequest(630));
    EXPECT_EQ(r.exitCode, 0);
    // The revision line comes before the handshake line because the family procedure runs first.
    EXPECT_EQ(printed, std::string(GetParam().printed) + "Handshaking present: DSR CTS\r\n");
}

INSTANTIATE_TEST_SUITE_P(Texts, Revision630, ::testing::ValuesIn(kRevisions),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    const char* model;
    uint16_t controller;
    const char* faults;
    int exitCode;
    const char* printed;
};

// A failing 630 is fatal. A 730 that is silent or answers wrongly counts as not identified: exit
// 0, and only the handshake line is printed.
const FailureCase kFailures[] = {
    {"Silent630", "630", 630, "silent", 1, "Controller not responding.\r\n"},
    {"Wrong630", "630", 630, "wrong-replies", 1, "Controller not responding correctly.\r\n"},
    {"Silent730", "730", 730, "silent", 0, "Handshaking present: DSR CTS\r\n"},
    {"Wrong730", "730", 730, "wrong-replies", 0, "Handshaking present: DSR CTS\r\n"},
};

class SerialFailures : public DetectionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SerialFailures, MessageAndExitCode) {
    const FailureCase& c = GetParam();
    boot(serialProfile(c.model, c.faults));
    DetectionResult r = detect(serialRequest(c.controller));
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(printed, c.printed);
    // No case may mark an Orvata as identified.
    EXPECT_FALSE(r.orvataWaitTime);
}

INSTANTIATE_TEST_SUITE_P(Faults, SerialFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetectionTest, The730IsIdentifiedWithItsOrvataReport) {
    boot(serialProfile("730"));
    // 7302 is detected as a 730. Revision 2.5 fills info[3] and info[2], and the 730 always
    // reports pressure.
    DetectionResult r = detect(serialRequest(7302));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(printed,
              "Controller revision level: 2.5\r\nTouchscreen type: Orvata(R)\r\nPower-on self-tests passed.\r\n"
              "Handshaking present: DSR CTS\r\n");
    EXPECT_TRUE(r.orvataWaitTime);
    EXPECT_TRUE(r.pressure);
    EXPECT_EQ(r.controllerInfo[3], 2);
    EXPECT_EQ(r.controllerInfo[2], 5);
}

TEST_F(DetectionTest, The730SelfTestCodeFails) {
    // The third argument injects self-test bytes 00h and 07h. Byte 07h gives exit 2 and the
    // connection hint.
    boot(serialProfile("730", "", "00,07"));
    DetectionResult r = detect(serialRequest(730));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.controllerInfo[5], 0x07);
    EXPECT_NE(printed.find("Power-on self-tests failed - code 00-07 - touchscreen may not be connected.\r\n"),
              std::string::npos);
}

TEST_F(SerialFamilies, The730RevisionPrintsInDecimal) {
    // The second reply's first value, 105, is the major revision and is printed in decimal.
    bootWith(fake730({0, 1, 0, 105, 0, 0, 0, 0, 0}));
    DetectionResult r = detect(serialRequest(730));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(printed.find("Controller revision level: 105.0\r\n"), std::string::npos) << printed;
}

TEST_F(SerialFamilies, The730SecondAttemptCanSucceed) {
    int attempts = 0;
    auto real = fake730({0, 1, 0, 3, 1, 0, 0, 0, 0});
    bootWith([&](uint8_t byte) {
        // The first handshake gets a presence reply with v2=2, which fails the 0, 1, 0 check. That
        // attempt fails without a send error, so a second one follows.
        if (byte == 0x01 && ++attempts == 1) {
            std::vector<uint8_t> notPresent = fake730({0, 2, 0, 0, 0, 0, 0, 0, 0})(byte);
            // Only six bytes are kept, so no leftover replies are read as part of the next
            // attempt.
            notPresent.resize(6);  // only the first reply
            return notPresent;
        }
        return real(byte);
    });
    DetectionResult r = detect(serialRequest(730));
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(r.orvataWaitTime);
    // Values 3 and 1 from the real revision reply give "3.1".
    EXPECT_NE(printed.find("Controller revision level: 3.1\r\n"), std::string::npos) << printed;
}

}  // namespace
}  // namespace vt::vtdrvr
