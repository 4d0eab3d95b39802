// The 256-colour surface of the user-installed "VGA256" driver: the VGA's
// mode 13h, one byte a pixel at A000h, 320 bytes a row.
#pragma once

#include "lib/graphics/surface.h"
#include "platform/machine/guest.h"

namespace vt::graphics {

class PackedSurface final : public Surface {
public:
    PackedSurface(Guest& guest, int width, int height) : g_(guest), width_(width), height_(height) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    int maxColor() const override { return 255; }

    void putPixel(int x, int y, uint8_t colour, PutOp op) override;
    uint8_t getPixel(int x, int y) override { return g_.mem().rd8(at(x, y)); }
    void fillSpan(int y, int x1, int x2, uint8_t pattern, uint8_t fg, uint8_t bg) override;
    void readRow(int y, int x, std::span<uint8_t> out) override;
    void writeRow(int y, int x, std::span<const uint8_t> colours, PutOp op) override;
    void finish() override {}

    // A block's header holds the width and height themselves.
    int imageHeaderBias() const override { return 0; }
    unsigned imageRowBytes(int w) const override { return unsigned(w); }
    void packRow(std::span<const uint8_t> colours, std::span<uint8_t> row) const override;
    void unpackRow(std::span<const uint8_t> row, std::span<uint8_t> colours) const override;

private:
    uint32_t at(int x, int y) const { return 0xA0000u + uint32_t(y) * uint32_t(width_) + uint32_t(x); }

    Guest& g_;
    int width_, height_;
};

}  // namespace vt::graphics
