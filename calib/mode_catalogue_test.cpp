/*
 * Checks the mode catalogue through its public calls. A parameterised suite feeds BuildMenuList
 * combinations of adapter class and display with a fake VBE answer that records every mode it is
 * asked about. It then compares the resulting mode numbers in menu order. Separate tests pin
 * chosen catalogue entries, the proprietary slot's invisibility to findMode, the index bytes and
 * direct-colour components LoadColorScheme yields, and modeHex's two- or four-digit output.
 */
#include "calib/mode_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "lib/textvideo/textvideo.h"

namespace vt::vtalign {
namespace {

// The catalogue's mode numbers of a menu list, in menu order.
std::vector<int> modesOf(const ModeCatalogue& c, const std::vector<int>& list) {
    // Turns entry numbers back into mode numbers so the expected lists read as the modes the
    // screens show.
    std::vector<int> modes;
    for (int n : list) modes.push_back(c.entry(n).mode);
    return modes;
}

// One table row: name becomes the test name suffix, vbeModes holds the numbers the fake callback
// answers true for, and expected is in menu order.
struct MenuCase {
    const char* name;
    int adapterClass, displayType;
    std::set<int> vbeModes;  // the modes the VBE BIOS marks supported
    std::vector<int> expected;
};

class MenuListTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuListTest, OffersTheModesTheAdapterAndDisplayCanShow) {
    const MenuCase& c = GetParam();
    ModeCatalogue catalogue;
    std::vector<int> asked;
    // Records every query so the test can tell when the VBE BIOS was consulted, and answers true
    // only for modes in vbeModes.
    auto usable = [&](uint16_t mode) {
        asked.push_back(mode);
        return c.vbeModes.count(mode) > 0;
    };
    EXPECT_EQ(modesOf(catalogue, BuildMenuList(catalogue, c.adapterClass, c.displayType, usable)), c.expected);
    // The VBE BIOS is asked only with a usable VBE on a colour VGA display.
    if (c.adapterClass != kAdapterVgaVbe || c.displayType != kDisplayVgaColor) {
        // Checked in one direction only; cases that do consult the callback are judged by their
        // expected lists alone.
        EXPECT_TRUE(asked.empty());
    }
}

// Every catalogued mode up to 0x13 that a VGA with a colour VGA display is offered; 0x07 is absent
// because it is scanned only for the Hercules and MDA classes.
const std::vector<int> kVgaColor = {0x01, 0x03, 0x04, 0x06, 0x0D, 0x0E, 0x10, 0x11, 0x12, 0x13};

// Takes v by value, so each case gets its own copy with the extra modes appended.
std::vector<int> plus(std::vector<int> v, std::initializer_list<int> more) {
    v.insert(v.end(), more);
    return v;
}

// Expected lists traced through offered: in VgaOnEgaMono the display counts as mono, dropping
// 0x01, 0x04 and 0x06. Modes 0x0D to 0x12 stay because the display is not kDisplayVgaMono, and
// 0x13 needs a colour VGA display. VbeModesNotInTheCatalogue answers true only for numbers beyond
// 11Bh, which are never scanned.
INSTANTIATE_TEST_SUITE_P(
    AdapterClassesAndDisplays, MenuListTest,
    ::testing::Values(
        MenuCase{"Hercules", kAdapterHercules, kDisplayMono, {}, {0x07}},
        MenuCase{"Mda", kAdapterMda, kDisplayMono, {}, {0x07}},
        MenuCase{"CgaColour", kAdapterCga, kDisplayCga, {}, {0x01, 0x03, 0x04}},
        MenuCase{"EgaColour", kAdapterEga, kDisplayEgaColor, {}, {0x01, 0x03, 0x04, 0x06, 0x0D, 0x0E, 0x10}},
        // A VGA reporting an EGA monochrome display counts as monochrome.
        MenuCase{"VgaOnEgaMono", kAdapterVga, kDisplayMono, {}, {0x03, 0x0D, 0x0E, 0x10, 0x11, 0x12}},
        MenuCase{"VgaMonoAnalog", kAdapterVga, kDisplayVgaMono, {}, {0x03, 0x06}},
        MenuCase{"VgaOnEgaColour", kAdapterVga, kDisplayEgaColor, {},
                 {0x01, 0x03, 0x04, 0x06, 0x0D, 0x0E, 0x10, 0x11, 0x12}},
        MenuCase{"VgaColourWithoutVbe", kAdapterVga, kDisplayVgaColor, {}, kVgaColor},
        MenuCase{"VbeTwoModes", kAdapterVgaVbe, kDisplayVgaColor, {0x101, 0x111}, plus(kVgaColor, {0x101, 0x111})},
        MenuCase{"VbeModesNotInTheCatalogue", kAdapterVgaVbe, kDisplayVgaColor, {0x11C, 0x120}, kVgaColor},
        MenuCase{"VbeMonoAnalog", kAdapterVgaVbe, kDisplayVgaMono, {0x101}, {0x03, 0x06}},
        MenuCase{"VbeAllModes", kAdapterVgaVbe, kDisplayVgaColor,
                 {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10A, 0x10B, 0x10C, 0x10D,
                  0x10E, 0x10F, 0x110, 0x111, 0x112, 0x113, 0x114, 0x115, 0x116, 0x117, 0x118, 0x119, 0x11A, 0x11B},
                 plus(kVgaColor, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10A,
                                  0x10B, 0x10C, 0x10D, 0x10E, 0x10F, 0x110, 0x111, 0x112, 0x113, 0x114, 0x115,
                                  0x116, 0x117, 0x118, 0x119, 0x11A, 0x11B})}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST(ModeCatalogueTest, EntriesAndTheProprietaryEntry) {
    ModeCatalogue c;
    // Entry 10 is mode 0x12 with its 8 x 16 cell, entry 20 is 0x108, the first VBE text mode, and
    // entry 39 is the last VBE mode, 0x11B.
    EXPECT_EQ(c.entry(1).mode, 0x01);
    EXPECT_EQ(c.entry(2).name, "CGA Text");
    EXPECT_EQ(c.entry(10).cellHeight, 16);
    EXPECT_EQ(c.entry(11).colors, "256 Colors");
    EXPECT_EQ(c.entry(39).mode, 0x11B);
    EXPECT_EQ(c.entry(39).bits, 24);
    EXPECT_EQ(c.findMode(0x12), 10);
    EXPECT_EQ(c.findMode(0x108), 20);
    EXPECT_EQ(c.findMode(0x02), 0);
    // Searches by mode number never reach the proprietary entry.
    c.setProprietary(0x54, 132, 43);
    EXPECT_EQ(c.entry(kProprietaryEntry).mode, 0x54);
    EXPECT_EQ(c.entry(kProprietaryEntry).xRes, 132);
    EXPECT_EQ(c.entry(kProprietaryEntry).yRes, 43);
    EXPECT_EQ(c.findMode(0x54), 0);
    // Mode 0 in the proprietary slot still gives 0, the same value as not found.
    c.setProprietary(0, 0, 0);
    EXPECT_EQ(c.findMode(0), 0);
}

TEST(ColorSchemeTest, IndexBytesPerModeAndDirectColourComponents) {
    struct Case {
        uint16_t mode;
        uint8_t title, info, background, highlight, frame;
    };
    for (const Case& c : {Case{0x03, 0x71, 0x70, 0x07, 0x74, 0x71}, Case{0x10B, 0x71, 0x70, 0x07, 0x74, 0x71},
                          Case{0x04, 0x81, 0x83, 0x03, 0x81, 0x83}, Case{0x06, 0x81, 0x81, 0x01, 0x81, 0x81},
                          Case{0x07, 0x02, 0x02, 0x00, 0x02, 0x02}, Case{0x12, 0xF6, 0xF7, 0x07, 0xF3, 0xF7},
                          Case{0x11, 0x01, 0x01, 0x01, 0x00, 0x01}, Case{0x13, 0x01, 0x07, 0x07, 0x04, 0x07},
                          Case{0x105, 0x01, 0x00, 0x07, 0x04, 0x00}, Case{0x104, 0x71, 0x70, 0x07, 0x74, 0x70}}) {
        // Each case starts from a zeroed scheme, so every checked byte comes from that mode's own
        // case.
        ColorScheme s = LoadColorScheme(c.mode, {});
        EXPECT_EQ(s.title.index, c.title) << std::hex << c.mode;
        EXPECT_EQ(s.info.index, c.info) << std::hex << c.mode;
        EXPECT_EQ(s.background.index, c.background) << std::hex << c.mode;
        EXPECT_EQ(s.highlight.index, c.highlight) << std::hex << c.mode;
        EXPECT_EQ(s.frame.index, c.frame) << std::hex << c.mode;
    }
    // Direct-colour modes set the components and keep the index bytes; a
    // mode without a scheme keeps everything.
    ColorScheme before = LoadColorScheme(0x13, {});
    // 0x112 is a 24-bit direct-colour mode, so it keeps the index bytes loaded for 0x13 and sets
    // only the components.
    ColorScheme direct = LoadColorScheme(0x112, before);
    EXPECT_EQ(direct.title.index, before.title.index);
    EXPECT_EQ(direct.title.blue, 190);
    EXPECT_EQ(direct.background.red, 190);
    EXPECT_EQ(direct.background.green, 190);
    EXPECT_EQ(direct.highlight.red, 190);
    EXPECT_EQ(direct.highlight.blue, 0);
    // 0x0F has no case and lies below the direct-colour range, so nothing changes.
    ColorScheme kept = LoadColorScheme(0x0F, direct);
    EXPECT_EQ(kept.title.index, direct.title.index);
    EXPECT_EQ(kept.title.blue, direct.title.blue);
}

TEST(ModeHexTest, TwoDigitsBelow100hElseFour) {
    EXPECT_EQ(modeHex(0x03), "03");
    EXPECT_EQ(modeHex(0xFF), "FF");
    EXPECT_EQ(modeHex(0x101), "0101");
    // 0x200 is outside the catalogue but still takes four digits, since only the value decides the
    // width.
    EXPECT_EQ(modeHex(0x200), "0200");
}

}  // namespace
}  // namespace vt::vtalign
