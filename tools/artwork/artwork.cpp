/*
 * Turns table rows into file bytes. drawArtwork checks each row's kind against its mode and runs
 * its draw on a fresh ArtPc. Inside the same guest program, it then captures the screen with
 * capturePicture or packs the grabbed blocks with imageFile. capturePicture fills the header
 * through BIOS video calls and then appends the memory areas that dataBlocks lists for that
 * header. blockBytes is the single size rule, used both by imageFile when writing and by
 * imageBlocks when splitting a file again.
 */
#include "tools/artwork/artwork.h"

#include <cstring>

#include "lib/picture/picture_header.h"
#include "platform/hw/bios_data.h"
#include "platform/hw/vga.h"

namespace vt::artwork {

namespace {

// The adapter class passed to dataBlocks when listing what follows a picture's header.
constexpr int kVgaAdapterClass = 4;
constexpr int kMaxImages = 100;
// Each block opens with three 16-bit words, the first two being the size words.
constexpr uint16_t kBlockHeaderBytes = 6;

// Issues INT 10h with AX, BX and CX as given and the buffer in ES:DX, and returns the registers as
// the BIOS leaves them.
Regs video(Guest& g, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, FarPtr buffer = {}) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.es = buffer.seg;
    r.dx = buffer.off;
    g.intr(0x10, r);
    return r;
}

void selectReadPlane(Guest& g, uint8_t plane) {
    g.out8(vga::kGcIndex, vga::gc::kReadMapSelect);
    g.out8(vga::kGcData, plane);
}

// Little-endian: the bytes 0x09, 0x00 give 9.
uint16_t word(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

}  // namespace

std::vector<uint8_t> capturePicture(ArtScreen& s) {
    using namespace picture;
    Guest& g = s.guest;
    PictureHeader h;
    auto& b = h.bytes();
    std::memcpy(&b[kMagic], "VTPICT", 6);
    h.setWord(kVersion, 1);
    b[kMode] = s.mode;
    if (s.mode == kMode640x480x16) {
        b[kPlanes] = 4;
        // The palette registers and the overscan as the screen has them,
        // and the DAC colour each palette register names (the paging bit
        // clear: ShowPicture loads them the same way back).
        video(g, 0x1009, 0, 0, s.staging);
        // Function 1009h stores the 17 palette bytes, the 16 registers and the overscan, at
        // staging.
        for (uint16_t i = 0; i < kPaletteBytes; ++i) b[kPalette + i] = g.mem().rd8(s.staging + i);
        for (int i = 0; i < 16; ++i) {
            // Function 1015h reads the DAC register named in BX, returning red in DH, green in CH
            // and blue in CL. For example, palette register 6 holding 0x14 makes DAC 20 the colour
            // stored for slot 6.
            const Regs dac = video(g, 0x1015, b[kPalette + size_t(i)]);
            b[kDac + 3 * size_t(i)] = dac.dh();
            b[kDac + 3 * size_t(i) + 1] = dac.ch();
            b[kDac + 3 * size_t(i) + 2] = dac.cl();
        }
    } else if (s.mode == kMode320x200x4) {
        // Background, intensity and palette as the BIOS keeps the CGA's
        // colour select.
        b[kCgaColorSelect] = g.mem().rd8(bda::at(bda::kPalette));
    }
    std::vector<uint8_t> file(b.begin(), b.end());
    // An empty optional from dataBlocks adds nothing, leaving the file as the bare header.
    for (const DataBlock& block : dataBlocks(h, kVgaAdapterClass).value_or(std::vector<DataBlock>{})) {
        std::vector<uint8_t> bytes;
        if (block.dac) {
            // Function 1017h with BX 0 and CX 256 reads every DAC register into staging.
            video(g, 0x1017, 0, 256, s.staging);
            bytes = g.mem().read(s.staging, kDacTableBytes);
        } else {
            // A planar block picks its plane before reading the segment; the others read directly.
            if (block.plane) selectReadPlane(g, *block.plane);
            bytes = g.mem().read(FarPtr(block.segment, 0), block.bytes);
        }
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    if (s.mode == kMode640x480x16) selectReadPlane(g, 0);
    return file;
}

std::optional<BlockLayout> layoutOf(uint8_t mode) {
    if (mode == kMode640x480x16) return BlockLayout::Planar16;
    if (mode == kMode320x200x256) return BlockLayout::Packed256;
    return std::nullopt;
}

uint32_t blockBytes(BlockLayout layout, uint16_t w, uint16_t h) {
    // For a 10 x 4 block the header holds 9 and 3, so 6 + (3 + 1) * 4 planes * ((9 + 8) / 8 = 2) =
    // 38 bytes. In Packed256, a 12 x 3 block gives 6 + 36 = 42.
    if (layout == BlockLayout::Planar16) return kBlockHeaderBytes + (uint32_t(h) + 1) * 4u * ((uint32_t(w) + 8) / 8);
    return kBlockHeaderBytes + uint32_t(h) * w;
}

std::optional<std::vector<uint8_t>> imageFile(const std::vector<std::vector<uint8_t>>& blocks, BlockLayout layout,
                                              std::string& error) {
    // The single count byte allows 1 to 100 blocks.
    if (blocks.empty() || blocks.size() > kMaxImages) {
        error = std::to_string(blocks.size()) + " images: a file holds 1 to 100";
        return std::nullopt;
    }
    std::vector<uint8_t> file{uint8_t(blocks.size())};
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& b = blocks[i];
        // The first test keeps word from reading past a short block; each block must then be
        // exactly the size its own header words imply.
        if (b.size() < kBlockHeaderBytes || b.size() != blockBytes(layout, word(b, 0), word(b, 2))) {
            error = "image " + std::to_string(i + 1) + " is not a block of its screen";
            return std::nullopt;
        }
        file.insert(file.end(), b.begin(), b.end());
    }
    return file;
}

std::optional<std::vector<std::vector<uint8_t>>> imageBlocks(const std::vector<uint8_t>& file, BlockLayout layout) {
    if (file.empty()) return std::nullopt;
    std::vector<std::vector<uint8_t>> blocks;
    size_t at = 1;
    // file[0] is the block count; each step checks that the header and then the whole block lie
    // inside the file.
    for (int i = 0; i < file[0]; ++i) {
        if (at + kBlockHeaderBytes > file.size()) return std::nullopt;
        const uint32_t n = blockBytes(layout, word(file, at), word(file, at + 2));
        if (at + n > file.size()) return std::nullopt;
        blocks.emplace_back(file.begin() + long(at), file.begin() + long(at + n));
        at += n;
    }
    // Trailing bytes reject the file; a lone count byte of 0 yields no blocks.
    if (at != file.size()) return std::nullopt;
    return blocks;
}

std::optional<std::vector<DrawnFile>> drawArtwork(std::span<const ArtFile> table, std::string& error) {
    std::vector<DrawnFile> files;
    for (const ArtFile& row : table) {
        const auto layout = layoutOf(row.mode);
        const bool cga = row.mode == kMode320x200x4;
        const char* what = row.kind == ArtKind::Picture ? "picture" : row.kind == ArtKind::ImageSet ? "image set" : "CGA block";
        // Pictures need mode 4 or a block layout, image sets a layout, and CGA blocks mode 4. An
        // image set in mode 4, for example, is refused before any PC is built.
        if (!(row.kind == ArtKind::Picture ? cga || layout : row.kind == ArtKind::ImageSet ? layout.has_value() : cga)) {
            error = row.name + ": no " + what + " in mode " + std::to_string(row.mode);
            return std::nullopt;
        }
        // Each row gets its own PC and temporary drive, so no row sees another's screen.
        ArtPc pc;
        DrawnFile file{row.name, {}, row.builtIn};
        std::string why;
        // The capture runs inside the callback because the screen exists only while the program
        // runs; why carries a capture error out.
        std::string e = pc.run(row.mode, [&](ArtScreen& s) {
            row.draw(s);
            if (row.kind == ArtKind::Picture) {
                file.bytes = capturePicture(s);
            } else if (row.kind == ArtKind::CgaBlock) {
                if (s.blocks.size() == 1)
                    file.bytes = s.blocks.front();
                else
                    why = std::to_string(s.blocks.size()) + " blocks grabbed: a CGA block is one";
            } else if (auto bytes = imageFile(s.blocks, *layout, why)) {
                file.bytes = std::move(*bytes);
            }
        });
        // A PC error takes precedence over a capture error.
        if (e.empty()) e = why;
        if (!e.empty()) {
            error = row.name + ": " + e;
            return std::nullopt;
        }
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace vt::artwork
