// VTSHOW's voice files (.VOC): the sound data block its effects play.
#include <cstddef>
#include <cstdint>
#include <span>

#include "demo/framework/sound/voice_file.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vt::vtshow;
    std::span<const uint8_t> file(data, size);
    auto voice = voiceSamples(file);
    if (!voice) return 0;
    VT_FUZZ_CHECK(!voice->samples.empty() && voice->samples.size() <= 0xFFFF, "a block one DMA transfer cannot move");
    VT_FUZZ_CHECK(voice->samples.data() >= file.data() &&
                      voice->samples.data() + voice->samples.size() <= file.data() + file.size(),
                  "samples outside the file");
    unsigned sum = 0;
    for (uint8_t s : voice->samples) sum += s;  // every sample is read, as the effect's copy does
    (void)sum;
    return 0;
}
