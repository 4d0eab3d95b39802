#include "tapster/screen_mode.h"

#include "platform/hw/bios_data.h"

namespace vt::tapster {

namespace {
constexpr uint16_t kEgaTextCursor = 0x0B0D;
constexpr uint8_t kUnderlineRegister = 0x14, kUnderlineRow = 0x0D;
}  // namespace

void setScreenMode(Guest& m, const std::function<void(Regs&)>& videoBios, int adapterClass, uint8_t mode) {
    Regs r;
    r.ax = mode;
    videoBios(r);
    Memory& mem = m.mem();
    // Any other adapter, mode or character height stops after the first mode set; an EGA asked for
    // mode 7, for example, gets only that one BIOS call.
    if (adapterClass != kAdapterEga || (mode != 2 && mode != 3) || mem.rd16(bda::at(bda::kCharHeight)) != 14) return;
    mem.wr8(bda::at(bda::kEgaControl), uint8_t(mem.rd8(bda::at(bda::kEgaControl)) & ~1));
    r = Regs{};
    r.ax = 0x0100;
    r.cx = kEgaTextCursor;
    videoBios(r);
    uint16_t crtc = mem.rd16(bda::at(bda::kCrtcPort));
    // The CRTC port comes from the BIOS data area; the register index goes to that port and the
    // value to the next one.
    m.out8(crtc, kUnderlineRegister);
    m.out8(uint16_t(crtc + 1), kUnderlineRow);
    r = Regs{};
    r.ax = mode;
    videoBios(r);
}

}  // namespace vt::tapster
