/*
 * Reads the active page and the attribute under the cursor once, then for each byte of kMarker
 * reads the cursor, writes that byte once and moves the cursor one column on. Spaces keep the
 * attribute as read; every other byte gets the blink bit, so all cells share the colours of the
 * first one.
 */
#include "lib/textvideo/flag_marker.h"

#include "platform/machine/regs.h"

namespace vt {

namespace {
constexpr uint8_t kBlink = 0x80;
constexpr char kMarker[] = {' ', ' ', ' ', '\xC4', '\xC4', '\x10', ' ', ' '};
}  // namespace

void writeFlagMarker(Guest& m) {
    Regs r;
    r.ax = 0x0F00;  // the active page in BH
    m.intr(0x10, r);
    uint16_t page = r.bx & 0xFF00;
    r = Regs{};
    r.ax = 0x0800;  // the attribute under the cursor in AH
    r.bx = page;
    m.intr(0x10, r);
    uint8_t attribute = r.ah();
    for (char c : kMarker) {
        r = Regs{};
        r.ax = 0x0300;
        r.bx = page;
        m.intr(0x10, r);
        uint16_t cursor = r.dx;
        r = Regs{};
        r.ax = uint16_t(0x0900 | uint8_t(c));
        r.bx = uint16_t(page | (c == ' ' ? attribute : attribute | kBlink));
        r.cx = 1;
        m.intr(0x10, r);
        r = Regs{};
        r.ax = 0x0200;
        r.bx = page;
        r.dx = uint16_t(cursor + 1);
        m.intr(0x10, r);
    }
}

}  // namespace vt
