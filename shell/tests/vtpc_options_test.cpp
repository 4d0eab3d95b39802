/*
 * Checks vtpc's command-line parsing and the two steps that act on its result. A table test feeds
 * each argument list to parseVtpcArgs and compares either a one-line summary of the fields that
 * changed or the exact error text. Other tests read the parsed fields directly, check the defaults
 * and look for key phrases in errors. The last two tests carry parsed COM port options into a
 * MachineProfile with applyComPorts and then ask chooseClockMode for a clock, so parsing must have
 * run before either step.
 */
#include "platform/devices/uart_settings.h"
#include "shell/vtpc_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vt {
namespace {

// Takes the arguments by value so each test can pass a braced list of strings straight in; it
// gives the options, or nothing with the reason left in `error`.
std::optional<VtpcOptions> parse(std::vector<std::string> args, std::string& error) {
    return parseVtpcArgs(args, error);
}

// What a parse gave, in one line: the fields that differ from the defaults,
// so each row of the table below names only what its command line changed.
std::string summary(const VtpcOptions& o) {
    std::ostringstream s;
    // A default-constructed VtpcOptions is the baseline: the front end, clock and limit print only
    // when they differ from it, so the empty command line summarises to an empty string.
    const VtpcOptions d;
    if (o.frontEnd != d.frontEnd) {
        // Indexed by the enum's integer value, so this list must keep the enum's order; rows such
        // as --headless printing front-end=headless check that it does.
        static const char* const kNames[] = {"auto", "headless", "terminal", "window", "web"};
        s << " front-end=" << kNames[int(o.frontEnd)];
    }
    if (o.clock != d.clock) s << " clock=" << (o.clock == VtpcOptions::Clock::Fast ? "fast" : "realtime");
    if (!o.configFile.empty()) s << " config=" << o.configFile;
    for (auto& m : o.drives) {
        s << " drive=" << m.letter << ":" << m.hostDir;
        if (m.readOnly) s << ",ro";
        if (m.sizeLimit) s << ",limit=" << *m.sizeLimit;
    }
    // These flags default to true, so each is printed only when an option turned it off; --prompt
    // clears demo and shows as prompt.
    if (!o.autoexec) s << " no-autoexec";
    if (!o.demo) s << " prompt";
    if (!o.install) s << " no-install";
    for (auto& e : o.execs) s << " exec=[" << e << "]";
    if (o.scriptFile) s << " script=[" << *o.scriptFile << "]";
    if (!o.dumpScreenFile.empty()) s << " dump-screen=" << o.dumpScreenFile;
    if (!o.snapOnExitFile.empty()) s << " snap-on-exit=" << o.snapOnExitFile;
    if (!o.webAddress.empty()) s << " web=" << o.webAddress;
    if (!o.recordTouchFile.empty()) s << " record-touch=" << o.recordTouchFile;
    if (!o.tokenFile.empty()) s << " token-file=" << o.tokenFile;
    if (o.fullscreen) s << " fullscreen";
    if (o.kiosk) s << " kiosk";
    if (o.limitSeconds != d.limitSeconds) s << " limit=" << o.limitSeconds;
    // Four COM slots, each printed only when the command line set it: attach, base in hexadecimal,
    // IRQ, then the UART model as its enum number, e.g. uart=8250 prints 0, uart=16450 prints 1
    // and an unspecified model prints 2.
    for (int i = 0; i < 4; ++i)
        if (o.com[i])
            s << " com" << i + 1 << "=" << o.com[i]->attach << "," << std::hex << o.com[i]->base << std::dec << ","
              << o.com[i]->irq << "," << int(o.com[i]->uart);
    if (o.help) s << " help";
    if (o.helpConfig) s << " help-config";
    if (o.version) s << " version";
    std::string text = s.str();
    // Every item starts with a space, so the first character is dropped; substr(1) on an empty
    // string would throw, hence the check.
    return text.empty() ? "" : text.substr(1);
}

// Every option and every way to get one wrong, with what the parse gives:
// the options it read, or the one line of error vtpc prints (with exit code
// 2) before "Try 'vtpc --help'".
TEST(VtpcOptions, CommandLineTable) {
    // Exactly one of options and error is non-null in each row, and options decides which branch
    // the loop below takes.
    struct Case {
        std::vector<std::string> args;
        const char* options;  // summary of a parse that succeeds, or nullptr
        const char* error;    // the exact error otherwise
    } cases[] = {
        {{}, "", nullptr},
        {{"--help"}, "help", nullptr},
        {{"-h"}, "help", nullptr},
        {{"--version"}, "version", nullptr},
        {{"--help-config"}, "help-config", nullptr},
        {{"--headless"}, "front-end=headless", nullptr},
        {{"--terminal"}, "front-end=terminal", nullptr},
        {{"--window", "--window"}, "front-end=window", nullptr},
        {{"--headless", "--headless"}, "front-end=headless", nullptr},
        {{"--fast"}, "clock=fast", nullptr},
        {{"--realtime"}, "clock=realtime", nullptr},
        {{"--realtime", "--realtime"}, "clock=realtime", nullptr},
        {{"--no-autoexec"}, "no-autoexec", nullptr},
        {{"--prompt"}, "prompt", nullptr},
        {{"--no-install"}, "no-install", nullptr},
        {{"--config", "pc.ini"}, "config=pc.ini", nullptr},
        {{"--config", "a.ini", "--config", "b.ini"}, "config=b.ini", nullptr},
        {{"--drive", "c=/tmp/c"}, "drive=C:/tmp/c", nullptr},
        {{"--drive", "D=/srv/d:ro:limit=1440000", "--drive", "E=/a:b"},
         "drive=D:/srv/d,ro,limit=1440000 drive=E:/a:b", nullptr},
        {{"--exec", "ECHO a", "--exec", "VER"}, "exec=[ECHO a] exec=[VER]", nullptr},
        {{"--exec", ""}, "exec=[]", nullptr},
        {{"--exec", "--headless"}, "exec=[--headless]", nullptr},
        {{"--exec", "-h"}, "exec=[-h]", nullptr},
        {{"--script", "s.vts"}, "script=[s.vts]", nullptr},
        {{"--script", ""}, "script=[]", nullptr},
        {{"--dump-screen", "scr.txt"}, "dump-screen=scr.txt", nullptr},
        {{"--snap-on-exit", "end.png"}, "snap-on-exit=end.png", nullptr},
        {{"--web", "8080"}, "front-end=web web=8080", nullptr},
        {{"--web", "0.0.0.0:80", "--record-touch", "s.vts"}, "front-end=web web=0.0.0.0:80 record-touch=s.vts",
         nullptr},
        {{"--web", "0.0.0.0:8080", "--token-file", "/var/lib/vtpc/token", "--kiosk"},
         "front-end=web web=0.0.0.0:8080 token-file=/var/lib/vtpc/token kiosk", nullptr},
        {{"--window", "--fullscreen", "--kiosk"}, "front-end=window fullscreen kiosk", nullptr},
        {{"--fullscreen"}, "fullscreen", nullptr},
        {{"--kiosk"}, "kiosk", nullptr},
        {{"--limit", "2.5"}, "limit=2.5", nullptr},
        {{"--limit", "1e3"}, "limit=1000", nullptr},
        {{"--com1", "sim:615"}, "com1=sim:615,3f8,4,2", nullptr},
        {{"--com2", "uart,irq=10"}, "com2=,2f8,10,2", nullptr},
        {{"--com3", "none"}, "com3=none,3e8,4,2", nullptr},
        {{"--com4", "host:/dev/ttyS9,base=2e0h,irq=11,uart=8250"}, "com4=host:/dev/ttyS9,2e0,11,0", nullptr},
        {{"--com1", "sim:615", "--com1", "uart,uart=16450"}, "com1=,3f8,4,1", nullptr},

        {{"--bogus"}, nullptr, "unknown option \"--bogus\""},
        {{"-x"}, nullptr, "unknown option \"-x\""},
        {{"stray"}, nullptr, "unknown option \"stray\""},
        {{"--headless", "--com5", "none"}, nullptr, "unknown option \"--com5\""},
        {{"--com0", "none"}, nullptr, "unknown option \"--com0\""},
        {{"--config"}, nullptr, "--config needs a value"},
        {{"--config", ""}, nullptr, "--config needs a file name, not an empty one"},
        {{"--drive"}, nullptr, "--drive needs a value"},
        {{"--drive", "C"}, nullptr, "bad --drive \"C\": drive must be given as LETTER=DIR[:ro][:limit=BYTES]: C"},
        {{"--drive", "C=:ro"}, nullptr, "bad --drive \"C=:ro\": drive needs a directory: C=:ro"},
        {{"--drive", "C=/x:limit=lots"}, nullptr, "bad --drive \"C=/x:limit=lots\": bad drive size limit: C=/x:limit=lots"},
        // A limit too large for any count of bytes is refused rather than cut to one.
        {{"--drive", "C=/x:limit=99999999999999999999"},
         nullptr,
         "bad --drive \"C=/x:limit=99999999999999999999\": bad drive size limit: C=/x:limit=99999999999999999999"},
        {{"--exec"}, nullptr, "--exec needs a value"},
        {{"--script"}, nullptr, "--script needs a value"},
        {{"--dump-screen"}, nullptr, "--dump-screen needs a value"},
        {{"--dump-screen", ""}, nullptr, "--dump-screen needs a file name, not an empty one"},
        {{"--snap-on-exit", ""}, nullptr, "--snap-on-exit needs a file name, not an empty one"},
        {{"--limit"}, nullptr, "--limit needs a value"},
        {{"--limit", "0"}, nullptr, "bad --limit \"0\": give a positive number of seconds"},
        {{"--limit", "-3"}, nullptr, "bad --limit \"-3\": give a positive number of seconds"},
        {{"--limit", "10s"}, nullptr, "bad --limit \"10s\": give a positive number of seconds"},
        {{"--limit", "nan"}, nullptr, "bad --limit \"nan\": give a positive number of seconds"},
        {{"--limit", "inf"}, nullptr, "bad --limit \"inf\": give a positive number of seconds"},
        {{"--limit", "2e9"}, nullptr, "bad --limit \"2e9\": give a positive number of seconds"},
        {{"--limit", ""}, nullptr, "bad --limit \"\": give a positive number of seconds"},
        {{"--headless", "--terminal"}, nullptr, "--headless and --terminal exclude each other"},
        {{"--terminal", "--headless"}, nullptr, "--headless and --terminal exclude each other"},
        {{"--window", "--terminal"}, nullptr, "--terminal and --window exclude each other"},
        {{"--headless", "--window"}, nullptr, "--headless and --window exclude each other"},
        {{"--fast", "--realtime"}, nullptr, "--fast and --realtime exclude each other"},
        {{"--window", "--web", "80"}, nullptr, "--window and --web exclude each other"},
        {{"--web"}, nullptr, "--web needs a value"},
        {{"--web", ""}, nullptr, "--web needs a port, [ADDR:]PORT"},
        {{"--record-touch", ""}, nullptr, "--record-touch needs a file name, not an empty one"},
        {{"--token-file", "t"}, nullptr, "--token-file goes with --web"},
        {{"--window", "--token-file", "t"}, nullptr, "--token-file goes with --web"},
        {{"--web", "80", "--token-file", ""}, nullptr, "--token-file needs a file name, not an empty one"},
        {{"--web", "80", "--token-file"}, nullptr, "--token-file needs a value"},
        {{"--terminal", "--fullscreen"}, nullptr,
         "--fullscreen opens the window full screen: it takes no --headless, --terminal or --web"},
        {{"--fullscreen", "--web", "80"}, nullptr,
         "--fullscreen opens the window full screen: it takes no --headless, --terminal or --web"},
        {{"--kiosk", "--prompt"}, nullptr, "--kiosk and --prompt exclude each other"},
        {{"--kiosk", "--no-install"}, nullptr, "--kiosk runs the kit's demonstration: it takes no --no-install"},
        {{"--kiosk", "--exec", "VER"}, nullptr,
         "--kiosk shows the demonstration to people: it takes no --headless, --exec or --script"},
        {{"--kiosk", "--headless"}, nullptr,
         "--kiosk shows the demonstration to people: it takes no --headless, --exec or --script"},
        {{"--kiosk", "--web", "80", "--record-touch", "k.vts"}, nullptr, "--kiosk and --record-touch exclude each other"},
        {{"--com1"}, nullptr, "--com1 needs a value"},
        {{"--com1", "mouse"}, nullptr,
         "bad --com1 \"mouse\": a COM port holds sim:MODEL, host:DEVICE, none or uart, not \"mouse\""},
        {{"--com2", "sim:"}, nullptr, "bad --com2 \"sim:\": \"sim:\" needs a model"},
        {{"--com3", "host:"}, nullptr, "bad --com3 \"host:\": \"host:\" needs a device"},
        {{"--com2", "sim:7210,irq=x"}, nullptr,
         "bad --com2 \"sim:7210,irq=x\": bad value in 'irq=x': irq takes an interrupt line from 0 to 15"},
        {{"--com4", "uart,base=0"}, nullptr,
         "bad --com4 \"uart,base=0\": bad value in 'base=0': base takes a hexadecimal port from 1 to FFF8"},
        {{"--com1", "uart,uart=16550b"}, nullptr,
         "bad --com1 \"uart,uart=16550b\": bad value in 'uart=16550b': uart takes 8250, 16450 or 16550a"},
    };
    // Rows worth knowing when adding more: repeating a flag is accepted but conflicting flags
    // fail, with the pair named in a fixed order whatever order they came in; the last --config
    // and the last --comN win whole; the word after --exec is always its value, even --headless or
    // -h; a drive letter is upper-cased and only :ro and :limit= are split off, so E=/a:b keeps
    // /a:b as its directory.
    for (auto& c : cases) {
        std::string error;
        auto o = parse(c.args, error);
        // PrintToString renders the argument vector so a failing row names its own command line.
        std::string line = ::testing::PrintToString(c.args);
        if (c.options) {
            // ASSERT rather than EXPECT, because *o below must not be dereferenced when the parse
            // failed; a failure here ends the whole test and leaves later rows unchecked.
            ASSERT_TRUE(o) << line << ": " << error;
            EXPECT_EQ(summary(*o), c.options) << line;
        } else {
            // A failing row must produce no options and the full error text, character for
            // character.
            EXPECT_FALSE(o) << line;
            EXPECT_EQ(error, c.error) << line;
        }
    }
}

TEST(VtpcOptions, ReadsEveryOption) {
    std::string error;
    // One command line with most options at once, showing they combine without conflict; the
    // fields are read directly instead of through summary().
    auto o = parse({"--config", "pc.ini", "--drive", "C=/tmp/c", "--drive", "D=/tmp/d:ro:limit=1000", "--headless",
                    "--realtime", "--no-autoexec", "--no-install", "--exec", "ECHO a", "--exec", "VER", "--script",
                    "s.vts", "--dump-screen", "scr.txt", "--limit", "2.5"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->configFile, "pc.ini");
    // Asserting the size guards the drives[1] reads below.
    ASSERT_EQ(o->drives.size(), 2u);
    EXPECT_EQ(o->drives[1].letter, 'D');
    EXPECT_TRUE(o->drives[1].readOnly);
    // sizeLimit is optional, so comparing it with 1000u checks both that it is set and its value.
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
    // 600 seconds is the run limit when --limit is absent; TouchRecording::end uses the same
    // figure when it suggests a longer --limit.
    EXPECT_DOUBLE_EQ(o->limitSeconds, 600);
    EXPECT_FALSE(o->scriptFile);
}

// An empty script name is not "no script": vtpc reports it as a script it
// cannot read, with the script's exit code.
TEST(VtpcOptions, AnEmptyScriptNameIsKeptAsGiven) {
    std::string error;
    auto o = parse({"--script", ""}, error);
    ASSERT_TRUE(o) << error;
    // Compared with an engaged optional holding "", so a parse that dropped the script would fail
    // here.
    EXPECT_EQ(o->scriptFile, std::optional<std::string>(""));
}

// Looser than the table: each error only has to contain its phrase, so wording around it may
// change without breaking these rows.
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
        {{"--com2", "sim:7210,irq=16"}, "bad value in 'irq=16': irq takes an interrupt line from 0 to 15"},
        {{"--config", ""}, "--config needs a file name"},
        {{"--dump-screen", ""}, "--dump-screen needs a file name"},
    };
    for (auto& c : cases) {
        std::string error;
        // c.args[0] labels the failure, so every row needs at least one argument.
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(VtpcOptions, ComPortsStartFromTheStandardAddressesAndReplaceTheProfiles) {
    std::string error;
    auto o = parse({"--com2", "none", "--com3", "sim:615", "--com4", "host:/dev/ttyS9,base=2e0,irq=11,uart=8250"},
                   error);
    ASSERT_TRUE(o) << error;
    // No --com1 was given, so its slot stays empty and COM1 is left to the profile.
    EXPECT_FALSE(o->com[0]);

    MachineProfile profile;
    // Changing COM1's model first shows that an unset port keeps the profile's value: COM1 must
    // come out still a 16450.
    profile.module<SerialSettings>().com[0].uart = UartModel::Uart16450;  // as a config file might leave it
    applyComPorts(*o, profile);
    // A port given on the command line replaces the profile's entry whole, starting from its
    // standard base and IRQ (COM2 2F8 and 3, COM3 3E8 and 4) and a 16550A; COM4's base=2e0 reads
    // as hexadecimal 0x2E0, and uart=8250 overrides the model.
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
        EXPECT_EQ(profile.module<SerialSettings>().com[i].attach, expected[i].attach) << "COM" << i + 1;
        EXPECT_EQ(profile.module<SerialSettings>().com[i].base, expected[i].base) << "COM" << i + 1;
        EXPECT_EQ(profile.module<SerialSettings>().com[i].irq, expected[i].irq) << "COM" << i + 1;
        EXPECT_EQ(profile.module<SerialSettings>().com[i].uart, expected[i].uart) << "COM" << i + 1;
    }
}

TEST(VtpcOptions, AHostSerialDeviceNeedsRealtime) {
    // Without --fast or --realtime a headless run gets the fast clock and others realtime; a host:
    // serial device pulls a headless run to realtime, and --fast with one is refused, marked by
    // nullopt. In the last row the later --com1 replaces the host device, so --fast is accepted
    // again.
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
        // applyComPorts runs first so the profile chooseClockMode is given holds the parsed ports.
        applyComPorts(*o, profile);
        auto clock = chooseClockMode(*o, c.headless, profile, error);
        EXPECT_EQ(clock, c.clock) << ::testing::PrintToString(c.args);
        if (!c.clock) {
            // A refusal must name the conflict; only the phrase is checked.
            EXPECT_NE(error.find("--fast cannot drive a host serial device"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace vt
