// What the video BIOS's heavy services leave behind, byte for byte: after
// each call of a run of mode sets, scrolls, characters in graphics modes
// and font loads on each adapter, the adapter's memory and registers, the
// data area's video fields and the registers returned are folded into one
// digest, recorded once from a BIOS known to be right. A faster way for
// the BIOS or the adapter to do the same work must arrive at the same one.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/bios/video_test_support.h"
#include "platform/devices/video_settings.h"

namespace vt {
namespace {

struct Call {
    uint16_t ax, bx = 0, cx = 0, dx = 0;
};

struct ServiceRun {
    const char* name;
    Adapter adapter;
    std::vector<Call> calls;
    uint64_t digest;
};

class Digest {
public:
    void add(uint8_t b) { h_ = (h_ ^ b) * 0x100000001B3ull; }
    void add16(uint16_t v) {
        add(uint8_t(v));
        add(uint8_t(v >> 8));
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

void addState(Digest& d, test::VideoPc& pc, const Regs& r) {
    const VideoCard& card = pc.card;
    for (uint8_t b : card.vram()) d.add(b);
    for (uint8_t i = 0; i < vga::seq::kRegisterCount; ++i) d.add(card.sequencer().reg(i));
    for (uint8_t i = 0; i < vga::gc::kRegisterCount; ++i) d.add(card.graphicsController().reg(i));
    for (uint8_t i = 0; i < vga::attr::kRegisterCount; ++i) d.add(card.attributeController().reg(i));
    for (uint8_t i = 0; i < vga::crtc::kRegisterCount; ++i) d.add(card.crtc().reg(vga::crtc::Reg(i)));
    for (int i = 0; i < 256; ++i)
        for (uint8_t c : card.dac().colour(uint8_t(i))) d.add(c);
    d.add(card.miscOutput());
    d.add(card.modeControl());
    d.add(card.colorSelect());
    for (int i = 0; i < VideoCard::kExtRegCount; ++i) d.add16(card.extReg(VideoCard::ExtReg(i)));
    for (uint32_t a = 0x449; a < 0x500; ++a) d.add(pc.m.mem().rd8(a));
    for (uint16_t v : {r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.bp, r.ds, r.es, r.flags}) d.add16(v);
}

// Each run starts on a screen of text, so that every clear has something
// to clear; characters go to the middle of the screen too, where the
// scrolls move them.
const Call kTextFirst{0x0958, 0x001E, 2000};
const Call kMiddle{0x0200, 0x0000, 0, 0x0A05};

const ServiceRun kRuns[] = {
    {"cga",
     Adapter::CGA,
     {kTextFirst, {0x0004}, {0x0941, 0x0003, 40}, kMiddle, {0x0941, 0x0002, 20}, {0x0601, 0x0002, 0x0000, 0x1827}, {0x0942, 0x0082, 12},
      {0x0701, 0x0001, 0x0102, 0x1020}, {0x0006}, {0x0943, 0x0001, 80}, {0x0602, 0x0000, 0x0000, 0x184F}, {0x0001},
      {0x0003}},
     0x06F7730B739B0975ull},
    {"ega",
     Adapter::EGA,
     {kTextFirst, {0x0010}, {0x0941, 0x000E, 80}, kMiddle, {0x0942, 0x008C, 40}, {0x0601, 0x0700, 0x0000, 0x184F},
      {0x0703, 0x0300, 0x0205, 0x1040}, {0x000D}, {0x0944, 0x0009, 40}, kMiddle, {0x0945, 0x000A, 20}, {0x0600, 0x0100, 0x0000, 0x1827},
      {0x1111}, {0x0003}},
     0xD706E512703BDE80ull},
    {"vga",
     Adapter::VGA,
     {kTextFirst, {0x0012}, {0x0941, 0x000E, 80}, kMiddle, {0x0942, 0x008C, 40}, {0x0601, 0x0700, 0x0000, 0x1D4F},
      {0x0703, 0x0300, 0x0205, 0x1040}, {0x0013}, {0x0943, 0x0021, 40}, kMiddle, {0x0946, 0x0030, 20}, {0x0602, 0x0000, 0x0000, 0x1827},
      {0x0701, 0x0005, 0x0101, 0x1020}, {0x4F02, 0x0101}, {0x0944, 0x000C, 80}, kMiddle, {0x0947, 0x000D, 20}, {0x0601, 0x0700, 0x0000, 0x1D4F},
      {0x4F02, 0x0102}, {0x0945, 0x000B, 100}, kMiddle, {0x0946, 0x000A, 30}, {0x0601, 0x0000, 0x0000, 0x244F}, {0x0083}, {0x1114}, {0x1112},
      {0x1111}, {0x0003}, {0x0011}, {0x0003}},
     0xC0C39225A729AD4Dull},
};

void PrintTo(const ServiceRun& run, std::ostream* os) { *os << run.name; }

class VideoServices : public ::testing::TestWithParam<ServiceRun> {};

TEST_P(VideoServices, LeaveMemoryAndRegistersAsRecorded) {
    const ServiceRun& run = GetParam();
    test::VideoPc pc(test::videoProfile(run.adapter));
    Digest d;
    for (const Call& c : run.calls) addState(d, pc, pc.int10(c.ax, c.bx, c.cx, c.dx));
    EXPECT_EQ(d.value(), run.digest) << std::hex << "0x" << d.value();
}

INSTANTIATE_TEST_SUITE_P(Adapters, VideoServices, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
