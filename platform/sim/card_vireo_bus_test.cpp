// The Vireo PC-bus card (7601, 7201): touch packets under interrupt and the
// installer's command exchanges.
#include <gtest/gtest.h>

#include "platform/sim/card_test_support.h"
#include "platform/sim/card_vireo_bus.h"

namespace vt {
namespace {

using cardtest::DriverBusReading;
using cardtest::RawPoint;
using vireo::makePacket;

// Port base and interrupt line given to every card built in these tests; the driver readers and
// the exchange helper use the same pair.
constexpr uint16_t kBase = 0x300;
constexpr int kIrq = 5;

struct VireoBusCardTest : ::testing::Test {
    Machine m;
    Glass glass;
    SimOptions options;

    // Sends a command and returns the letters of the replies, in order.
    std::string exchange(const vireo::Packet& command, std::vector<vireo::Packet>* replies = nullptr) {
        // The command goes out first and the loop then drains replies until receiveVireo has none
        // left. The first byte of each reply becomes its letter, so a 'p' answered by a P packet
        // and then an A packet yields "PA".
        cardtest::sendVireo(m, kBase, command);
        std::string letters;
        while (auto p = cardtest::receiveVireo(m, kBase)) {
            letters += char((*p)[0]);
            if (replies) replies->push_back(*p);
        }
        return letters;
    }
};

TEST_F(VireoBusCardTest, DriverDecodesTouchPacketsAndTheUntouchStatus) {
    struct Point {
        double x, y;
        RawPoint raw;
    };
    // Raw values follow the default SensorMapping: 0.25 gives 705 + 2936 × 0.25 = 1439 for X, and
    // 0.75 gives 3412 − 2571 × 0.75 = 1483.75, rounded to 1484, for Y.
    const Point points[] = {{0.0, 0.0, {705, 3412, 0}}, {1.0, 1.0, {3641, 841, 0}}, {0.25, 0.75, {1439, 1484, 0}}};
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // A fresh machine, glass and card for each point, so every driver's packet count starts at
        // zero.
        Machine machine;
        Glass g;
        VireoBusCard card(machine, g, options, 7601, kBase, kIrq);
        DriverBusReading driver(machine, kBase, kIrq, DriverBusReading::Kind::EightPort);
        g.touch(p.x, p.y);
        // At 100 packets a second, 95 ms leaves room for exactly ten reports and not an eleventh.
        cardtest::run(machine, 95 * kMillisecond);
        ASSERT_EQ(driver.packets.size(), 10u);  // 100 packets a second
        for (const auto& image : driver.packets) {
            EXPECT_EQ(cardtest::decodeVireo(image), p.raw);
            EXPECT_EQ(image[7], vireo::kStatusTouch);
        }
        g.lift();
        // After the lift, only one packet comes: it has the untouch bit 04h in status byte 7 and
        // still carries the last position, because the glass keeps it.
        cardtest::run(machine, 100 * kMillisecond);
        ASSERT_EQ(driver.packets.size(), 11u);  // one untouch, then silence
        EXPECT_TRUE(driver.packets.back()[7] & 0x04);
        EXPECT_EQ(cardtest::decodeVireo(driver.packets.back()), p.raw);
    }
}

TEST_F(VireoBusCardTest, InstallerDetectionAndIdentificationExchanges) {
    // Both self-test bytes are set so that the 'd' reply checked below carries them.
    options.faults.selfTest[0] = 0x00;
    options.faults.selfTest[1] = 0x07;
    VireoBusCard card(m, glass, options, 7601, kBase, kIrq);
    // With nothing unread the status port has its top bit set, and its low seven bits still read
    // as a capital letter; that pair is what detection looks for.
    uint8_t idle = m.in8(kBase);
    EXPECT_TRUE(idle & 0x80);                                  // nothing unread
    EXPECT_TRUE((idle & 0x7F) >= 'A' && (idle & 0x7F) <= 'Z');  // but a letter: a card is there

    struct Case {
        vireo::Packet command;
        const char* replies;
    };
    // Each command with the letters of its replies in order; the unknown 'z' gets no reply at all.
    const Case cases[] = {
        {makePacket('Q', {0x02}), "A"}, {makePacket('p'), "PA"}, {makePacket('i'), "IA"},
        {makePacket('o'), "OA"},        {makePacket('d'), "DA"}, {makePacket('M', {0x00, 0x87}), "A"},
        {makePacket('z'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(char(c.command[0]));
        std::vector<vireo::Packet> replies;
        EXPECT_EQ(exchange(c.command, &replies), c.replies);
        if (c.command[0] == 'p') {
            EXPECT_EQ(replies[0][3], kIrq);
        }
        if (c.command[0] == 'd') {
            EXPECT_EQ(replies[0][1], 0x00);
            EXPECT_EQ(replies[0][2], 0x07);
        }
    }
    // None of these exchanges moves the interrupt line.
    EXPECT_EQ(card.interruptLine(), kIrq);
}

TEST_F(VireoBusCardTest, ParametersWrittenBackMoveTheInterruptLine) {
    VireoBusCard card(m, glass, options, 7201, kBase, kIrq);
    // The installer's sequence: "p", take "P", put the line in byte 4, send it back.
    std::vector<vireo::Packet> replies;
    exchange(makePacket('p'), &replies);
    vireo::Packet parameters = replies.at(0);
    // Index 3 of the P packet holds the interrupt line, the same byte the detection test compares
    // with kIrq.
    parameters[3] = 11;
    EXPECT_EQ(exchange(parameters), "A");
    EXPECT_EQ(card.interruptLine(), 11);

    // The driver hooks both lines once installed.
    DriverBusReading old(m, kBase, kIrq, DriverBusReading::Kind::EightPort);
    DriverBusReading moved(m, kBase, 11, DriverBusReading::Kind::EightPort);
    glass.touch(0.5, 0.5);
    cardtest::run(m, 50 * kMillisecond);
    // Once the line is moved, the old line sees no interrupts while the new one delivers packets.
    EXPECT_EQ(old.interrupts, 0);
    EXPECT_GT(moved.packets.size(), 0u);

    // At removal the line goes back to 0: the card interrupts no more.
    parameters[3] = 0;
    cardtest::sendVireo(m, kBase, parameters);
    EXPECT_EQ(card.interruptLine(), 0);
    // Reset so that only interrupts after the removal are counted.
    moved.interrupts = 0;
    cardtest::run(m, 50 * kMillisecond);
    EXPECT_EQ(old.interrupts + moved.interrupts, 0);
    // Still answering and reporting, to whoever polls it.
    EXPECT_EQ(cardtest::waitForVireo(m, kBase, 'A').value()[0], 'A');
    EXPECT_EQ(cardtest::waitForVireo(m, kBase, 'T').value()[0], 'T');
}

TEST_F(VireoBusCardTest, QuietCommandStopsReportsUntilResumed) {
    VireoBusCard card(m, glass, options, 7601, kBase, kIrq);
    DriverBusReading driver(m, kBase, kIrq, DriverBusReading::Kind::EightPort);
    // A Q with 01h makes the card quiet; a Q with 02h resumes reports.
    cardtest::sendVireo(m, kBase, makePacket('Q', {0x01}));  // removal: no waiting
    EXPECT_TRUE(card.quiet());
    size_t before = driver.packets.size();
    glass.touch(0.5, 0.5);
    cardtest::run(m, 50 * kMillisecond);
    EXPECT_EQ(driver.packets.size(), before);
    cardtest::sendVireo(m, kBase, makePacket('Q', {0x02}));
    cardtest::run(m, 50 * kMillisecond);
    EXPECT_GT(driver.packets.size(), before);
}

TEST_F(VireoBusCardTest, FaultsSilenceOrFloodTheCard) {
    {
        // Scoped so that this card is gone before the flooding card is built at the same base on
        // the same machine.
        SimOptions silent = options;
        silent.faults.silent = true;
        VireoBusCard card(m, glass, silent, 7601, kBase, kIrq);
        EXPECT_EQ(exchange(makePacket('Q', {0x02})), "");
    }
    SimOptions flooding = options;
    flooding.faults.continuous = true;
    VireoBusCard card(m, glass, flooding, 7601, kBase, kIrq);
    int drained = 0;
    while (drained < 200 && cardtest::receiveVireo(m, kBase)) ++drained;
    EXPECT_EQ(drained, 200);  // the installer's drain never ends by itself
}

}  // namespace
}  // namespace vt
