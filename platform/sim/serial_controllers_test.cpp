/*
 * Tests the simulated serial touch controllers that the factory builds, each on a FakeSerialPort.
 * A Bench plugs the device in; a test then raises RTS, touches, moves or lifts the glass, runs
 * simulated time and inspects what arrived. Byte streams are read back through decoding::decode
 * and vireo::FrameReader rather than through the encoders. The tests cover worked encodings,
 * sensor units per family, how a touch ends, report pacing, Vireo commands and flow control, the
 * 630 and 730 exchanges and the model names the factory refuses.
 */
#include <gtest/gtest.h>

#include "platform/machine/machine.h"
#include "platform/sim/controller_615.h"
#include "platform/sim/controller_630.h"
#include "platform/sim/controller_730.h"
#include "platform/sim/fake_serial_port.h"
#include "platform/sim/packet_decoding.h"
#include "platform/sim/serial_controllers.h"
#include "platform/sim/vireo_serial_controller.h"

namespace vt {
namespace {

using decoding::Family;
using decoding::RawPoint;

// A controller on a fake port, with the glass it watches.
struct Bench {
    // The device is made and plugged in the body, after machine, glass and port are built, since
    // all three are declared before device; baud sets the fake port's line rate.
    explicit Bench(const std::string& model, SimOptions options = {}, uint32_t baud = 9600) : port(baud) {
        std::string error;
        device = makeSimulatedSerialController(model, machine, glass, options, error);
        EXPECT_TRUE(device) << error;
        port.plug(*device);
    }
    Machine machine;
    Glass glass;
    FakeSerialPort port;
    std::unique_ptr<SerialDevice> device;
};

// Any model not named here is decoded as a Vireo, which covers each Vireo number the factory
// accepts.
Family familyOf(const std::string& model) {
    if (model == "615") return Family::F615;
    if (model == "630") return Family::F630;
    if (model == "730" || model == "7302") return Family::F730;
    return Family::Vireo;
}

std::vector<vireo::Packet> vireoPackets(const std::vector<uint8_t>& bytes) {
    std::vector<vireo::Packet> packets;
    vireo::FrameReader reader;
    for (uint8_t b : bytes)
        if (auto p = reader.feed(b)) packets.push_back(*p);
    return packets;
}

// ---- Encodings against the driver's decoding table ----------------------

TEST(SerialControllerPackets, WorkedExamplesEncodeAsTheDriverDecodesThem) {
    const vireo::Model& m7410 = *vireo::findModel(7410);
    vireo::Responder responder(m7410, {});
    vireo::Frame f = vireo::frame(responder.touchReport({0x210, 0x320, 5}));
    // Traced through decode: b[6],b[5] = 10h,02h give x 210h, b[4],b[3] = 20h,03h give y 320h, and
    // b[2] gives z 5.
    EXPECT_EQ(f, (vireo::Frame{0x55, 0x54, 0x01, 0x10, 0x02, 0x20, 0x03, 0x05, 0x00, 0x8E}));
    // The same rule on a bare packet: 54h+04h+10h+02h+20h+03h+05h = 92h, and adding FFh gives 91h
    // modulo 256.
    EXPECT_EQ(vireo::checksum(vireo::makePacket('T', {0x04, 0x10, 0x02, 0x20, 0x03, 0x05})), 0x91);
    EXPECT_EQ(Controller615::packet(0x14A, 0x0E1), (std::array<uint8_t, 4>{0xC5, 0x8A, 0x43, 0x21}));
    // The 630 keeps only x/16 and y/16: 500h goes out as 50h, and decode multiplies by 16 again.
    EXPECT_EQ(Controller630::packet(0x500, 0x300), (std::array<uint8_t, 3>{0x81, 0x50, 0x30}));
}

TEST(SerialControllerPackets, AScriptedTouchDecodesToTheSensorUnitsOfEachFamily) {
    struct Case {
        const char* model;
        double gx, gy;
        RawPoint expected;  // every touch report while the finger is down
    } cases[] = {
        {"7210", 0, 0, {705, 3412, 0}},        {"7210", 1, 1, {3641, 841, 0}},
        {"7410", 0.5, 0.5, {2173, 2127, 128}}, {"7400", 0.25, 0.75, {1439, 1484, 128}},
        {"615", 0, 0, {705, 3412, 0}},         {"615", 0.5, 0.5, {2173, 2127, 0}},
        {"615", 1, 1, {3641, 841, 0}},         {"630", 0, 0, {704, 3408, 0}},
        {"630", 0.25, 0.75, {1424, 1472, 0}},  {"630", 1, 1, {3632, 832, 0}},
        {"730", 0.5, 0.5, {2173, 2127, 128}},  {"7302", 1, 0, {3641, 3412, 128}},
    };
    // The expected units run linearly from 705 to 3641 in x and from 3412 to 841 in y: at 0.5, 705
    // + 2936*0.5 = 2173, and 3412 - 2571*0.5 rounds to 2127. The 630 drops the low four bits, so
    // 705 and 3412 become 704 and 3408.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " at " << c.gx << "," << c.gy);
        Bench bench(c.model);
        bench.port.setRts(true);
        bench.glass.touch(c.gx, c.gy);
        bench.port.run(200 * kMillisecond);
        auto decoded = decoding::decode(familyOf(c.model), bench.port.received());
        EXPECT_EQ(decoded.syncErrors, 0);
        ASSERT_GE(decoded.points.size(), 5u);
        // Every report must match, so a stray report at any other position fails the case.
        for (const RawPoint& p : decoded.points) EXPECT_EQ(p, c.expected);
    }
}

TEST(SerialControllerPackets, ATouchEndsTheFamilysWay) {
    struct Case {
        const char* model;
        bool endPacket;      // an end-of-touch packet at the last position
        RawPoint lastPoint;  // the last point decoded
    } cases[] = {
        {"7210", true, {2173, 2127, 0, true}},
        {"7410", true, {2173, 2127, 0, true}},
        {"730", true, {2173, 2127, 0}},
        {"615", false, {2173, 2127, 0}},
        {"630", false, {2160, 2112, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Bench bench(c.model);
        bench.port.setRts(true);
        bench.glass.touch(0.1, 0.1);
        bench.port.run(50 * kMillisecond);
        bench.glass.touch(0.5, 0.5);  // a move: later reports follow the finger
        bench.port.run(50 * kMillisecond);
        // Counts the bytes that arrived while the finger was down; any byte after the lift belongs
        // to an end packet.
        size_t whileDown = bench.port.arrived.size();
        bench.glass.lift();
        bench.port.run(500 * kMillisecond);
        auto decoded = decoding::decode(familyOf(c.model), bench.port.received());
        ASSERT_FALSE(decoded.points.empty());
        // The Vireo models end with an untouch point at the last position, and the 730's end
        // packet decodes with z 0. The 615 and 630 just stop; the 630 stops at 2160,2112, which is
        // 2173,2127 with the low four bits dropped.
        EXPECT_EQ(decoded.points.back(), c.lastPoint);
        EXPECT_EQ(bench.port.arrived.size() > whileDown, c.endPacket);
        // 705 + 2936*0.1 = 998.6; the 16-unit margin covers the 630's rounding down to a multiple
        // of 16.
        EXPECT_NEAR(decoded.points.front().x, 705 + 2936 * 0.1, 16);  // the first reports were at 0.1
        // Quiet afterwards.
        size_t after = bench.port.arrived.size();
        bench.port.run(kSecond);
        EXPECT_EQ(bench.port.arrived.size(), after);
    }
}

TEST(SerialControllerPackets, ReportsComeAtTheReportRateButNeverFasterThanTheLine) {
    struct Case {
        const char* model;
        uint32_t baud;
        Nanos gap;  // between the starts of two touch reports
    } cases[] = {
        {"7210", 9600, 10 * LineFormat{9600}.byteTime()},  // ten bytes take longer than the 10 ms period
        {"7210", 19200, 10 * kMillisecond},
        {"615", 9600, 20 * kMillisecond},
        {"730", 9600, 10 * kMillisecond},
        {"730", 1200, 6 * LineFormat{1200}.byteTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " at " << c.baud);
        Bench bench(c.model, {}, c.baud);
        bench.port.setRts(true);
        bench.glass.touch(0.5, 0.5);
        bench.port.run(kSecond);
        const auto& a = bench.port.arrived;
        // Packet lengths for the models in the cases: a 10-byte Vireo frame, four bytes for the
        // 615 and six for the 730.
        size_t packet = c.model == std::string("7210") ? 10 : c.model == std::string("615") ? 4 : 6;
        ASSERT_GE(a.size(), 4 * packet);
        // Compares the starts of consecutive packets, beginning with the second, and leaves the
        // last packet's start unchecked; equality is exact, so the pacing must be exact in
        // simulated time.
        for (size_t i = packet; i + packet < a.size(); i += packet) EXPECT_EQ(a[i].at - a[i - packet].at, c.gap);
    }
}

// ---- Vireo commands and flow control --------------------------------------

std::vector<uint8_t> framed(const vireo::Packet& p) {
    vireo::Frame f = vireo::frame(p);
    return {f.begin(), f.end()};
}

TEST(VireoSerialController, AnswersEveryInstallerCommand) {
    struct Case {
        vireo::Packet command;
        std::vector<vireo::Packet> replies;
    } cases[] = {
        {vireo::makePacket('a'), {vireo::makePacket('A')}},
        {vireo::makePacket('Q', {0x02}), {vireo::makePacket('A')}},
        {vireo::makePacket('i'), {vireo::makePacket('I', {'0', 0, 0x00, 0x31, 0x12, 0, 3}), vireo::makePacket('A')}},
        {vireo::makePacket('o'), {vireo::makePacket('O', {'V', 'T', 'S', 'I', 'M', '0', '1'}), vireo::makePacket('A')}},
        {vireo::makePacket('d'), {vireo::makePacket('D'), vireo::makePacket('A')}},
        {vireo::makePacket('M', {0x00, 0x87}), {vireo::makePacket('A')}},
        {vireo::makePacket('p'), {vireo::makePacket('P'), vireo::makePacket('A')}},
        {vireo::makePacket('z'), {}},  // unknown: no answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(char(c.command[0]));
        Bench bench("7210");
        bench.port.setRts(true);
        bench.port.sendToDevice(framed(c.command));
        bench.port.run(200 * kMillisecond);
        std::vector<uint8_t> bytes = bench.port.received();
        auto echo = framed(c.command);
        ASSERT_GE(bytes.size(), echo.size());
        // The first ten bytes, one framed packet, must be the command echoed back; the rest are
        // parsed as replies, so the unknown 'z' still gets its echo.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), echo);  // echoed with RTS up
        EXPECT_EQ(vireoPackets({bytes.begin() + 10, bytes.end()}), c.replies);
    }
}

TEST(VireoSerialController, ParametersKeepTheInterruptLineTheyAreGiven) {
    Bench bench("7210");
    bench.port.setRts(true);
    bench.port.sendToDevice(framed(vireo::makePacket('P', {0, 0, 5})));
    bench.port.sendToDevice(framed(vireo::makePacket('p')));
    bench.port.run(200 * kMillisecond);
    auto packets = vireoPackets(bench.port.received());
    ASSERT_GE(packets.size(), 3u);
    // The echoes are received as packets too, so the second-to-last packet is the reply to 'p',
    // which must carry back the 5 that 'P' set.
    EXPECT_EQ(packets[packets.size() - 2], vireo::makePacket('P', {0, 0, 5}));
}

TEST(VireoSerialController, IdentifiesEachModel) {
    struct Case {
        const char* model;
        uint8_t screenType, pressureBit, id4, id5, variant;
    } cases[] = {
        {"7100", '1', 0x00, 0x12, 0x11, 6}, {"7200", '0', 0x00, 0x20, 0x12, 0}, {"7210", '0', 0x00, 0x31, 0x12, 3},
        {"7300", '3', 0x00, 0x40, 0x13, 0}, {"7400", '2', 0x80, 0x51, 0x21, 0}, {"7410", '2', 0x80, 0x43, 0x21, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Bench bench(c.model);
        bench.port.setRts(true);
        bench.port.sendToDevice(framed(vireo::makePacket('i')));
        bench.port.run(100 * kMillisecond);
        auto packets = vireoPackets(bench.port.received());
        ASSERT_EQ(packets.size(), 3u);  // the echo, "I", "A"
        // Only the screen type, the pressure bit and ID bytes 4, 5 and 7 differ between models.
        EXPECT_EQ(packets[1], vireo::makePacket('I', {c.screenType, 0, c.pressureBit, c.id4, c.id5, 0, c.variant}));
    }
}

TEST(VireoSerialController, SendsOnlyWhileRtsIsRaisedAndEchoesOnlyThen) {
    Bench bench("7210");
    bench.port.sendToDevice(framed(vireo::makePacket('i')));
    bench.port.run(200 * kMillisecond);
    EXPECT_TRUE(bench.port.received().empty());  // RTS low: no echo, the replies wait

    bench.port.setRts(true);
    bench.port.run(100 * kMillisecond);
    // Raising RTS releases the held 'I' and 'A' replies; the echo of the command sent while RTS
    // was low never comes.
    EXPECT_EQ(vireoPackets(bench.port.received()), (std::vector{vireo::makePacket('I', {'0', 0, 0, 0x31, 0x12, 0, 3}),
                                                              vireo::makePacket('A')}));

    // A touch with RTS low is not reported; its end waits for RTS.
    bench.port.setRts(false);
    size_t before = bench.port.arrived.size();
    bench.glass.touch(0.5, 0.5);
    bench.port.run(100 * kMillisecond);
    bench.glass.lift();
    bench.port.run(100 * kMillisecond);
    EXPECT_EQ(bench.port.arrived.size(), before);
    bench.port.setRts(true);
    bench.port.run(100 * kMillisecond);
    auto decoded = decoding::decode(Family::Vireo, bench.port.received());
    // The reports made while RTS was low are gone; only the one end-of-touch point is sent once
    // RTS is raised.
    ASSERT_EQ(decoded.points.size(), 1u);
    EXPECT_TRUE(decoded.points[0].untouch);
}

TEST(VireoSerialController, IgnoresFramesWithAWrongChecksum) {
    Bench bench("7210");
    bench.port.setRts(true);
    auto bad = framed(vireo::makePacket('a'));
    bad[9] ^= 0x01;
    bench.port.sendToDevice(bad);
    bench.port.run(100 * kMillisecond);
    // The echo is still sent, but the frame gets no reply.
    EXPECT_EQ(bench.port.received(), bad);  // only the echo
}

// ---- 630 and 730 command exchanges ------------------------------------------

TEST(Controller630, AcknowledgesEachCommandByteAndReportsItsRevision) {
    // Each command byte that is accepted is answered with 01h. With C5h the revision text follows
    // the acknowledgements, a 99h byte gets none, and a first byte other than 01h leaves the
    // controller silent.
    struct Case {
        std::vector<uint8_t> sent;
        std::string reply;
    } cases[] = {
        {{0x01, 0xC1, 0xA6}, "\x01\x01\x01"},
        {{0x01, 0xC5, 0xE6}, std::string("\x01\x01\x01") + "REV 1.3\r\n"},
        {{0x01, 0x99, 0x01, 0xC1, 0x66}, "\x01\x01\x01\x01"},  // unknown command: not acknowledged
        {{0x42, 0x00}, ""},                                  // not addressed to it
    };
    for (const Case& c : cases) {
        Bench bench("630");
        bench.port.sendToDevice(c.sent);
        bench.port.run(200 * kMillisecond);
        std::vector<uint8_t> bytes = bench.port.received();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.reply);
    }
    Bench bench("630");
    bench.port.sendToDevice({0x01, 0xC1, 0x66});
    bench.port.run(100 * kMillisecond);
    // After 01h C1h the controller keeps the next byte as its rate code; the cast relies on the
    // factory returning a Controller630 for "630".
    EXPECT_EQ(static_cast<Controller630&>(*bench.device).rateCode(), 0x66);
}

// The three values the installer decodes from a six-byte 730 reply.
std::array<int, 3> values730(const std::vector<uint8_t>& b, size_t at) {
    // The first two values are assembled as decode assembles the 730's x and y; the third joins
    // b[at+4] and b[at+5] in base 64 without masking.
    return {(b[at] & 0x3F) * 64 + (b[at + 1] & 0x3F), (b[at + 2] & 0x3F) * 64 + b[at + 3], b[at + 4] * 64 + b[at + 5]};
}

TEST(Controller730, AnswersTheHandshakeWithPresenceRevisionAndSelfTest) {
    struct Case {
        std::vector<uint8_t> sent;
        bool answers;
    } cases[] = {
        {{0x55, 0x3F, 0x01}, true},
        {{0x00, 0x55, 0x55, 0x3F, 0x01}, true},
        {{0x55, 0x01}, false},
        {{0x3F, 0x01}, false},
    };
    for (const Case& c : cases) {
        Bench bench("730");
        bench.port.sendToDevice(c.sent);
        bench.port.run(200 * kMillisecond);
        auto bytes = bench.port.received();
        if (!c.answers) {
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        // Three six-byte replies: presence as 0,1,0, then the revision, then a self-test of zeros.
        // The leading 00h and the doubled 55h in the second case do not stop the answer.
        ASSERT_EQ(bytes.size(), 18u);
        EXPECT_EQ(values730(bytes, 0), (std::array<int, 3>{0, 1, 0}));
        EXPECT_EQ(values730(bytes, 6), (std::array<int, 3>{Controller730::kRevisionMajor, Controller730::kRevisionMinor, 0}));
        EXPECT_EQ(values730(bytes, 12), (std::array<int, 3>{0, 0, 0}));
    }
}

TEST(SerialControllerFactory, RefusesModelsThatAreNotSerialControllers) {
    // Numbers the factory does not list, the empty string, a non-digit inside and a trailing space
    // are each refused.
    for (const char* model : {"616", "731", "7601", "7702", "", "72x0", "7210 "}) {
        Machine m;
        Glass g;
        std::string error;
        EXPECT_FALSE(makeSimulatedSerialController(model, m, g, {}, error)) << model;
        EXPECT_NE(error.find("not a serial touch controller"), std::string::npos);
    }
}

}  // namespace
}  // namespace vt
