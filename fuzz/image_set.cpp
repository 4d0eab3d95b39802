// VTSHOW's image sets (.IMG): a file loaded into a set under the 16-colour
// driver or VGA256 (the input's first byte picks), each image put on the
// screen with its background saved and put back, then everything freed. A
// file the loader refuses ends the program with its fatal error, as VTSHOW
// does.
#include <cstddef>
#include <cstdint>

#include "demo/framework/common/fatal_error.h"
#include "demo/framework/images/image_sets.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_pc.h"
#include "lib/graphics/graph.h"
#include "lib/runtime/dos_calls.h"

namespace {

using namespace vt;
using graphics::Graph;

constexpr uint16_t kDataParas = (DosCalls::kScratchBytes + Graph::kScratchBytes) / 16 + 1;


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzPc pc({}, kDataParas);
    static bool driverWritten = [] {
        auto driver = graphics::vga256DriverFile();
        pc.write("VGA256", std::span<const uint8_t>(driver.data(), driver.size()));
        return true;
    }();
    (void)driverWritten;
    if (size < 1) return 0;
    const bool vga256 = data[0] & 1;
    pc.write("FUZZ.IMG", std::span<const uint8_t>(data + 1, size - 1));
    auto outcome = pc.run(
        [&](Machine& m, Process& p) {
            DosCalls dos(m, p.data);
            vtshow::FatalErrors fatal(m, dos);
            Graph graph(m, p.data + DosCalls::kScratchBytes);
            vtshow::ImageSets sets(m, dos, p.heap, fatal, graph);
            sets.Clear();
            fatal.setCleanup([&] {
                sets.FreeImages();
                if (graph.active()) graph.closeGraph();
            });
            if (vga256)
                graph.initGraph(graph.installUserDriver("VGA256"), 0);
            else
                graph.initGraph(graphics::kDetect, 0);
            if (graph.graphResult() != graphics::grOk) fuzz::fail("graphics did not open");
            sets.LoadImageSet("C:\\FUZZ.IMG", 1);
            const uint16_t count = sets.count(1);
            for (int i = 0; i <= count + 1; ++i) {
                sets.PutSetImage(10 * i, 5 * i, 1, i, 1 + i % 20);
                sets.PutSetImage(630, 470, 1, i, 0);
                sets.PutSetImage(-5, -5, 1, i, 0);
            }
            for (int slot = 0; slot <= 21; ++slot) sets.RestoreBackground(slot);
            sets.FreeImages();
            graph.closeGraph();
        },
        60 * kSecond);
    VT_FUZZ_CHECK(outcome != fuzz::FuzzPc::Outcome::TimeLimit, "loading an image set did not end");
    return 0;
}
