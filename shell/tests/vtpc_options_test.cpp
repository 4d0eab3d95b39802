#include "shell/vtpc_options.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

std::optional<VtpcOptions> parse(std::vector<std::string> args, std::string& error) {
    return parseVtpcArgs(args, error);
}

TEST(VtpcOptions, ReadsEveryOption) {
    std::string error;
    auto o = parse({"--config", "pc.ini", "--drive", "C=/tmp/c", "--drive", "D=/tmp/d:ro:limit=1000", "--headless",
                    "--realtime", "--no-autoexec", "--no-install", "--exec", "ECHO a", "--exec", "VER", "--script",
                    "s.vts", "--dump-screen", "scr.txt", "--limit", "2.5"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->configFile, "pc.ini");
    ASSERT_EQ(o->drives.size(), 2u);
    EXPECT_EQ(o->drives[1].letter, 'D');
    EXPECT_TRUE(o->drives[1].readOnly);
    EXPECT_EQ(o->drives[1].sizeLimit, 1000u);
    EXPECT_EQ(o->frontEnd, VtpcOptions::FrontEnd::Headless);
    EXPECT_EQ(o->clock, VtpcOptions::Clock::Realtime);
    EXPECT_FALSE(o->autoexec);
    EXPECT_FALSE(o->install);
    EXPECT_EQ(o->execs, (std::vector<std::string>{"ECHO a", "VER"}));
    EXPECT_EQ(o->scriptFile, "s.vts");
    EXPECT_EQ(o->dumpScreenFile, "scr.txt");
    EXPECT_DOUBLE_EQ(o->limitSeconds, 2.5);
}

TEST(VtpcOptions, DefaultsWhenNothingIsGiven) {
    std::string error;
    auto o = parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->frontEnd, VtpcOptions::FrontEnd::Auto);
    EXPECT_EQ(o->clock, VtpcOptions::Clock::Default);
    EXPECT_TRUE(o->autoexec);
    EXPECT_TRUE(o->install);
    EXPECT_DOUBLE_EQ(o->limitSeconds, 600);
    EXPECT_FALSE(o->scriptFile);
}

// An empty script name is not "no script": vtpc reports it as a script it
// cannot read, with the script's exit code.
TEST(VtpcOptions, AnEmptyScriptNameIsKeptAsGiven) {
    std::string error;
    auto o = parse({"--script", ""}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scriptFile, std::optional<std::string>(""));
}

TEST(VtpcOptions, RejectsBadOptionsAndValues) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option"},
        {{"--exec"}, "--exec needs a value"},
        {{"--drive", "C"}, "bad --drive"},
        {{"--limit", "0"}, "bad --limit"},
        {{"--limit", "-3"}, "bad --limit"},
        {{"--limit", "10s"}, "bad --limit"},
        {{"--limit", "nan"}, "bad --limit"},
        {{"--headless", "--terminal"}, "exclude each other"},
        {{"--fast", "--realtime"}, "exclude each other"},
        {{"--com5", "none"}, "unknown option \"--com5\""},
        {{"--com1"}, "--com1 needs a value"},
        {{"--com1", "mouse"}, "bad --com1 \"mouse\": a COM port holds sim:MODEL, host:DEVICE, none or uart"},
        {{"--com2", "sim:7210,irq=x"}, "unknown serial option 'irq=x'"},
        {{"--config", ""}, "--config needs a file name"},
        {{"--dump-screen", ""}, "--dump-screen needs a file name"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(VtpcOptions, ComPortsStartFromTheStandardAddressesAndReplaceTheProfiles) {
    std::string error;
    auto o = parse({"--com2", "none", "--com3", "sim:615", "--com4", "host:/dev/ttyS9,base=2e0,irq=11,uart=8250"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->com[0]);

    MachineProfile profile;
    profile.com[0].uart = UartModel::Uart16450;  // as a config file might leave it
    applyComPorts(*o, profile);
    struct Expected {
        const char* attach;
        uint16_t base;
        int irq;
        UartModel uart;
    } expected[4] = {{"sim:7210", 0x3F8, 4, UartModel::Uart16450},
                     {"none", 0x2F8, 3, UartModel::Uart16550A},
                     {"sim:615", 0x3E8, 4, UartModel::Uart16550A},
                     {"host:/dev/ttyS9", 0x2E0, 11, UartModel::Uart8250}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(profile.com[i].attach, expected[i].attach) << "COM" << i + 1;
        EXPECT_EQ(profile.com[i].base, expected[i].base) << "COM" << i + 1;
        EXPECT_EQ(profile.com[i].irq, expected[i].irq) << "COM" << i + 1;
        EXPECT_EQ(profile.com[i].uart, expected[i].uart) << "COM" << i + 1;
    }
}

TEST(VtpcOptions, AHostSerialDeviceNeedsRealtime) {
    struct Case {
        std::vector<std::string> args;
        bool headless;
        std::optional<ClockMode> clock;
    } cases[] = {
        {{}, true, ClockMode::Fast},
        {{}, false, ClockMode::Realtime},
        {{"--realtime"}, true, ClockMode::Realtime},
        {{"--fast"}, false, ClockMode::Fast},
        {{"--com1", "host:/dev/ttyUSB0"}, true, ClockMode::Realtime},
        {{"--com1", "host:/dev/ttyUSB0", "--realtime"}, true, ClockMode::Realtime},
        {{"--com1", "host:/dev/ttyUSB0", "--fast"}, true, std::nullopt},
        {{"--com1", "host:/dev/ttyUSB0", "--com1", "sim:7210", "--fast"}, true, ClockMode::Fast},
    };
    for (auto& c : cases) {
        std::string error;
        auto o = parse(c.args, error);
        ASSERT_TRUE(o) << error;
        MachineProfile profile;
        applyComPorts(*o, profile);
        auto clock = chooseClockMode(*o, c.headless, profile, error);
        EXPECT_EQ(clock, c.clock) << ::testing::PrintToString(c.args);
        if (!c.clock) {
            EXPECT_NE(error.find("--fast cannot drive a host serial device"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace vt
