/*
 * Runs each simulated serial model against a fake port with one configured fault at a time and
 * checks what reaches the PC: modem status, replies to the installer's first command, byte timing,
 * forced line errors and breaks. A Bench builds a controller through
 * makeSimulatedSerialController, plugs it into a FakeSerialPort and raises RTS. Tests then send
 * bytes, move the finger and advance the port's clock before reading the arrived bytes. Faults are
 * set through parseSimOptions, so the names used here must be ones it accepts.
 */
#include <gtest/gtest.h>

#include "platform/machine/machine.h"
#include "platform/sim/fake_serial_port.h"
#include "platform/sim/packet_decoding.h"
#include "platform/sim/serial_controllers.h"
#include "platform/sim/vireo_packet.h"

namespace vt {
namespace {

using decoding::Family;

// firstCommand gives 7210 and 7410 framed Vireo packets; 615, 630 and 730 each get their own
// bytes.
const char* const kModels[] = {"7210", "7410", "615", "630", "730"};

SimOptions withFaults(const std::string& faults) {
    SimOptions o;
    // A parse error fails the test but still returns the options.
    EXPECT_EQ(parseSimOptions({{"faults", faults}}, o), "");
    return o;
}

struct Bench {
    Bench(const std::string& model, const SimOptions& options) {
        std::string error;
        device = makeSimulatedSerialController(model, machine, glass, options, error);
        EXPECT_TRUE(device) << error;
        port.plug(*device);
        // RTS starts raised; tests that need it low lower it themselves to show that a fault
        // ignores flow control.
        port.setRts(true);
    }
    Machine machine;
    Glass glass;
    FakeSerialPort port;
    std::unique_ptr<SerialDevice> device;
};

std::vector<uint8_t> framed(const vireo::Packet& p) {
    vireo::Frame f = vireo::frame(p);
    return {f.begin(), f.end()};
}

// What the installer sends first to each family.
std::vector<uint8_t> firstCommand(const std::string& model) {
    // Attention, set rate and parameter A6h, the 630's default rate code.
    if (model == "630") return {0x01, 0xC1, 0xA6};
    if (model == "730") return {0x55, 0x3F, 0x01};
    // The 615 takes no commands, so nothing is sent.
    if (model == "615") return {};
    return framed(vireo::makePacket('Q', {0x02}));
}

TEST(ControllerFaults, DsrIsHeldHighWhilePoweredUnlessFaulty) {
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        Bench healthy(model, {});
        EXPECT_TRUE(healthy.port.modemStatus().dsr);
        EXPECT_TRUE(healthy.port.modemStatus().cts);
        Bench faulty(model, withFaults("dsr-low"));
        EXPECT_FALSE(faulty.port.modemStatus().dsr);
        EXPECT_TRUE(faulty.port.modemStatus().cts);
    }
}

TEST(ControllerFaults, ASilentControllerAnswersAndReportsNothing) {
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        Bench bench(model, withFaults("silent"));
        bench.port.sendToDevice(firstCommand(model));
        bench.glass.touch(0.5, 0.5);
        bench.port.run(200 * kMillisecond);
        bench.glass.lift();
        bench.port.run(200 * kMillisecond);
        // A silent controller sends nothing, yet DSR still reads high.
        EXPECT_TRUE(bench.port.arrived.empty());
        EXPECT_TRUE(bench.port.modemStatus().dsr);  // powered all the same
    }
}

TEST(ControllerFaults, WrongRepliesAreAnsweredWithTheWrongThing) {
    struct Case {
        const char* model;
        std::vector<uint8_t> reply;
    } cases[] = {
        {"7210", [] {
             // The 7210 echoes the command and then answers with an E packet in place of the usual
             // reply.
             auto r = framed(vireo::makePacket('Q', {0x02}));  // the echo
             auto e = framed(vireo::makePacket('E'));
             r.insert(r.end(), e.begin(), e.end());
             return r;
         }()},
        {"630", {0x02, 0x02, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Bench bench(c.model, withFaults("wrong-replies"));
        bench.port.sendToDevice(firstCommand(c.model));
        bench.port.run(200 * kMillisecond);
        EXPECT_EQ(bench.port.received(), c.reply);
    }
    // The 730 answers the handshake with 0, 2, 0 instead of 0, 1, 0.
    Bench bench("730", withFaults("wrong-replies"));
    bench.port.sendToDevice(firstCommand("730"));
    bench.port.run(200 * kMillisecond);
    auto b = bench.port.received();
    // Three six-byte packets: the announcement, the revision and the self-test code.
    ASSERT_EQ(b.size(), 18u);
    // The tag bits of byte 2 are dropped and byte 3 is added to rebuild V2, which here is 2, that
    // is n + 1.
    EXPECT_EQ((b[2] & 0x3F) * 64 + b[3], 2);
}

// The installer's quiet check: eleven passes of three ticks, each seeing bytes.
TEST(ControllerFaults, AContinuousControllerNeverFallsQuietEvenWithoutAFinger) {
    // Each pass covers three ticks of 54925 µs, about 165 ms.
    const Nanos tick = 54925 * kMicrosecond;
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        Bench healthy(model, {});
        healthy.port.setRts(false);
        healthy.port.run(kSecond);
        // With RTS low and no finger, a healthy controller sends nothing for a whole second.
        EXPECT_TRUE(healthy.port.arrived.empty());

        Bench bench(model, withFaults("continuous"));
        bench.port.setRts(false);  // a babbling controller ignores flow control
        for (int pass = 0; pass < 11; ++pass) {
            Nanos start = bench.port.clock().now();
            bench.port.run(3 * tick);
            // received(start) counts only the bytes that arrived during this pass.
            EXPECT_FALSE(bench.port.received(start).empty()) << "pass " << pass;
        }
    }
}

TEST(ControllerFaults, SelfTestBytesAppearInTheDiagnosticsAndTheOrvataSelfTest) {
    SimOptions o;
    ASSERT_EQ(parseSimOptions({{"self-test", "00,07"}}, o), "");
    Bench vireoBench("7410", o);
    vireoBench.port.sendToDevice(framed(vireo::makePacket('d')));
    vireoBench.port.run(200 * kMillisecond);
    std::vector<vireo::Packet> packets;
    vireo::FrameReader reader;
    for (uint8_t b : vireoBench.port.received())
        if (auto p = reader.feed(b)) packets.push_back(*p);
    // The first packet is the echo, so the D packet is at index 1.
    ASSERT_EQ(packets.size(), 3u);  // echo, "D", "A"
    EXPECT_EQ(packets[1], vireo::makePacket('D', {0x00, 0x07}));

    Bench orvata("730", o);
    orvata.port.sendToDevice(firstCommand("730"));
    orvata.port.run(200 * kMillisecond);
    auto b = orvata.port.received();
    ASSERT_EQ(b.size(), 18u);
    // Bytes 12 and 13 begin the third packet; both lose their tag bits and rebuild V1, the second
    // self-test byte.
    EXPECT_EQ((b[12] & 0x3F) * 64 + (b[13] & 0x3F), 0x07);
}

TEST(ControllerFaults, BadChecksumsSpoilEveryVireoPacket) {
    Bench bench("7210", withFaults("bad-checksums"));
    bench.glass.touch(0.5, 0.5);
    bench.port.run(100 * kMillisecond);
    auto decoded = decoding::decode(Family::Vireo, bench.port.received());
    EXPECT_TRUE(decoded.points.empty());
    // 100 ms of touch gives several packets, each failing its checksum, so at least eight sync
    // errors and no points.
    EXPECT_GE(decoded.syncErrors, 8);
}

TEST(ControllerFaults, LineErrorsAreForcedOnEveryByte) {
    struct Case {
        const char* faults;
        uint8_t errors;
    } cases[] = {{"framing", line_error::kFraming},
                 {"parity", line_error::kParity},
                 {"framing,parity", line_error::kFraming | line_error::kParity}};
    for (const Case& c : cases)
        for (const char* model : kModels) {
            SCOPED_TRACE(testing::Message() << model << " " << c.faults);
            Bench bench(model, withFaults(c.faults));
            bench.glass.touch(0.5, 0.5);
            bench.port.run(100 * kMillisecond);
            ASSERT_FALSE(bench.port.arrived.empty());
            // Every byte carries exactly the forced error bits, and both bits together when both
            // faults are set.
            for (const ArrivedByte& a : bench.port.arrived) EXPECT_EQ(a.errors, c.errors);
        }
}

TEST(ControllerFaults, OverrunFloodsTheLineBackToBackWhileTheFingerIsDown) {
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        Bench bench(model, withFaults("overrun"));
        bench.port.setRts(false);
        bench.glass.touch(0.5, 0.5);
        bench.port.run(200 * kMillisecond);
        const auto& a = bench.port.arrived;
        Nanos byteTime = bench.port.format().byteTime();
        // The floor of 150 bytes leaves slack below the 192 a full 200 ms allows.
        ASSERT_GE(a.size(), 150u);  // 9600 baud: 192 bytes in 200 ms
        // Consecutive arrivals exactly one byte time apart mean no idle gap anywhere in the
        // stream.
        for (size_t i = 1; i < a.size(); ++i) EXPECT_EQ(a[i].at - a[i - 1].at, byteTime);
    }
}

TEST(ControllerFaults, ABreakGoesAheadOfEveryTouch) {
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        Bench bench(model, withFaults("break"));
        for (int touch = 0; touch < 2; ++touch) {
            // The start is taken before the touch, because the break must begin at the very
            // instant of the touch.
            Nanos start = bench.port.clock().now();
            bench.glass.touch(0.5, 0.5);
            bench.port.run(100 * kMillisecond);
            bench.glass.lift();
            bench.port.run(100 * kMillisecond);
            ASSERT_EQ(bench.port.breaks.size(), size_t(touch + 1));
            const auto& brk = bench.port.breaks.back();
            EXPECT_EQ(brk.at, start);
            EXPECT_GT(brk.duration, bench.port.format().byteTime());
            // The first report starts on the line after the break.
            auto first = std::find_if(bench.port.arrived.begin(), bench.port.arrived.end(),
                                      [&](const ArrivedByte& a) { return a.at > start; });
            ASSERT_NE(first, bench.port.arrived.end());
            // Arrival times mark the end of the stop bit, so the first report can end no sooner
            // than one byte time after the break.
            EXPECT_GE(first->at, start + brk.duration + bench.port.format().byteTime());
        }
    }
}

}  // namespace
}  // namespace vt
