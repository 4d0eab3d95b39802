// The video parts of a PC on their own, for the video BIOS tests: a
// machine, the adapter the profile names and its BIOS, with INT 10h calls
// and a frame rendered from the adapter.
#pragma once

#include <cstdint>

#include "platform/bios/video_bios.h"
#include "platform/devices/video_settings.h"
#include "platform/machine/machine.h"

namespace vt::test {

inline MachineProfile videoProfile(Adapter a, bool color = true) {
    MachineProfile p;
    p.module<VideoSettings>().adapter = a;
    p.module<VideoSettings>().colorDisplay = color;
    return p;
}

struct VideoPc {
    explicit VideoPc(const MachineProfile& p) : profile(p), card(m, profile), vb(m, card, profile) { vb.install(); }

    Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0, uint16_t di = 0) {
        Regs r;
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        r.es = es;
        r.di = di;
        r.bp = di;
        m.intr(0x10, r);
        return r;
    }
    const VideoFrame& frame() {
        card.renderFrame(f);
        return f;
    }
    uint32_t pixel(int x, int y) { return frame().at(x, y); }
    // An indexed register: index to `port`, value to the next port.
    void out(uint16_t port, uint8_t index, uint8_t value) {
        m.out8(port, index);
        m.out8(uint16_t(port + 1), value);
    }

    Machine m;
    MachineProfile profile;
    VideoCard card;
    VideoBios vb;
    VideoFrame f;
};

}  // namespace vt::test
