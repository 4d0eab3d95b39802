// Host cost of the graphics library's drawing, so the demonstration's
// animation budget is known (goal: each well under one 70 Hz frame, 14 ms):
// a full-screen bar, a text line of about 100 pixels in each font and a
// 64x64 put-image, in 640x480x16 and in 320x200x256; and the CGA unit's
// full-window fill, a line across the screen and the timeout prompt's block
// saved and put back, in mode 4.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/bios/video_bios.h"
#include "lib/console/console.h"
#include "lib/graphics/cga_graphics.h"
#include "lib/graphics/graph.h"
#include "platform/machine/machine.h"

namespace {

using namespace vt::graphics;

constexpr vt::FarPtr kScratch(0x3000, 0), kBlock(0x4000, 0), kDos(0x0070, 0);

// A VGA with its BIOS and, for the user driver's file, a stand-in for the
// three DOS calls that read it (open, read, close).
struct GraphRig {
    explicit GraphRig(bool vga256) : card(m, profile), vb(m, card, profile), g(m, kScratch) {
        vb.install();
        m.registerRoutine(kDos, [this](vt::Regs& r) {
            if (r.ah() == 0x3F) {
                const auto file = vga256DriverFile();
                m.mem().write(vt::FarPtr(r.ds, r.dx), file);
                r.ax = uint16_t(file.size());
            } else {
                r.ax = 5;
            }
            r.setCf(false);
        });
        m.setVector(0x21, kDos);
        g.initGraph(vga256 ? g.installUserDriver("VGA256") : kVga, vga256 ? 0 : kVgaHi);
    }
    vt::Machine m;
    vt::MachineProfile profile;
    vt::VideoCard card;
    vt::VideoBios vb;
    Graph g;
};

bool opened(benchmark::State& state, GraphRig& rig) {
    if (rig.g.graphResult() == grOk) return true;
    state.SkipWithError("the graphics library did not open");
    return false;
}

// Arg: 0 = 640x480x16, 1 = 320x200x256.
void GraphFullScreenBar(benchmark::State& state) {
    GraphRig rig(state.range(0) == 1);
    if (!opened(state, rig)) return;
    int colour = 1;
    for (auto _ : state) {
        rig.g.setFillStyle(SolidFill, colour);
        rig.g.bar(0, 0, rig.g.getMaxX(), rig.g.getMaxY());
        colour = colour % 15 + 1;
    }
}
BENCHMARK(GraphFullScreenBar)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Args: driver (as above), font (0 bitmap, 2 small, 4 gothic); the text is
// cut to about 100 pixels.
void GraphTextLine(benchmark::State& state) {
    GraphRig rig(state.range(0) == 1);
    if (!opened(state, rig)) return;
    rig.g.setTextStyle(int(state.range(1)), HorizDir, 4);
    if (state.range(1) == DefaultFont) rig.g.setTextStyle(DefaultFont, HorizDir, 1);
    std::string text = "The quick brown fox jumps over the lazy dog";
    while (text.size() > 1 && rig.g.textWidth(text) > 100) text.pop_back();
    for (auto _ : state) rig.g.outTextXY(10, 50, text);
    state.counters["pixels_wide"] = rig.g.textWidth(text);
}
BENCHMARK(GraphTextLine)
    ->Args({0, DefaultFont})->Args({0, SmallFont})->Args({0, GothicFont})
    ->Args({1, DefaultFont})->Args({1, SmallFont})->Args({1, GothicFont})
    ->Unit(benchmark::kMicrosecond);

// A 64x64 block put with copy at an x that is not a multiple of 8.
void GraphPutImage64(benchmark::State& state) {
    GraphRig rig(state.range(0) == 1);
    if (!opened(state, rig)) return;
    for (int i = 0; i < 64; ++i) {
        rig.g.setColor(i % 15 + 1);
        rig.g.line(0, i, 63, 63 - i);
    }
    rig.g.getImage(0, 0, 63, 63, kBlock);
    for (auto _ : state) rig.g.putImage(101, 37, kBlock, CopyPut);
}
BENCHMARK(GraphPutImage64)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A VGA with its BIOS in mode 4, set up by the CGA unit.
struct CgaRig {
    CgaRig() : card(m, profile), vb(m, card, profile), console(m), cga(m, console) {
        vb.install();
        cga.CgaInit();
    }
    vt::Machine m;
    vt::MachineProfile profile;
    vt::VideoCard card;
    vt::VideoBios vb;
    vt::Console console;
    Cga cga;
};

void CgaFullWindowFill(benchmark::State& state) {
    CgaRig rig;
    int16_t colour = 1;
    for (auto _ : state) {
        rig.cga.CgaFillWindow(colour);
        colour = int16_t(colour % 3 + 1);
    }
}
BENCHMARK(CgaFullWindowFill)->Unit(benchmark::kMicrosecond);

// Corner to corner: 320 points.
void CgaLineAcrossTheScreen(benchmark::State& state) {
    CgaRig rig;
    int16_t colour = 1;
    for (auto _ : state) {
        rig.cga.CgaLine(0, 0, 319, 199, colour);
        colour = int16_t(colour % 3 + 1);
    }
}
BENCHMARK(CgaLineAcrossTheScreen)->Unit(benchmark::kMicrosecond);

// The 113x33 block under the timeout prompt, taken and put back; Arg: its
// left edge (112 starts a byte, 113 does not).
void CgaBlockSaveRestore(benchmark::State& state) {
    CgaRig rig;
    for (int i = 0; i < 200; ++i) rig.cga.CgaLine(0, int16_t(i), 319, int16_t(199 - i), int16_t(i % 3 + 1));
    const auto x = int16_t(state.range(0));
    for (auto _ : state) {
        rig.cga.CgaGetBlock(kBlock, x, 96, int16_t(x + 112), 128);
        rig.cga.CgaPutBlock(kBlock, x, 128);
    }
}
BENCHMARK(CgaBlockSaveRestore)->Arg(112)->Arg(113)->Unit(benchmark::kMicrosecond);

}  // namespace
