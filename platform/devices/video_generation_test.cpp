// The picture's generation: it moves on the writes that change what the
// card shows and on the blinks that change the text screen, and stands
// still on reads and on writes that only steer the memory path.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/devices/video_card_bench.h"

namespace vt {
namespace {

using namespace test;

// The EGA/VGA memory as the 16-colour modes decode it: four planes at A000h.
void planarMemory(CardBench& c) {
    c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended | seq::kMemorySequential);
    c.gcWrite(gc::kMiscellaneous, gc::kMiscMapA000 | gc::kMiscGraphics);
    c.seqWrite(seq::kMapMask, vga::kAllPlanes);
    c.attrWrite(3, 0x15);
    c.poke(0xA0000, 0x55);
}

struct WriteCase {
    const char* name;
    Adapter adapter;
    std::function<void(CardBench&)> act;
    bool moves;
};

class PictureGenerationWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PictureGenerationWrites, MoveOnlyWhenTheyChangeWhatIsShown) {
    const WriteCase& c = GetParam();
    CardBench card(c.adapter);
    if (card.card.egaClass()) planarMemory(card);
    uint64_t before = card.card.generation();
    c.act(card);
    EXPECT_EQ(card.card.generation() != before, c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Registers, PictureGenerationWrites,
    ::testing::Values(
        WriteCase{"CrtcStartAddress", Adapter::VGA, [](CardBench& c) { c.crtcWrite(crtc::kStartAddressLow, 0x10); },
                  true},
        WriteCase{"AttributePalette", Adapter::VGA, [](CardBench& c) { c.attrWrite(3, 0x16); }, true},
        WriteCase{"DacColour", Adapter::VGA, [](CardBench& c) { c.dacWrite(9, 10, 20, 30); }, true},
        WriteCase{"DacPixelMask", Adapter::VGA, [](CardBench& c) { c.out(vga::kDacPixelMask, 0x0F); }, true},
        WriteCase{"ScreenOff", Adapter::VGA,
                  [](CardBench& c) { c.seqWrite(seq::kClockingMode, seq::kClockingScreenOff); }, true},
        WriteCase{"FontMaps", Adapter::EGA, [](CardBench& c) { c.seqWrite(seq::kCharacterMapSelect, 0x04); }, true},
        WriteCase{"ShiftMode", Adapter::EGA, [](CardBench& c) { c.gcWrite(gc::kMode, gc::kModeCgaShift); }, true},
        WriteCase{"PlaneByte", Adapter::VGA, [](CardBench& c) { c.poke(0xA0001, 0x01); }, true},
        WriteCase{"CgaModeControl", Adapter::CGA,
                  [](CardBench& c) { c.out(vga::kColorModeControl, vga::kModeControlVideoOn); }, true},
        WriteCase{"CgaColorSelect", Adapter::CGA, [](CardBench& c) { c.out(vga::kColorSelect, 0x04); }, true},
        WriteCase{"CgaMemory", Adapter::CGA, [](CardBench& c) { c.poke(0xB8000, 'A'); }, true},
        WriteCase{"HerculesConfig", Adapter::Hercules,
                  [](CardBench& c) { c.out(vga::kHerculesConfig, vga::kHerculesAllowGraphics); }, true},
        WriteCase{"ExtensionWidth", Adapter::VGA, [](CardBench& c) { c.extWrite(VideoCard::kExtWidth, 640); }, true},
        WriteCase{"IndexRegisters", Adapter::VGA,
                  [](CardBench& c) {
                      c.out(vga::kSeqIndex, seq::kClockingMode);
                      c.out(vga::kGcIndex, gc::kMode);
                      c.out(c.card.crtcPort(), crtc::kStartAddressLow);
                      c.out(vga::kDacWriteIndex, 5);
                      c.out(vga::kDacReadIndex, 5);
                      c.bench.ports.out16(VideoCard::kExtIndexPort, VideoCard::kExtWidth);
                  },
                  false},
        WriteCase{"MemoryPathRegisters", Adapter::VGA,
                  [](CardBench& c) {
                      c.seqWrite(seq::kMapMask, 0x01);
                      c.gcWrite(gc::kSetReset, 0x03);
                      c.gcWrite(gc::kEnableSetReset, 0x0F);
                      c.gcWrite(gc::kDataRotate, gc::kFunctionXor);
                      c.gcWrite(gc::kReadMapSelect, 2);
                      c.gcWrite(gc::kMode, gc::kWriteMode2);
                      c.gcWrite(gc::kBitMask, 0x0F);
                      c.extWrite(VideoCard::kExtBankA, 1);
                      c.out(vga::kMiscOutputWrite, 0x63);
                  },
                  false},
        WriteCase{"SameValuesAgain", Adapter::VGA,
                  [](CardBench& c) {
                      c.attrWrite(3, 0x15);
                      c.poke(0xA0000, 0x55);
                      c.dacWrite(0, 0, 0, 0);
                  },
                  false},
        WriteCase{"Reads", Adapter::VGA,
                  [](CardBench& c) {
                      (void)c.bench.mem.rd8(0xA0000);  // loads the latches too
                      for (uint16_t port : {vga::kSeqData, vga::kGcData, uint16_t(c.card.crtcPort() + 1),
                                            vga::kAttrIndexData, vga::kAttrDataRead, vga::kDacData,
                                            vga::kDacState, vga::kMiscOutputRead, vga::kInputStatus0,
                                            c.card.statusPort()})
                          (void)c.in(port);
                      (void)c.bench.ports.in16(VideoCard::kExtDataPort);
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Blink --------------------------------------------------------------------------------

// 80x25 text on the VGA: 'A' in `attribute` at the first cell, the cursor
// on it or off, attribute bit 7 blinking or not.
void textScreen(CardBench& c, bool cursor, uint8_t attribute, bool blink) {
    c.attrWrite(attr::kModeControl, blink ? attr::kModeBlink : 0);
    c.crtcPicture(80, 15, 400, 40);
    c.crtcWrite(crtc::kCursorStart, cursor ? 14 : crtc::kCursorOff);
    c.crtcWrite(crtc::kCursorEnd, 15);
    c.seqWrite(seq::kMapMask, 0x03);
    c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended);
    c.gcWrite(gc::kMiscellaneous, gc::kMiscMapB800 | gc::kMiscChainOddEven);
    c.poke(0xB8000, 'A');
    c.poke(0xB8001, attribute);
}

struct BlinkCase {
    const char* name;
    bool cursor;
    uint8_t attribute;
    bool blink;
    std::vector<std::pair<int, bool>> frames;  // a frame reached, and whether the generation moved since the last
};

class PictureGenerationBlink : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(PictureGenerationBlink, MovesWhenTheBlinkChangesTheScreen) {
    const BlinkCase& c = GetParam();
    CardBench card(Adapter::VGA);
    textScreen(card, c.cursor, c.attribute, c.blink);
    Nanos frame = card.card.timing().frame;
    uint64_t last = card.card.generation();
    for (auto [at, moves] : c.frames) {
        card.bench.advance(Nanos(at) * frame - card.bench.clock.now());
        uint64_t now = card.card.generation();
        EXPECT_EQ(now != last, moves) << "frame " << at;
        last = now;
    }
}

INSTANTIATE_TEST_SUITE_P(
    TextScreens, PictureGenerationBlink,
    ::testing::Values(
        // The cursor shows for 8 frames and hides for 8.
        BlinkCase{"Cursor", true, 0x07, true, {{7, false}, {8, true}, {15, false}, {16, true}}},
        // Blinking characters show for 16 frames and hide for 16.
        BlinkCase{"BlinkingCharacter", false, 0x87, true, {{8, false}, {15, false}, {16, true}, {32, true}}},
        // Bit 7 as a bright background does not blink, nor does a plain cell.
        BlinkCase{"BrightBackground", false, 0x87, false, {{8, false}, {16, false}, {32, false}}},
        BlinkCase{"NothingBlinks", false, 0x07, true, {{8, false}, {16, false}, {32, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A host that sleeps with the machine: the next blink is told ahead, the
// picture looked at as of a later time is that time's, the content
// generation stands still through the blink, and the cursor's row painted
// again into the earlier picture gives the whole picture of then.
TEST(PictureGeneration, TheBlinkIsLookedAtAheadAndPaintedByItsRow) {
    CardBench card(Adapter::VGA);
    textScreen(card, true, 0x07, true);
    card.attrWrite(7, 7);
    card.dacWrite(7, 63, 63, 63);  // the cursor's colour: white
    Nanos frame = card.card.timing().frame;
    EXPECT_EQ(card.card.nextBlinkChange(), 8 * frame);
    VideoFrame before;
    card.card.renderFrame(before);
    uint64_t generation = card.card.generation(), content = card.card.contentGeneration();

    card.card.lookAt(9 * frame);  // the machine stays at frame 0
    EXPECT_NE(card.card.generation(), generation);
    EXPECT_EQ(card.card.contentGeneration(), content);
    EXPECT_EQ(card.card.nextBlinkChange(), 16 * frame);
    VideoFrame whole;
    card.card.renderFrame(whole);
    EXPECT_NE(whole.pixels, before.pixels) << "the cursor is off at frame 9";
    auto band = card.card.renderBlink(before);
    ASSERT_TRUE(band);
    EXPECT_EQ(*band, std::make_pair(0, 16)) << "the cursor's row";
    EXPECT_EQ(before.pixels, whole.pixels);

    // Blinking characters change more than the cursor's row.
    card.poke(0xB8001, 0x87);
    EXPECT_FALSE(card.card.renderBlink(before));
}

TEST(PictureGeneration, GraphicsDoNotBlink) {
    CardBench card(Adapter::VGA);
    card.attrWrite(attr::kModeControl, attr::kModeGraphics);
    uint64_t before = card.card.generation();
    card.bench.advance(100 * card.card.timing().frame);
    EXPECT_EQ(card.card.generation(), before);
}

}  // namespace
}  // namespace vt
