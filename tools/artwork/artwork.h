// The artwork generator's writers: a table of files (art_table.h) drawn on
// the virtual PC into the bytes of .PIC and .IMG files, a picture captured
// from the screen as ShowPicture puts it back, an image file from its
// blocks under the block rule of its screen. The drawing is deterministic:
// the same bytes every time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/artwork/art_table.h"

namespace vt::artwork {

// A file the table produced.
struct DrawnFile {
    std::string name;
    std::vector<uint8_t> bytes;
    bool builtIn = false;
};

// Draws every row, each on a PC of its own; nothing, with the row and the
// reason in `error`, when one cannot be drawn or written.
std::optional<std::vector<DrawnFile>> drawArtwork(std::span<const ArtFile> table, std::string& error);

// On the guest thread, after a drawing: the screen of `s.mode` (4, 18 or
// 19) as a picture file: the 128-byte header (the mode; in mode 18 four
// planes, the palette registers and the 16 DAC colours they name; in mode
// 4 the CGA colour select as the BIOS keeps it) and the video memory in the
// order ShowPicture reads it (mode 19: the 256 DAC colours first).
std::vector<uint8_t> capturePicture(ArtScreen& s);

// The two block rules of the graphics library's image blocks.
enum class BlockLayout {
    Planar16,   // the 16-colour driver: header width - 1, height - 1; four planes a row
    Packed256,  // VGA256: header width, height; a byte a pixel
};
// The layout of the blocks grabbed in mode 18 or 19.
std::optional<BlockLayout> layoutOf(uint8_t mode);
// The bytes of a block whose header words are `w` and `h`.
uint32_t blockBytes(BlockLayout layout, uint16_t w, uint16_t h);

// An image file: the count byte, then the blocks back to back; nothing,
// with the reason in `error`, for a count outside 1-100 or a block whose
// length is not what its header says under `layout`.
std::optional<std::vector<uint8_t>> imageFile(const std::vector<std::vector<uint8_t>>& blocks, BlockLayout layout,
                                              std::string& error);
// The blocks of an image file, in order (nothing when its length does not
// match what the blocks' headers say under `layout`).
std::optional<std::vector<std::vector<uint8_t>>> imageBlocks(const std::vector<uint8_t>& file, BlockLayout layout);

}  // namespace vt::artwork
