// The register file handed to every software interrupt and far call.
#pragma once

#include <cstdint>

namespace vt {

struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    uint16_t flags = 0x0202;  // IF set, reserved bit 1 set
    // Where the x86 code that made this software interrupt or far call goes
    // on afterwards, its CS:IP (DOS finds the process INT 20h ends by the
    // caller's CS); 0:0 when native code made it. Routines only read them.
    uint16_t cs = 0, ip = 0;

    static constexpr uint16_t CF = 0x0001;
    static constexpr uint16_t ZF = 0x0040;
    static constexpr uint16_t IF = 0x0200;

    uint8_t al() const { return uint8_t(ax); }
    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t bl() const { return uint8_t(bx); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t cl() const { return uint8_t(cx); }
    uint8_t ch() const { return uint8_t(cx >> 8); }
    uint8_t dl() const { return uint8_t(dx); }
    uint8_t dh() const { return uint8_t(dx >> 8); }

    void setAl(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void setAh(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void setBl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void setBh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void setCl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    void setCh(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void setDl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
    void setDh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }

    bool cf() const { return flags & CF; }
    bool zf() const { return flags & ZF; }
    void setCf(bool on) { flags = on ? uint16_t(flags | CF) : uint16_t(flags & ~CF); }
    void setZf(bool on) { flags = on ? uint16_t(flags | ZF) : uint16_t(flags & ~ZF); }
};

}  // namespace vt
