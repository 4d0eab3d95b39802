// The picture file (.PIC): a 128-byte header followed by the video memory
// of one BIOS video mode. This unit knows the header's fields and, for each
// mode, which blocks of data follow it and where they go; showing a picture
// is show_picture.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lib/textvideo/vbe.h"

namespace vt::picture {

inline constexpr uint16_t kHeaderBytes = 128;

// Header field offsets.
inline constexpr uint16_t kMagic = 0;          // 6 bytes "VTPICT"
inline constexpr uint16_t kVersion = 6;        // word, 1
inline constexpr uint16_t kMode = 8;           // BIOS video mode 0-19, 255 for VESA
inline constexpr uint16_t kPlanes = 9;         // bit planes stored (modes 16, 17, 18)
inline constexpr uint16_t kCursorPos = 10;     // low byte column, high byte row
inline constexpr uint16_t kCursorShape = 12;   // low byte end line, high byte start line
inline constexpr uint16_t kCgaColorSelect = 14;
inline constexpr uint16_t kPalette = 15;       // 16 palette registers, then the overscan at 31
inline constexpr uint16_t kPaletteBytes = 17;
inline constexpr uint16_t kTextRows = 32;      // word (modes 2 and 3)
inline constexpr uint16_t kTextColumns = 34;   // word (modes 2 and 3)
inline constexpr uint16_t kDac = 38;           // 16 colours, red, green, blue (0-63)
inline constexpr uint16_t kDacBytes = 48;
inline constexpr uint16_t kCgaModeControl = 86;
inline constexpr uint16_t kDacPaging = 87;     // bit 0: the 16 colours are DAC registers 0-15
inline constexpr uint16_t kVesaMode = 88;      // word (mode 255)

inline constexpr uint8_t kVesaPicture = 255;

// The 256 DAC colours (red, green, blue) before the pixels of mode 13h and
// of the packed VESA modes.
inline constexpr uint16_t kDacTableBytes = 768;

// The bytes of the largest block the picture format has at the text and
// CGA segments: what fits between the segment and the end of the video
// window, so no header can make a picture write past it.
inline constexpr uint32_t kTextWindowBytes = 0x8000;

// One header, as read from a file.
class PictureHeader {
public:
    PictureHeader() = default;
    explicit PictureHeader(std::span<const uint8_t, kHeaderBytes> bytes);

    const std::array<uint8_t, kHeaderBytes>& bytes() const { return bytes_; }
    std::array<uint8_t, kHeaderBytes>& bytes() { return bytes_; }

    // "VTPICT", version 1.
    bool hasMagic() const;
    uint16_t version() const { return word(kVersion); }
    uint8_t mode() const { return bytes_[kMode]; }
    uint8_t planes() const { return bytes_[kPlanes]; }
    uint16_t cursorPosition() const { return word(kCursorPos); }
    uint16_t cursorShape() const { return word(kCursorShape); }
    uint8_t cgaColorSelect() const { return bytes_[kCgaColorSelect]; }
    uint8_t cgaModeControl() const { return bytes_[kCgaModeControl]; }
    uint16_t textRows() const { return word(kTextRows); }
    uint16_t textColumns() const { return word(kTextColumns); }
    bool dacPaged() const { return bytes_[kDacPaging] & 1; }
    // True when the 16 DAC colours are all zero (the picture keeps the
    // mode's own colours).
    bool dacEmpty() const;
    uint16_t vesaMode() const { return word(kVesaMode); }

    uint16_t word(uint16_t off) const { return uint16_t(bytes_[off] | (bytes_[off + 1u] << 8)); }
    void setWord(uint16_t off, uint16_t v) {
        bytes_[off] = uint8_t(v);
        bytes_[off + 1u] = uint8_t(v >> 8);
    }

private:
    std::array<uint8_t, kHeaderBytes> bytes_{};
};

// One block of picture data: `bytes` read to offset 0 of `segment`, with the
// sequencer's map mask selecting `plane` when it is set.
struct DataBlock {
    uint16_t segment = 0;
    uint32_t bytes = 0;
    std::optional<uint8_t> plane;
    // Mode 19's 256 DAC colours, loaded into the DAC rather than video memory.
    bool dac = false;
};

// The blocks that follow the header, in file order, for modes 0-19 on an
// adapter of class `adapterClass` (mode 7 uses B000h on classes 0 and 1).
// Nothing (no value) for a header whose data cannot be shown safely: an
// unknown mode, a VESA picture, a plane count outside 1-4, or text
// geometry that is empty or larger than the text window.
std::optional<std::vector<DataBlock>> dataBlocks(const PictureHeader& header, int adapterClass);

// Bytes of data after the header (the sum of dataBlocks), or nothing.
std::optional<uint32_t> dataBytes(const PictureHeader& header, int adapterClass);

// A VESA picture (mode 255) in the mode `info` describes: the screen's size
// in KB, XResolution × YResolution × BitsPerPixel ÷ 8192, for the planar,
// packed and direct-colour memory models, 0 for the others.
uint32_t vesaSizeKb(const VbeModeInfo& info);
// Bytes of data after the header: four planes of ⌈size ÷ 4⌉ KB (planar),
// 768 DAC bytes and size KB (packed), size KB (direct colour); nothing for
// another memory model.
std::optional<uint32_t> vesaDataBytes(const VbeModeInfo& info);

}  // namespace vt::picture
