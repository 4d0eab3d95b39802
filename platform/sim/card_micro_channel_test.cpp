// The Micro Channel Vireo card found the way the installer finds it: INT 15h
// C4h opens each slot, the POS registers name the card, its base and line.
#include <gtest/gtest.h>

#include "platform/pc/pc.h"
#include "platform/sim/card_micro_channel.h"
#include "platform/sim/card_test_support.h"

namespace vt {
namespace {

struct SlotScan {
    int slot = 0;
    uint16_t base = 0;
    int irq = 0;
};

Regs slotService(Machine& m, uint8_t al, uint8_t slot = 0) {
    Regs r;
    r.ax = uint16_t(0xC400 | al);
    r.bx = slot;
    m.intr(0x15, r);
    return r;
}

// Slots 1 to 8: open, read the eight POS bytes, close; the card is the one
// with our identification and signature.
std::optional<SlotScan> scanSlots(Machine& m) {
    Regs base = slotService(m, 0x00);
    if (base.cf()) return std::nullopt;
    for (int slot = 1; slot <= 8; ++slot) {
        if (slotService(m, 0x01, uint8_t(slot)).cf()) return std::nullopt;
        uint8_t pos[8];
        for (int i = 0; i < 8; ++i) pos[i] = m.in8(uint16_t(base.dx + i));
        slotService(m, 0x02);
        if ((pos[0] | pos[1] << 8) == kVireoAdapterId && (pos[6] | pos[7] << 8) == kVireoSignature)
            return SlotScan{slot, uint16_t(pos[4] << 8 | pos[3]), pos[5] & 0x0F};
    }
    return std::nullopt;
}

MachineProfile microChannelWith(const std::string& slotKey, const std::string& card) {
    MachineProfile p;
    p.bus = Bus::MicroChannel;
    p.module<BusCardSettings>().cards[slotKey] = card;
    return p;
}

TEST(MicroChannelCardTest, SlotScanFindsTheCardsIdentificationBaseAndLine) {
    struct Case {
        const char* key;
        const char* card;
        SlotScan expected;
    };
    const Case cases[] = {
        {"slot3", "7702,base=3E0,irq=11", {3, 0x3E0, 11}},
        {"slot1", "7202,base=1A40,irq=5", {1, 0x1A40, 5}},
        {"slot8", "7702, base=300, irq=15", {8, 0x300, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Pc pc(microChannelWith(c.key, c.card));
        ASSERT_EQ(pc.error(), "");
        auto found = scanSlots(pc.machine());
        ASSERT_TRUE(found);
        EXPECT_EQ(found->slot, c.expected.slot);
        EXPECT_EQ(found->base, c.expected.base);
        EXPECT_EQ(found->irq, c.expected.irq);
        // Closed again: the POS registers float.
        EXPECT_EQ(pc.machine().in8(0x100), 0xFF);
    }
}

TEST(MicroChannelCardTest, EmptyMachineHasNoCardAndIsaMachineNoSlotServices) {
    MachineProfile empty;
    empty.bus = Bus::MicroChannel;
    Pc mca(empty);
    ASSERT_EQ(mca.error(), "");
    EXPECT_FALSE(scanSlots(mca.machine()));
    slotService(mca.machine(), 0x01, 2);
    EXPECT_EQ(mca.machine().in8(0x100), 0xFF);  // an empty slot reads FFFFh
    EXPECT_EQ(mca.machine().in8(0x96), 0x09);   // slot 2 in set-up

    Pc isa{MachineProfile{}};
    Regs r = slotService(isa.machine(), 0x00);
    EXPECT_TRUE(r.cf());
    EXPECT_EQ(r.ah(), 0x86);
}

// The installer's bus procedure after the scan, and its removal command.
TEST(MicroChannelCardTest, CardAnswersAtItsBaseAndFollowsTheLineInPosByte5) {
    Pc pc(microChannelWith("slot2", "7702,base=3E0,irq=11"));
    Machine& m = pc.machine();
    cardtest::sendVireo(m, 0x3E0, vireo::makePacket('Q', {0x02}));
    EXPECT_TRUE(cardtest::waitForVireo(m, 0x3E0, 'A'));
    cardtest::sendVireo(m, 0x3E0, vireo::makePacket('P', {0x00, 0x00, 10}));
    EXPECT_TRUE(cardtest::waitForVireo(m, 0x3E0, 'A'));
    auto found = scanSlots(m);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->irq, 10);

    cardtest::DriverBusReading driver(m, 0x3E0, 10, cardtest::DriverBusReading::Kind::EightPort);
    pc.glass().touch(0.5, 0.5);
    cardtest::run(m, 30 * kMillisecond);
    EXPECT_GT(driver.packets.size(), 0u);
    cardtest::sendVireo(m, 0x3E0, vireo::makePacket('Q', {0x01}));  // removal
    size_t before = driver.packets.size();
    cardtest::run(m, 30 * kMillisecond);
    EXPECT_EQ(driver.packets.size(), before);
}

}  // namespace
}  // namespace vt
