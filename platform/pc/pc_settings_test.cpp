/*
 * Reads profile texts with the PC's whole registry and checks the typed values that each section's
 * apply leaves: the [machine] keys in MachineProfile's own fields, and every other section in its
 * module's struct. A table of good and bad texts covers each section. The help from describe is
 * checked for sample keys and for the order of the sections, and settingDefaultsThatDiffer must
 * find no declared default that differs from its struct.
 */
#include "platform/pc/pc_settings.h"

#include <gtest/gtest.h>

#include "platform/devices/sound_blaster_settings.h"
#include "platform/devices/uart_settings.h"
#include "platform/devices/video_settings.h"
#include "platform/dos/dos_settings.h"
#include "platform/dos/drive_settings.h"
#include "platform/machine/profile.h"
#include "platform/sim/bus_cards.h"
#include "platform/sim/sim_options.h"

namespace vt {
namespace {

TEST(Profile, ParsesSectionsAndReportsBadLines) {
    MachineProfile p;
    // The adapter is read without regard to case (MDA gives Adapter::MDA), and "3.30" splits into
    // major 3 and minor 30. The com2 value keeps only "sim:615" as its attachment, with base and
    // irq read apart, and the drive value splits into directory, read-only and size limit.
    std::string err = parseProfile(
        "# a monochrome PS/2\n[video]\nadapter = MDA   # no graphics at all\n[machine]\nbus=mca\nmemory=512\n"
        "[dos]\nversion=3.30\n[serial]\ncom2 = sim:615,base=2f8,irq=3\n[drives]\nd = /tmp/x:ro:limit=1000\n",
        pcSettings(), p);
    EXPECT_EQ(err, "");
    EXPECT_EQ(p.module<VideoSettings>().adapter, Adapter::MDA);
    EXPECT_EQ(p.bus, Bus::MicroChannel);
    EXPECT_EQ(p.conventionalKiB, 512u);
    EXPECT_EQ(p.module<DosSettings>().versionMajor, 3);
    EXPECT_EQ(p.module<DosSettings>().versionMinor, 30);
    EXPECT_EQ(p.module<SerialSettings>().com[1].attach, "sim:615");
    ASSERT_EQ(p.module<DriveSettings>().mounts.size(), 1u);
    EXPECT_EQ(p.module<DriveSettings>().mounts[0].hostDir, "/tmp/x");
    EXPECT_TRUE(p.module<DriveSettings>().mounts[0].readOnly);
    EXPECT_EQ(p.module<DriveSettings>().mounts[0].sizeLimit, 1000u);

    MachineProfile q;
    EXPECT_EQ(parseProfile("[video]\nadapter=tandy\n", pcSettings(), q), "profile line 2: adapter must be hercules, mda, cga, ega or vga");
    EXPECT_EQ(parseProfile("[video\n", pcSettings(), q), "profile line 1: unclosed section header");
}

TEST(Profile, SerialPortsTakeAttachmentAddressLineAndUart) {
    struct Case {
        const char* value;
        const char* attach;
        uint16_t base;
        int irq;
        UartModel uart;
        const char* error;
    } cases[] = {
        {"sim:7210", "sim:7210", 0x2F8, 3, UartModel::Uart16550A, ""},
        {"SIM:615,uart=8250", "sim:615", 0x2F8, 3, UartModel::Uart8250, ""},
        {"host:/dev/ttyUSB0, base=3e8h, irq=10, uart=16450", "host:/dev/ttyUSB0", 0x3E8, 10, UartModel::Uart16450, ""},
        {"uart,irq=5", "", 0x2F8, 5, UartModel::Uart16550A, ""},
        {"", "", 0x2F8, 3, UartModel::Uart16550A, ""},
        {"none", "none", 0x2F8, 3, UartModel::Uart16550A, ""},
        {"modem", "", 0, 0, UartModel::Uart16550A, "a COM port holds sim:MODEL, host:DEVICE, none or uart, not \"modem\""},
        {"sim:", "", 0, 0, UartModel::Uart16550A, "\"sim:\" needs a model"},
        {"sim:7210,uart=16550b", "", 0, 0, UartModel::Uart16550A,
         "bad value in 'uart=16550b': uart takes 8250, 16450 or 16550a"},
        {"sim:7210,irq=16", "", 0, 0, UartModel::Uart16550A, "bad value in 'irq=16': irq takes an interrupt line from 0 to 15"},
        {"sim:7210,base=10000", "", 0, 0, UartModel::Uart16550A,
         "bad value in 'base=10000': base takes a hexadecimal port from 1 to FFF8"},
        {"sim:7210,speed=9600", "", 0, 0, UartModel::Uart16550A,
         "unknown serial option 'speed=9600' (base=HEX, irq=N or uart=MODEL)"},
        {"sim:7210,fast", "", 0, 0, UartModel::Uart16550A, "unknown serial option 'fast' (base=HEX, irq=N or uart=MODEL)"},
    };
    for (auto& c : cases) {
        MachineProfile p;
        std::string err = parseProfile(std::string("[serial]\ncom2 = ") + c.value + "\n", pcSettings(), p);
        // A bad value leaves no fields worth comparing, so only the error is checked.
        if (*c.error) {
            EXPECT_EQ(err, std::string("profile line 2: ") + c.error) << c.value;
            continue;
        }
        ASSERT_EQ(err, "") << c.value;
        EXPECT_EQ(p.module<SerialSettings>().com[1].attach, c.attach) << c.value;
        EXPECT_EQ(p.module<SerialSettings>().com[1].base, c.base) << c.value;
        EXPECT_EQ(p.module<SerialSettings>().com[1].irq, c.irq) << c.value;
        EXPECT_EQ(p.module<SerialSettings>().com[1].uart, c.uart) << c.value;
    }
}

// A profile of the PC's sections, line by line: what each good one sets,
// and for each bad one the error naming its line.
TEST(PcSettings, EverySectionIsReadAndEveryBadLineNamed) {
    using Check = void (*)(const MachineProfile&);
    // check runs on the profile after the parse. Captureless lambdas convert to the Check pointer,
    // and the error cases have none.
    struct Case {
        const char* text;
        const char* error;  // "" for a good profile
        Check check = nullptr;
    } cases[] = {
        {"# a monochrome PS/2\n[video]\nadapter = MDA   # no graphics at all\ndisplay = mono\nvbe = no\n", "",
         [](const MachineProfile& p) {
             EXPECT_EQ(p.module<VideoSettings>().adapter, Adapter::MDA);
             // display = mono clears colorDisplay.
             EXPECT_FALSE(p.module<VideoSettings>().colorDisplay);
             EXPECT_FALSE(p.module<VideoSettings>().vbe);
         }},
        {"[machine]\nbus=mca\ncpu = 286\nmemory=512\n", "",
         [](const MachineProfile& p) {
             EXPECT_EQ(p.bus, Bus::MicroChannel);
             EXPECT_EQ(p.cpu, 286);
             EXPECT_EQ(p.conventionalKiB, 512u);
         }},
        {"[dos]\nversion=3.30\ndate = 1994-05-01\ntime = 08:30:00\n", "",
         [](const MachineProfile& p) {
             EXPECT_EQ(p.module<DosSettings>().versionMajor, 3);
             EXPECT_EQ(p.module<DosSettings>().versionMinor, 30);
             EXPECT_EQ(p.module<DosSettings>().startDate, "1994-05-01");
             EXPECT_EQ(p.module<DosSettings>().startTime, "08:30:00");
         }},
        {"[serial]\ncom2 = sim:615,base=2f8,irq=3\ncom4 = none\n", "",
         [](const MachineProfile& p) {
             // com1 is not given, so it keeps its default attachment.
             EXPECT_EQ(p.module<SerialSettings>().com[0].attach, "sim:7210");
             EXPECT_EQ(p.module<SerialSettings>().com[1].attach, "sim:615");
             EXPECT_EQ(p.module<SerialSettings>().com[3].attach, "none");
         }},
        {"[sound]\nblaster = no\nbase = 240\nirq = 7\ndma = 3\ndsp = No\n", "",
         [](const MachineProfile& p) {
             // blaster = no still keeps the other keys: base 240 is read as hexadecimal 0x240,
             // "No" is read without regard to case, and fm, not given, stays on.
             const SoundBlasterSettings& s = p.module<SoundBlasterSettings>();
             EXPECT_FALSE(s.present);
             EXPECT_EQ(s.base, 0x240);
             EXPECT_EQ(s.irq, 7);
             EXPECT_EQ(s.dma, 3);
             EXPECT_FALSE(s.dspAnswers);
             EXPECT_TRUE(s.fm);
         }},
        {"[drives]\nd = /tmp/x:ro:limit=1000\nE = /srv/e\nd = /tmp/y # again\n", "",
         [](const MachineProfile& p) {
             // A letter given again drops its earlier mount and goes in after the others. So E
             // comes first, and d ends up last with /tmp/y and no ro; the letter is kept in upper
             // case.
             ASSERT_EQ(p.module<DriveSettings>().mounts.size(), 2u);
             EXPECT_EQ(p.module<DriveSettings>().mounts[0].letter, 'E');
             EXPECT_EQ(p.module<DriveSettings>().mounts[1].hostDir, "/tmp/y");
             EXPECT_FALSE(p.module<DriveSettings>().mounts[1].readOnly);
         }},
        {"[touch]\nfaults = silent, dsr-low\nself-test = 00,07\nsensor = 705,3641,3412,841\n", "",
         [](const MachineProfile& p) {
             // The self-test values are hexadecimal bytes: "00,07" gives 0x00 and 0x07.
             const ControllerFaults& f = p.module<SimOptions>().faults;
             EXPECT_TRUE(f.silent && f.dsrLow && !f.continuous);
             EXPECT_EQ(f.selfTest[0], 0x00);
             EXPECT_EQ(f.selfTest[1], 0x07);
         }},
        {"[touch]\nfaults = silent, dsr-low\nfaults = continuous\n", "",
         [](const MachineProfile& p) {
             const ControllerFaults& f = p.module<SimOptions>().faults;
             EXPECT_TRUE(f.continuous && !f.silent && !f.dsrLow) << "a later line replaces the list";
         }},
        {"[cards]\ncard1 = 616,base=2A0,irq=5,bits=8\nslot3 = 7702,base=3E0,irq=11\ncard1 = 731,base=2A0,irq=5\n", "",
         [](const MachineProfile& p) {
             // cards is keyed by name, so card1 given twice is one entry holding the later value.
             const auto& cards = p.module<BusCardSettings>().cards;
             ASSERT_EQ(cards.size(), 2u);
             EXPECT_EQ(cards.at("card1"), "731,base=2A0,irq=5") << "a later line replaces the card";
             EXPECT_EQ(cards.at("slot3"), "7702,base=3E0,irq=11");
         }},
        {"; comment\n# comment\n\n[video]\n  ; indented\n  adapter = cga ; after the value\n", "",
         [](const MachineProfile& p) { EXPECT_EQ(p.module<VideoSettings>().adapter, Adapter::CGA); }},

        {"[video]\nadapter=tandy\n", "profile line 2: adapter must be hercules, mda, cga, ega or vga"},
        {"[video]\nvbe = sometimes\n", "profile line 2: vbe must be yes or no"},
        {"[machine]\n\nmemory = 700\n", "profile line 3: memory is KiB of conventional memory, 64 to 640"},
        {"[machine]\ncpu = 8086\n", "profile line 2: cpu must be 86, 88, 186, 286, 386 or 486"},
        {"[dos]\nversion = six\n", "profile line 2: version must be MAJOR.MINOR"},
        {"[dos]\n# the start\ndate = 1994-02-29\n",
         "profile line 3: date must be YYYY-MM-DD, a real date from 1980-01-01 to 2107-12-31"},
        {"[serial]\ncom5 = uart\n", "profile line 2: [serial] has no key \"com5\""},
        {"[serial]\ncom1 = modem\n",
         "profile line 2: a COM port holds sim:MODEL, host:DEVICE, none or uart, not \"modem\""},
        {"[sound]\nirq = 1\n", "profile line 2: irq must be 2 to 15"},
        {"[sound]\nfm = maybe\n", "profile line 2: fm must be yes or no"},
        {"[drives]\nc = :ro\n", "profile line 2: drive needs a directory: c=:ro"},
        {"[drives]\ndrive_c = /x\n", "profile line 2: [drives] has no key \"drive_c\""},
        {"[touch]\npressure = 300\n", "profile line 2: [touch] pressure: expected 1 to 255"},
        {"[touch]\ncolour = red\n", "profile line 2: [touch] has no key \"colour\""},
        {"[cards]\ncard1 = 617,base=2A0,irq=5\n", "profile line 2: [cards] card1: unknown card model \"617\""},
        {"[cards]\nbogus = 616\n", "profile line 2: [cards] has no key \"bogus\""},
        {"[video]\nadapter = vga\n[keyboard]\nlayout = uk\n", "profile line 3: unknown section [keyboard]"},
        {"[video\nadapter = vga\n", "profile line 1: unclosed section header"},
        {"[dos]\nversion\n", "profile line 2: expected key = value"},
    };
    // Each case starts from a fresh profile, and only the good cases carry a check. Among the bad
    // ones, 1994-02-29 fails because 1994 has no 29 February, and memory 700 is over the limit of
    // 640.
    for (auto& c : cases) {
        MachineProfile p;
        EXPECT_EQ(parseProfile(c.text, pcSettings(), p), c.error) << c.text;
        if (c.check) c.check(p);
    }
}

TEST(PcSettings, TheHelpNamesEverySectionWithItsKeysAndDefaults) {
    // describe shows each default as a profile would write it, and "(none)" for a key without one,
    // such as date.
    std::string help = pcSettings().describe();
    for (const char* text : {"  adapter = vga\n", "  com1 = sim:7210,base=3F8,irq=4\n", "  dsp = yes\n",
                             "  sensor = 705,3641,3412,841\n", "  date = (none)\n"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    // Every section, in the order users have always seen them.
    size_t last = 0;
    // find gives the first place of each section in the help. Each must come at or after the one
    // before it, which is the order of the pcParts rows.
    for (const char* section :
         {"[video]", "[machine]", "[dos]", "[serial]", "[sound]", "[drives]", "[touch]", "[cards]"}) {
        size_t at = help.find(section);
        EXPECT_NE(at, std::string::npos) << section;
        EXPECT_GE(at, last) << section;
        last = at;
    }
}

// What --help-config shows as each key's default is what its module's
// struct holds when the key is not given: the two are written apart, so
// this keeps them from drifting.
TEST(PcSettings, EveryDeclaredDefaultIsWhatItsStructHoldsUnset) {
    // An empty list means that each key's declared default is what its struct holds when the key
    // is not given.
    EXPECT_EQ(settingDefaultsThatDiffer(pcSettings()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
