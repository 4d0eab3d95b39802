// The simulated controllers through the real UART, polled at register level
// the way the installer and the driver see them.
#include <gtest/gtest.h>

#include <utility>

#include "platform/devices/uart.h"
#include "platform/machine/machine.h"
#include "platform/sim/packet_decoding.h"
#include "platform/sim/serial_controllers.h"
#include "platform/sim/vireo_packet.h"

namespace vt {
namespace {

constexpr uint16_t kBase = 0x3F8;

struct Com1 {
    // The line runs at 9600 baud unless `divisor` says otherwise (0: the
    // rate is left unprogrammed, as after power-on).
    explicit Com1(const std::string& model, const SimOptions& options = {}, uint16_t divisor = 0x0C)
        : uart(m, kBase, 4) {
        std::string error;
        auto device = makeSimulatedSerialController(model, m, glass, options, error);
        EXPECT_TRUE(device) << error;
        uart.attach(std::move(device));
        if (divisor) setDivisor(divisor);
    }
    // The rate, with 8 data bits, no parity, 1 stop bit.
    void setDivisor(uint16_t divisor) {
        out(3, 0x80);
        out(1, uint8_t(divisor >> 8));
        out(0, uint8_t(divisor));
        out(3, 0x03);
    }
    void out(int reg, uint8_t v) { m.ports().out8(uint16_t(kBase + reg), v); }
    uint8_t in(int reg) { return m.ports().in8(uint16_t(kBase + reg)); }
    void wait(Nanos d) { m.clock().advanceTo(m.now() + d); }

    // Sends bytes as the installer does, reading what comes back meanwhile.
    void send(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) {
            while (!(in(5) & 0x20)) poll(50 * kMicrosecond);
            out(0, b);
        }
    }
    // Polls the receiver for `d`; returns every byte received since the last
    // call and keeps the line errors seen.
    std::vector<uint8_t> collect(Nanos d) {
        for (Nanos end = m.now() + d; m.now() < end;) poll(100 * kMicrosecond);
        return std::exchange(received, {});
    }
    void poll(Nanos step) {
        uint8_t lsr;
        while ((lsr = in(5)) & 0x01) {
            lineErrors |= lsr & 0x1E;
            received.push_back(in(0));
        }
        wait(step);
    }

    std::vector<uint8_t> received;
    Machine m;
    Glass glass;
    Uart uart;
    uint8_t lineErrors = 0;
};

std::vector<vireo::Packet> packets(const std::vector<uint8_t>& bytes) {
    std::vector<vireo::Packet> out;
    vireo::FrameReader reader;
    for (uint8_t b : bytes)
        if (auto p = reader.feed(b)) out.push_back(*p);
    return out;
}

TEST(SerialControllerThroughUart, Vireo7210IsDetectedIdentifiedAndReportsATouch) {
    Com1 com("7210");
    com.out(4, 0x01);                 // DTR only
    EXPECT_TRUE(com.in(6) & 0x20);    // DSR
    EXPECT_TRUE(com.in(6) & 0x10);    // CTS

    // A command with RTS low is held back, RTS raised lets the answer out.
    vireo::Frame q = vireo::frame(vireo::makePacket('Q', {0x02}));
    com.send({q.begin(), q.end()});
    EXPECT_TRUE(com.collect(50 * kMillisecond).empty());
    com.out(4, 0x03);
    EXPECT_EQ(packets(com.collect(50 * kMillisecond)), std::vector{vireo::makePacket('A')});

    vireo::Frame i = vireo::frame(vireo::makePacket('i'));
    com.send({i.begin(), i.end()});
    auto answer = packets(com.collect(100 * kMillisecond));
    ASSERT_EQ(answer.size(), 3u);  // the echo, "I", "A"
    EXPECT_EQ(answer[1][7], 3);    // ID byte 7: the 7210 variant

    // The driver's settings: DTR, RTS, OUT2. A touch in the middle of the glass.
    com.out(4, 0x0B);
    com.glass.touch(0.5, 0.5);
    auto touch = com.collect(100 * kMillisecond);
    com.glass.lift();
    auto lift = com.collect(100 * kMillisecond);
    touch.insert(touch.end(), lift.begin(), lift.end());
    auto decoded = decoding::decode(decoding::Family::Vireo, touch);
    EXPECT_EQ(decoded.syncErrors, 0);
    EXPECT_EQ(com.lineErrors, 0);
    ASSERT_GE(decoded.points.size(), 8u);
    EXPECT_EQ(decoded.points.front(), (decoding::RawPoint{2173, 2127, 0}));
    EXPECT_EQ(decoded.points.back(), (decoding::RawPoint{2173, 2127, 0, true}));
}

TEST(SerialControllerThroughUart, ForcedLineErrorsShowInTheLineStatus) {
    SimOptions o;
    ASSERT_EQ(parseSimOptions({{"faults", "framing,parity"}}, o), "");
    Com1 com("615", o);
    com.glass.touch(0.5, 0.5);
    EXPECT_FALSE(com.collect(50 * kMillisecond).empty());
    EXPECT_EQ(com.lineErrors & 0x0C, 0x0C);
}

// A controller that transmits continuously does so from power-on, before
// any program has set the line's rate, and its stream follows the rate the
// moment a program sets or changes it.
TEST(SerialControllerThroughUart, AContinuousStreamFollowsTheLineRate) {
    SimOptions o;
    ASSERT_EQ(parseSimOptions({{"faults", "continuous"}}, o), "");
    struct Rate {
        uint16_t divisor;
        size_t least, most;  // bytes in 100 ms: 10 bits a byte
    };
    const Rate rates[] = {{0x0C, 94, 97}, {0x60, 10, 13}, {0x06, 188, 193}};
    for (const char* model : {"615", "630", "730", "7210"}) {
        SCOPED_TRACE(model);
        Com1 com(model, o, 0);
        com.collect(kSecond);  // nothing can be received without a rate
        for (const Rate& r : rates) {
            SCOPED_TRACE(r.divisor);
            com.setDivisor(r.divisor);
            size_t n = com.collect(100 * kMillisecond).size();
            EXPECT_GE(n, r.least);
            EXPECT_LE(n, r.most);
        }
        EXPECT_EQ(com.lineErrors & 0x02, 0) << "the receiver kept up";
    }
}

}  // namespace
}  // namespace vt
