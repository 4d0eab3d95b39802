// The EGA/VGA driver's 16-colour planar surface (640x480 in the VGA's
// high-resolution mode): pixels are written through the graphics
// controller's set/reset, function and bit mask and the sequencer's map
// mask, and read plane by plane through the read map, as a program on a
// real adapter does.
#pragma once

#include <array>
#include <cstdint>

#include "lib/graphics/surface.h"
#include "platform/machine/guest.h"

namespace vt::graphics {

class PlanarSurface final : public Surface {
public:
    PlanarSurface(Guest& guest, int width, int height) : g_(guest), width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    int maxColor() const override { return 15; }

    void putPixel(int x, int y, uint8_t colour, PutOp op) override;
    uint8_t getPixel(int x, int y) override;
    void fillSpan(int y, int x1, int x2, uint8_t pattern, uint8_t fg, uint8_t bg) override;
    void readRow(int y, int x, std::span<uint8_t> out) override;
    void writeRow(int y, int x, std::span<const uint8_t> colours, PutOp op) override;
    void finish() override;

    // The header holds width - 1 and height - 1; each row holds plane 0, 1, 2 and 3 in turn, ceil(w / 8) bytes each,
    // the first pixel in bit 7.
    int imageHeaderBias() const override { return 1; }
    unsigned imageRowBytes(int w) const override { return 4u * unsigned((w + 7) / 8); }
    void packRow(std::span<const uint8_t> colours, std::span<uint8_t> row) const override;
    void unpackRow(std::span<const uint8_t> row, std::span<uint8_t> colours) const override;

private:
    // Graphics controller registers this surface uses, and the values the
    // BIOS leaves after a mode set.
    enum Reg : uint8_t { kSetReset, kEnableSetReset, kFunction, kReadMap, kMode, kBitMask, kMapMask, kRegs };
    void set(Reg r, uint8_t v);
    uint32_t at(int x, int y) const { return 0xA0000u + uint32_t(y) * uint32_t(width_ / 8) + uint32_t(x >> 3); }
    void spanPass(int y, int x1, int x2, uint8_t pattern, uint8_t colour);

    Guest& g_;
    int width_, height_;
    // What this surface last wrote to each register during the current
    // operation; -1 when unknown (another program or the BIOS may have
    // changed it since).
    std::array<int, kRegs> shadow_{-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace vt::graphics
