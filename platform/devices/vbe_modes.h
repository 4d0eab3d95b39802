// The extended (VESA) modes 100h-11Bh the adapter's extension registers can
// show: resolution, bits per pixel and the memory model. The card sizes its
// memory for the modes the profile offers; the VBE BIOS describes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vt {

enum class VbeModel : uint8_t { Text = 0, Planar = 3, Packed = 4, Direct = 6 };

struct VbeModeGeometry {
    uint16_t number = 0;
    uint16_t width = 0, height = 0;  // pixels, or character cells for text
    uint8_t bitsPerPixel = 0;
    VbeModel model = VbeModel::Packed;
    uint8_t charHeight = 16;  // text: the font's height (8 or 16)

    bool text() const { return model == VbeModel::Text; }
    // Bytes of one scan line as the program addresses it (one plane in the
    // planar modes, two bytes a cell in text).
    uint32_t bytesPerLine() const {
        if (text()) return uint32_t(width) * 2;
        if (model == VbeModel::Planar) return width / 8u;
        return uint32_t(width) * ((bitsPerPixel + 7u) / 8u);
    }
    // Video memory the mode uses, all planes together.
    uint32_t memoryBytes() const {
        if (text()) return 0x8000;
        return bytesPerLine() * height * (model == VbeModel::Planar ? 4u : 1u);
    }
};

inline constexpr std::array<VbeModeGeometry, 28> kVbeModes{{
    {0x100, 640, 400, 8, VbeModel::Packed, 16},   {0x101, 640, 480, 8, VbeModel::Packed, 16},
    {0x102, 800, 600, 4, VbeModel::Planar, 16},   {0x103, 800, 600, 8, VbeModel::Packed, 16},
    {0x104, 1024, 768, 4, VbeModel::Planar, 16},  {0x105, 1024, 768, 8, VbeModel::Packed, 16},
    {0x106, 1280, 1024, 4, VbeModel::Planar, 16}, {0x107, 1280, 1024, 8, VbeModel::Packed, 16},
    {0x108, 80, 60, 4, VbeModel::Text, 8},        {0x109, 132, 25, 4, VbeModel::Text, 16},
    {0x10A, 132, 43, 4, VbeModel::Text, 8},       {0x10B, 132, 50, 4, VbeModel::Text, 8},
    {0x10C, 132, 60, 4, VbeModel::Text, 8},       {0x10D, 320, 200, 15, VbeModel::Direct, 8},
    {0x10E, 320, 200, 16, VbeModel::Direct, 8},   {0x10F, 320, 200, 24, VbeModel::Direct, 8},
    {0x110, 640, 480, 15, VbeModel::Direct, 16},  {0x111, 640, 480, 16, VbeModel::Direct, 16},
    {0x112, 640, 480, 24, VbeModel::Direct, 16},  {0x113, 800, 600, 15, VbeModel::Direct, 16},
    {0x114, 800, 600, 16, VbeModel::Direct, 16},  {0x115, 800, 600, 24, VbeModel::Direct, 16},
    {0x116, 1024, 768, 15, VbeModel::Direct, 16}, {0x117, 1024, 768, 16, VbeModel::Direct, 16},
    {0x118, 1024, 768, 24, VbeModel::Direct, 16}, {0x119, 1280, 1024, 15, VbeModel::Direct, 16},
    {0x11A, 1280, 1024, 16, VbeModel::Direct, 16}, {0x11B, 1280, 1024, 24, VbeModel::Direct, 16},
}};

inline std::optional<VbeModeGeometry> findVbeMode(uint16_t number) {
    for (const auto& m : kVbeModes)
        if (m.number == number) return m;
    return std::nullopt;
}

// Memory a card needs for `modes` (at least the VGA's 256 KiB), rounded up
// to a power of two as memory chips come.
inline uint32_t vbeMemoryBytes(std::span<const uint16_t> modes) {
    uint32_t need = 0x40000;
    for (uint16_t n : modes)
        if (auto m = findVbeMode(n); m && m->memoryBytes() > need) need = m->memoryBytes();
    uint32_t size = 0x40000;
    while (size < need) size *= 2;
    return size;
}

}  // namespace vt
