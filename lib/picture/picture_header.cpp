/*
 * Reads the fields of a picture header and works out, for each BIOS mode, which blocks of data
 * follow it, in what order and where each goes. dataBlocks is the one source of that layout, and
 * dataBytes only sums it, so a header refused there has no size either. The VESA functions size
 * the data from the mode's resolution and memory model instead of from the header.
 */
#include "lib/picture/picture_header.h"

#include <algorithm>
#include <cstring>

namespace vt::picture {

namespace {

constexpr char kMagicText[] = "VTPICT";

constexpr uint16_t kTextSegment = 0xB800;
constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kGraphicsSegment = 0xA000;

// Adds one block per listed plane. Mode 15 and the two-plane case of mode 16 list only planes 0
// and 2.
void addPlanes(std::vector<DataBlock>& blocks, std::initializer_list<uint8_t> planes, uint32_t bytes) {
    for (uint8_t p : planes) blocks.push_back({kGraphicsSegment, bytes, p, false});
}

// Planes 0 to n - 1; nothing for a count the adapter does not have.
bool addPlaneRun(std::vector<DataBlock>& blocks, uint8_t count, uint32_t bytes) {
    // A count of 0 or above 4 adds no blocks and returns false, so the caller refuses the header.
    if (count < 1 || count > 4) return false;
    for (uint8_t p = 0; p < count; ++p) blocks.push_back({kGraphicsSegment, bytes, p, false});
    return true;
}

}  // namespace

PictureHeader::PictureHeader(std::span<const uint8_t, kHeaderBytes> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

bool PictureHeader::hasMagic() const {
    // The six magic bytes and version 1 must both match; any other version fails.
    return std::memcmp(bytes_.data() + kMagic, kMagicText, 6) == 0 && version() == 1;
}

bool PictureHeader::dacEmpty() const {
    return std::all_of(bytes_.begin() + kDac, bytes_.begin() + kDac + kDacBytes, [](uint8_t b) { return b == 0; });
}

std::optional<std::vector<DataBlock>> dataBlocks(const PictureHeader& h, int adapterClass) {
    std::vector<DataBlock> blocks;
    switch (h.mode()) {
        case 0:
        case 1: blocks.push_back({kTextSegment, 2000, {}, false}); break;
        case 2:
        case 3: {
            // Taken whole: no header's rows and columns wrap to a size that fits.
            const uint64_t bytes = uint64_t(h.textRows()) * h.textColumns() * 2;
            if (bytes == 0 || bytes > kTextWindowBytes) return std::nullopt;
            blocks.push_back({kTextSegment, uint32_t(bytes), {}, false});
            break;
        }
        case 4:
        case 5:
        case 6: blocks.push_back({kTextSegment, 16192, {}, false}); break;
        case 7:
            // Adapter class 0 or 1 takes B000h, and any higher class takes B800h.
            blocks.push_back({adapterClass <= 1 ? kMonoSegment : kTextSegment, 0x0FA0, {}, false});
            break;
        case 8: blocks.push_back({kMonoSegment, 32768, {}, false}); break;
        case 13: addPlanes(blocks, {0, 1, 2, 3}, 8000); break;
        case 14: addPlanes(blocks, {0, 1, 2, 3}, 16192); break;
        case 15: addPlanes(blocks, {0, 2}, 28000); break;
        case 16:
            // Two planes mean planes 0 and 2, as in mode 15. Any other count from 1 to 4 means
            // planes 0 upward.
            if (h.planes() == 2)
                addPlanes(blocks, {0, 2}, 28000);
            else if (!addPlaneRun(blocks, h.planes(), 28000))
                return std::nullopt;
            break;
        case 17:
        case 18:
            if (!addPlaneRun(blocks, h.planes(), 38400)) return std::nullopt;
            break;
        case 19:
            // The DAC block has no segment and comes before the pixels in the file.
            blocks.push_back({0, kDacTableBytes, {}, true});
            blocks.push_back({kGraphicsSegment, 64000, {}, false});
            break;
        default: return std::nullopt;
    }
    return blocks;
}

std::optional<uint32_t> dataBytes(const PictureHeader& header, int adapterClass) {
    auto blocks = dataBlocks(header, adapterClass);
    if (!blocks) return std::nullopt;
    uint32_t total = 0;
    for (auto& b : *blocks) total += b.bytes;
    return total;
}

uint32_t vesaSizeKb(const VbeModeInfo& info) {
    switch (info.MemoryModel) {
        case kModelPlanar:
        case kModelPacked:
        // Bits are divided by 8 and by 1024 in one step, dropping any remainder. For example, 640
        // x 480 at 4 bits gives 150 KB.
        case kModelDirect: return uint32_t(info.XResolution) * info.YResolution * info.BitsPerPixel / 8192;
        default: return 0;
    }
}

std::optional<uint32_t> vesaDataBytes(const VbeModeInfo& info) {
    const uint32_t size = vesaSizeKb(info);
    switch (info.MemoryModel) {
        // Planar data is four equal planes, each rounded up to whole KB. For example, 150 KB gives
        // 4 x 38 KB, which is 155648 bytes.
        case kModelPlanar: return 4 * ((size + 3) / 4) * 1024;
        case kModelPacked: return kDacTableBytes + size * 1024;
        case kModelDirect: return size * 1024;
        default: return std::nullopt;
    }
}

}  // namespace vt::picture
