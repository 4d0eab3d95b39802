// Sensors mounted the other way round: a finger at known places on the glass
// of a PC whose [touch] sensor runs right to left, bottom to top, or both,
// read back through the driver as raw controller units, for each family of
// simulated controller the driver collects from (serial packets of four,
// three and six bytes, serial and bus Vireo packets, two-port card readings
// of 12 and 8 bits).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "driver/driver_test_support.h"
#include "platform/devices/uart_settings.h"
#include "platform/sim/bus_cards.h"

namespace vt::vtdrvr {
namespace {

struct ControllerCase {
    const char* name;
    uint16_t controller;
    const char* serial;  // sim:MODEL on COM1, or nullptr for a card
    const char* card;    // the [cards] entry, or nullptr
    uint16_t base;
    uint8_t irq;
    bool microChannel;
    int droppedBits;  // low bits of 12 the readings do not carry
};

const ControllerCase kControllers[] = {
    {"Serial615", 615, "sim:615", nullptr, 0x3F8, 4, false, 0},
    {"Serial630", 630, "sim:630", nullptr, 0x3F8, 4, false, 4},
    {"Serial730", 730, "sim:730", nullptr, 0x3F8, 4, false, 0},
    {"Serial7210", 7210, "sim:7210", nullptr, 0x3F8, 4, false, 0},
    {"Serial7410", 7410, "sim:7410", nullptr, 0x3F8, 4, false, 0},
    {"Card616", 616, nullptr, "616,base=2A0,irq=10", 0x2A0, 10, false, 0},
    {"Card616EightBit", 616, nullptr, "616,base=2A0,irq=10,bits=8", 0x2A0, 10, false, 4},
    {"Card7535", 7535, nullptr, "7535,base=300,irq=11", 0x300, 11, false, 0},
    {"Card731EightBit", 731, nullptr, "731,base=300,irq=11,mode=2", 0x300, 11, false, 4},
    {"Vireo7601", 7601, nullptr, "7601,base=300,irq=10", 0x300, 10, false, 0},
    {"Vireo7702MicroChannel", 7702, nullptr, "7702,base=3E0,irq=11", 0x3E0, 11, true, 0},
};

struct SensorCase {
    const char* name;
    int left, right, top, bottom;
};

const SensorCase kSensors[] = {
    {"AsShipped", 705, 3641, 3412, 841},
    {"XRightToLeft", 3641, 705, 3412, 841},
    {"YTopToBottom", 705, 3641, 841, 3412},
    {"BothReversed", 3641, 705, 841, 3412},
};

// Places on the glass (0,0 top left), near the edges and in between.
const struct {
    double x, y;
} kPlaces[] = {{0.09375, 0.5}, {0.5, 0.1}, {0.9, 0.75}, {0.25, 0.95}};

class ReversedAxes : public testing::DriverTest,
                     public ::testing::WithParamInterface<std::tuple<ControllerCase, SensorCase>> {};

TEST_P(ReversedAxes, RawReadingsFollowTheSensorEdges) {
    const auto& [c, s] = GetParam();
    MachineProfile profile;
    profile.bus = c.microChannel ? Bus::MicroChannel : Bus::ISA;
    SensorMapping& sensor = profile.module<SimOptions>().sensor;
    sensor.xLeft = s.left;
    sensor.xRight = s.right;
    sensor.yTop = s.top;
    sensor.yBottom = s.bottom;
    if (c.serial) profile.module<SerialSettings>().com[0].attach = c.serial;
    if (c.card) profile.module<BusCardSettings>().cards[c.microChannel ? "slot3" : "card1"] = c.card;
    DriverConfig config;
    config.controller = c.controller;
    if (c.card) config.comPort = info::kComPortBus;
    config.basePort = c.base;
    config.irq = c.irq;
    config.mode = MODE_STREAM;  // unbuffered: GetPoint gives the newest reading, untranslated
    install(config, profile);
    call(EnableDriver);
    call(StartTouch);
    // The units at a place, as many high bits as the controller reports.
    auto units = [dropped = c.droppedBits](int low, int high, double at) {
        int v = int(std::lround(low + (high - low) * at));
        return (v >> dropped) << dropped;
    };
    for (const auto& p : kPlaces) {
        pc->glass().touch(p.x, p.y);
        wait(100 * kMillisecond);
        Regs r = call(GetPoint);
        ASSERT_EQ(r.ax, 1) << "at " << p.x << "," << p.y << ", status " << driverInfo().u16(info::kStatus);
        EXPECT_EQ(r.bx, units(s.left, s.right, p.x)) << "X at " << p.x << "," << p.y;
        EXPECT_EQ(r.cx, units(s.top, s.bottom, p.y)) << "Y at " << p.x << "," << p.y;
    }
    call(DisableDriver);
}

INSTANTIATE_TEST_SUITE_P(Driver, ReversedAxes, ::testing::Combine(::testing::ValuesIn(kControllers), ::testing::ValuesIn(kSensors)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace vt::vtdrvr
