/*
 * Tests the view checks and the view itself. A table of adapter, display and mode cases is run
 * against pictureModeAccepted, and a hook on INT 10h answers the EGA memory question. The header
 * check is tested alone. viewPicture is then driven end to end on files written to a temporary
 * drive, and finally a program prints the vp command through TAPSTER.
 */
#include "tapster/picture_view.h"

#include <gtest/gtest.h>

#include "lib/picture/picture_test_support.h"
#include "platform/hw/bios_data.h"
#include "tapster/file_commands_test_support.h"
#include "tapster/target_file.h"
#include "tests/support/tapster_test_support.h"

namespace vt::tapster {
namespace {

using picture::PictureHeader;
using picture::testing::pattern;
using picture::testing::pictureFile;
using picture::testing::pictureHeader;
using testing::FileCommandTest;
using testing::TapsterTest;

// One row of the adapter table; rows fills the header's text-rows word, which matters only to text
// modes 2 and 3 on a CGA.
struct ModeCase {
    const char* name;
    int adapterClass;
    int displayKind;
    bool microChannel;
    const char* zudariz;
    uint8_t mode;
    uint8_t planes;
    uint16_t rows;
    bool accepted;
};

// The adapterClass numbers DisplayInfo uses: 0 Hercules, 1 monochrome, 2 CGA, 3 EGA, 4 VGA/MCGA.
constexpr int kHerc = 0, kMda = 1, kCga = 2, kEga = 3, kVga = 4;


class PictureModeTest : public FileCommandTest {};

// Example: MicroChannelMonoMode15 is accepted because Micro Channel admits every mode and the
// mode-15 rule allows a monochrome VGA display, while VgaColourMode15 fails that rule.
const ModeCase kModeCases[] = {
    {"HerculesText", kHerc, kDisplayKindMono, false, "", 7, 0, 25, true},
    {"HerculesGraphics", kHerc, kDisplayKindMono, false, "", 8, 0, 25, true},
    {"HerculesColourText", kHerc, kDisplayKindMono, false, "", 3, 0, 25, false},
    {"MonochromeText", kMda, kDisplayKindMono, false, "", 7, 0, 25, true},
    {"MonochromeGraphics", kMda, kDisplayKindMono, false, "", 8, 0, 25, false},
    {"CgaText25", kCga, kDisplayKindCga, false, "", 3, 0, 25, true},
    {"CgaText43", kCga, kDisplayKindCga, false, "", 3, 0, 43, false},
    {"CgaMode6", kCga, kDisplayKindCga, false, "", 6, 0, 25, true},
    {"CgaMode7", kCga, kDisplayKindCga, false, "", 7, 0, 25, true},
    {"CgaMode13", kCga, kDisplayKindCga, false, "", 13, 4, 25, false},
    {"EgaMode16", kEga, kDisplayKindEga, false, "", 16, 4, 25, true},
    {"EgaText43", kEga, kDisplayKindEga, false, "", 3, 0, 43, true},
    {"EgaMode8", kEga, kDisplayKindEga, false, "", 8, 0, 25, false},
    {"EgaMode18", kEga, kDisplayKindEga, false, "", 18, 4, 25, false},
    {"EgaMode18With480", kEga, kDisplayKindEga, false, "480", 18, 4, 25, true},
    {"EgaMode18With480x", kEga, kDisplayKindEga, false, "480x", 18, 4, 25, true},
    {"EgaMode18With48", kEga, kDisplayKindEga, false, "48", 18, 4, 25, false},
    {"EgaMode17With480", kEga, kDisplayKindEga, false, "480", 17, 1, 25, true},
    {"EgaMode19With480", kEga, kDisplayKindEga, false, "480", 19, 0, 25, false},
    {"EgaMode15ColourDisplay", kEga, kDisplayKindEga, false, "", 15, 0, 25, false},
    {"EgaMode15MonoDisplay", kEga, kDisplayKindMono, false, "", 15, 0, 25, true},
    {"VgaColourMode13", kVga, kDisplayKindVgaColor, false, "", 13, 4, 25, true},
    {"VgaColourMode19", kVga, kDisplayKindVgaColor, false, "", 19, 0, 25, true},
    {"VgaColourMode15", kVga, kDisplayKindVgaColor, false, "", 15, 0, 25, false},
    {"VgaMonoMode13", kVga, kDisplayKindVgaMono, false, "", 13, 4, 25, false},
    {"VgaMonoMode7", kVga, kDisplayKindVgaMono, false, "", 7, 0, 25, true},
    {"VgaMonoMode17", kVga, kDisplayKindVgaMono, false, "", 17, 1, 25, true},
    {"VgaMonoMode15", kVga, kDisplayKindVgaMono, false, "", 15, 0, 25, false},
    {"VgaEgaDisplayMode18", kVga, kDisplayKindEga, false, "", 18, 4, 25, false},
    {"VgaEgaDisplayMode16", kVga, kDisplayKindEga, false, "", 16, 4, 25, true},
    {"MicroChannelEgaDisplayMode18", kVga, kDisplayKindEga, true, "", 18, 4, 25, true},
    {"MicroChannelMonoMode15", kVga, kDisplayKindVgaMono, true, "", 15, 0, 25, true},
};

// Every case in one program run on a VGA PC, whose BIOS reports 256 KB
// when a four-plane mode-16 picture on an EGA asks.
TEST_F(PictureModeTest, AdapterTable) {
    // Among these rows only EgaMode16 is a four-plane mode-16 picture on an EGA class, so it is
    // the only one that reaches egaMemoryAbove64K; VgaEgaDisplayMode16 is VGA class and never
    // asks.
    run([&](Machine& m, DosCalls&, Process&) {
        for (const ModeCase& c : kModeCases) {
            PictureHeader h = pictureHeader(c.mode, c.planes);
            h.setWord(picture::kTextRows, c.rows);
            // Aggregate order follows DisplayInfo: adapter class, display kind, Micro Channel,
            // ZUDARIZ.
            DisplayInfo d{c.adapterClass, c.displayKind, c.microChannel, c.zudariz};
            EXPECT_EQ(pictureModeAccepted(m, h, d), c.accepted) << c.name;
        }
    });
}

// An EGA with 64 KB: a four-plane mode-16 picture is refused, a two-plane
// one is not. The answer comes from a hook of the test on INT 10h.
TEST_F(PictureModeTest, FourPlaneMode16NeedsMoreThan64K) {
    bootWith(Adapter::EGA);
    run([&](Machine& m, DosCalls&, Process& p) {
        // The hook's entry point is a routine registered in the program's own data area.
        FarPtr hook = p.data + kFree;
        FarPtr previous = m.vector(0x10);
        int questions = 0;
        // Only the AH=12h, BL=10h question is answered here; every other INT 10h call goes on to
        // the handler that was in the vector before.
        m.registerRoutine(hook, [&m, previous, &questions](Regs& r) {
            if (r.ah() == 0x12 && r.bl() == 0x10) {
                ++questions;
                r.setBl(0);  // 64 KB
                return;
            }
            m.farCall(previous, r);
        });
        DisplayInfo ega{kEga, kDisplayKindEga, false, ""};
        // Before the hook is installed, the emulated EGA BIOS reports more than 64 KB.
        EXPECT_TRUE(egaMemoryAbove64K(m));
        m.setVector(0x10, hook);
        EXPECT_FALSE(egaMemoryAbove64K(m));
        EXPECT_FALSE(pictureModeAccepted(m, pictureHeader(16, 4), ega));
        EXPECT_TRUE(pictureModeAccepted(m, pictureHeader(16, 2), ega));
        EXPECT_TRUE(pictureModeAccepted(m, pictureHeader(13, 4), ega));
        // Two questions: the direct call under the hook and the four-plane mode-16 picture. The
        // two-plane and mode-13 pictures never reach the memory check.
        EXPECT_EQ(questions, 2);  // only the four-plane picture asks
        // Restores the BIOS handler so nothing after the test sees the hook.
        m.setVector(0x10, previous);
    });
}

TEST(PictureHeaderCheckTest, MagicVersionAndMode) {
    EXPECT_TRUE(pictureHeaderAccepted(pictureHeader(0)));
    EXPECT_TRUE(pictureHeaderAccepted(pictureHeader(8)));
    EXPECT_TRUE(pictureHeaderAccepted(pictureHeader(13)));
    EXPECT_TRUE(pictureHeaderAccepted(pictureHeader(19)));
    // 9 and 12 fall in the refused gap 9-12; 20 and 255 lie above 19.
    for (uint8_t mode : {9, 12, 20, 255}) EXPECT_FALSE(pictureHeaderAccepted(pictureHeader(mode))) << int(mode);
    PictureHeader h = pictureHeader(3);
    // A lowercase first byte spoils the magic.
    h.bytes()[0] = 'v';
    EXPECT_FALSE(pictureHeaderAccepted(h));
    h = pictureHeader(3);
    h.bytes()[7] = 1;  // version word 0101h
    EXPECT_FALSE(pictureHeaderAccepted(h));
}

// `view` end to end: the name through PICPATH, the checks, the screen
// command for the mode change and the picture in video memory.
class ViewPictureTest : public FileCommandTest {
protected:
    // beeps stays -1 unless viewPicture ran; modeAfter is the BIOS data area's video mode after
    // that view.
    struct View {
        int beeps = -1;
        uint8_t modeAfter = 0;
    };

    // All names are viewed in one program run, in order, so each view starts in the mode the
    // previous one left; startMode is set first with INT 10h AH=00h.
    std::vector<View> view(const std::vector<std::string>& names, DisplayInfo display, uint8_t startMode = 3,
                           const std::string& picPath = "C:\\PICS") {
        std::vector<View> views;
        run([&](Machine& m, DosCalls& dos, Process& p) {
            Regs r;
            r.ax = startMode;
            m.intr(0x10, r);
            ViewContext context;
            context.display = display;
            context.picPath = picPath;
            // Behaves like the screen command ViewContext describes (mode set through INT 10h,
            // then 500 ms) and also records each requested mode in screens.
            context.setScreen = [&m, this](uint8_t mode) {
                screens.push_back(mode);
                Regs s;
                s.ax = mode;
                m.intr(0x10, s);
                m.delay(500 * kMillisecond);
            };
            for (auto& name : names) {
                View v;
                v.beeps = viewPicture(m, dos, p.data + kScratch, name, context);
                v.modeAfter = m.mem().rd8(bda::at(bda::kVideoMode));
                views.push_back(v);
            }
        });
        return views;
    }

    // Every mode any view asked the screen command for; empty means no view changed the screen.
    std::vector<uint8_t> screens;
};

const DisplayInfo kVgaColour{kVga, kDisplayKindVgaColor, false, ""};

TEST_F(ViewPictureTest, Mode13OnAColourVgaIsShownFromPicPath) {
    std::vector<uint8_t> planes;
    // Four planes of 8000 bytes each, with pattern seeds 60 to 63, so a plane stored in the wrong
    // place shows up.
    for (uint8_t p = 0; p < 4; ++p) {
        auto one = pattern(8000, uint8_t(60 + p));
        planes.insert(planes.end(), one.begin(), one.end());
    }
    tempDrive.write("PICS/LOGO.PIC", pictureFile(pictureHeader(13), planes));
    auto views = view({"logo", "logo"}, kVgaColour);
    EXPECT_EQ(views[0].beeps, 0);
    EXPECT_EQ(views[0].modeAfter, 13);
    EXPECT_EQ(views[1].beeps, 0);
    EXPECT_EQ(screens, std::vector<uint8_t>{13});  // the second view finds the mode current
    for (int p = 0; p < 4; ++p)
        for (uint32_t i = 0; i < 8000; ++i)
            ASSERT_EQ(pc->video().planeByte(p, i), planes[size_t(p) * 8000 + i]) << "plane " << p << " byte " << i;
}

TEST_F(ViewPictureTest, Mode13OnAMonochromeVgaDisplayIsRefused) {
    tempDrive.write("PICS/LOGO.PIC", pictureFile(pictureHeader(13), std::vector<uint8_t>(32000, 1)));
    // A monochrome VGA display takes only modes 7 and 17, so mode 13 is refused and the screen
    // stays in mode 3.
    auto views = view({"logo"}, {kVga, kDisplayKindVgaMono, false, ""});
    EXPECT_EQ(views[0].beeps, kBeepsPictureNotShown);
    EXPECT_EQ(views[0].modeAfter, 3);
    EXPECT_TRUE(screens.empty());
}

TEST_F(ViewPictureTest, Mode18OnAnEgaOnlyWith480) {
    bootWith(Adapter::EGA);
    // Mode 18 is 640x480 with one bit per pixel per plane: 640*480/8 = 38400 bytes for each of the
    // four planes.
    tempDrive.write("PICS/WIDE.PIC", pictureFile(pictureHeader(18, 4), std::vector<uint8_t>(4 * 38400, 3)));
    // With no ZUDARIZ, an EGA does not go past mode 16.
    auto refused = view({"wide"}, {kEga, kDisplayKindEga, false, ""});
    EXPECT_EQ(refused[0].beeps, kBeepsPictureNotShown);
    EXPECT_TRUE(screens.empty());
}

TEST_F(ViewPictureTest, Mode18OnAnEgaWith480IsShown) {
    bootWith(Adapter::EGA);
    tempDrive.write("PICS/WIDE.PIC", pictureFile(pictureHeader(18, 4), std::vector<uint8_t>(4 * 38400, 3)));
    // A ZUDARIZ of "480" opens mode 18 to the EGA, and the screen command is asked for mode 18.
    auto shown = view({"wide"}, {kEga, kDisplayKindEga, false, "480"});
    EXPECT_EQ(shown[0].beeps, 0);
    EXPECT_EQ(screens, std::vector<uint8_t>{18});
}

// Pictures that cannot be shown leave the text screen as it was.
TEST_F(ViewPictureTest, RefusedPicturesLeaveTheScreen) {
    // 4000 bytes fill an 80x25 text screen at two bytes per cell.
    auto text = pattern(4000, 2);
    // One byte short of the 32000 a mode-13 picture carries in the first view test; the show
    // refuses it before touching the screen.
    tempDrive.write("PICS/SHORT.PIC", pictureFile(pictureHeader(13), std::vector<uint8_t>(31999, 1)));
    PictureHeader huge = pictureHeader(3);
    huge.setWord(picture::kTextRows, 255);
    huge.setWord(picture::kTextColumns, 255);
    // 255x255 cells at two bytes each is 130050 bytes; the CGA refuses it because mode 3 is
    // limited to 25 rows.
    tempDrive.write("PICS/HUGE.PIC", pictureFile(huge, std::vector<uint8_t>(130050, 1)));
    // Mode 8 is outside the CGA's modes 0-7.
    tempDrive.write("PICS/HERC.PIC", pictureFile(pictureHeader(8), std::vector<uint8_t>(32768, 1)));
    PictureHeader version = pictureHeader(3);
    // Version 2 fails the header check.
    version.setWord(picture::kVersion, 2);
    tempDrive.write("PICS/VERSION.PIC", pictureFile(version, text));
    // Mode 255 fails the header check's mode range.
    tempDrive.write("PICS/VESA.PIC", pictureFile(pictureHeader(255), text));
    auto header = pictureFile(pictureHeader(3), {});
    // Cut to 127 bytes, the file is too short for a whole header, so the read itself fails.
    header.resize(127);
    tempDrive.write("PICS/HEADER.PIC", header);
    tempDrive.write("PICS/TEXT.PIC", pictureFile(pictureHeader(3), text));
    // "none" and its full name point at no file, so the open fails.
    std::vector<std::string> names = {"short", "huge", "herc", "version", "vesa", "header", "none", "c:\\pics\\none"};
    auto cga = view(names, {kCga, kDisplayKindCga, false, ""});
    ASSERT_EQ(cga.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(cga[i].beeps, kBeepsPictureNotShown) << names[i];
        EXPECT_EQ(cga[i].modeAfter, 3) << names[i];
    }
    EXPECT_TRUE(screens.empty());
}

TEST_F(ViewPictureTest, TextPictureByItsFullNameIsPixelExact) {
    auto text = pattern(4000, 2);
    PictureHeader h = pictureHeader(3);
    // BIOS cursor word: row 10h in the high byte, column 04h in the low byte.
    h.setWord(picture::kCursorPos, 0x1004);
    tempDrive.write("ART/TEXT.PIC", pictureFile(h, text));
    // The start mode of 1 forces a change to mode 3; the full name with drive and directory finds
    // ART\TEXT.PIC, while PICPATH points at C:\PICS.
    auto views = view({"c:\\art\\text"}, kVgaColour, 1);
    EXPECT_EQ(views[0].beeps, 0);
    EXPECT_EQ(views[0].modeAfter, 3);
    EXPECT_EQ(screens, std::vector<uint8_t>{3});
    // The text picture lands byte for byte in colour text memory at B800:0000.
    EXPECT_EQ(pc->machine().mem().read(FarPtr(0xB800, 0), 4000), text);
    EXPECT_EQ(pc->machine().mem().rd16(bda::at(bda::kCursorPos)), 0x1004);
}

// Through TAPSTER: a program prints "vp" with a name found through
// PICPATH; the mode-13h picture is in video memory, the DAC holds its
// colours, and no error beeps sound.
TEST_F(TapsterTest, ViewCommandShowsAPictureFromPicPath) {
    // 256 colours times three components is 768 bytes, each masked to the DAC's six bits.
    auto dac = pattern(768, 70);
    for (auto& b : dac) b &= 0x3F;
    // 320x200 = 64000 pixels at one byte each; the mode-19 file holds the DAC table first and the
    // pixels after it.
    auto pixels = pattern(64000, 71);
    std::vector<uint8_t> data = dac;
    data.insert(data.end(), pixels.begin(), pixels.end());
    tempDrive.write("PICS/LOGO.PIC", pictureFile(pictureHeader(19), data));
    // PICPATH is set in the environment before TAPSTER is installed.
    run("SET PICPATH=C:\\PICS");
    install();
    uint8_t mode = 0;
    Regs colour;
    std::vector<uint8_t> screen;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("vplogo"));
        // Before the prompt comes back and writes on the picture.
        screen = m.mem().read(FarPtr(0xA000, 0), 64000);
        mode = m.mem().rd8(bda::at(bda::kVideoMode));
        // INT 10h AX=1015h reads DAC register 200 into DH, CH and CL (red, green, blue), which is
        // at offset 200*3 = 600 in the table written.
        colour.ax = 0x1015;
        colour.bx = 200;
        m.intr(0x10, colour);
        return 0;
    };
    markTones();
    ASSERT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(errorBeeps(), 0);
    EXPECT_EQ(mode, 0x13);
    EXPECT_EQ(screen, pixels);
    EXPECT_EQ(colour.dh(), dac[600]);
    EXPECT_EQ(colour.ch(), dac[601]);
    EXPECT_EQ(colour.cl(), dac[602]);
}

}  // namespace
}  // namespace vt::tapster
