/*
 * Tests VideoCard by building it on a fresh Machine from a profile that picks the adapter and the
 * monitor, then driving it only through port reads and writes and checking what its accessors
 * report. The cases cover which I/O ports each adapter claims and gives back when it is destroyed,
 * the index/data register pairs (CRTC, attribute controller, DAC, sequencer, graphics), and the
 * status-port bits that follow the virtual clock. The card must be constructed after its Machine,
 * and each read through `m.in8` advances the machine's time.
 */
#include "platform/devices/video.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/machine.h"
#include "platform/devices/video_settings.h"

namespace vt {
namespace {

// Only the adapter and the monitor are overridden; the VBE settings keep their defaults (all
// modes, version 0200h, one window).
MachineProfile profileOf(Adapter a, bool color = true) {
    MachineProfile p;
    p.module<VideoSettings>().adapter = a;
    p.module<VideoSettings>().colorDisplay = color;
    return p;
}

// `claimed` ports must be owned by the card and `free` ports by nobody, e.g. the monochrome CRTC
// at 3B4h on a colour CGA.
struct PortCase {
    const char* name;
    Adapter adapter;
    bool color;
    std::vector<uint16_t> claimed;
    std::vector<uint16_t> free;
};

class VideoPorts : public ::testing::TestWithParam<PortCase> {};

TEST_P(VideoPorts, ClaimsOnlyThePortsTheAdapterHas) {
    const auto& c = GetParam();
    Machine m;
    VideoCard card(m, profileOf(c.adapter, c.color));
    // The std::hex stream puts the failing port number, in hex, into the failure message.
    for (uint16_t p : c.claimed) EXPECT_EQ(m.ports().owner(p), &card) << std::hex << p;
    for (uint16_t p : c.free) EXPECT_EQ(m.ports().owner(p), nullptr) << std::hex << p;
}

// VGAMono shows the monitor choosing the CRTC and status addresses: a VGA on a monochrome display
// owns 3B4h and 3BAh, leaves 3D4h and 3DAh free, and still owns the attribute and DAC ports.
INSTANTIATE_TEST_SUITE_P(
    Adapters, VideoPorts,
    ::testing::Values(PortCase{"MDA", Adapter::MDA, false, {0x3B0, 0x3B4, 0x3B5, 0x3B8, 0x3BA, 0x3BF}, {0x3D4, 0x3DA, 0x3C0}},
                      PortCase{"Hercules", Adapter::Hercules, false, {0x3B4, 0x3BA, 0x3BF}, {0x3D4, 0x3C0}},
                      PortCase{"CGA", Adapter::CGA, true, {0x3D0, 0x3D4, 0x3D5, 0x3D8, 0x3D9, 0x3DA}, {0x3B4, 0x3BA, 0x3C0}},
                      PortCase{"EGAColor", Adapter::EGA, true, {0x3D4, 0x3D5, 0x3DA, 0x3C0, 0x3C4, 0x3CF}, {0x3B4, 0x3BA, 0x3D8}},
                      PortCase{"VGAMono", Adapter::VGA, false, {0x3B4, 0x3B5, 0x3BA, 0x3C0, 0x3C9}, {0x3D4, 0x3DA, 0x3BC}}),
    [](const auto& info) { return std::string(info.param.name); });

// The card lives only inside the inner block, so the checks run after its destructor; an unowned
// port then reads FFh.
TEST(VideoPorts, ReleasedWhenTheCardGoes) {
    Machine m;
    { VideoCard card(m, profileOf(Adapter::CGA)); }
    EXPECT_EQ(m.ports().owner(0x3D4), nullptr);
    EXPECT_EQ(m.in8(0x3DA), 0xFF);
}

TEST(Crtc, IndexSelectsTheRegisterBehindTheDataPort) {
    Machine m;
    VideoCard card(m, profileOf(Adapter::CGA));
    m.out8(0x3D4, vga::crtc::kCursorLocationHigh);
    m.out8(0x3D5, 0x12);
    m.out8(0x3D4, vga::crtc::kCursorLocationLow);
    m.out8(0x3D5, 0x34);
    m.out8(0x3D4, vga::crtc::kCursorStart);
    m.out8(0x3D5, 0x26);
    EXPECT_EQ(card.crtc().cursorLocation(), 0x1234);
    EXPECT_TRUE(card.crtc().cursorDisabled());
    EXPECT_EQ(card.crtc().cursorStartLine(), 6);
    // Reselecting index 0Eh and reading the data port returns the 12h written earlier, so the CRTC
    // registers read back.
    m.out8(0x3D4, vga::crtc::kCursorLocationHigh);
    EXPECT_EQ(m.in8(0x3D5), 0x12);
    // The 6845 on a CGA also answers at the mirror 3D0h/3D1h.
    m.out8(0x3D0, vga::crtc::kStartAddressLow);
    m.out8(0x3D1, 0x50);
    EXPECT_EQ(card.crtc().startAddress(), 0x0050);
}

TEST(ModeControl, RemembersTheValueAndItsBlinkBit) {
    Machine m;
    VideoCard card(m, profileOf(Adapter::MDA, false));
    // 29h has bit 20h set, which the card reports as blink enabled; 09h clears only that bit and
    // blink goes off.
    m.out8(0x3B8, 0x29);
    EXPECT_EQ(card.modeControl(), 0x29);
    EXPECT_TRUE(card.blinkEnabled());
    m.out8(0x3B8, 0x09);
    EXPECT_FALSE(card.blinkEnabled());
}

// Reads the status port until `pred` holds, at most `limit` times; each
// read is a yield point that moves the virtual clock.
template <class Pred>
int readsUntil(Machine& m, uint16_t port, int limit, Pred pred) {
    // Returns the 1-based number of the read on which `pred` first held, or -1 after `limit`
    // reads, so the tests treat any value above 0 as found.
    for (int i = 1; i <= limit; ++i)
        if (pred(m.in8(port))) return i;
    return -1;
}

TEST(Status, HerculesVerticalSyncChangesWithin32000Reads) {
    Machine m;
    VideoCard card(m, profileOf(Adapter::Hercules, false));
    uint8_t first = m.in8(0x3BA) & 0x80;
    EXPECT_GT(readsUntil(m, 0x3BA, 32000, [&](uint8_t v) { return (v & 0x80) != first; }), 0);
}

// The same 32000 reads on an MDA never see bit 7 change, unlike on the Hercules.
TEST(Status, MdaBit7NeverChanges) {
    Machine m;
    VideoCard card(m, profileOf(Adapter::MDA, false));
    uint8_t first = m.in8(0x3BA) & 0x80;
    EXPECT_EQ(readsUntil(m, 0x3BA, 32000, [&](uint8_t v) { return (v & 0x80) != first; }), -1);
}

struct RetraceCase {
    const char* name;
    Adapter adapter;
    bool color;
    uint16_t port;
    Nanos frame;
};

class Retrace : public ::testing::TestWithParam<RetraceCase> {};

TEST_P(Retrace, VerticalRetraceComesAndGoesOncePerFrame) {
    const auto& c = GetParam();
    Machine m;
    VideoCard card(m, profileOf(c.adapter, c.color));
    // The expected frames come from RasterTiming::of: 70 Hz on the VGA, 60 Hz on the CGA, and 50
    // Hz on the monochrome monitor used by both the MDA and an EGA.
    EXPECT_EQ(card.timing().frame, c.frame);
    Nanos t0 = m.now();
    // The test first waits for bit 3 (vertical retrace) to set and then for it to clear, so `end`
    // is the first end of a retrace after `t0`.
    ASSERT_GT(readsUntil(m, c.port, 100000, [](uint8_t v) { return v & 0x08; }), 0);
    Nanos begin = m.now();
    // During the vertical retrace nothing is displayed.
    EXPECT_TRUE(m.in8(c.port) & vga::kStatusDisplayInactive);
    ASSERT_GT(readsUntil(m, c.port, 100000, [](uint8_t v) { return !(v & 0x08); }), 0);
    Nanos end = m.now();
    // The first retrace ends at most one frame after `t0`; the 10 µs covers the reads taken to
    // notice it.
    EXPECT_LE(end - t0, c.frame + 10 * kMicrosecond);
    // Measured from the first read that saw bit 3 to the first that saw it clear, this should be
    // about 600 µs, within 5 µs.
    EXPECT_NEAR(double(end - begin), double(RasterTiming::kVerticalRetrace), 5.0 * kMicrosecond);
    // And outside it the horizontal blank toggles bit 0 line by line.
    EXPECT_GT(readsUntil(m, c.port, 1000, [](uint8_t v) { return !(v & 0x01); }), 0);
    EXPECT_GT(readsUntil(m, c.port, 1000, [](uint8_t v) { return v & 0x01; }), 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, Retrace,
                         ::testing::Values(RetraceCase{"VGA", Adapter::VGA, true, 0x3DA, kSecond / 70},
                                           RetraceCase{"CGA", Adapter::CGA, true, 0x3DA, kSecond / 60},
                                           RetraceCase{"EGAMono", Adapter::EGA, false, 0x3BA, kSecond / 50},
                                           RetraceCase{"MDA", Adapter::MDA, false, 0x3BA, kSecond / 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AttributeController, StatusReadResetsTheIndexDataFlipFlop) {
    Machine m;
    VideoCard card(m, profileOf(Adapter::VGA));
    // 30h is index 10h plus bit 20h; the data write 00h that follows clears the blink bit 08h.
    m.out8(0x3C0, 0x30);  // index 10h, display on
    m.out8(0x3C0, 0x00);  // data: blink off
    EXPECT_FALSE(card.blinkEnabled());
    // 31h selects index 11h, which leaves the flip-flop expecting data for register 11h.
    m.out8(0x3C0, 0x31);  // would be data now, but...
    m.in8(0x3DA);         // ...the status read makes the next write an index
    m.out8(0x3C0, 0x30);
    m.out8(0x3C0, 0x08);
    EXPECT_TRUE(card.blinkEnabled());
    EXPECT_EQ(card.attributeController().reg(0x11), 0x00);
    // Reading 3C0h returns the last index byte (30h) and 3C1h the data of the selected register
    // (08h).
    EXPECT_EQ(m.in8(0x3C0), 0x30);
    EXPECT_EQ(m.in8(0x3C1), 0x08);
}

TEST(Dac, ComponentsCycleThroughAutoIncrementingIndices) {
    Machine m;
    VideoCard card(m, profileOf(Adapter::VGA));
    // Each write to 3C9h stores one component, and after every third write the index advances:
    // 1,2,3 go to colour 5 and 4,5,7Fh to colour 6, which leaves the write index at 7.
    m.out8(0x3C8, 5);
    for (uint8_t v : {1, 2, 3, 4, 5, 0x7F}) m.out8(0x3C9, v);
    EXPECT_EQ(m.in8(0x3C8), 7);
    EXPECT_EQ(card.dac().colour(6)[2], 0x3F);  // six bits only
    m.out8(0x3C7, 5);
    // Once a read index is set, 3C7h is expected to report 03h, the state after a read index was
    // set.
    EXPECT_EQ(m.in8(0x3C7), 0x03);
    std::vector<uint8_t> back;
    // The read index auto-increments in the same way, so six reads return colours 5 and 6 with 7Fh
    // stored as 3Fh.
    for (int i = 0; i < 6; ++i) back.push_back(m.in8(0x3C9));
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3, 4, 5, 0x3F}));
}

TEST(SequencerAndGraphics, RegisterFilesReadBack) {
    Machine m;
    VideoCard card(m, profileOf(Adapter::EGA));
    m.out8(0x3C4, 2);
    m.out8(0x3C5, 0x0F);
    m.out8(0x3CE, 5);
    m.out8(0x3CF, 0x10);
    EXPECT_EQ(card.sequencer().reg(2), 0x0F);
    EXPECT_EQ(card.graphicsController().reg(5), 0x10);
    // The data port returns the register selected by the last index written to 3C4h.
    EXPECT_EQ(m.in8(0x3C5), 0x0F);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Whatever a program writes to the extension registers, the picture stays
// within what the card can show, and nothing outside the card's memory is
// read.
TEST(VideoExtension, RegistersKeepThePictureWithinTheCardsLimits) {
    // A default profile gives a VGA with VBE, the card that has the extension ports.
    Machine m;
    MachineProfile p;
    VideoCard card(m, p);
    auto ext = [&](uint16_t reg, uint16_t v) {
        m.out16(VideoCard::kExtIndexPort, reg);
        m.out16(VideoCard::kExtDataPort, v);
    };
    ext(VideoCard::kExtWidth, 0xFFFF);
    ext(VideoCard::kExtHeight, 0xFFFF);
    // Every value written is out of range: a depth of 99 is expected to become 8, and the huge
    // width and height to be limited to kExtMaxWidth and kExtMaxHeight.
    ext(VideoCard::kExtBpp, 99);
    ext(VideoCard::kExtPitch, 0xFFFF);
    ext(VideoCard::kExtBankA, 0xFFFF);
    ext(VideoCard::kExtStart, 0xFFFF);
    ext(VideoCard::kExtEnable, VideoCard::kExtOn);
    EXPECT_EQ(card.extReg(VideoCard::kExtBpp), 8);
    // With the bank and start pushed to FFFFh, A000:0 maps past the card's memory, so the write is
    // lost and the read gives FFh.
    m.mem().wr8(FarPtr(0xA000, 0), 1);  // past the memory: dropped
    EXPECT_EQ(m.mem().rd8(FarPtr(0xA000, 0)), 0xFF);
    VideoFrame f;
    card.renderFrame(f);
    EXPECT_EQ(f.width, VideoCard::kExtMaxWidth);
    EXPECT_EQ(f.height, VideoCard::kExtMaxHeight);
    m.out16(VideoCard::kExtIndexPort, VideoCard::kExtId);
    EXPECT_EQ(m.in16(VideoCard::kExtDataPort), VideoCard::kExtIdValue);
}

}  // namespace
}  // namespace vt
