#include "lib/picture/show_picture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "lib/picture/picture_test_support.h"
#include "platform/devices/video_frame.h"
#include "platform/devices/video_palette.h"
#include "platform/devices/video_settings.h"
#include "lib/graphics/graph_test_support.h"
#include "platform/hw/bios_data.h"
#include "platform/hw/vga.h"
#include "tests/support/booted_pc.h"

namespace vt::picture {
namespace {

using testing::pattern;
using testing::pictureFile;
using testing::pictureHeader;

using vt::graphics::testing::int10;

uint8_t seqRegister(Guest& m, uint8_t index) {
    m.out8(vga::kSeqIndex, index);
    return m.in8(vga::kSeqData);
}

// The 16 colours of a header: distinct, all within 6 bits.
std::vector<uint8_t> sixteenColours() {
    std::vector<uint8_t> c(48);
    for (size_t i = 0; i < 16; ++i) {
        c[3 * i] = uint8_t((i * 4 + 3) & 0x3F);
        c[3 * i + 1] = uint8_t((63 - i * 3) & 0x3F);
        c[3 * i + 2] = uint8_t((i * 11 + 5) & 0x3F);
    }
    return c;
}

class ShowPictureTest : public vt::testing::PcTest {
protected:
    using Body = std::function<void(Machine&, DosCalls&, PictureShow&, Process&)>;

    void bootWith(Adapter adapter, bool colour = true) {
        MachineProfile profile;
        profile.module<VideoSettings>().adapter = adapter;
        profile.module<VideoSettings>().colorDisplay = colour;
        boot(profile);
    }

    void run(const Body& body) {
        if (!pc) boot();
        vt::testing::installProgram(pc->dos(), drive, "SHOW.EXE", "SHOW",
                                    [body](Machine& m, Process& p) {
                                        DosCalls dos(m, p.data);
                                        PictureShow show(m, dos, p.data + DosCalls::kScratchBytes);
                                        body(m, dos, show, p);
                                        return 0;
                                    },
                                    0x100);
        std::string failure;
        ASSERT_TRUE(vt::testing::runToEnd(pc->machine(), pc->dos(), "C:\\SHOW.EXE", "", 60 * kSecond, &failure))
            << failure;
    }

    // Shows C:\\P.PIC with `options` from mode `startMode`; with
    // `heapFree`, staged through the program's heap with its largest free
    // block cut down to at most that many bytes.
    bool showFrom(uint8_t startMode, ShowOptions options, uint32_t heapFree = 0, const Body& after = {}) {
        bool shown = false;
        run([&](Machine& m, DosCalls& dos, PictureShow& show, Process& p) {
            int10(m, startMode);
            if (heapFree) {
                options.stagingHeap = &p.heap;
                if (p.heap.largestFree() > heapFree) {
                    ASSERT_TRUE(p.heap.alloc(p.heap.largestFree() - heapFree));
                }
            }
            shown = show.showFile("C:\\P.PIC", options) == ShowResult::Shown;
            if (after) after(m, dos, show, p);
        });
        return shown;
    }

    // Video memory as the processor reads it, once the program has ended.
    std::vector<uint8_t> videoBytes(FarPtr at, size_t n) const { return pc->machine().mem().read(at, n); }

    std::vector<uint8_t> plane(int p, uint32_t n) const {
        std::vector<uint8_t> out(n);
        for (uint32_t i = 0; i < n; ++i) out[i] = pc->video().planeByte(p, i);
        return out;
    }

    // Records each mode change asked of the caller's routine and makes it.
    ShowOptions recordingModeChanges() {
        ShowOptions o;
        o.setMode = [this](uint8_t mode, bool wait) {
            modeChanges.push_back({mode, wait});
            Regs r;
            r.ax = mode;
            pc->machine().intr(0x10, r);
        };
        return o;
    }

    // The picture on the screen is `width` x `height` and each pixel shows
    // the colour `dac` (6-bit red, green, blue) gives its colour number.
    void expectPicture(int width, int height, const std::vector<uint8_t>& dac,
                       const std::function<size_t(int, int)>& colourAt) {
        VideoFrame frame;
        pc->frame(frame);
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                size_t c = colourAt(x, y);
                uint32_t expected = VideoFrame::rgba(palette::dac6(dac[3 * c]), palette::dac6(dac[3 * c + 1]),
                                                     palette::dac6(dac[3 * c + 2]));
                if (frame.at(x, y) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") colour " << c;
            }
        EXPECT_EQ(wrong, 0);
    }

    std::vector<std::pair<uint8_t, bool>> modeChanges;
};

using ModeChanges = std::vector<std::pair<uint8_t, bool>>;

// Text pictures read straight from the file and through a staging buffer
// give the same screen.
class TextPictureTest : public ShowPictureTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(TextPictureTest, CellsModeAndCursorAreThePicture) {
    PictureHeader h = pictureHeader(3);
    h.setWord(kCursorPos, 0x0507);    // row 5, column 7
    h.setWord(kCursorShape, 0x0207);  // lines 2 to 7
    auto cells = pattern(4000, 3);
    tempDrive.write("P.PIC", pictureFile(h, cells));
    uint8_t biosMode = 0;
    uint16_t cursor = 0, shape = 0;
    ASSERT_TRUE(showFrom(1, recordingModeChanges(), GetParam(), [&](Machine& m, DosCalls&, PictureShow&, Process&) {
        biosMode = m.mem().rd8(bda::at(bda::kVideoMode));
        cursor = m.mem().rd16(bda::at(bda::kCursorPos));
        shape = m.mem().rd16(bda::at(bda::kCursorShape));
    }));
    EXPECT_EQ(biosMode, 3);
    EXPECT_EQ(cursor, 0x0507);
    EXPECT_EQ(shape, 0x0207);
    EXPECT_EQ(modeChanges, (ModeChanges{{3, true}}));
    EXPECT_EQ(videoBytes(FarPtr(0xB800, 0), 4000), cells);
    auto screen = pc->screen();
    EXPECT_EQ(screen.rows, 25);
}

// 0: straight into video memory; 0x10000: through a heap buffer that holds
// the block; 1000: a heap too full for it, so straight in again.
INSTANTIATE_TEST_SUITE_P(Reads, TextPictureTest, ::testing::Values(0u, 0x10000u, 1000u));

TEST_F(ShowPictureTest, FiftyRowTextPictureUsesTheEightLineFont) {
    PictureHeader h = pictureHeader(2);
    h.setWord(kTextRows, 50);
    auto cells = pattern(8000, 9);
    tempDrive.write("P.PIC", pictureFile(h, cells));
    int rows = 0, height = 0;
    ASSERT_TRUE(showFrom(3, {}, 0, [&](Machine& m, DosCalls&, PictureShow&, Process&) {
        rows = m.mem().rd8(bda::at(bda::kRowsMinus1)) + 1;
        height = m.mem().rd16(bda::at(bda::kCharHeight));
    }));
    EXPECT_EQ(rows, 50);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(videoBytes(FarPtr(0xB800, 0), 8000), cells);
}

// Mode 12h: each plane byte for byte; the palette registers and the 16 DAC
// colours of the header give each colour number the header's colour; the
// sequencer is left writing all planes with the screen on.
TEST_F(ShowPictureTest, Mode12hPlanesPaletteAndColoursArePixelExact) {
    PictureHeader h = pictureHeader(18, 4);
    for (uint8_t i = 0; i < 16; ++i) h.bytes()[kPalette + i] = uint8_t(15 - i);
    auto colours = sixteenColours();
    std::copy(colours.begin(), colours.end(), h.bytes().begin() + kDac);
    std::vector<std::vector<uint8_t>> planes;
    std::vector<uint8_t> data;
    for (uint8_t p = 0; p < 4; ++p) {
        planes.push_back(pattern(38400, uint8_t(20 + p)));
        data.insert(data.end(), planes.back().begin(), planes.back().end());
    }
    tempDrive.write("P.PIC", pictureFile(h, data));
    uint8_t mapMask = 0, clocking = 0xFF;
    ASSERT_TRUE(showFrom(3, recordingModeChanges(), 0, [&](Machine& m, DosCalls&, PictureShow&, Process&) {
        mapMask = seqRegister(m, 2);
        clocking = seqRegister(m, 1);
    }));
    EXPECT_EQ(modeChanges, (ModeChanges{{18, false}}));
    for (int p = 0; p < 4; ++p) EXPECT_EQ(plane(p, 38400), planes[size_t(p)]) << "plane " << p;
    EXPECT_EQ(mapMask & 0x0F, 0x0F);
    EXPECT_EQ(clocking & 0x20, 0) << "screen left off";

    expectPicture(640, 480, colours, [&](int x, int y) {
        size_t byte = size_t(y * 80 + x / 8);
        int bit = 7 - x % 8;
        size_t c = 0;
        for (size_t p = 0; p < 4; ++p) c |= size_t((planes[p][byte] >> bit) & 1) << p;
        return c;
    });
}

// A one-plane mode-18 picture in the current mode: no mode change, plane 0
// is the picture and the other planes keep what they had.
TEST_F(ShowPictureTest, OnePlaneInTheCurrentModeKeepsTheOtherPlanes) {
    auto plane0 = pattern(38400, 5);
    tempDrive.write("P.PIC", pictureFile(pictureHeader(18, 1), plane0));
    ShowOptions o = recordingModeChanges();
    run([&](Machine& m, DosCalls&, PictureShow& show, Process&) {
        int10(m, 0x12);
        m.mem().fill(FarPtr(0xA000, 0), 38400, 0xFF);  // every plane
        EXPECT_EQ(show.showFile("C:\\P.PIC", o), ShowResult::Shown);
    });
    EXPECT_TRUE(modeChanges.empty());
    EXPECT_EQ(plane(0, 38400), plane0);
    for (int p = 1; p < 4; ++p) EXPECT_EQ(plane(p, 38400), std::vector<uint8_t>(38400, 0xFF)) << "plane " << p;
}

// Mode 13h: the 256 DAC colours, then a byte a pixel; with and without a
// heap buffer of the 64000 bytes.
class Mode13hPictureTest : public ShowPictureTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(Mode13hPictureTest, PixelsAndDacArePixelExact) {
    auto dac = pattern(768, 40);
    for (auto& b : dac) b &= 0x3F;
    auto pixels = pattern(64000, 41);
    std::vector<uint8_t> data = dac;
    data.insert(data.end(), pixels.begin(), pixels.end());
    tempDrive.write("P.PIC", pictureFile(pictureHeader(19), data));
    ASSERT_TRUE(showFrom(3, recordingModeChanges(), GetParam()));
    EXPECT_EQ(modeChanges, (ModeChanges{{19, false}}));
    EXPECT_EQ(videoBytes(FarPtr(0xA000, 0), 64000), pixels);
    expectPicture(320, 200, dac, [&](int x, int y) { return size_t(pixels[size_t(y * 320 + x)]); });
}

INSTANTIATE_TEST_SUITE_P(Reads, Mode13hPictureTest, ::testing::Values(0u, 0x20000u));

// Colours all zero in the header: the DAC stays as the mode set left it.
TEST_F(ShowPictureTest, ZeroColoursLeaveTheDac) {
    tempDrive.write("P.PIC", pictureFile(pictureHeader(18, 4), std::vector<uint8_t>(4 * 38400, 0)));
    Regs before, after;
    run([&](Machine& m, DosCalls&, PictureShow& show, Process&) {
        int10(m, 0x12);
        before = int10(m, 0x1015, 7);
        EXPECT_EQ(show.showFile("C:\\P.PIC", {}), ShowResult::Shown);
        after = int10(m, 0x1015, 7);
    });
    EXPECT_EQ(after.dx, before.dx);
    EXPECT_EQ(after.cx, before.cx);
}

// With the paging bit the 16 colours are DAC registers 0-15 in one call;
// without it each goes to the DAC register its palette register names.
TEST_F(ShowPictureTest, DacPagingBitChoosesTheRegisters) {
    auto colours = sixteenColours();
    for (bool paged : {false, true}) {
        PictureHeader h = pictureHeader(18, 4);
        for (uint8_t i = 0; i < 16; ++i) h.bytes()[kPalette + i] = uint8_t(15 - i);
        std::copy(colours.begin(), colours.end(), h.bytes().begin() + kDac);
        h.bytes()[kDacPaging] = paged ? 1 : 0;
        tempDrive.write("P.PIC", pictureFile(h, std::vector<uint8_t>(4 * 38400, 0)));
        Regs reg7, reg8;
        run([&](Machine& m, DosCalls&, PictureShow& show, Process&) {
            int10(m, 0x12);
            EXPECT_EQ(show.showFile("C:\\P.PIC", {}), ShowResult::Shown);
            reg7 = int10(m, 0x1015, 7);
            reg8 = int10(m, 0x1015, 8);
        });
        // Colour 7: register 7 when paged, else register 15 - 7 = 8.
        const Regs& colour7 = paged ? reg7 : reg8;
        EXPECT_EQ(colour7.dh(), colours[3 * 7]) << paged;
        EXPECT_EQ(colour7.ch(), colours[3 * 7 + 1]) << paged;
        EXPECT_EQ(colour7.cl(), colours[3 * 7 + 2]) << paged;
        pc.reset();
    }
}

// DAC loading is the caller's choice (only a VGA has one).
TEST_F(ShowPictureTest, NoDacLoadingWhenTheCallerSaysSo) {
    PictureHeader h = pictureHeader(18, 4);
    auto colours = sixteenColours();
    std::copy(colours.begin(), colours.end(), h.bytes().begin() + kDac);
    tempDrive.write("P.PIC", pictureFile(h, std::vector<uint8_t>(4 * 38400, 0)));
    Regs before, after;
    run([&](Machine& m, DosCalls&, PictureShow& show, Process&) {
        int10(m, 0x12);
        before = int10(m, 0x1015, 7);
        ShowOptions o;
        o.loadDac = false;
        EXPECT_EQ(show.showFile("C:\\P.PIC", o), ShowResult::Shown);
        after = int10(m, 0x1015, 7);
        o.loadDac = true;
        EXPECT_EQ(show.showFile("C:\\P.PIC", o), ShowResult::Shown);
        EXPECT_EQ(int10(m, 0x1015, 7).dh(), colours[3 * 7]);
    });
    EXPECT_EQ(after.dx, before.dx);
    EXPECT_EQ(after.cx, before.cx);
}

// Files refused before the screen changes: the mode and the screen stay.
TEST_F(ShowPictureTest, RefusedFilesLeaveTheScreen) {
    PictureHeader huge = pictureHeader(3);
    huge.setWord(kTextRows, 255);
    huge.setWord(kTextColumns, 255);
    // Sizes taken whole: FFFFh x FFFFh cells, and C000h x AAABh cells, whose
    // byte count wraps to 8000h in 32 bits.
    PictureHeader widest = pictureHeader(3), wrapping = pictureHeader(3);
    widest.setWord(kTextRows, 0xFFFF);
    widest.setWord(kTextColumns, 0xFFFF);
    wrapping.setWord(kTextRows, 0xC000);
    wrapping.setWord(kTextColumns, 0xAAAB);
    PictureHeader vesa = pictureHeader(kVesaPicture);
    vesa.setWord(kVesaMode, 0x101);
    PictureHeader vesaText = vesa, vesaUnknown = vesa;
    vesaText.setWord(kVesaMode, 0x108);     // a text mode: no memory model to fill
    vesaUnknown.setWord(kVesaMode, 0x1FF);  // not offered
    auto shortHeader = pictureFile(pictureHeader(18), {});
    shortHeader.resize(100);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::optional<ShowResult> result;
    } cases[] = {
        {"HUGE.PIC", pictureFile(huge, pattern(65535, 1)), ShowResult::NotShowable},
        {"WIDEST.PIC", pictureFile(widest, pattern(1000, 1)), ShowResult::NotShowable},
        {"WRAPPING.PIC", pictureFile(wrapping, pattern(0x8000, 1)), ShowResult::NotShowable},
        {"MODE9.PIC", pictureFile(pictureHeader(9), pattern(4000, 1)), ShowResult::NotShowable},
        {"PLANES.PIC", pictureFile(pictureHeader(18, 5), pattern(5 * 38400, 1)), ShowResult::NotShowable},
        {"VTEXT.PIC", pictureFile(vesaText, pattern(8000, 1)), ShowResult::NotShowable},
        {"VNONE.PIC", pictureFile(vesaUnknown, pattern(8000, 1)), ShowResult::NotShowable},
        {"SHORT.PIC", shortHeader, ShowResult::TooShort},
        {"TEXT.PIC", pictureFile(pictureHeader(3), pattern(3999, 1)), ShowResult::TooShort},
        {"PLANAR.PIC", pictureFile(pictureHeader(18, 2), pattern(2 * 38400 - 1, 1)), ShowResult::TooShort},
        // 768 DAC bytes and 300 KB, less one byte.
        {"VESA.PIC", pictureFile(vesa, pattern(768 + 300 * 1024 - 1, 1)), ShowResult::TooShort},
        {"NONE.PIC", {}, std::nullopt},
    };
    for (auto& c : cases)
        if (c.result) tempDrive.write(c.name, c.file);
    ShowOptions o = recordingModeChanges();
    run([&](Machine& m, DosCalls&, PictureShow& show, Process&) {
        int10(m, 1);
        m.mem().fill(FarPtr(0xB800, 0), 0x8000, 0x55);
        for (auto& c : cases) EXPECT_EQ(show.showFile(std::string("C:\\") + c.name, o), c.result) << c.name;
        EXPECT_EQ(m.mem().rd8(bda::at(bda::kVideoMode)), 1);
        EXPECT_EQ(int10(m, 0x4F03).bx, 1);
    });
    EXPECT_TRUE(modeChanges.empty());
    EXPECT_EQ(videoBytes(FarPtr(0xB800, 0), 0x8000), std::vector<uint8_t>(0x8000, 0x55));
}

// VESA pictures land byte for byte in video memory through the banks of
// the write window (window B when the windows are split), in the mode the
// header names, through a heap buffer or straight in.
struct VesaCase {
    uint16_t mode;
    uint8_t model;
    uint32_t sizeKb;
    bool splitWindows;
    uint32_t heapFree;
};

class VesaPictureTest : public ShowPictureTest, public ::testing::WithParamInterface<VesaCase> {};

TEST_P(VesaPictureTest, DataLandsThroughTheBanks) {
    const VesaCase c = GetParam();
    MachineProfile profile;
    profile.module<VideoSettings>().vbeSplitWindows = c.splitWindows;
    boot(profile);
    PictureHeader h = pictureHeader(kVesaPicture);
    h.setWord(kVesaMode, c.mode);
    for (uint8_t i = 0; i < 16; ++i) h.bytes()[kPalette + i] = uint8_t(15 - i);
    auto colours = sixteenColours();
    std::copy(colours.begin(), colours.end(), h.bytes().begin() + kDac);
    std::vector<uint8_t> dac;
    if (c.model == kModelPacked) {
        dac = pattern(768, 50);
        for (auto& b : dac) b &= 0x3F;
    }
    const uint32_t planeBytes = (c.sizeKb + 3) / 4 * 1024;
    const auto pixels = pattern(c.model == kModelPlanar ? 4 * planeBytes : c.sizeKb * 1024, 51);
    std::vector<uint8_t> data = dac;
    data.insert(data.end(), pixels.begin(), pixels.end());
    tempDrive.write("P.PIC", pictureFile(h, data));
    uint16_t modeAfter = 0;
    Regs dac7, dac8, palette7;
    ASSERT_TRUE(showFrom(3, recordingModeChanges(), c.heapFree, [&](Machine& m, DosCalls&, PictureShow&, Process&) {
        modeAfter = int10(m, 0x4F03).bx;
        dac7 = int10(m, 0x1015, 7);
        dac8 = int10(m, 0x1015, 8);
        palette7 = int10(m, 0x1007, 7);
    }));
    EXPECT_TRUE(modeChanges.empty()) << "VESA modes go through the VBE";
    EXPECT_EQ(modeAfter, c.mode);
    if (c.model == kModelPlanar) {
        for (uint32_t p = 0; p < 4; ++p)
            EXPECT_TRUE(plane(int(p), planeBytes) == std::vector<uint8_t>(pixels.begin() + p * planeBytes,
                                                                         pixels.begin() + (p + 1) * planeBytes))
                << "plane " << p;
        // Palette register 7 holds 8, the DAC register the header's colour 7 went to.
        EXPECT_EQ(palette7.bh(), 8);
        EXPECT_EQ(dac8.dh(), colours[3 * 7]);
    } else {
        const auto& vram = pc->video().vram();
        ASSERT_GE(vram.size(), pixels.size());
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), vram.begin())) << "video memory differs";
        if (c.model == kModelPacked) {
            EXPECT_EQ(dac7.dh(), dac[3 * 7]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, VesaPictureTest,
                         ::testing::Values(VesaCase{0x102, kModelPlanar, 234, false, 0},        // 800x600x16
                                           VesaCase{0x104, kModelPlanar, 384, false, 0x10000},  // 1024x768x16
                                           VesaCase{0x101, kModelPacked, 300, false, 0},        // 640x480x256
                                           VesaCase{0x101, kModelPacked, 300, true, 0x10000},
                                           VesaCase{0x111, kModelDirect, 600, false, 0}));  // 640x480x64K

// Mode 7 goes to B000h on a monochrome adapter, in mode 7.
TEST_F(ShowPictureTest, Mode7OnTheMonochromeAdapter) {
    bootWith(Adapter::MDA, false);
    auto cells = pattern(0xFA0, 8);
    tempDrive.write("P.PIC", pictureFile(pictureHeader(7), cells));
    ShowOptions o;
    o.adapterClass = 1;
    o.loadDac = false;
    ASSERT_TRUE(showFrom(7, o));
    EXPECT_EQ(videoBytes(FarPtr(0xB000, 0), 0xFA0), cells);
}

// Mode 8 programs the Hercules card's graphics page through its ports:
// the picture shows 720 x 348 pixels, a bit each, from B000h.
TEST_F(ShowPictureTest, HerculesGraphicsPage) {
    bootWith(Adapter::Hercules, false);
    auto data = pattern(32768, 14);
    tempDrive.write("P.PIC", pictureFile(pictureHeader(8), data));
    ShowOptions o;
    o.adapterClass = 0;
    o.loadDac = false;
    ASSERT_TRUE(showFrom(7, o));
    EXPECT_EQ(videoBytes(FarPtr(0xB000, 0), 32768), data);
    VideoFrame frame;
    pc->frame(frame);
    EXPECT_FALSE(frame.text);
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 348);
    // Rows interleave in four banks of 8K, 90 bytes a row.
    int wrong = 0;
    for (int y = 0; y < 348; ++y)
        for (int x = 0; x < 720; ++x) {
            bool on = (data[size_t(0x2000 * (y % 4) + 90 * (y / 4) + x / 8)] >> (7 - x % 8)) & 1;
            bool shown = frame.at(x, y) != VideoFrame::kOpaqueBlack;
            if (on != shown && ++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(wrong, 0);
}

// A CGA picture in mode 4 fills both banks.
TEST_F(ShowPictureTest, Mode4OnTheCga) {
    bootWith(Adapter::CGA);
    PictureHeader h = pictureHeader(4);
    h.bytes()[kCgaColorSelect] = 0x21;  // background 1, palette 1
    auto data = pattern(16192, 12);
    tempDrive.write("P.PIC", pictureFile(h, data));
    ShowOptions o;
    o.adapterClass = 2;
    o.loadDac = false;
    uint8_t biosPalette = 0;
    ASSERT_TRUE(showFrom(3, o, 0, [&](Machine& m, DosCalls&, PictureShow&, Process&) {
        biosPalette = m.mem().rd8(bda::at(bda::kPalette));
    }));
    EXPECT_EQ(videoBytes(FarPtr(0xB800, 0), 16192), data);
    EXPECT_EQ(biosPalette & 0x2F, 0x21);
}

}  // namespace
}  // namespace vt::picture
