// The processor that runs x86 code on the machine, as the machine sees it.
// The machine hands it calls into guest code that has no native routine at
// its address; the processor calls back into the machine (ports, software
// interrupts, native routines, time) as that code runs.
#pragma once

#include <cstdint>

#include "platform/machine/memory.h"
#include "platform/machine/regs.h"

namespace vt {

class X86Engine {
public:
    virtual ~X86Engine() = default;

    enum class Entry {
        // Pushes the flags and a far return address to the sentinel, so a
        // RETF or an IRET comes back; returns when the code gets there.
        Call,
        // Pushes nothing: a real program's start, which ends only by
        // unwinding (the DOS's exit) or by a guest fault.
        Program,
    };
    // Runs x86 code at `entry` with `r` and SS:SP = `stack`; `r` holds the
    // registers when it returns.
    virtual void run(FarPtr entry, Regs& r, FarPtr stack, Entry how) = 0;
    // x86 code is under way (the machine runs on its behalf): its registers
    // are those of the interrupted code.
    virtual bool active() const = 0;
    virtual Regs liveRegs() = 0;
    // The machine's native routines changed: x86 code reaching one of these
    // addresses by a far jump, call or return runs the routine instead.
    virtual void routineAdded(uint32_t linear) = 0;
    virtual void routinesDropped(uint32_t begin, uint32_t end) = 0;
};

}  // namespace vt
