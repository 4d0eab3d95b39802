/*
 * Reads the one sound data block right after the voice header. It returns a view of the samples
 * inside the file's bytes, with their time constant.
 */
#include "demo/framework/sound/voice_file.h"

#include "demo/framework/sound/sound_formats.h"

namespace vt::vtshow {

std::optional<VoiceSamples> voiceSamples(std::span<const uint8_t> file) {
    constexpr size_t kAt = voc::kHeaderSize;
    if (file.size() < kAt + voc::kBlockHeaderSize + voc::kSoundDataPrefix || file[kAt] != voc::kSoundData)
        return std::nullopt;
    uint32_t length = file[kAt + 1] | file[kAt + 2] << 8 | uint32_t(file[kAt + 3]) << 16;
    size_t first = kAt + voc::kBlockHeaderSize + voc::kSoundDataPrefix;
    // The length includes the two prefix bytes, so 302 means 300 samples from offset 20h. The
    // first test keeps the subtractions after it from wrapping.
    if (length < voc::kSoundDataPrefix + 1 || length - voc::kSoundDataPrefix > file.size() - first ||
        length - voc::kSoundDataPrefix > 0xFFFF)
        return std::nullopt;
    return VoiceSamples{file.subspan(first, length - voc::kSoundDataPrefix), file[kAt + voc::kBlockHeaderSize]};
}

}  // namespace vt::vtshow
