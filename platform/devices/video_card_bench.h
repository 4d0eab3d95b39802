// A display adapter on a device bench, for the tests of its picture: the
// ports and memory window a program reaches and the frame the card renders.
// There is no BIOS: a test programs the registers itself, as a program that
// sets up its own mode does.
#pragma once

#include <cstdint>

#include "platform/devices/video.h"
#include "platform/hw/vga.h"
#include "platform/machine/device_context.h"

namespace vt::test {

namespace seq = vga::seq;
namespace gc = vga::gc;
namespace attr = vga::attr;
namespace crtc = vga::crtc;

inline VideoSettings adapterSettings(Adapter adapter, bool color = true) {
    VideoSettings s;
    s.adapter = adapter;
    s.colorDisplay = color;
    return s;
}

struct CardBench {
    explicit CardBench(Adapter adapter, bool color = true) : card(bench.context, adapterSettings(adapter, color)) {}

    void out(uint16_t port, uint8_t value) { bench.ports.out8(port, value); }
    uint8_t in(uint16_t port) { return bench.ports.in8(port); }
    // An indexed register: the index to `indexPort`, the value to the port after it.
    void indexed(uint16_t indexPort, uint8_t index, uint8_t value) {
        out(indexPort, index);
        out(uint16_t(indexPort + 1), value);
    }
    void crtcWrite(uint8_t index, uint8_t value) { indexed(card.crtcPort(), index, value); }
    void seqWrite(uint8_t index, uint8_t value) { indexed(vga::kSeqIndex, index, value); }
    void gcWrite(uint8_t index, uint8_t value) { indexed(vga::kGcIndex, index, value); }
    // The attribute controller, its flip-flop first set to "index" by a
    // status read; the palette stays with the display.
    void attrWrite(uint8_t index, uint8_t value) {
        in(card.statusPort());
        out(vga::kAttrIndexData, uint8_t(index | vga::attr::kPaletteAddressSource));
        out(vga::kAttrIndexData, value);
    }
    void dacWrite(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
        out(vga::kDacWriteIndex, index);
        out(vga::kDacData, red);
        out(vga::kDacData, green);
        out(vga::kDacData, blue);
    }
    void extWrite(uint16_t reg, uint16_t value) {
        bench.ports.out16(VideoCard::kExtIndexPort, reg);
        bench.ports.out16(VideoCard::kExtDataPort, value);
    }
    // The EGA/VGA CRT controller's picture: `chars` character clocks
    // across, the maximum scan line register, `lines` scan lines (the last
    // one's high bits in the overflow register) and rows `offset` words apart.
    void crtcPicture(int chars, uint8_t maxScanLine, int lines, uint8_t offset) {
        int last = lines - 1;
        crtcWrite(crtc::kHorizontalDisplayed, uint8_t(chars - 1));
        crtcWrite(crtc::kMaxScanLine, maxScanLine);
        crtcWrite(crtc::kVerticalDisplayEnd, uint8_t(last));
        crtcWrite(crtc::kOverflow, uint8_t(((last & 0x100) ? crtc::kOverflowDisplayEnd8 : 0) |
                                           ((last & 0x200) ? crtc::kOverflowDisplayEnd9 : 0)));
        crtcWrite(crtc::kOffset, offset);
    }
    void poke(uint32_t linear, uint8_t value) { bench.mem.wr8(linear, value); }

    const VideoFrame& frame() {
        card.renderFrame(picture);
        return picture;
    }

    DeviceBench bench;
    VideoCard card;
    VideoFrame picture;
};

}  // namespace vt::test
