// The x86 processor: Unicorn 2 in 16-bit real mode over the machine's own
// memory (mapped, not copied: x86 and native code see the same bytes at
// once), with the adapter's window A000h-BFFFh reaching the video model
// through the engine's MMIO callbacks.
//
// x86 code and native code meet at far addresses. An INT instruction whose
// vector holds a native routine runs it through the machine (a software
// interrupt like any other, with the processor's registers as Regs) and
// returns as IRET would; a far jump, call or return that reaches a native
// routine's address runs it and returns as RETF would (IRET for a routine a
// vector holds, as a chained interrupt is). IN and OUT, byte and word,
// immediate, DX and string forms, are the machine's port accesses, each a
// yield point. Hardware interrupts are taken between instructions at their
// virtual time: the engine runs in slices that end at the next device event,
// the time limit or the host's slice end. HLT waits for the next event;
// there is one interrupt flag, shared with native CLI and STI.
//
// Instructions cost virtual time at the profile's speed, counted a block at
// a time and charged when the code next meets the machine, so a poll loop
// of a few instructions around an INT still lets the clock jump.
//
// Processor exceptions reach the program's vector each time, as on a 486 in
// real mode: faults (a divide error, an invalid opcode, a general protection
// fault) with the faulting instruction's CS:IP as the return address, traps
// (single step, INTO) with the next one's; IF and TF are cleared on entry to
// any interrupt routine. Code that runs past offset FFFFh of its segment
// raises INT 0Dh there, as the 486 does, rather than going on into the next
// 64K. ROM (the pages `Memory` marks so) ignores writes from x86 code as it
// does from native code.
//
// Exceptions from native code (a program's exit, a halt unwinding the
// guest side) never cross the engine's C frames: a hook catches them, stops
// the engine and the call that started it throws them again.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "platform/machine/x86_engine.h"

struct uc_struct;
struct uc_context;

namespace vt {

class Machine;
class ExceptionLatch;

class X86Processor final : public X86Engine {
public:
    // `mips`: millions of instructions per second of virtual time.
    X86Processor(Machine& machine, uint32_t mips);
    ~X86Processor() override;
    X86Processor(const X86Processor&) = delete;
    X86Processor& operator=(const X86Processor&) = delete;

    void run(FarPtr entry, Regs& r, FarPtr stack, Entry how) override;
    bool active() const override { return depth_ > 0; }
    Regs liveRegs() override;
    void routineAdded(uint32_t linear) override;
    void routinesDropped(uint32_t begin, uint32_t end) override;

    // Instructions executed so far (blocks counted whole).
    uint64_t instructions() const { return count_; }

    // How deeply native and x86 code may call each other.
    static constexpr int kMaxDepth = 48;

private:
    struct Frame;  // one run: its engine context and stop reasons
    // Why the engine stopped before the run's end: a slice's end, a native
    // routine or the return sentinel reached, an exception of native code,
    // an interrupt awaited, a block that runs past its segment's end
    // (Limit) and the instruction in it that does (PastLimit).
    enum class Stop { None, Budget, Native, Return, Exception, Interrupt, Limit, PastLimit };

    // Engine callbacks.
    static void onInterrupt(uc_struct* uc, uint32_t n, void* self);
    static uint32_t onIn(uc_struct* uc, uint32_t port, int size, void* self);
    static void onOut(uc_struct* uc, uint32_t port, int size, uint32_t value, void* self);
    static void onBlock(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onNative(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onReturn(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onTranslated(uc_struct* uc, void* block, void* previous, void* self);
    static void onLimitCode(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static bool onRomWrite(uc_struct* uc, int type, uint64_t address, int size, int64_t value, void* self);
    static uint64_t onVideoRead(uc_struct* uc, uint64_t offset, unsigned size, void* self);
    static void onVideoWrite(uc_struct* uc, uint64_t offset, unsigned size, uint64_t value, void* self);

    void openEngine();
    void hookCode(uint32_t linear, void* callback, size_t& hook);
    void forgetCode(uint32_t linear);
    void followRom();

    // Interrupts and exceptions (x86_exceptions.cpp).
    void interrupt(uint8_t n);
    void deliver(uint8_t n, FarPtr at, bool fault);
    void invalidOpcode();
    [[noreturn]] void unhandled(uint8_t n, FarPtr at);
    void enterInterrupt(FarPtr vector, FarPtr returnTo);

    // The end of the code segment (x86_exceptions.cpp).
    bool runsPastLimit(uint64_t address, uint32_t size);
    void markPastLimit(uint32_t linear);
    bool markedPastLimit(uint32_t linear) const;
    struct LimitWatch {
        size_t hook = 0;
        uint32_t begin = 0, end = 0;
    };
    LimitWatch watchLimit(uint32_t block);
    void endWatch(LimitWatch& watch);
    void pastLimit(uint32_t linear);

    void nativeReached(uint32_t linear);
    void halted();
    [[noreturn]] void engineFault(const char* what);

    // Crossing between x86 code and the machine.
    void enterMachine();
    void leaveMachine();
    void chargeTime();
    void forgetWrittenCode();
    struct CachedBlock {
        uint64_t address = ~uint64_t(0);
        uint32_t size = 0, count = 0;
        bool nearLimit = false;  // ran past its segment's end under some CS: checked each time
    };
    CachedBlock& blockAt(uint64_t address, uint32_t size);
    CachedBlock& blockSlot(uint64_t address) { return blocks_[(address ^ (address >> 12)) & (blocks_.size() - 1)]; }
    uint64_t budgetUntil(uint64_t stop) const;

    // Registers.
    uint16_t reg(int id);
    uint32_t reg32(int id);
    void setReg(int id, uint16_t v);
    Regs readRegs();
    Regs callRegs(FarPtr returnTo);
    void writeRegs(const Regs& r);
    uint16_t pop();
    void push(uint16_t v);
    FarPtr ip();
    void jump(FarPtr to);
    FarPtr resumeAt(uint32_t linear);

    Machine& m_;
    uc_struct* uc_ = nullptr;
    std::unique_ptr<ExceptionLatch> latch_;
    std::map<uint32_t, size_t> nativeHooks_;  // linear address -> hook (0 before the engine is open)
    uint64_t psPerInstruction_;
    uint64_t count_ = 0, charged_ = 0, sliceLimit_ = 0, sliceStart_ = 0;
    uint64_t romSeen_ = ~uint64_t(0);  // the ROM layout the engine's mapping follows
    bool watchIf_ = false;
    int depth_ = 0;
    Stop stop_ = Stop::None;
    uint32_t nativeAt_ = 0;
    // Where a stop at the start of a block or an instruction left the code:
    // its linear address (the engine's IP is not to be trusted after such a
    // stop).
    uint32_t stoppedAt_ = 0;
    // The end of the block running: a software INT ends its block and is
    // reported with IP there; an exception is reported inside its block.
    uint64_t blockEnd_ = 0;
    // The block whose instructions are being watched at its segment's end.
    uint32_t watchedBlock_ = ~0u;
    std::exception_ptr pending_;
    // Where the native code that started the run going on goes on (the
    // CS:IP it was handed with its registers).
    FarPtr caller_;
    std::vector<uc_context*> contexts_;  // one per nesting level, kept for reuse
    std::array<CachedBlock, 4096> blocks_{};
    Memory::PageSet codePages_{};  // pages code was ever translated from
    // In each page of the engine's view (up to the wrap's end), the offsets
    // that hold every byte code was ever translated from there.
    struct CodeSpan {
        uint32_t begin = 0x1000, end = 0;
    };
    std::array<CodeSpan, (0x100000 + 0x10000) / 0x1000> codeSpans_{};
    // A bit per linear address (up to the wrap's end): blocks that ran past
    // their segment's end under some CS.
    std::vector<uint64_t> pastLimit_;
};

}  // namespace vt
