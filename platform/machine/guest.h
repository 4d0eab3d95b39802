// The PC as guest code sees it: what a DOS program running on a processor
// could reach, and nothing of what the machine keeps behind the hardware.
//
// Programs (the kit's programs, the shell, and the libraries they link) are
// written against this interface alone: memory, port in/out, software
// interrupts and far calls, the interrupt flag, the vector table with native
// routines, waiting, and guest faults. DOS services are software interrupts
// (INT 21h) like any other. The interrupt controllers, the timer, the
// speaker, the scheduler and the host side of the machine are out of reach:
// a program meets the hardware only through its ports, as on a PC.
//
// A guest loop must reach a port, an interrupt, a poll or a yield on every
// pass: those are the points where time passes, hardware interrupts arrive
// and the host can take control back.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/machine/clock.h"
#include "platform/machine/memory.h"
#include "platform/machine/regs.h"

namespace vt {

// A fault of guest code (a call to an address with no routine, an access
// outside memory, ...). It stops the program that is running, never the host.
class GuestFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using NativeRoutine = std::function<void(Regs&)>;

class Guest {
public:
    Guest() = default;
    Guest(const Guest&) = delete;
    Guest& operator=(const Guest&) = delete;

    virtual Memory& mem() = 0;

    // ---- Interrupt vector table and native routines --------------------
    virtual FarPtr vector(uint8_t n) const = 0;
    virtual void setVector(uint8_t n, FarPtr p) = 0;
    // Makes `at` (inside the program's own memory block) an entry point:
    // calling that address runs `fn`. Freeing the block drops it.
    virtual void registerRoutine(FarPtr at, NativeRoutine fn) = 0;
    // Forgets every routine whose entry lies in [begin, end) (linear).
    virtual void dropRoutines(uint32_t begin, uint32_t end) = 0;

    // INT n: runs the routine the vector points at, with IF cleared for its
    // duration as the processor does; the routine may STI.
    virtual void intr(uint8_t n, Regs& r) = 0;
    // CALL FAR to `target`.
    virtual void farCall(FarPtr target, Regs& r) = 0;
    // Guest fault: throws GuestFault with the message.
    [[noreturn]] virtual void fault(const std::string& message) = 0;

    // ---- x86 code ----------------------------------------------------------
    // Runs x86 code from `entry` with `r` on the stack `stack` until it
    // returns far (RETF, or IRET) to the sentinel this call pushes on that
    // stack (a far return address with the flags under it), or until the
    // program ends (the DOS's exit unwinds out of here as from native code).
    // `r` holds the registers when it returns; `ss`/`sp` are as before.
    virtual void runX86(Regs& r, FarPtr entry, FarPtr stack) = 0;
    // Starts a real program's x86 code at `entry` with SS:SP exactly `stack`
    // (nothing pushed: a .COM finds its zero word on top, so its final RET
    // reaches INT 20h at PSP:0000). It ends only as the program ends, through
    // the DOS's exit (INT 21h 4Ch or 31h, INT 20h or 27h), which unwinds out
    // of here, or by a guest fault.
    virtual void startX86(Regs& r, FarPtr entry, FarPtr stack) = 0;

    // ---- Processor state -------------------------------------------------
    virtual bool interruptsEnabled() const = 0;
    virtual void cli() = 0;
    virtual void sti() = 0;  // a yield point
    // PUSH flags, POPF, PUSHF, POP: the flags word the processor keeps of
    // `flags`. An 8086/8088 or 80186 reads bits 12-15 back as 1 whatever was
    // written; an 80286 in real mode as 0; an 80386 or later keeps bits 12-14
    // (IOPL, NT) as written and bit 15 clear. Bit 1 always reads 1.
    virtual uint16_t flagsRoundTrip(uint16_t flags) = 0;
    // The stack the running code uses: native code has no real stack, but a
    // routine that switches stacks records it here so the switch is visible.
    uint16_t ss = 0, sp = 0;

    // ---- Ports (each access is a yield point) ----------------------------
    virtual uint8_t in8(uint16_t port) = 0;
    virtual void out8(uint16_t port, uint8_t v) = 0;
    virtual uint16_t in16(uint16_t port) = 0;
    virtual void out16(uint16_t port, uint16_t v) = 0;
    // A port access that is not a yield point: no time passes, no interrupt
    // is delivered and no halt unwinds it. Only for code that runs while the
    // guest side unwinds (a program's clean-up in a destructor), where a
    // yield point would throw a second time.
    virtual uint8_t in8WithoutYield(uint16_t port) = 0;
    virtual void out8WithoutYield(uint16_t port, uint8_t v) = 0;

    // ---- Time ------------------------------------------------------------
    // A yield point: a little virtual time passes, due device events run and
    // pending hardware interrupts are delivered.
    virtual void yield() = 0;
    // Nothing to do until something happens (waits for the next event).
    virtual void idle() = 0;
    // Nothing to do until input arrives (a key): as idle(), but in fast
    // mode the timer ticks on the way that only the BIOS counts may be
    // taken in one step (see Machine::setTickBatcher).
    virtual void waitForInput() = 0;
    // Lets `ns` of virtual time pass (delay loops), delivering interrupts.
    virtual void delay(Nanos ns) = 0;
    // A poll that found nothing (a key check with no key, GetPoint with no
    // point, a tick read). Two empty polls with nothing in between let the
    // machine skip ahead to the next thing that can change what is polled.
    // Inside a software interrupt or far call it marks that whole call.
    virtual void idlePoll() = 0;
    // A poll inside a service that found something (GetPoint took a point):
    // no skipping ahead until the program has made the same call again and
    // found nothing, since its loop may be about to act on the answer or ask
    // again and get more.
    virtual void pollFound() = 0;
    // Guest code runs inside a software interrupt or far call.
    virtual bool inService() const = 0;

protected:
    ~Guest() = default;
};

}  // namespace vt
