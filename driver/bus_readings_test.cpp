// Bus controller cards through the driver: the two-port readings of the 616
// and 731 cards (8-bit and 12-bit halves, the Z nibble) and the eight-port
// Vireo cards on the PC bus and the Micro Channel, from a finger on the
// glass to a translated point; and the standard port that shares a card's
// interrupt line.
#include <gtest/gtest.h>

#include "driver/driver_test_support.h"
#include "platform/devices/uart_settings.h"
#include "platform/sim/bus_cards.h"

namespace vt::vtdrvr {
namespace {

struct CardCase {
    const char* name;
    const char* key;
    const char* card;
    uint16_t controller;
    uint16_t base;
    uint8_t irq;
    bool microChannel;
    double tolerance;  // 8-bit readings are coarse
    bool pressure;
};

const CardCase kCards[] = {
    {"Card616TwelveBit", "card1", "616,base=2A0,irq=10", 616, 0x2A0, 10, false, 2, false},
    {"Card616EightBit", "card1", "616,base=2A0,irq=10,bits=8", 616, 0x2A0, 10, false, 4, false},
    {"Card7535WithZ", "card1", "7535,base=300,irq=11", 7535, 0x300, 11, false, 2, true},
    {"Vireo7601", "card1", "7601,base=300,irq=10", 7601, 0x300, 10, false, 2, false},
    {"Vireo7702MicroChannel", "slot3", "7702,base=3E0,irq=11", 7702, 0x3E0, 11, true, 2, false},
};

class BusReadings : public testing::DriverTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(BusReadings, AFingerOnTheGlassArrivesTranslated) {
    const CardCase& c = GetParam();
    MachineProfile profile;
    profile.bus = c.microChannel ? Bus::MicroChannel : Bus::ISA;
    profile.module<BusCardSettings>().cards[c.key] = c.card;
    DriverConfig config;
    config.controller = c.controller;
    config.comPort = info::kComPortBus;
    config.basePort = c.base;
    config.irq = c.irq;
    config.mode = MODE_BUFFERED | MODE_STREAM | MODE_TRANSLATE;
    config.calibration = RangeWords{705, 3641, 3412, 841, 0, 15};
    config.translation = RangeWords{0, 639, 0, 479, 0, 15};
    install(config, profile);
    EXPECT_EQ(driverInfo().u16(info::kBaudRate), 0);
    EXPECT_EQ(driverInfo().u16(info::kParity), 0);
    call(EnableDriver);
    call(StartTouch);
    pc->glass().touch(0.5, 0.25);
    wait(60 * kMillisecond);
    Regs r = call(GetPoint);
    ASSERT_EQ(r.ax, 1) << "status " << driverInfo().u16(info::kStatus);
    EXPECT_NEAR(r.bx, 320, c.tolerance);
    EXPECT_NEAR(r.cx, 120, c.tolerance);
    EXPECT_EQ(call(GetPressure).ax, c.pressure ? 1 : 0);
    call(DisableDriver);
}

INSTANTIATE_TEST_SUITE_P(Driver, BusReadings, ::testing::ValuesIn(kCards),
                         [](const auto& info) { return std::string(info.param.name); });

class SharedLine : public testing::DriverTest {};

TEST_F(SharedLine, ACardOnCom1sLineSwitchesItsInterruptOutputOffWhileEnabled) {
    MachineProfile profile;
    profile.module<SerialSettings>().com[0].attach = "";
    profile.module<BusCardSettings>().cards["card1"] = "616,base=2A0,irq=4";
    DriverConfig config;
    config.controller = 616;
    config.comPort = info::kComPortBus;
    config.basePort = 0x2A0;
    config.irq = 4;
    install(config, profile);
    m().out8(0x3F8 + 4, 0x0B);
    call(EnableDriver);
    EXPECT_EQ(m().in8(0x3F8 + 4), 0x03) << "OUT2 cleared";
    call(DisableDriver);
    EXPECT_EQ(m().in8(0x3F8 + 4), 0x0B) << "and put back";
}

}  // namespace
}  // namespace vt::vtdrvr
