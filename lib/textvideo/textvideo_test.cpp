/*
 * Boots an emulated PC and runs TextDisplay inside a program, checking its results against the
 * BIOS data area and the DOS state. A parameterised suite covers detection on each adapter kind;
 * the other tests cover mode restore after a 40-column start, cursor shapes on mono and colour,
 * the tick read and FileExists. Guest state is captured inside runProgram and asserted after it
 * returns.
 */
#include "lib/textvideo/textvideo.h"

#include <gtest/gtest.h>

#include "lib/console/console.h"
#include "tests/support/booted_pc.h"
#include "platform/hw/bios_data.h"
#include "platform/devices/video_settings.h"

namespace vt {
namespace {

using testing::PcTest;

// Only ever called with AX 0001h here, to put the PC into mode 1 before or after detection.
Regs int10(Machine& m, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    m.intr(0x10, r);
    return r;
}

// One adapter to boot with, plus the mode, text buffer, adapter class and display type
// DetectTextDisplay must report for it.
struct AdapterCase {
    const char* name;
    Adapter adapter;
    bool colorDisplay;
    int mode;
    FarPtr textVideo;
    int adapterClass;
    int displayType;
};

class DetectTextDisplayTest : public PcTest, public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(DetectTextDisplayTest, FindsModeBufferAdapterAndDisplay) {
    const AdapterCase& c = GetParam();
    MachineProfile profile;
    profile.module<VideoSettings>().adapter = c.adapter;
    profile.module<VideoSettings>().colorDisplay = c.colorDisplay;
    boot(profile);
    int mode = -1, adapterClass = -1, displayType = -1;
    FarPtr textVideo;
    uint8_t modeInDataArea = 0;
    runProgram([&](Machine& m, Process& p) {
        TextDisplay video(m, p.data);
        video.DetectTextDisplay();
        mode = video.CurrentTextMode;
        textVideo = video.TextVideo;
        adapterClass = video.AdapterClass;
        displayType = video.DisplayType;
        // The mode byte in the BIOS data area shows the mode was really set, not only recorded in
        // CurrentTextMode.
        modeInDataArea = m.mem().rd8(bda::at(bda::kVideoMode));
    });
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(modeInDataArea, c.mode);
    EXPECT_EQ(textVideo, c.textVideo);
    EXPECT_EQ(adapterClass, c.adapterClass);
    EXPECT_EQ(displayType, c.displayType);
}

// The last argument names each instance after its case's name field, so a failure names the
// adapter.
INSTANTIATE_TEST_SUITE_P(
    Adapters, DetectTextDisplayTest,
    ::testing::Values(
        AdapterCase{"Hercules", Adapter::Hercules, false, 7, {0xB000, 0}, kAdapterHercules, kDisplayMono},
        AdapterCase{"Mda", Adapter::MDA, false, 7, {0xB000, 0}, kAdapterMda, kDisplayMono},
        AdapterCase{"Cga", Adapter::CGA, true, 3, {0xB800, 0}, kAdapterCga, kDisplayCga},
        AdapterCase{"Ega", Adapter::EGA, true, 3, {0xB800, 0}, kAdapterEga, kDisplayEgaColor},
        AdapterCase{"Vga", Adapter::VGA, true, 3, {0xB800, 0}, kAdapterVga, kDisplayVgaColor}),
    [](const auto& info) { return info.param.name; });

class TextDisplayTest : public PcTest {};

TEST_F(TextDisplayTest, FortyColumnStartSwitchesToModeThreeAndRestoresIt) {
    uint8_t modeAfterDetect = 0, modeAfterRestore = 0;
    uint8_t attrAfterRestore = 0;
    runProgram([&](Machine& m, Process& p) {
        // Mode 1 is a 40-column colour mode, so DetectTextDisplay must switch to mode 3 and
        // remember 3.
        int10(m, 0x0001);
        TextDisplay video(m, p.data);
        video.DetectTextDisplay();
        modeAfterDetect = m.mem().rd8(bda::at(bda::kVideoMode));
        EXPECT_EQ(video.CurrentTextMode, 3);
        int10(m, 0x0001);  // something else changes the mode meanwhile
        Console console(m);
        console.TextAttr = 0x4E;
        // Restores CurrentTextMode (3), not the mode in force now (1), and resets the attribute
        // from 4Eh to 07h.
        video.RestoreTextMode(console);
        modeAfterRestore = m.mem().rd8(bda::at(bda::kVideoMode));
        attrAfterRestore = console.TextAttr;
    });
    EXPECT_EQ(modeAfterDetect, 3);
    EXPECT_EQ(modeAfterRestore, 3);
    EXPECT_EQ(attrAfterRestore, 0x07);
}

// With a monochrome adapter there is no colour status port: a retrace wait
// in mode 7 would never end.
TEST_F(TextDisplayTest, MonochromeCursorHidesWithoutRetraceWaitAndShowsAsFullBlock) {
    // An MDA with a mono display makes DetectTextDisplay see mode 7, so HideCursor must skip the
    // colour-port retrace wait.
    MachineProfile profile;
    profile.module<VideoSettings>().adapter = Adapter::MDA;
    profile.module<VideoSettings>().colorDisplay = false;
    boot(profile);
    uint16_t hidden = 0, shown = 0;
    runProgram(
        [&](Machine& m, Process& p) {
            TextDisplay video(m, p.data);
            video.DetectTextDisplay();
            video.HideCursor();
            hidden = m.mem().rd16(bda::at(bda::kCursorShape));
            video.ShowCursor();
            shown = m.mem().rd16(bda::at(bda::kCursorShape));
        },
        5 * kSecond);
    EXPECT_EQ(hidden, 0x2000);
    EXPECT_EQ(shown, 0x000B);
}

TEST_F(TextDisplayTest, ColourCursorHidesAfterARetraceAndShowsAsFullBlock) {
    uint16_t hidden = 0, shown = 0;
    Nanos hideTook = 0;
    runProgram([&](Machine& m, Process& p) {
        TextDisplay video(m, p.data);
        video.DetectTextDisplay();
        Nanos before = m.now();
        video.HideCursor();
        hideTook = m.now() - before;
        hidden = m.mem().rd16(bda::at(bda::kCursorShape));
        video.ShowCursor();
        shown = m.mem().rd16(bda::at(bda::kCursorShape));
    });
    EXPECT_EQ(hidden, 0x2000);
    EXPECT_EQ(shown, 0x0007);
    // Waiting for the end of a retrace lasts at least the retrace itself.
    EXPECT_GT(hideTook, 100 * kMicrosecond);
}

TEST_F(TextDisplayTest, ReadTicksReadsTheBiosCountAndLeavesInterruptsOn) {
    uint32_t first = 0, second = 0;
    uint32_t inDataArea = 0;
    bool interruptsOn = false;
    runProgram([&](Machine& m, Process& p) {
        TextDisplay video(m, p.data);
        first = video.ReadTicks();
        // Read right after ReadTicks with nothing in between, so both values must match exactly.
        inDataArea = m.mem().rd32(bda::at(bda::kTicks));
        interruptsOn = m.interruptsEnabled();
        m.delay(kSecond);
        second = video.ReadTicks();
    });
    EXPECT_EQ(first, inDataArea);
    EXPECT_TRUE(interruptsOn);
    // One second at 18.2 ticks a second; the 1.0 margin allows for where in a tick period each
    // read lands.
    EXPECT_NEAR(double(second - first), 18.2, 1.0);
}

TEST_F(TextDisplayTest, FileExistsSeesEveryKindOfEntryAndKeepsTheCallersDta) {
    boot();
    std::filesystem::create_directory(drive / "SUBDIR");
    tempDrive.write("PLAIN.TXT", "x");
    tempDrive.write("SECRET.TXT", "x");
    struct Case {
        const char* name;
        bool exists;
    };
    // Lowercase, hidden and directory names must all be found; a missing file, and a missing name
    // inside an existing directory, must not.
    const Case cases[] = {{"PLAIN.TXT", true}, {"plain.txt", true},     {"SECRET.TXT", true},
                          {"SUBDIR", true},    {"MISSING.TXT", false}, {"SUBDIR\\NONE", false}};
    runProgram([&](Machine& m, Process& p) {
        // Hide SECRET.TXT.
        m.mem().writeAsciiz(p.data + 0x100, "SECRET.TXT");
        Regs r;
        // 4301h sets the attributes of the file named at DS:DX to CX, here 02h (hidden); the name
        // sits at offset 100h, past the C0h bytes TextDisplay uses as scratch from p.data.
        r.ax = 0x4301;
        r.cx = 0x02;
        r.ds = p.data.seg;
        r.dx = uint16_t(p.data.off + 0x100);
        m.intr(0x21, r);
        ASSERT_FALSE(r.cf());

        // The DTA address before any FileExists call, to show afterwards that every call handed
        // the caller's DTA back.
        r = Regs{};
        r.ax = 0x2F00;
        m.intr(0x21, r);
        FarPtr dtaBefore(r.es, r.bx);

        TextDisplay video(m, p.data);
        for (const Case& c : cases) EXPECT_EQ(video.FileExists(c.name), c.exists) << c.name;

        r = Regs{};
        r.ax = 0x2F00;
        m.intr(0x21, r);
        EXPECT_EQ(FarPtr(r.es, r.bx), dtaBefore);
    });
}

}  // namespace
}  // namespace vt
