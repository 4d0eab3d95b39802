// VTALIGN's calibration file (VTPOINTS.CAL): the merge of a run's ranges
// into the old file, and the start-up reading that keeps one range per
// mode. What the merge writes reads back to itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "calib/calibration_file.h"
#include "fuzz/support/fuzz_input.h"
#include "lib/calibfile/mode_slots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt;
    using namespace vt::vtalign;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // A run that calibrated modes 3 and 18 (and found nothing in mode 19).
    const std::array<CatalogueRange, 3> entries{{{3, {10, 4000, 20, 3900, 1, 255}},
                                                 {18, {-32768, 32767, 0, 0, 5, -1}},
                                                 {19, {0, 0, 0, 0, 0, 0}}}};
    int error = 0;
    std::string merged = mergeCalibration(text, entries, error);
    if (error == 0) {
        int again = 0;
        std::string remerged = mergeCalibration(merged, entries, again);
        VT_FUZZ_CHECK(again == 0, "a merged file does not read back");
        VT_FUZZ_CHECK(remerged == merged, "merging the same ranges again changed the file");
    }

    const std::array<uint16_t, 4> modes{3, 7, 18, 19};
    std::array<calibfile::Range, 4> slots{};
    calibfile::readModeSlots(text, modes, slots);

    calibfile::IntegerReader reader(text);
    for (int i = 0; i < 4096 && !reader.strictEnd() && !reader.error(); ++i) {
        reader.next();
        if (i % 7 == 6) reader.skipLine();
    }
    return 0;
}
