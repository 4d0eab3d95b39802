/*
 * Maps the upper-case register names that scenario scripts use onto fields of Regs, either whole
 * 16-bit words or the high and low bytes of AX, BX, CX and DX, and reads, writes and formats them
 * through one shift-and-mask pair. findRegisterField checks BP first (only when asked), then the
 * printed words, then the halves.
 */
#include "shell/script_registers.h"

#include <cstdio>

namespace vt {

const ScriptRegister kPrintedRegisters[8] = {{"AX", &Regs::ax}, {"BX", &Regs::bx}, {"CX", &Regs::cx},
                                             {"DX", &Regs::dx}, {"SI", &Regs::si}, {"DI", &Regs::di},
                                             {"DS", &Regs::ds}, {"ES", &Regs::es}};

namespace {

struct Half {
    const char* name;
    RegisterField half;
};
const Half kHalves[] = {{"AH", {&Regs::ax, 8, 8}}, {"AL", {&Regs::ax, 0, 8}}, {"BH", {&Regs::bx, 8, 8}},
                        {"BL", {&Regs::bx, 0, 8}}, {"CH", {&Regs::cx, 8, 8}}, {"CL", {&Regs::cx, 0, 8}},
                        {"DH", {&Regs::dx, 8, 8}}, {"DL", {&Regs::dx, 0, 8}}};

// The field's bits within the word: shift 8 with 8 bits gives FF00, shift 0 with 16 bits gives
// FFFF.
uint16_t maskOf(const RegisterField& p) { return uint16_t(((1u << p.bits) - 1) << p.shift); }

}  // namespace

uint16_t RegisterField::get(const Regs& r) const { return uint16_t((r.*field & maskOf(*this)) >> shift); }

void RegisterField::set(Regs& r, uint16_t value) const {
    // Bits outside the mask are kept and bits of `value` beyond the field's width are dropped, so
    // setting AH to 1234 stores 34 in the high byte and leaves AL alone.
    r.*field = uint16_t((r.*field & ~maskOf(*this)) | ((value << shift) & maskOf(*this)));
}

std::string RegisterField::hex(const Regs& r) const {
    char buf[8];
    std::snprintf(buf, sizeof buf, bits == 8 ? "%02X" : "%04X", unsigned(get(r)));
    return buf;
}

std::optional<RegisterField> findRegisterField(const std::string& name, bool withBp) {
    if (withBp && name == "BP") return RegisterField{&Regs::bp};
    for (auto& r : kPrintedRegisters)
        if (name == r.name) return RegisterField{r.field};
    for (auto& h : kHalves)
        if (name == h.name) return h.half;
    return std::nullopt;
}

}  // namespace vt
