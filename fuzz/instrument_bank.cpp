// VTSHOW's instrument bank (.BNK): the whole reader, then what the sound
// unit does with each instrument it found.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "demo/framework/sound/instrument_bank.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt::vtshow;
    InstrumentList list;
    loadBank(std::span<const uint8_t>(data, size), list);
    VT_FUZZ_CHECK(std::is_sorted(list.begin(), list.end(), [](const Instrument& a, const Instrument& b) { return a.name < b.name; }),
                  "the instrument list out of order");
    for (size_t i = 1; i < list.size(); ++i) VT_FUZZ_CHECK(list[i - 1].name != list[i].name, "an instrument listed twice");
    for (const Instrument& in : list) {
        VT_FUZZ_CHECK(findInstrument(list, in.name) != nullptr, "a listed instrument not found");
        registerImage(in);
    }
    return 0;
}
