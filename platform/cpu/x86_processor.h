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
// Exceptions from native code (a program's exit, a halt unwinding the
// guest side) never cross the engine's C frames: a hook catches them, stops
// the engine and the call that started it throws them again.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <vector>

#include "platform/machine/x86_engine.h"

struct uc_struct;
struct uc_context;

namespace vt {

class Machine;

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
    enum class Stop { None, Budget, Native, Exception, Interrupt };

    // Engine callbacks.
    static void onInterrupt(uc_struct* uc, uint32_t n, void* self);
    static uint32_t onIn(uc_struct* uc, uint32_t port, int size, void* self);
    static void onOut(uc_struct* uc, uint32_t port, int size, uint32_t value, void* self);
    static void onBlock(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static void onNative(uc_struct* uc, uint64_t address, uint32_t size, void* self);
    static uint64_t onVideoRead(uc_struct* uc, uint64_t offset, unsigned size, void* self);
    static void onVideoWrite(uc_struct* uc, uint64_t offset, unsigned size, uint64_t value, void* self);

    void openEngine();
    void hookNative(uint32_t linear, size_t& hook);
    void interrupt(uint8_t n);
    void nativeReached(uint32_t linear);
    void invalidOpcode();
    void halted();
    void enterInterrupt(FarPtr vector, FarPtr returnTo);
    [[noreturn]] void engineFault(const char* what);

    // Crossing between x86 code and the machine.
    void enterMachine();
    void leaveMachine();
    void chargeTime();
    void forgetWrittenCode();
    uint32_t instructionsOf(uint64_t address, uint32_t size);
    uint64_t budgetUntil(uint64_t stop) const;

    // Registers.
    uint16_t reg(int id);
    void setReg(int id, uint16_t v);
    Regs readRegs();
    void writeRegs(const Regs& r);
    uint16_t pop();
    void push(uint16_t v);
    FarPtr ip();
    void jump(FarPtr to);
    FarPtr resumeAt(uint32_t linear);

    Machine& m_;
    uc_struct* uc_ = nullptr;
    std::map<uint32_t, size_t> nativeHooks_;  // linear address -> hook (0 before the engine is open)
    uint64_t psPerInstruction_;
    uint64_t count_ = 0, charged_ = 0, sliceLimit_ = 0, sliceStart_ = 0;
    bool watchIf_ = false;
    int depth_ = 0;
    Stop stop_ = Stop::None;
    uint32_t nativeAt_ = 0;
    // Where a stop at the start of a block left the code: the block's linear
    // address (the engine's IP is not to be trusted after such a stop).
    uint32_t stoppedAt_ = 0;
    std::exception_ptr pending_;
    std::vector<uc_context*> contexts_;  // one per nesting level, kept for reuse
    struct CachedBlock {
        uint64_t address = ~uint64_t(0);
        uint32_t size = 0, count = 0;
    };
    std::array<CachedBlock, 4096> blocks_{};
};

}  // namespace vt
