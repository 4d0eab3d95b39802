// The [cards] section: what makes cards, and what is refused with the key
// named.
#include <gtest/gtest.h>

#include "platform/devices/sound_blaster_settings.h"
#include "platform/devices/uart_settings.h"
#include "platform/sim/bus_cards.h"
#include "platform/sim/card_config.h"

namespace vt {
namespace {

TEST(CardConfigTest, CardsClaimTheirPortsFromTheProfile) {
    DeviceBench m;
    Glass glass;
    MachineProfile p;
    p.module<BusCardSettings>().cards = {{"card1", "616,base=2A0,irq=5,bits=8"},
                                         {"card2", "7525,base=300,irq=10,mode=0"},
                                         {"card3", "7601,base=320,irq=0"}};
    std::string error;
    auto cards = makeBusCards(m.context, glass, p, SimOptions{}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(cards.size(), 3u);
    EXPECT_EQ(m.ports.in8(0x2A2) & 0x01, 0x01);  // the 616 in 8-bit mode
    EXPECT_EQ(m.ports.in8(0x302) & 0x3B, 0);     // the 731 ready for the driver
    EXPECT_EQ(m.ports.in8(0x320) & 0x7F, 'A');   // the Vireo card's letter
    EXPECT_EQ(m.ports.owner(0x2A3), nullptr);
    cards.clear();
    EXPECT_EQ(m.ports.in8(0x2A2), 0xFF);  // gone with the card
}

TEST(CardConfigTest, BadEntriesAreRefusedNamingTheKey) {
    struct Case {
        Bus bus;
        const char* key;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {Bus::ISA, "card1", "617,base=2A0,irq=5", "[cards] card1: unknown card model \"617\""},
        {Bus::ISA, "slot3", "7702,base=3E0,irq=11",
         "[cards] slot3: 7702 is a Micro Channel card, but this machine has a PC bus"},
        {Bus::MicroChannel, "card1", "616,base=2A0,irq=5",
         "[cards] card1: 616 is a PC-bus card, but this machine has a Micro Channel bus"},
        {Bus::MicroChannel, "card1", "7702,base=3E0,irq=11",
         "[cards] card1: 7702 is a Micro Channel card; name it slot1 to slot8"},
        {Bus::MicroChannel, "slot9", "7702,base=3E0,irq=11", "[cards] slot9: unknown key"},
        {Bus::ISA, "card2", "616,base=2G0,irq=5", "[cards] card2: base=2G0 is not a port"},
        {Bus::ISA, "card2", "7601,base=3FC,irq=5", "[cards] card2: base=3FC is not a port from 100 to 3F8"},
        {Bus::ISA, "card1", "616,base=2A0,irq=8", "[cards] card1: irq=8 is not 0 or a bus interrupt line"},
        {Bus::ISA, "card1", "616,base=2A0", "[cards] card1: irq= is missing"},
        {Bus::ISA, "card1", "616,irq=5", "[cards] card1: base= is missing"},
        {Bus::ISA, "card1", "616,base=2A0,irq=5,mode=1", "[cards] card1: the 616 card has no setting \"mode\""},
        {Bus::ISA, "card1", "731,base=2A0,irq=5,mode=3", "[cards] card1: mode=3 is not 0, 1 or 2"},
        {Bus::ISA, "card1", "616,base=2A0,irq=5,bits=16", "[cards] card1: bits=16 is not 8 or 12"},
        {Bus::ISA, "card1", "616,base=2A0,irq=5,switches", "[cards] card1: \"switches\" is not name=value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<CardConfig> cards;
        std::string error = parseCardSection({{c.key, c.value}}, c.bus, cards);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_TRUE(cards.empty());
    }
}

TEST(CardConfigTest, OverlappingCardsAreRefusedAndNothingIsPlugged) {
    DeviceBench m;
    Glass glass;
    MachineProfile p;
    p.module<BusCardSettings>().cards = {{"card1", "7601,base=300,irq=5"}, {"card2", "616,base=306,irq=7"}};
    std::string error;
    auto cards = makeBusCards(m.context, glass, p, SimOptions{}, error);
    EXPECT_EQ(error, "[cards] card2: its ports overlap those of card1");
    EXPECT_TRUE(cards.empty());
    EXPECT_EQ(m.ports.in8(0x300), 0xFF);
}

// One rule for every device that answers I/O ports: a COM port's UART (8
// ports) and a card (3, 4 or 8) may not share a single port; the later key
// is named, with the one it collides with. Ports merely next to each other
// are fine, and a COM port set to "none" has no UART.
TEST(CardConfigTest, DevicesMayNotShareAnIoPort) {
    struct Case {
        const char* com2;  // [serial] com2; COM1 is the default UART at 3F8h
        const char* card1;
        const char* card2;
        const char* message;
        bool noBlaster = false;  // [sound] blaster = no
    };
    const Case cases[] = {
        {"uart", "616,base=3F8,irq=4", "", "[cards] card1: its ports overlap those of com1"},
        {"uart", "7601,base=3F4,irq=5", "", "[cards] card1: its ports overlap those of com1"},
        {"uart", "731,base=2F6,irq=5", "", "[cards] card1: its ports overlap those of com2"},
        {"uart", "616,base=2A0,irq=5", "7601,base=2A0,irq=7", "[cards] card2: its ports overlap those of card1"},
        {"uart,base=3F8", "", "", "[serial] com2: its ports overlap those of com1"},
        {"uart,base=3FF", "", "", "[serial] com2: its ports overlap those of com1"},
        {"sim:615,base=3F0", "", "", ""},  // 3F0h-3F7h, just below COM1
        {"uart", "7601,base=3F0,irq=5", "", ""},
        {"none", "731,base=2F8,irq=3", "", ""},
        {"uart", "616,base=2F5,irq=5", "616,base=300,irq=7", ""},
        // The Sound Blaster's ports from 220h and the AdLib pair at 388h.
        {"uart", "616,base=228,irq=5", "", "[cards] card1: its ports overlap those of blaster"},
        {"uart", "7601,base=386,irq=5", "", "[cards] card1: its ports overlap those of fm"},
        {"uart,base=22C", "", "", "[sound] blaster: its ports overlap those of com2"},
        {"uart", "616,base=230,irq=5", "", ""},
        {"uart", "616,base=228,irq=5", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.com2 << " / " << c.card1 << " / " << c.card2);
        MachineProfile p;
        ASSERT_EQ(parseComPortSpec(c.com2, p.module<SerialSettings>().com[1]), "");
        if (*c.card1) p.module<BusCardSettings>().cards["card1"] = c.card1;
        if (*c.card2) p.module<BusCardSettings>().cards["card2"] = c.card2;
        if (c.noBlaster) p.module<SoundBlasterSettings>().present = false;
        std::string error = findPortOverlap(onboardPortClaims(p));
        if (error.empty()) {
            DeviceBench m;
            Glass glass;
            auto cards = makeBusCards(m.context, glass, p, SimOptions{}, error);
            EXPECT_EQ(cards.size(), error.empty() ? p.module<BusCardSettings>().cards.size() : 0u);
        }
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace vt
