// Host cost of memory accesses (plain memory, and video memory behind the
// adapter) and of rendering one frame of the picture in typical modes.
#include <benchmark/benchmark.h>

#include "platform/bios/video_bios.h"
#include "platform/machine/machine.h"

namespace {

// A block of conventional memory written and read back a byte at a time:
// the path every record view and string copy of the programs takes.
void PlainMemoryBytes(benchmark::State& state) {
    vt::Memory mem;
    const vt::FarPtr base(0x2000, 0);
    uint8_t v = 0;
    for (auto _ : state) {
        for (uint16_t i = 0; i < 4096; ++i) mem.wr8(base + i, uint8_t(v + i));
        unsigned sum = 0;
        for (uint16_t i = 0; i < 4096; ++i) sum += mem.rd8(base + i);
        benchmark::DoNotOptimize(sum);
        ++v;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 8192);
}
BENCHMARK(PlainMemoryBytes);

// A VGA with its BIOS in one mode.
struct VideoRig {
    explicit VideoRig(uint16_t mode) : card(m, profile), vb(m, card, profile) {
        vb.install();
        vt::Regs r;
        r.ax = mode;
        m.intr(0x10, r);
    }
    vt::Machine m;
    vt::MachineProfile profile;
    vt::VideoCard card;
    vt::VideoBios vb;
};

// Byte writes into video memory through the adapter's decoding.
void VideoMemoryBytes(benchmark::State& state) {
    VideoRig rig(uint16_t(state.range(0)));
    auto& mem = rig.m.mem();
    const vt::FarPtr base(state.range(0) == 3 ? 0xB800 : 0xA000, 0);
    uint8_t v = 0;
    for (auto _ : state) {
        for (uint16_t i = 0; i < 4096; ++i) mem.wr8(base + i, uint8_t(v + i));
        ++v;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096);
}
BENCHMARK(VideoMemoryBytes)->Arg(0x03)->Arg(0x12)->Arg(0x13);

// One frame, the screen filled with something to draw. Goal: under 1 ms
// each for 80x25 text (720x400), 640x480x16 and 320x200x256.
void RenderFrame(benchmark::State& state) {
    VideoRig rig(uint16_t(state.range(0)));
    auto& mem = rig.m.mem();
    if (state.range(0) == 3)
        for (uint16_t i = 0; i < 2000; ++i) mem.wr16(vt::FarPtr(0xB800, uint16_t(2 * i)), uint16_t(0x1E00 | (i & 0xFF)));
    else
        for (uint32_t i = 0; i < 0x10000; ++i) mem.wr8(vt::FarPtr(0xA000, uint16_t(i)), uint8_t(i * 7));
    vt::VideoFrame frame;
    for (auto _ : state) {
        rig.card.renderFrame(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["pixels"] = double(frame.width) * frame.height;
}
BENCHMARK(RenderFrame)->Arg(0x03)->Arg(0x12)->Arg(0x13)->Unit(benchmark::kMicrosecond);

}  // namespace

// BIOS services that touch the whole of video memory or much of it, as a
// program calling them in a loop meets them (`services_per_host_s`): a mode
// set clearing the screen in text, CGA, EGA/VGA planar, 256-colour and VESA
// modes, a whole-screen scroll, a row of characters written in a graphics
// mode, a font loaded into the adapter.
struct BiosService {
    const char* name;
    uint16_t mode;  // set first
    vt::Regs call;
};
vt::Regs regs(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    vt::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return r;
}
const BiosService kBiosServices[] = {
    {"mode_set_03h_text", 0x03, regs(0x0003)},
    {"mode_set_04h_cga", 0x03, regs(0x0004)},
    {"mode_set_12h_planar", 0x03, regs(0x0012)},
    {"mode_set_13h_256", 0x03, regs(0x0013)},
    {"mode_set_vesa_101h", 0x03, regs(0x4F02, 0x0101)},
    {"scroll_screen_12h", 0x12, regs(0x0601, 0x0700, 0x0000, 0x1D4F)},
    {"scroll_screen_13h", 0x13, regs(0x0601, 0x0700, 0x0000, 0x1827)},
    {"write_row_12h", 0x12, regs(0x0941, 0x000E, 80)},
    {"write_row_13h", 0x13, regs(0x0941, 0x000E, 40)},
    {"font_load_8x16", 0x03, regs(0x1114)},
};

void BiosServices(benchmark::State& state) {
    const BiosService& s = kBiosServices[state.range(0)];
    VideoRig rig(0x03);
    vt::Regs set = regs(s.mode);
    rig.m.intr(0x10, set);
    for (auto _ : state) {
        vt::Regs r = s.call;
        rig.m.intr(0x10, r);
    }
    state.SetLabel(s.name);
    state.counters["services_per_host_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BiosServices)->DenseRange(0, std::size(kBiosServices) - 1)->Unit(benchmark::kMicrosecond);
