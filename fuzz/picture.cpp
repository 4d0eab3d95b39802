// The picture file (.PIC) reader, every mode the header can name: the file
// shown on a booted VGA PC as TAPSTER and VTSHOW show it (the DAC loaded or
// not, the data staged through the heap or not, as the input's first byte
// picks). A picture refused leaves the video mode as it was.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/fuzz_pc.h"
#include "platform/hw/bios_data.h"
#include "lib/picture/show_picture.h"
#include "lib/runtime/dos_calls.h"

namespace {

using namespace vt;

constexpr uint16_t kDataParas = (DosCalls::kScratchBytes + picture::PictureShow::kScratchBytes) / 16 + 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzPc pc({}, kDataParas);
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    pc.write("FUZZ.PIC", std::span<const uint8_t>(data + 1, size - 1));
    std::optional<picture::ShowResult> result;
    uint8_t modeBefore = 0, modeAfter = 0;
    auto outcome = pc.run(
        [&](Machine& m, Process& p) {
            DosCalls dos(m, p.data);
            picture::PictureShow show(m, dos, p.data + DosCalls::kScratchBytes);
            picture::ShowOptions options;
            options.loadDac = pick & 1;
            if (pick & 2) options.stagingHeap = &p.heap;
            // Every input starts in text mode 3, as the PC boots.
            if (m.mem().rd8(bda::at(bda::kVideoMode)) != 3) {
                Regs r;
                r.ax = 0x0003;
                m.intr(0x10, r);
            }
            modeBefore = m.mem().rd8(bda::at(bda::kVideoMode));
            result = show.showFile("C:\\FUZZ.PIC", options);
            modeAfter = m.mem().rd8(bda::at(bda::kVideoMode));
        },
        60 * kSecond);
    VT_FUZZ_CHECK(outcome == fuzz::FuzzPc::Outcome::Done, "showing a picture did not end");
    VT_FUZZ_CHECK(result.has_value(), "the picture file did not open");
    if (*result != picture::ShowResult::Shown) VT_FUZZ_CHECK(modeAfter == modeBefore, "a refused picture changed the mode");
    return 0;
}
