// Booting a session: the drive it starts on, a command interpreter that
// cannot be loaded, and a kit installation that stays inside drive C:.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/devices/sound_blaster_settings.h"
#include "platform/dos/drive_settings.h"
#include "shell/kit.h"
#include "lib/graphics/graph.h"
#include "sdk/sdk_files.h"
#include "shell/tests/session_fixture.h"

namespace vt::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(SessionTest, BootsOnDriveCWhateverTheMappingOrder) {
    fs::path d = drive / "elsewhere";
    fs::create_directories(d);
    SessionOptions o = options();
    o.profile.module<DriveSettings>().mounts.insert(o.profile.module<DriveSettings>().mounts.begin(), DriveMount{'D', d.string(), false, std::nullopt});
    boot(o);
    EXPECT_TRUE(screenHas("C:\\TOUCH>"));
    EXPECT_EQ(run("CD"), Lines{"C:\\TOUCH"});
}

TEST_F(SessionTest, TheKitShipsTheVga256DriverFile) {
    boot();
    std::ifstream in(drive / "TOUCH" / "VGA256", std::ios::binary);
    ASSERT_TRUE(in) << "C:\\TOUCH\\VGA256 is missing";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto expected = graphics::vga256DriverFile();
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
}

// C:\TOUCH\SDK holds the C library and its examples as the build made them:
// sources with DOS line ends, and the programs.
TEST_F(SessionTest, TheKitShipsTheSdk) {
    boot();
    for (const sdk::SdkFile& file : sdk::sdkFiles()) {
        SCOPED_TRACE(file.name);
        std::ifstream in(drive / "TOUCH" / "SDK" / file.name, std::ios::binary);
        ASSERT_TRUE(in);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, std::string(file.bytes.begin(), file.bytes.end()));
    }
    const std::string header = readHostFile(drive / "TOUCH" / "SDK" / "VTCLIENT.H");
    EXPECT_NE(header.find("#ifndef VTCLIENT_H\r\n#define VTCLIENT_H\r\n"), std::string::npos);
    EXPECT_EQ(header.find("\r\r"), std::string::npos);
}

// The demonstration a person's run starts names the profile's Sound Blaster
// when the program can use it.
TEST(DemoCommand, NamesTheProfilesSoundBlaster) {
    struct Case {
        bool present;
        uint16_t base;
        int irq, dma;
        const char* command;
    };
    const Case cases[] = {
        {true, 0x220, 5, 1, "C:\\TOUCH\\VTSHOW -b220,5,1"},
        {true, 0x240, 10, 3, "C:\\TOUCH\\VTSHOW -b240,10,3"},
        {false, 0x220, 5, 1, "C:\\TOUCH\\VTSHOW"},
        {true, 0x300, 5, 1, "C:\\TOUCH\\VTSHOW"},  // a port the command line cannot name
        {true, 0x220, 5, 0, "C:\\TOUCH\\VTSHOW"},  // nor DMA channel 0
    };
    for (const Case& c : cases) {
        MachineProfile profile;
        auto& card = profile.module<SoundBlasterSettings>();
        card.present = c.present;
        card.base = c.base;
        card.irq = c.irq;
        card.dma = c.dma;
        EXPECT_EQ(demoCommand(profile), c.command);
    }
}

// What C:\COMMAND.COM may be that DOS cannot load: the machine does not come up.
TEST_F(SessionTest, AnUnusableInterpreterStopsTheBoot) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary); }, "not a program file (DOS error 11)"},
        {"bare MZ", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "MZ"; },
         "not a program file (DOS error 11)"},
        {"garbage", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(300, '\x9C'); },
         "not a program file (DOS error 11)"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "access denied (DOS error 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(drive / "COMMAND.COM");
        c.make(drive / "COMMAND.COM");
        Session s(options());
        EXPECT_EQ(s.boot(), std::string("cannot start C:\\COMMAND.COM: ") + c.reason);
        EXPECT_TRUE(s.stdoutLines().empty());
    }
}

class KitConfinementTest : public SessionTest {
protected:
    bool outsideUntouched() const { return fs::is_empty(outside); }

    TempDrive outsideDir{"vtoutside"};
    const fs::path outside = outsideDir.path();
};

// A host link leading out of the drive is not part of it: the installation
// writes nothing through it and says why the machine does not come up.
TEST_F(KitConfinementTest, LinksLeadingOutOfTheDriveAreNotWrittenThrough) {
    struct Case {
        const char* entry;    // the link in the drive directory
        const char* target;   // where it leads, below the outside directory ("" for the directory itself)
        const char* message;
    };
    const Case cases[] = {
        {"TOUCH", "", "the kit cannot be installed: C:\\TOUCH on the host is not a file or directory of drive C:"},
        {"TOUCH/SDK", "",
         "the kit cannot be installed: C:\\TOUCH\\SDK on the host is not a file or directory of drive C:"},
        {"AUTOEXEC.BAT", "AUTOEXEC.BAT",
         "the kit cannot be installed: C:\\AUTOEXEC.BAT on the host is not a file or directory of drive C:"},
        {"COMMAND.COM", "COMMAND.COM",
         "the command interpreter cannot be installed: C:\\COMMAND.COM on the host is not a file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        for (auto& e : fs::directory_iterator(drive)) fs::remove_all(e.path());
        fs::create_directories((drive / c.entry).parent_path());
        fs::create_symlink(outside / c.target, drive / c.entry);
        Session s(options());
        std::string err = s.boot();
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_NE(err.find("nothing was written through it"), std::string::npos) << err;
        EXPECT_TRUE(outsideUntouched());
    }
}

TEST_F(KitConfinementTest, ALinkInsideTheDriveIsFollowed) {
    fs::create_directory(drive / "KIT");
    fs::create_symlink("KIT", drive / "TOUCH");
    boot();
    EXPECT_TRUE(fs::is_regular_file(drive / "KIT" / "VTDRVR.EXE"));
    EXPECT_TRUE(outsideUntouched());
}

}  // namespace
}  // namespace vt::testing
