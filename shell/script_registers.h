// The registers scenario scripts name: the words `int` sets and prints, and
// their 8-bit halves AH AL BH BL CH CL DH DL, which `int` sets and
// `expect-regs` checks as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/machine/regs.h"

namespace vt {

// The registers `int` prints after the interrupt, in printing order; `int`
// also sets BP, which it does not print.
struct ScriptRegister {
    const char* name;
    uint16_t Regs::*field;
};
extern const ScriptRegister kPrintedRegisters[8];

// A word register or one of its halves.
struct RegisterField {
    uint16_t Regs::*field;
    int shift = 0;  // 8 for a high half
    int bits = 16;  // 8 for a half

    size_t hexDigits() const { return size_t(bits / 4); }
    uint16_t get(const Regs& r) const;
    void set(Regs& r, uint16_t value) const;  // the other half of the word stays
    // The value in upper-case hex of hexDigits() digits.
    std::string hex(const Regs& r) const;
};

// The register with that upper-case name: a printed word, BP when
// `withBp`, or a half of AX BX CX DX.
std::optional<RegisterField> findRegisterField(const std::string& name, bool withBp);

}  // namespace vt
