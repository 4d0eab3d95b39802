// The x86 processor's interrupts and exceptions: INT n, the exceptions the
// engine raises, the invalid opcode, and the end of the code segment.
#include <unicorn/unicorn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cpu/exception_latch.h"
#include "platform/cpu/x86_processor.h"
#include "platform/machine/machine.h"

namespace vt {

namespace {

constexpr uint16_t kIf = 0x0200, kTf = 0x0100;
constexpr uint32_t kSegmentSize = 0x10000;
constexpr uint8_t kDoubleFault = 8, kInvalidOpcode = 6, kGeneralProtection = 13;
// An instruction that runs past the end of its segment starts at most this
// many bytes before it.
constexpr uint32_t kLongestInstruction = 15;

std::string hexBytes(const std::vector<uint8_t>& bytes) {
    std::string s;
    for (uint8_t b : bytes) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!s.empty()) s += ' ';
        s += buf;
    }
    return s;
}

const char* exceptionName(uint8_t n) {
    switch (n) {
        case 0: return "divide error";
        case 1: return "single step";
        case 4: return "overflow";
        case 5: return "bound range exceeded";
        case 6: return "invalid opcode";
        case 7: return "no coprocessor";
        case 8: return "double fault";
        case 13: return "general protection fault";
        default: return "processor exception";
    }
}

// The exceptions a processor raises after the instruction (single step, and
// INT 3 and INTO, which are instructions): the return address is the next
// instruction's, as for INT n.
bool raisedAsTrap(uint8_t n) { return n == 1 || n == 3 || n == 4; }

// The instruction [begin, end) is INT 6: CD 06 after nothing but prefixes.
bool readsInt6(const Memory& mem, uint32_t begin, uint32_t end) {
    if (end - begin < 2 || end - begin > kLongestInstruction) return false;
    if (mem.rd8(end - 2) != 0xCD || mem.rd8(end - 1) != kInvalidOpcode) return false;
    for (uint32_t a = begin; a < end - 2; ++a) {
        switch (mem.rd8(a)) {
            case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
            case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3: break;
            default: return false;
        }
    }
    return true;
}

// The exceptions that make a double fault when a second one comes while the
// processor still delivers the first.
bool contributory(uint8_t n) { return n == 0 || (n >= 10 && n <= 13); }

}  // namespace

void X86Processor::onInterrupt(uc_struct*, uint32_t n, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    try {
        p.interrupt(uint8_t(n));
    } catch (...) {
        p.pending_ = std::current_exception();
        p.stop_ = Stop::Exception;
        uc_emu_stop(p.uc_);
    }
}

// INT n, INT 3 or INTO, or an exception the engine raised. The engine ends
// a translated block at every INT instruction and reports it with IP past
// it: a software interrupt is reported at the end of the block that runs.
// An exception is reported inside its block: at the faulting instruction
// (a fault, which runs again when its routine returns) or after the
// instruction (a trap).
void X86Processor::interrupt(uint8_t n) {
    const uint16_t cs = reg(UC_X86_REG_CS);
    const uint32_t eip = reg32(UC_X86_REG_EIP);
    const bool software = (uint64_t(cs) << 4) + eip == blockEnd_;
    const bool fault = !software && !raisedAsTrap(n);
    // The engine holds the exception as being delivered; it is ours now.
    if (fault && contributory(n)) latch_->clear();
    // An INT whose last byte is at FFFFh returns to offset 0, as IRET makes
    // it (the engine's IP is then 10000h).
    const FarPtr at(cs, uint16_t(eip));
    if (eip >= kSegmentSize) jump(at);
    // In real mode only the engine's record of an exception it was not told
    // was delivered makes one: nothing a program could handle.
    if (fault && n == kDoubleFault) unhandled(n, at);
    deliver(n, at, fault);
}

// Interrupt n reaches its vector with `at` as the return address. A native
// routine there runs as the machine's software interrupt and returns as IRET
// would; x86 code there is entered as the processor enters it. A fault with
// no routine of the program's to handle it (the vector null or still the
// BIOS's native one) ends the program, since returning would only run the
// faulting instruction again.
void X86Processor::deliver(uint8_t n, FarPtr at, bool fault) {
    const FarPtr vector = m_.vector(n);
    const bool native = m_.hasRoutine(vector);
    if (fault && (native || vector.isNull())) unhandled(n, at);
    if (vector.isNull()) m_.fault("INT " + hexBytes({n}) + "h at " + toString(at) + " went to 0000:0000");
    if (!native) {
        enterInterrupt(vector, at);
        return;
    }
    enterMachine();
    Regs r = callRegs(at);
    m_.intr(n, r);
    writeRegs(r);
    setReg(UC_X86_REG_SS, m_.ss);
    setReg(UC_X86_REG_SP, m_.sp);
    leaveMachine();
}

void X86Processor::unhandled(uint8_t n, FarPtr at) {
    if (n == kInvalidOpcode) m_.fault("invalid opcode " + hexBytes(m_.mem().read(at, 2)) + " at " + toString(at));
    m_.fault(std::string(exceptionName(n)) + " at " + toString(at) + " with nothing to handle it");
}

// The processor's own entry into an interrupt routine of x86 code: the
// flags, CS and IP pushed, IF and TF cleared.
void X86Processor::enterInterrupt(FarPtr vector, FarPtr returnTo) {
    uint64_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    push(uint16_t(flags));
    push(returnTo.seg);
    push(returnTo.off);
    flags &= ~uint64_t(kIf | kTf);
    uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
    jump(vector);
}

// The engine stops rather than calling the interrupt hook for vector 6,
// whether an opcode it does not know raised it or an INT 6 instruction, and
// leaves IP at the instruction in both cases. The instruction is the last
// the engine translated in its block: an INT 6 when those bytes read so
// (prefixes, CD 06), which returns past it; anything else is the invalid
// opcode, a fault at the instruction.
void X86Processor::invalidOpcode() {
    const FarPtr at = ip();
    const uint32_t linear = (uint32_t(at.seg) << 4) + at.off;
    if (blockEnd_ > linear && readsInt6(m_.mem(), linear, uint32_t(blockEnd_)))
        deliver(kInvalidOpcode, FarPtr(at.seg, uint16_t(at.off + (blockEnd_ - linear))), false);
    else
        deliver(kInvalidOpcode, at, true);
}

// ---- The end of the code segment ------------------------------------------
//
// The engine does not check CS's limit: code running past offset FFFFh goes
// on into the next 64K. A 486 in real mode raises a general protection fault
// at the instruction that would run past it, and so does this processor. A
// block that does so under the CS it runs with stops at its start (onBlock);
// its instructions then run again with a code hook on the last bytes of the
// segment, which stops at the one that runs past the end.

bool X86Processor::runsPastLimit(uint64_t address, uint32_t size) {
    const uint64_t base = uint64_t(reg(UC_X86_REG_CS)) << 4;
    return address >= base && address - base + size > kSegmentSize;
}

void X86Processor::markPastLimit(uint32_t linear) {
    if (linear / 64 < pastLimit_.size()) pastLimit_[linear / 64] |= uint64_t(1) << (linear % 64);
}

bool X86Processor::markedPastLimit(uint32_t linear) const {
    return linear / 64 < pastLimit_.size() && (pastLimit_[linear / 64] >> (linear % 64)) & 1;
}

X86Processor::LimitWatch X86Processor::watchLimit(uint32_t block) {
    const uint32_t base = uint32_t(reg(UC_X86_REG_CS)) << 4, end = base + kSegmentSize;
    if (block >= end) {  // the block starts past the end: its first instruction faults
        pastLimit(block);
        return {};
    }
    resumeAt(block);
    LimitWatch watch;
    watch.begin = end - kLongestInstruction;
    watch.end = end;
    uc_hook h = 0;
    if (uc_hook_add(uc_, &h, UC_HOOK_CODE, reinterpret_cast<void*>(&onLimitCode), this, watch.begin, watch.end) !=
        UC_ERR_OK)
        engineFault("no hook at the end of the code segment");
    watch.hook = h;
    uc_ctl_remove_cache(uc_, watch.begin, watch.end + 1);
    watchedBlock_ = block;
    return watch;
}

void X86Processor::endWatch(LimitWatch& watch) {
    if (!watch.hook) return;
    uc_hook_del(uc_, watch.hook);
    uc_ctl_remove_cache(uc_, watch.begin, watch.end + 1);
    watchedBlock_ = ~0u;
    watch = {};
}

void X86Processor::onLimitCode(uc_struct*, uint64_t address, uint32_t size, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    if (!p.runsPastLimit(address, size)) return;
    p.stop_ = Stop::PastLimit;
    p.stoppedAt_ = uint32_t(address);
    uc_emu_stop(p.uc_);
}

// INT 0Dh at the instruction that runs past the end of the segment (its
// offset's low 16 bits when it starts past it, as the processor pushes IP).
void X86Processor::pastLimit(uint32_t linear) {
    const uint16_t cs = reg(UC_X86_REG_CS);
    const FarPtr at(cs, uint16_t(linear - (uint32_t(cs) << 4)));
    jump(at);
    deliver(kGeneralProtection, at, true);
}

}  // namespace vt
