#include "platform/cpu/x86_processor.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/cpu/exception_latch.h"
#include "platform/machine/machine.h"

namespace vt {

namespace {

constexpr uint16_t kIf = 0x0200, kTf = 0x0100;
constexpr uint32_t kVideoWindow = 0xA0000, kVideoWindowSize = 0x20000;
constexpr uint32_t kMegabyte = 0x100000, kWrapSize = 0x10000, kPage = 0x1000;
// The longest slice of virtual time the engine runs without meeting the
// machine: the host's front ends and stop requests wait no longer than this.
constexpr Nanos kSliceCap = kMillisecond;

uint32_t linearOf(uint16_t seg, uint16_t off) { return (uint32_t(seg) << 4) + off; }

}  // namespace

// One run of x86 code: what it changes in the processor and the machine is
// put back however it ends, so the code it interrupted or was called from
// goes on as it was.
struct X86Processor::Frame {
    X86Processor& p;
    uint16_t ss = p.m_.ss, sp = p.m_.sp;
    Stop stop = p.stop_;
    uint64_t sliceLimit = p.sliceLimit_, blockEnd = p.blockEnd_;
    uint32_t watchedBlock = p.watchedBlock_;
    FarPtr caller = p.caller_;
    uc_context* saved = nullptr;

    explicit Frame(X86Processor& cpu) : p(cpu) {
        if (p.depth_ > 0) {
            if (p.contexts_.size() < size_t(p.depth_)) {
                uc_context* ctx = nullptr;
                if (uc_context_alloc(p.uc_, &ctx) != UC_ERR_OK) throw std::runtime_error("x86 processor: no context");
                p.contexts_.push_back(ctx);
            }
            saved = p.contexts_[size_t(p.depth_ - 1)];
            uc_context_save(p.uc_, saved);
        }
        ++p.depth_;
    }
    ~Frame() {
        --p.depth_;
        if (saved) uc_context_restore(p.uc_, saved);
        p.m_.ss = ss;
        p.m_.sp = sp;
        p.stop_ = stop;
        p.blockEnd_ = blockEnd;
        p.watchedBlock_ = watchedBlock;
        p.caller_ = caller;
        // The slice it interrupted was measured before: it ends at its next
        // block and is measured again.
        p.sliceLimit_ = std::min(sliceLimit, p.count_);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
};

X86Processor::X86Processor(Machine& machine, uint32_t mips)
    : m_(machine), psPerInstruction_(1000000 / std::clamp<uint32_t>(mips, 1, 1000000)) {}

// The engine is opened when x86 code first runs: a machine that never runs
// any (every native program's) does not pay for it.
void X86Processor::openEngine() {
    if (uc_) return;
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc_) != UC_ERR_OK) {
        uc_ = nullptr;
        m_.fault("the x86 processor cannot be started");
    }
    latch_ = std::make_unique<ExceptionLatch>(uc_);
    uint8_t* ram = m_.mem().rawMutable(0);
    uc_hook h;
    bool ok = uc_mem_map_ptr(uc_, 0, kVideoWindow, UC_PROT_ALL, ram) == UC_ERR_OK &&
              uc_mmio_map(uc_, kVideoWindow, kVideoWindowSize, &onVideoRead, this, &onVideoWrite, this) == UC_ERR_OK &&
              uc_mem_map_ptr(uc_, kVideoWindow + kVideoWindowSize, kMegabyte - kVideoWindow - kVideoWindowSize,
                             UC_PROT_ALL, ram + kVideoWindow + kVideoWindowSize) == UC_ERR_OK &&
              // Addresses past 1 MiB wrap to its start, as with the A20 gate closed.
              uc_mem_map_ptr(uc_, kMegabyte, kWrapSize, UC_PROT_ALL, ram) == UC_ERR_OK &&
              // The return sentinel is a code hook rather than the engine's
              // end address, which the engine would translate afresh at
              // every start.
              uc_ctl_exits_enable(uc_) == UC_ERR_OK &&
              uc_hook_add(uc_, &h, UC_HOOK_INTR, reinterpret_cast<void*>(&onInterrupt), this, 1, 0) == UC_ERR_OK &&
              uc_hook_add(uc_, &h, UC_HOOK_INSN, reinterpret_cast<void*>(&onIn), this, 1, 0, UC_X86_INS_IN) == UC_ERR_OK &&
              uc_hook_add(uc_, &h, UC_HOOK_INSN, reinterpret_cast<void*>(&onOut), this, 1, 0, UC_X86_INS_OUT) == UC_ERR_OK &&
              uc_hook_add(uc_, &h, UC_HOOK_BLOCK, reinterpret_cast<void*>(&onBlock), this, 1, 0) == UC_ERR_OK &&
              uc_hook_add(uc_, &h, UC_HOOK_EDGE_GENERATED, reinterpret_cast<void*>(&onTranslated), this, 1, 0) == UC_ERR_OK &&
              uc_hook_add(uc_, &h, UC_HOOK_MEM_WRITE_PROT, reinterpret_cast<void*>(&onRomWrite), this, 1, 0) == UC_ERR_OK;
    if (!ok) {
        latch_.reset();
        uc_close(uc_);
        uc_ = nullptr;
        m_.fault("the x86 processor cannot map the machine's memory");
    }
    size_t returnHook = 0;
    hookCode(Machine::kX86Return.linear(), reinterpret_cast<void*>(&onReturn), returnHook);
    for (auto& [linear, hook] : nativeHooks_) hookCode(linear, reinterpret_cast<void*>(&onNative), hook);
    pastLimit_.assign((kMegabyte + kWrapSize) / 64, 0);
    followRom();
}

void X86Processor::hookCode(uint32_t linear, void* callback, size_t& hook) {
    uc_hook h = 0;
    if (uc_hook_add(uc_, &h, UC_HOOK_CODE, callback, this, linear, linear) == UC_ERR_OK) hook = h;
    forgetCode(linear);
}

// The engine translates the code at `linear` afresh, and its block is
// counted afresh.
void X86Processor::forgetCode(uint32_t linear) {
    uc_ctl_remove_cache(uc_, linear, linear + 1);
    CachedBlock& b = blockSlot(linear);
    if (b.address == linear) b = CachedBlock{};
}

// The pages `Memory` holds as ROM are read-only to the engine too, and a
// write there is dropped (onRomWrite), as `Memory` drops one from native
// code; plain RAM keeps the engine's fast path. The video window is the
// adapter's, whatever the page table says.
void X86Processor::followRom() {
    const Memory& mem = m_.mem();
    if (mem.romLayout() == romSeen_) return;
    romSeen_ = mem.romLayout();
    auto protectionOf = [&](uint32_t page) { return mem.readOnly(page) ? UC_PROT_READ | UC_PROT_EXEC : UC_PROT_ALL; };
    auto protect = [&](uint32_t begin, uint32_t end) {
        for (uint32_t run = begin; run < end;) {
            uint32_t next = run + kPage;
            while (next < end && protectionOf(next) == protectionOf(run)) next += kPage;
            uc_mem_protect(uc_, run, next - run, protectionOf(run));
            run = next;
        }
    };
    protect(0, kVideoWindow);
    protect(kVideoWindow + kVideoWindowSize, kMegabyte);
}

X86Processor::~X86Processor() {
    for (uc_context* ctx : contexts_) uc_context_free(ctx);
    latch_.reset();
    if (!uc_) return;
    // The engine frees what it keeps about code written in place (a page's
    // map of its translated bytes) only when it drops that page's code, not
    // when it closes: drop it all first.
    uc_ctl_remove_cache(uc_, 0, kMegabyte + kWrapSize);
    uc_close(uc_);
}

// ---- Registers ----------------------------------------------------------

uint16_t X86Processor::reg(int id) {
    uint64_t v = 0;  // the engine may store more than the register's width
    uc_reg_read(uc_, id, &v);
    return uint16_t(v);
}

uint32_t X86Processor::reg32(int id) {
    uint64_t v = 0;
    uc_reg_read(uc_, id, &v);
    return uint32_t(v);
}

void X86Processor::setReg(int id, uint16_t v) {
    uint64_t wide = v;
    uc_reg_write(uc_, id, &wide);
}

namespace {
constexpr int kRegIds[] = {UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
                           UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_EFLAGS};
constexpr int kRegCount = int(sizeof kRegIds / sizeof kRegIds[0]);
}  // namespace

Regs X86Processor::readRegs() {
    uint64_t v[kRegCount] = {};
    void* ptrs[kRegCount];
    for (int i = 0; i < kRegCount; ++i) ptrs[i] = &v[i];
    uc_reg_read_batch(uc_, const_cast<int*>(kRegIds), ptrs, kRegCount);
    Regs r;
    uint16_t* fields[kRegCount] = {&r.ax, &r.bx, &r.cx, &r.dx, &r.si, &r.di, &r.bp, &r.ds, &r.es, &r.flags};
    for (int i = 0; i < kRegCount; ++i) *fields[i] = uint16_t(v[i]);
    return r;
}

// The 16-bit registers of `r`; the upper halves of the 32-bit ones stay.
void X86Processor::writeRegs(const Regs& r) {
    const uint16_t fields[kRegCount - 1] = {r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.bp, r.ds, r.es};
    for (int i = 0; i < kRegCount - 1; ++i) setReg(kRegIds[i], fields[i]);
    uint64_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    flags = (flags & ~uint64_t(0xFFFF)) | uint16_t((r.flags & ~kIf) | (m_.interruptsEnabled() ? kIf : 0) | 0x0002);
    uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
}

Regs X86Processor::liveRegs() { return readRegs(); }

// The registers x86 code calls the machine with, and where it goes on: the
// return address, or, at the return sentinel (x86 code that native code
// called chaining on), where the native code's own caller goes on.
Regs X86Processor::callRegs(FarPtr returnTo) {
    Regs r = readRegs();
    const FarPtr caller = returnTo == Machine::kX86Return ? caller_ : returnTo;
    r.cs = caller.seg;
    r.ip = caller.off;
    return r;
}

FarPtr X86Processor::ip() { return FarPtr(reg(UC_X86_REG_CS), reg(UC_X86_REG_IP)); }

void X86Processor::jump(FarPtr to) {
    setReg(UC_X86_REG_CS, to.seg);
    setReg(UC_X86_REG_IP, to.off);
}

void X86Processor::push(uint16_t v) {
    uint16_t sp = uint16_t(reg(UC_X86_REG_SP) - 2);
    setReg(UC_X86_REG_SP, sp);
    m_.mem().wr16(FarPtr(reg(UC_X86_REG_SS), sp), v);
}

uint16_t X86Processor::pop() {
    uint16_t sp = reg(UC_X86_REG_SP);
    uint16_t v = m_.mem().rd16(FarPtr(reg(UC_X86_REG_SS), sp));
    setReg(UC_X86_REG_SP, uint16_t(sp + 2));
    return v;
}

// ---- Running ------------------------------------------------------------

void X86Processor::run(FarPtr entry, Regs& r, FarPtr stack, Entry how) {
    if (depth_ >= kMaxDepth)
        m_.fault("x86 code at " + toString(entry) + ": native and x86 code call each other too deeply");
    openEngine();
    Frame frame(*this);
    caller_ = FarPtr(r.cs, r.ip);
    // An interrupt routine or a far call entered from native code starts
    // with TF clear (a hardware interrupt's routine is not single-stepped
    // with the code it interrupted); the flags it returns to are pushed
    // as they were.
    Regs entryRegs = r;
    if (how == Entry::Call) entryRegs.flags &= uint16_t(~kTf);
    writeRegs(entryRegs);
    setReg(UC_X86_REG_SS, stack.seg);
    setReg(UC_X86_REG_SP, stack.off);
    if (how == Entry::Call) {
        push(r.flags);
        push(Machine::kX86Return.seg);
        push(Machine::kX86Return.off);
    }
    jump(entry);
    LimitWatch watch;
    // A slice ends at a boundary where the machine takes over (its time
    // spent, or an interrupt awaited). The engine may stop and start again
    // within one (an invalid opcode, a native routine): the slice goes on
    // and only gets shorter, so code that stops the engine at every block
    // still reaches the boundary.
    bool newSlice = true;
    for (;;) {
        followRom();
        forgetWrittenCode();
        chargeTime();
        const uint64_t limit = count_ + budgetUntil(m_.nextStop());
        if (newSlice) {
            sliceStart_ = count_;
            sliceLimit_ = limit;
            newSlice = false;
        } else {
            sliceLimit_ = std::min(sliceLimit_, limit);
        }
        stop_ = Stop::None;
        FarPtr at = ip();
        uc_err err = uc_emu_start(uc_, linearOf(at.seg, at.off), 0, 0, 0);
        endWatch(watch);
        if (pending_) {
            std::exception_ptr e = pending_;
            pending_ = nullptr;
            std::rethrow_exception(e);
        }
        if (err == UC_ERR_INSN_INVALID) {
            invalidOpcode();
            continue;
        }
        if (err != UC_ERR_OK) engineFault(uc_strerror(err));
        switch (stop_) {
            case Stop::Return:
                break;
            case Stop::Native:
                nativeReached(nativeAt_);
                continue;
            case Stop::Budget:
            case Stop::Interrupt:
                resumeAt(stoppedAt_);
                enterMachine();
                m_.instructionBoundary();
                leaveMachine();
                newSlice = true;
                continue;
            case Stop::Limit:
                watch = watchLimit(stoppedAt_);
                continue;
            case Stop::PastLimit:
                pastLimit(stoppedAt_);
                continue;
            case Stop::None:
            case Stop::Exception:
                // The engine stops by itself after HLT, and when it shuts
                // down (an exception while it holds two).
                at = ip();
                if (m_.mem().rd8(FarPtr(at.seg, uint16_t(at.off - 1))) != 0xF4) {
                    latch_->clear();  // as a PC resets after a shutdown
                    engineFault("shutdown");
                }
                halted();
                newSlice = true;
                continue;
        }
        break;
    }
    enterMachine();
    Regs out = readRegs();
    out.flags = uint16_t((out.flags & ~kIf) | (m_.interruptsEnabled() ? kIf : 0));
    out.cs = r.cs;
    out.ip = r.ip;
    r = out;
}

uint64_t X86Processor::budgetUntil(Nanos stop) const {
    Nanos now = m_.now();
    Nanos span = stop > now ? std::min(stop - now, kSliceCap) : 0;
    return std::max<uint64_t>(1, span * 1000 / psPerInstruction_);
}

// The instructions counted since the last charge take their time now.
void X86Processor::chargeTime() {
    if (count_ == charged_) return;
    Nanos ns = count_ * psPerInstruction_ / 1000 - charged_ * psPerInstruction_ / 1000;
    charged_ = count_;
    if (ns) m_.passTime(ns);
}

// x86 code meets the machine: its time is charged, and the machine sees
// the processor's interrupt flag and stack.
void X86Processor::enterMachine() {
    chargeTime();
    uint64_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    m_.setInterruptFlag(flags & kIf);
    m_.ss = reg(UC_X86_REG_SS);
    m_.sp = reg(UC_X86_REG_SP);
}

// Back to x86 code: the machine's interrupt flag is the processor's again,
// and code that native code may have overwritten is translated afresh. An
// interrupt that waits for IF is looked for at every block until STI.
void X86Processor::leaveMachine() {
    uint64_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    bool on = m_.interruptsEnabled();
    if (bool(flags & kIf) != on) {
        flags = on ? flags | kIf : flags & ~uint64_t(kIf);
        uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
    }
    watchIf_ = !on && m_.interruptRequested();
    forgetWrittenCode();
}

// Only pages that ever held translated code can hold stale translations:
// writes elsewhere (data, stacks, DOS buffers) cost nothing here. In such a
// page only the code the written bytes overlap is dropped, and only when
// they reach into the bytes code was ever translated from there, so a
// program whose buffer sits beside its loop keeps its loop translated.
void X86Processor::forgetWrittenCode() {
    m_.mem().takeWritten(codePages_, [&](uint32_t begin, uint32_t end) {
        for (uint32_t base : {0u, kMegabyte}) {  // the page, and its view in the wrap
            if (base && begin >= kWrapSize) break;
            const CodeSpan& code = codeSpans_[(base + begin) >> 12];
            const uint32_t page = (base + begin) & ~(kPage - 1);
            if (base + begin < page + code.end && page + code.begin < base + end)
                uc_ctl_remove_cache(uc_, base + begin, base + end);
        }
    });
}

// A block seen for the first time (or again after another took its place in
// the cache): its instructions counted, the pages it came from noted as
// holding code, and whether it runs past its segment's end (then checked
// whenever it runs, as another CS may reach the same bytes).
X86Processor::CachedBlock& X86Processor::blockAt(uint64_t address, uint32_t size) {
    CachedBlock& b = blockSlot(address);
    if (b.address == address && b.size == size) [[likely]]
        return b;
    uc_tb tb{};
    uint32_t n = uc_ctl_request_cache(uc_, address, &tb) == UC_ERR_OK && tb.size == size ? tb.icount : 0;
    // A block at a native routine or the return sentinel never runs: its
    // code hook stops the engine at its first instruction.
    const bool hooked = address == Machine::kX86Return.linear() || nativeHooks_.count(uint32_t(address));
    b = CachedBlock{address, size, hooked ? 0 : n ? n : std::max<uint32_t>(1, size / 3), false};
    for (uint64_t page = address & ~uint64_t(kPage - 1); page < address + size; page += kPage) {
        const uint64_t ram = (page & (kMegabyte - 1)) >> 12;  // a block in the wrap is RAM at 0
        codePages_[ram / 64] |= uint64_t(1) << (ram % 64);
        if (page >> 12 >= codeSpans_.size()) continue;
        CodeSpan& code = codeSpans_[page >> 12];
        code.begin = std::min<uint32_t>(code.begin, uint32_t(std::max(address, page) - page));
        code.end = std::max<uint32_t>(code.end, uint32_t(std::min(address + size, page + kPage) - page));
    }
    if (markedPastLimit(uint32_t(address)) || runsPastLimit(address, size)) {
        markPastLimit(uint32_t(address));
        b.nearLimit = true;
    }
    return b;
}

// ---- Engine callbacks -----------------------------------------------------

void X86Processor::onBlock(uc_struct*, uint64_t address, uint32_t size, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    p.blockEnd_ = address + size;
    const CachedBlock& b = p.blockAt(address, size);
    if (p.watchIf_) {
        uint64_t flags = 0;
        uc_reg_read(p.uc_, UC_X86_REG_EFLAGS, &flags);
        if (flags & kIf) {
            p.watchIf_ = false;
            p.stop_ = Stop::Interrupt;
            p.stoppedAt_ = uint32_t(address);
            uc_emu_stop(p.uc_);
            return;
        }
    }
    if (b.nearLimit && uint32_t(address) != p.watchedBlock_ && p.runsPastLimit(address, size)) [[unlikely]] {
        p.stop_ = Stop::Limit;
        p.stoppedAt_ = uint32_t(address);
        uc_emu_stop(p.uc_);
        return;
    }
    if (p.count_ + b.count > p.sliceLimit_ && p.count_ > p.sliceStart_) {
        p.stop_ = Stop::Budget;
        p.stoppedAt_ = uint32_t(address);
        uc_emu_stop(p.uc_);
        return;
    }
    p.count_ += b.count;
}

// A block translated: if it runs past its segment's end under the CS it was
// translated for, the cache's entry for its address is dropped so that the
// next run of it looks again (another CS may have made the entry).
void X86Processor::onTranslated(uc_struct*, void* block, void*, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    const auto& tb = *static_cast<const uc_tb*>(block);
    if (!p.runsPastLimit(tb.pc, tb.size)) return;
    p.markPastLimit(uint32_t(tb.pc));
    CachedBlock& b = p.blockSlot(tb.pc);
    if (b.address == tb.pc) b = CachedBlock{};
}

void X86Processor::onNative(uc_struct*, uint64_t address, uint32_t, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    p.stop_ = Stop::Native;
    p.nativeAt_ = uint32_t(address);
    uc_emu_stop(p.uc_);
}

void X86Processor::onReturn(uc_struct*, uint64_t, uint32_t, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    p.stop_ = Stop::Return;
    uc_emu_stop(p.uc_);
}

// A write to ROM: dropped, as `Memory` drops one from native code.
bool X86Processor::onRomWrite(uc_struct*, int, uint64_t, int, int64_t, void*) { return true; }

uint32_t X86Processor::onIn(uc_struct*, uint32_t port, int size, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    try {
        p.enterMachine();
        uint32_t v = size == 1   ? p.m_.in8(uint16_t(port))
                     : size == 2 ? p.m_.in16(uint16_t(port))
                                 : p.m_.in16(uint16_t(port)) | uint32_t(p.m_.in16(uint16_t(port + 2))) << 16;
        p.leaveMachine();
        return v;
    } catch (...) {
        p.pending_ = std::current_exception();
        p.stop_ = Stop::Exception;
        uc_emu_stop(p.uc_);
        return 0xFFFFFFFF;
    }
}

void X86Processor::onOut(uc_struct*, uint32_t port, int size, uint32_t value, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    try {
        p.enterMachine();
        if (size == 1) {
            p.m_.out8(uint16_t(port), uint8_t(value));
        } else {
            p.m_.out16(uint16_t(port), uint16_t(value));
            if (size == 4) p.m_.out16(uint16_t(port + 2), uint16_t(value >> 16));
        }
        p.leaveMachine();
    } catch (...) {
        p.pending_ = std::current_exception();
        p.stop_ = Stop::Exception;
        uc_emu_stop(p.uc_);
    }
}

uint64_t X86Processor::onVideoRead(uc_struct*, uint64_t offset, unsigned size, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    uint64_t v = 0;
    for (unsigned i = 0; i < size; ++i) v |= uint64_t(p.m_.mem().rd8(uint32_t(kVideoWindow + offset + i))) << (8 * i);
    return v;
}

void X86Processor::onVideoWrite(uc_struct*, uint64_t offset, unsigned size, uint64_t value, void* self) {
    auto& p = *static_cast<X86Processor*>(self);
    for (unsigned i = 0; i < size; ++i) p.m_.mem().wr8(uint32_t(kVideoWindow + offset + i), uint8_t(value >> (8 * i)));
}

// After the engine stopped at the start of a block, its IP may hold the
// block's linear address, or the start of the block it came from (a jump
// between chained blocks); the block's own address is known, so IP is set
// from it and CS.
FarPtr X86Processor::resumeAt(uint32_t linear) {
    uint16_t cs = reg(UC_X86_REG_CS);
    FarPtr at(cs, uint16_t(linear - (uint32_t(cs) << 4)));
    if (at.linear() != linear) at = FarPtr(uint16_t(linear >> 4), uint16_t(linear & 0xF));
    jump(at);
    return at;
}

// A far jump, call or return reached a native routine: it runs with the
// processor's registers and comes back as RETF would, or as IRET would for
// a routine that vectors have held (an interrupt routine chained to with
// PUSHF and a far call, or a far jump).
void X86Processor::nativeReached(uint32_t linear) {
    const FarPtr target = resumeAt(linear);
    bool interruptStyle = m_.everAVector(linear);
    FarPtr back;
    back.off = pop();
    back.seg = pop();
    uint16_t pushedFlags = interruptStyle ? pop() : 0;
    enterMachine();
    Regs r = callRegs(back);
    m_.farCall(target, r);
    if (interruptStyle) m_.setInterruptFlag(pushedFlags & kIf);
    writeRegs(r);
    setReg(UC_X86_REG_SS, m_.ss);
    setReg(UC_X86_REG_SP, m_.sp);
    jump(back);
    leaveMachine();
}

// HLT: the processor waits for an interrupt. With IF clear nothing ever
// comes, but time still passes, so the time limit and the host's stop end
// the wait.
void X86Processor::halted() {
    FarPtr after = ip();
    enterMachine();
    uint64_t delivered = m_.interruptsDelivered();
    m_.idle();
    if (m_.interruptsDelivered() == delivered) jump(FarPtr(after.seg, uint16_t(after.off - 1)));
    leaveMachine();
}

void X86Processor::engineFault(const char* what) {
    m_.fault(std::string("the x86 processor stopped at ") + toString(ip()) + ": " + what);
}

// ---- Native routines ------------------------------------------------------

void X86Processor::routineAdded(uint32_t linear) {
    if (nativeHooks_.count(linear)) return;
    size_t& hook = nativeHooks_[linear];
    if (uc_) hookCode(linear, reinterpret_cast<void*>(&onNative), hook);
}

void X86Processor::routinesDropped(uint32_t begin, uint32_t end) {
    auto first = nativeHooks_.lower_bound(begin), last = nativeHooks_.lower_bound(end);
    for (auto it = first; it != last && uc_; ++it) {
        if (it->second) uc_hook_del(uc_, it->second);
        forgetCode(it->first);
    }
    nativeHooks_.erase(first, last);
}

}  // namespace vt
