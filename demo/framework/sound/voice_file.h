// Reading a Creative Voice File (.VOC) as VTSHOW plays its effects: the
// sound data block that follows the header, 8-bit samples at one time
// constant.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vt::vtshow {

struct VoiceSamples {
    std::span<const uint8_t> samples;  // inside the file's bytes
    uint8_t timeConstant = 0;
};

// The samples of the sound data block at offset 1Ah: nothing when the
// file is shorter than that block's header, the block is of another type,
// holds no sample, claims more bytes than the file has, or more than one
// DMA transfer moves (64K).
std::optional<VoiceSamples> voiceSamples(std::span<const uint8_t> file);

}  // namespace vt::vtshow
