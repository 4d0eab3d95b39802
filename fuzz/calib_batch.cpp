// VTALIGN's update of the boot batch file: the driver's line found and its
// calibration options rewritten, the rest copied. The first byte of the
// input picks the driver's interrupt, the swap and the range; a second
// update with the same range leaves the file as the first one wrote it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "calib/batch_update.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt;
    using namespace vt::vtalign;
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const uint16_t vector = (pick & 1) ? 0x65 : uint16_t(0x60 + (pick >> 4));
    const bool swap = pick & 2;
    const Range range = (pick & 4) ? Range{-32768, 32767, -1, 0, 1, 255} : Range{120, 3980, 150, 3940, 1, 255};

    bool matched = false;
    std::string once = rewriteBatchText(text, vector, range, swap, matched);
    if (matched) {
        bool again = false;
        std::string twice = rewriteBatchText(once, vector, range, swap, again);
        VT_FUZZ_CHECK(again, "the rewritten driver line is no longer the driver's line");
        VT_FUZZ_CHECK(twice == once, "a second update changed the file again");
    }
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        SplitLine split = SplitComment(line);
        VT_FUZZ_CHECK(split.line.size() + split.comment.size() == line.size(), "a comment split lost characters");
        std::string upper = matchText(line);
        VT_FUZZ_CHECK(upper.size() == line.size(), "the match text is not the line's length");
        std::string removed = line;
        RemoveOption(removed, upper, "-C");
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return 0;
}
