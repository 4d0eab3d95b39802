// Display pages and the state information in every mode the VGA with VBE
// offers, VESA modes included: selecting a page the mode does not have is
// ignored, and nothing a guest asks for divides by a mode's missing value.
// Then the values a VGA BIOS leaves after a mode set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios/video_test_support.h"
#include "platform/devices/vbe_modes.h"
#include "platform/hw/bios_data.h"
#include "platform/hw/vga.h"

namespace vt {
namespace {

using Screen = test::VideoPc;

struct PageCase {
    uint16_t mode;        // a BIOS mode, or a VESA mode set through 4F02h
    int pages;            // display pages the mode has
    uint16_t pageSize;    // 0040:004Ch after the mode set (VESA modes: not checked)
    bool byteAddressed;   // the CRTC start address counts bytes, not words
    uint16_t colours;     // colours in the state information
    uint8_t scanLines;    // 0: 200, 1: 350, 2: 400, 3: 480
};

std::vector<PageCase> everyMode() {
    std::vector<PageCase> cases = {
        {0x00, 8, 0x0800, false, 16, 2}, {0x01, 8, 0x0800, false, 16, 2}, {0x02, 8, 0x1000, false, 16, 2},
        {0x03, 8, 0x1000, false, 16, 2}, {0x04, 1, 0x4000, false, 4, 2},   {0x05, 1, 0x4000, false, 4, 2},
        {0x06, 1, 0x4000, false, 2, 2},  {0x0D, 8, 0x2000, true, 16, 2},   {0x0E, 4, 0x4000, true, 16, 2},
        {0x10, 2, 0x8000, true, 16, 1},  {0x11, 1, 0xA000, true, 2, 3},    {0x12, 1, 0xA000, true, 16, 3},
        {0x13, 1, 0x2000, false, 256, 2},
    };
    for (uint16_t n : allVbeModes()) {
        VbeModeGeometry g = *findVbeMode(n);
        uint16_t colours = g.text() ? 16 : g.bitsPerPixel >= 16 ? 0 : uint16_t(1u << g.bitsPerPixel);
        uint8_t lines = g.text() ? 2 : g.height >= 480 ? 3 : g.height >= 400 ? 2 : g.height >= 350 ? 1 : 2;
        cases.push_back({n, 1, 0, false, colours, lines});
    }
    return cases;
}

void setMode(Screen& s, uint16_t mode) {
    if (mode < 0x100) {
        s.int10(mode);
        return;
    }
    ASSERT_EQ(s.int10(0x4F02, mode).ax, 0x004F) << std::hex << mode;
}

uint16_t crtcStart(const Screen& s) {
    return uint16_t(s.card.crtc().reg(vga::crtc::kStartAddressHigh) << 8 | s.card.crtc().reg(vga::crtc::kStartAddressLow));
}

class DisplayPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(DisplayPages, APageTheModeLacksIsIgnoredAndTheStateShowsTheModesValues) {
    const PageCase& c = GetParam();
    for (uint8_t page = 0; page < 8; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        Screen s(test::videoProfile(Adapter::VGA));
        setMode(s, c.mode);
        auto& mem = s.m.mem();
        uint16_t pageSize = mem.rd16(bda::at(bda::kPageSize));
        if (c.mode < 0x100) {
            EXPECT_EQ(pageSize, c.pageSize);
        }
        s.int10(uint16_t(0x0500 | page));
        uint8_t shown = page < c.pages ? page : 0;
        EXPECT_EQ(mem.rd8(bda::at(bda::kActivePage)), shown);
        uint16_t start = uint16_t(shown * pageSize);
        EXPECT_EQ(mem.rd16(bda::at(bda::kPageStart)), start);
        EXPECT_EQ(crtcStart(s), c.byteAddressed ? start : start / 2);
        EXPECT_EQ(s.int10(0x0F00).bx >> 8, shown);

        Regs r = s.int10(0x1B00, 0, 0, 0, 0x2000, 0x0100);
        EXPECT_EQ(r.al(), 0x1B);
        RecordView t(mem, FarPtr(0x2000, 0x0100));
        EXPECT_EQ(t.u8(0x1D), shown);
        EXPECT_EQ(t.u16(0x07), pageSize);
        EXPECT_EQ(t.u16(0x09), start);
        EXPECT_EQ(t.u16(0x27), c.colours);
        EXPECT_EQ(t.u8(0x29), c.pages);
        EXPECT_EQ(t.u8(0x2A), c.scanLines);
    }
}

INSTANTIATE_TEST_SUITE_P(VgaWithVbe, DisplayPages, ::testing::ValuesIn(everyMode()), [](const auto& info) {
    char name[16];
    std::snprintf(name, sizeof name, "Mode%03Xh", info.param.mode);
    return std::string(name);
});

// The data area is the program's to write: zero columns or a zero
// character height there must not take the BIOS down.
TEST(DisplayPages, ZerosWrittenIntoTheDataAreaDoNotFaultTheServices) {
    for (uint16_t mode : {0x03, 0x12, 0x13, 0x101}) {
        Screen s(test::videoProfile(Adapter::VGA));
        setMode(s, mode);
        auto& mem = s.m.mem();
        mem.wr16(bda::at(bda::kColumns), 0);
        mem.wr16(bda::at(bda::kCharHeight), 0);
        mem.wr16(bda::at(bda::kPageSize), 0);
        s.int10(0x0501);
        s.int10(0x0941, 0x000F, 3);
        s.int10(0x0E41);
        s.int10(0x0601, 0x0700, 0, 0x184F);
        Regs r = s.int10(0x1B00, 0, 0, 0, 0x2000, 0);
        EXPECT_EQ(r.al(), 0x1B) << std::hex << mode;
    }
}

TEST(VgaBiosValues, AVesaModeSetReportsWhetherItKeptTheMemory) {
    Screen s(test::videoProfile(Adapter::VGA));
    auto& mem = s.m.mem();
    for (uint16_t bx : {0x0101, 0x8101, 0x0101}) {
        ASSERT_EQ(s.int10(0x4F02, bx).ax, 0x004F);
        bool kept = bx & 0x8000;
        EXPECT_EQ(bool(mem.rd8(bda::at(bda::kEgaControl)) & 0x80), kept) << std::hex << bx;
        EXPECT_EQ(bool(s.int10(0x0F00).al() & 0x80), kept) << std::hex << bx;
    }
}

TEST(VgaBiosValues, AModeNumberWithReservedBitsIsRefusedBySetAsByInformation) {
    Screen s(test::videoProfile(Adapter::VGA));
    s.int10(0x0003);
    for (uint16_t number : {0x0301, 0x0501, 0x2101}) {
        EXPECT_EQ(s.int10(0x4F01, 0, number, 0, 0x2000, 0).ax, 0x014F) << std::hex << number;
        EXPECT_EQ(s.int10(0x4F02, number).ax, 0x014F) << std::hex << number;
        EXPECT_EQ(s.int10(0x4F03).bx, 0x0003);
    }
}

TEST(VgaBiosValues, TheBackgroundOfMode4ColoursTheBorderToo) {
    for (uint8_t mode : {0x04, 0x05}) {
        Screen s(test::videoProfile(Adapter::VGA));
        s.int10(mode);
        s.int10(0x0B00, 0x0001);  // blue background
        EXPECT_EQ(s.card.attributeController().reg(vga::attr::kOverscan), egaColorOfCga(1)) << int(mode);
        EXPECT_EQ(s.card.attributeController().reg(0), egaColorOfCga(1));  // palette register 0: the background
        EXPECT_EQ(s.frame().border, s.pixel(0, 0));
    }
}

}  // namespace
}  // namespace vt
