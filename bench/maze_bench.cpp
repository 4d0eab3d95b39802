// The maze's check of a long move (goal: under 1 ms of host time): the
// straight walk down the first column of the drawn maze, 228 pixels over
// the first bridge in 76 steps of 3, each step's on-path test two pixels
// read through the graphics library from the 640x480x16 screen, as the
// section reads them.
#include <benchmark/benchmark.h>

#include <cstring>

#include "demo/sections/maze/maze_layout.h"
#include "demo/sections/maze/maze_rules.h"
#include "lib/graphics/graph.h"
#include "platform/bios/video_bios.h"
#include "platform/hw/vga.h"
#include "platform/machine/machine.h"
#include "tools/artwork/artwork_files.h"

namespace {

using namespace vt::vtshow::maze;

constexpr vt::FarPtr kScratch(0x3000, 0);
constexpr size_t kHeader = 128, kPlaneBytes = 38400;

// A VGA with its BIOS, the library open at 640x480x16 and MAZE.PIC's planes
// in video memory.
struct MazeScreenRig : WalkEvents {
    MazeScreenRig() : card(m, profile), vb(m, card, profile), g(m, kScratch) {
        vb.install();
        g.initGraph(vt::graphics::kVga, vt::graphics::kVgaHi);
        for (const vt::vtshow::DataFile& f : vt::vtshow::artworkFiles())
            if (std::strcmp(f.name, "MAZE.PIC") == 0 && f.bytes.size() == kHeader + 4 * kPlaneBytes) {
                for (uint8_t p = 0; p < 4; ++p) {
                    m.out8(vt::vga::kSeqIndex, vt::vga::seq::kMapMask);
                    m.out8(vt::vga::kSeqData, uint8_t(1u << p));
                    m.mem().write(vt::FarPtr(0xA000, 0),
                                  std::vector<uint8_t>(f.bytes.begin() + long(kHeader + p * kPlaneBytes),
                                                       f.bytes.begin() + long(kHeader + (p + 1) * kPlaneBytes)));
                }
                m.out8(vt::vga::kSeqIndex, vt::vga::seq::kMapMask);
                m.out8(vt::vga::kSeqData, vt::vga::kAllPlanes);
                drawn = true;
            }
    }
    int colourAt(int x, int y) override { return g.getPixel(x, y); }
    void ClockStarted() override {}
    void FootstepSound(int, bool) override {}
    void PutFootprint(int, Point) override { ++prints; }
    void Finished() override {}

    vt::Machine m;
    vt::MachineProfile profile;
    vt::VideoCard card;
    vt::VideoBios vb;
    vt::graphics::Graph g;
    bool drawn = false;
    int prints = 0;
};

void MazeStraightWalkOfALongMove(benchmark::State& state) {
    MazeScreenRig rig;
    if (!rig.drawn || rig.g.graphResult() != vt::graphics::grOk) {
        state.SkipWithError("the maze's picture could not be put on the screen");
        return;
    }
    MazeWalk walk(rig);
    for (auto _ : state) {
        walk.Reset({35, 183});
        if (walk.Touch({35, 411}, kPathKind) != MazeWalk::Move::Accepted) {
            state.SkipWithError("the long move down the first column was refused");
            return;
        }
    }
    state.counters["prints_per_move"] = double(rig.prints) / double(state.iterations());
}
BENCHMARK(MazeStraightWalkOfALongMove)->Unit(benchmark::kMicrosecond);

}  // namespace
