#include "platform/cpu/x86_processor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/machine/machine.h"

namespace vt {
namespace {

constexpr uint16_t kCode = 0x1000;
constexpr FarPtr kStack{0x1000, 0xFFF0};
constexpr uint16_t kTf = 0x0100, kIf = 0x0200;

// A machine with the processor, code written into its memory at 1000:xxxx
// (hand-assembled 16-bit code, each listing in the comment beside it).
class X86Test : public ::testing::Test {
protected:
    X86Test() {
        auto cpu = std::make_unique<X86Processor>(m, 20);
        cpu_ = cpu.get();
        m.attachX86(std::move(cpu));
        // A processor that loops ends the test rather than hanging it; the
        // tests that need more virtual time say so.
        m.setTimeLimit(kSecond);
    }
    void put(FarPtr at, std::vector<uint8_t> bytes) { m.mem().write(at, bytes); }
    Regs call(uint16_t off, Regs r = Regs{}) {
        r.ds = kCode;
        m.runX86(r, FarPtr(kCode, off), kStack);
        return r;
    }
    Machine m;
    X86Processor* cpu_ = nullptr;
};

// A port device that records what it is given.
struct Recorder : IoDevice {
    std::vector<std::pair<uint16_t, uint8_t>> out;
    uint8_t in8(uint16_t port) override { return uint8_t(port + 1); }
    void out8(uint16_t port, uint8_t v) override { out.emplace_back(port, v); }
};

TEST_F(X86Test, RunsARegisterLoopAndReturnsToTheSentinelWithTimePassed) {
    // mov cx,1000 / l: add ax,bx / inc dx / loop l / retf
    put(FarPtr(kCode, 0), {0xb9, 0xe8, 0x03, 0x01, 0xd8, 0x42, 0xe2, 0xfb, 0xcb});
    Regs r;
    r.bx = 3;
    Nanos before = m.now();
    r = call(0, r);
    EXPECT_EQ(r.ax, 3000);
    EXPECT_EQ(r.dx, 1000);
    EXPECT_EQ(r.cx, 0);
    EXPECT_GE(cpu_->instructions(), 3000u);
    // 20 MIPS: 3000 instructions are 150 us of virtual time.
    EXPECT_GE(m.now() - before, 140 * kMicrosecond);
    EXPECT_LT(m.now() - before, 400 * kMicrosecond);
}

TEST_F(X86Test, IntReachesANativeRoutineWithTheRegistersAndTheStackAndReturnsItsFlags) {
    // mov ax,5 / int 60h / jc bad / add ax,1 / mov [200h],sp / retf / bad: mov ax,0DEADh / retf
    put(FarPtr(kCode, 0), {0xb8, 0x05, 0x00, 0xcd, 0x60, 0x72, 0x08, 0x83, 0xc0, 0x01, 0x89, 0x26, 0x00, 0x02, 0xcb,
                           0xb8, 0xad, 0xde, 0xcb});
    uint16_t seenSs = 0, seenSp = 0;
    bool carry = false;
    m.registerRoutine(FarPtr(0x3000, 0), [&](Regs& r) {
        EXPECT_FALSE(m.interruptsEnabled());
        seenSs = m.ss;
        seenSp = m.sp;
        r.ax = uint16_t(r.ax * 10);
        r.setCf(carry);
    });
    m.setVector(0x60, FarPtr(0x3000, 0));
    Regs r = call(0);
    EXPECT_EQ(r.ax, 51);
    EXPECT_EQ(seenSs, kStack.seg);
    EXPECT_EQ(seenSp, m.mem().rd16(FarPtr(kCode, 0x200))) << "the routine sees the x86 stack";
    EXPECT_EQ(seenSp, kStack.off - 6) << "below the flags and return address pushed for the call";
    EXPECT_TRUE(m.interruptsEnabled());
    carry = true;
    EXPECT_EQ(call(0).ax, 0xDEAD) << "the routine's carry reaches the x86 code";
}

TEST_F(X86Test, IntToX86CodeAndNativeCallsIntoX86CodeReturnThroughIret) {
    // mov ax,1 / int 61h / inc ax / retf   and at 2000h: add ax,10 / iret
    put(FarPtr(kCode, 0), {0xb8, 0x01, 0x00, 0xcd, 0x61, 0x40, 0xcb});
    put(FarPtr(kCode, 0x2000), {0x83, 0xc0, 0x0a, 0xcf});
    m.setVector(0x61, FarPtr(kCode, 0x2000));
    EXPECT_EQ(call(0).ax, 12);
    // Native code's INT 61h runs the x86 handler on the machine's own stack.
    Regs r;
    r.ax = 100;
    m.intr(0x61, r);
    EXPECT_EQ(r.ax, 110);
    EXPECT_TRUE(m.interruptsEnabled());
    EXPECT_EQ(m.ss, 0);
    EXPECT_EQ(m.sp, 0);
}

TEST_F(X86Test, NativeRoutinesCalledFromX86CodeCallX86CodeInTurn) {
    // mov ax,1 / int 63h / inc ax / retf   and at 2000h: add ax,10 / iret
    put(FarPtr(kCode, 0), {0xb8, 0x01, 0x00, 0xcd, 0x63, 0x40, 0xcb});
    put(FarPtr(kCode, 0x2000), {0x83, 0xc0, 0x0a, 0xcf});
    m.setVector(0x61, FarPtr(kCode, 0x2000));
    uint16_t innerSp = 0;
    m.registerRoutine(FarPtr(0x3000, 0x40), [&](Regs& r) {
        Regs inner;
        inner.ax = 5;
        m.intr(0x61, inner);  // runs on the x86 caller's stack, below what it pushed
        innerSp = m.sp;
        r.bx = inner.ax;
    });
    m.setVector(0x63, FarPtr(0x3000, 0x40));
    Regs r = call(0);
    EXPECT_EQ(r.bx, 15);
    EXPECT_EQ(r.ax, 2) << "the caller's registers came back around the nested run";
    EXPECT_EQ(innerSp, kStack.off - 6);
}

TEST_F(X86Test, FarCallsReachNativeRoutinesAsRetfOrAsIretForInterruptRoutines) {
    // mov ax,3 / push 1111h / call 3000:0010 / mov bx,sp / retf
    put(FarPtr(kCode, 0), {0xb8, 0x03, 0x00, 0x68, 0x11, 0x11, 0x9a, 0x10, 0x00, 0x00, 0x30, 0x89, 0xe3, 0xcb});
    uint16_t argument = 0;
    m.registerRoutine(FarPtr(0x3000, 0x10), [&](Regs& r) {
        argument = m.mem().rd16(FarPtr(m.ss, m.sp));  // the caller's argument is on top
        m.sp = uint16_t(m.sp + 2);                      // and the routine removes it (RETF 2)
        r.ax = 33;
    });
    Regs r = call(0);
    EXPECT_EQ(argument, 0x1111);
    EXPECT_EQ(r.ax, 33);
    EXPECT_EQ(r.bx, kStack.off - 6) << "the return address and the argument are off the stack";

    // mov ax,4 / pushf / call far [cs:80h] / retf: chaining to an interrupt routine
    put(FarPtr(kCode, 0x100), {0xb8, 0x04, 0x00, 0x9c, 0x2e, 0xff, 0x1e, 0x80, 0x00, 0xcb});
    m.registerRoutine(FarPtr(0x3000, 0x20), [&](Regs& r) { r.ax = uint16_t(r.ax + 40); });
    m.setVector(0x62, FarPtr(0x3000, 0x20));
    m.mem().wrFar(FarPtr(kCode, 0x80), FarPtr(0x3000, 0x20));
    EXPECT_EQ(call(0x100).ax, 44);
}

TEST_F(X86Test, ANativeRoutineSeesWhereTheX86CodeCallingItGoesOn) {
    std::vector<FarPtr> seen;
    m.registerRoutine(FarPtr(0x3000, 0), [&](Regs& r) { seen.push_back(FarPtr(r.cs, r.ip)); });
    m.setVector(0x60, FarPtr(0x3000, 0));
    // int 60h / call 3000:0000 / jmp 3000:0000: the last chains on for the
    // native code that called this code, and so goes on where that does.
    put(FarPtr(kCode, 0), {0xcd, 0x60, 0x9c, 0x9a, 0x00, 0x00, 0x00, 0x30, 0xea, 0x00, 0x00, 0x00, 0x30});
    Regs r;
    r.cs = 0x1234;
    r.ip = 0x5678;
    r = call(0, r);
    const std::vector<FarPtr> want = {FarPtr(kCode, 2), FarPtr(kCode, 8), FarPtr(0x1234, 0x5678)};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(FarPtr(r.cs, r.ip), FarPtr(0x1234, 0x5678)) << "the caller's own, handed back";
}

TEST_F(X86Test, AChainedInterruptRoutineReturnsWithTheInterruptFlagItWasCalledWith) {
    // sti / pushf / cli / call far [cs:80h] / pushf / pop ax /
    // cli / pushf / sti / call far [cs:80h] / pushf / pop bx / retf
    put(FarPtr(kCode, 0x100), {0xfb, 0x9c, 0xfa, 0x2e, 0xff, 0x1e, 0x80, 0x00, 0x9c, 0x58, 0xfa,
                               0x9c, 0xfb, 0x2e, 0xff, 0x1e, 0x80, 0x00, 0x9c, 0x5b, 0xcb});
    m.registerRoutine(FarPtr(0x3000, 0x20), [](Regs&) {});
    m.setVector(0x62, FarPtr(0x3000, 0x20));
    m.mem().wrFar(FarPtr(kCode, 0x80), FarPtr(0x3000, 0x20));
    Regs r = call(0x100);
    EXPECT_TRUE(r.ax & kIf) << "IF comes back set from the flags pushed before the call";
    EXPECT_FALSE(r.bx & kIf) << "IF comes back clear from the flags pushed before the call";
}

TEST_F(X86Test, InAndOutReachThePortBusInEveryForm) {
    Recorder dev;
    m.ports().claim(0x40, 4, &dev);
    m.ports().claim(0x200, 1, &dev);
    // in al,40h / mov ah,al / mov dx,41h / in al,dx / mov bx,ax / in ax,42h / mov bp,ax /
    // mov al,12h / out 43h,al / mov ax,3456h / out dx,ax / mov si,100h / mov cx,3 / cld /
    // rep outsb / mov di,200h / mov cx,2 / push ds / pop es / rep insb / retf
    put(FarPtr(kCode, 0), {0xe4, 0x40, 0x88, 0xc4, 0xba, 0x41, 0x00, 0xec, 0x89, 0xc3, 0xe5, 0x42, 0x89, 0xc5,
                           0xb0, 0x12, 0xe6, 0x43, 0xb8, 0x56, 0x34, 0xef, 0xbe, 0x00, 0x01, 0xb9, 0x03, 0x00,
                           0xfc, 0xf3, 0x6e, 0xbf, 0x00, 0x02, 0xb9, 0x02, 0x00, 0x1e, 0x07, 0xf3, 0x6c, 0xcb});
    put(FarPtr(kCode, 0x100), {0xA1, 0xB2, 0xC3});
    Regs r = call(0);
    EXPECT_EQ(r.bx, 0x4142);
    EXPECT_EQ(r.bp, 0x4443) << "IN AX reads the port and the next one";
    EXPECT_EQ(r.cx, 0) << "the string loops ran";
    std::vector<std::pair<uint16_t, uint8_t>> want = {{0x43, 0x12}, {0x41, 0x56}, {0x42, 0x34},
                                                      {0x41, 0xA1}, {0x41, 0xB2}, {0x41, 0xC3}};
    EXPECT_EQ(dev.out, want);
    EXPECT_EQ(m.mem().rd16(FarPtr(kCode, 0x200)), 0x4242) << "INSB read port 41h twice";
}

TEST_F(X86Test, HardwareInterruptsAreTakenBetweenInstructionsAtTheirTimeAndHltWaitsForThem) {
    m.out8(0x21, 0xFE);  // only IRQ 1 ... and IRQ 0 masked: the test raises IRQ 1
    m.out8(0x21, 0xFD);
    // ISR at 2000h: push ax / mov byte [cs:300h],1 / mov al,20h / out 20h,al / pop ax / iret
    put(FarPtr(kCode, 0x2000), {0x50, 0x2e, 0xc6, 0x06, 0x00, 0x03, 0x01, 0xb0, 0x20, 0xe6, 0x20, 0x58, 0xcf});
    m.setVector(9, FarPtr(kCode, 0x2000));
    Nanos raisedAt = m.now() + 5 * kMillisecond;
    Nanos seenAt = 0;
    m.clock().at(raisedAt, [&] { m.pic().raise(1); });
    m.registerRoutine(FarPtr(0x3000, 0), [&](Regs&) { seenAt = m.now(); });
    m.setVector(0x60, FarPtr(0x3000, 0));
    // sti / w: cmp byte [300h],0 / je w / int 60h ... : the loop never does I/O
    put(FarPtr(kCode, 0), {0xfb, 0x80, 0x3e, 0x00, 0x03, 0x00, 0x74, 0xf9, 0xcd, 0x60, 0xcb});
    call(0);
    EXPECT_GE(seenAt, raisedAt);
    EXPECT_LT(seenAt, raisedAt + 20 * kMicrosecond) << "taken within a few instructions of the request";

    // sti / hlt / mov ax,[300h] / retf: the clock goes straight to the request.
    m.pic().lower(1);
    m.mem().wr8(FarPtr(kCode, 0x300), 0);
    put(FarPtr(kCode, 0x400), {0xfb, 0xf4, 0xa1, 0x00, 0x03, 0xcb});
    raisedAt = m.now() + 50 * kMillisecond;
    m.clock().at(raisedAt, [&] { m.pic().raise(1); });
    uint64_t before = cpu_->instructions();
    Regs r = call(0x400);
    EXPECT_EQ(r.al(), 1);
    EXPECT_GE(m.now(), raisedAt);
    EXPECT_LT(cpu_->instructions() - before, 100u) << "HLT idles, it does not spin";
}

TEST_F(X86Test, InvalidOpcodesRaiseInt6AndEndTheProgramWhenNothingHandlesIt) {
    // mov ax,1 / ud2 / mov ax,2 / retf
    put(FarPtr(kCode, 0), {0xb8, 0x01, 0x00, 0x0f, 0x0b, 0xb8, 0x02, 0x00, 0xcb});
    try {
        call(0);
        FAIL() << "no fault";
    } catch (const GuestFault& f) {
        EXPECT_STREQ(f.what(), "invalid opcode 0F 0B at 1000:0003");
    }
    // A processor exception nothing handles ends the program the same way:
    // xor cx,cx / div cx
    put(FarPtr(kCode, 0x200), {0x31, 0xc9, 0xf7, 0xf1});
    try {
        call(0x200);
        FAIL() << "no fault";
    } catch (const GuestFault& f) {
        EXPECT_STREQ(f.what(), "divide error at 1000:0202 with nothing to handle it");
    }
    // A handler of the program's skips it: push bp / mov bp,sp / add word [bp+2],2 / pop bp / mov bx,66h / iret
    put(FarPtr(kCode, 0x100), {0x55, 0x89, 0xe5, 0x83, 0x46, 0x02, 0x02, 0x5d, 0xbb, 0x66, 0x00, 0xcf});
    m.setVector(6, FarPtr(kCode, 0x100));
    Regs r = call(0);
    EXPECT_EQ(r.ax, 2);
    EXPECT_EQ(r.bx, 0x66);
}

// The program's handler at 1000:2000 for the exceptions below records what
// the processor pushed and the flags it runs with, clears TF in the flags it
// returns to, adds the word at 3FEh to the return address (the faulting
// instruction's length, to step over it) and counts:
//   push bp / mov bp,sp / push ax / pushf / pop ax / mov [cs:3F0h],ax /
//   mov ax,[bp+2] / mov [cs:3F2h],ax / mov ax,[bp+4] / mov [cs:3F4h],ax /
//   mov ax,[bp+6] / mov [cs:3F6h],ax / and word [bp+6],0FEFFh /
//   mov ax,[cs:3FEh] / add [bp+2],ax / inc word [cs:3F8h] / pop ax / pop bp / iret
const std::vector<uint8_t> kRecordingHandler = {
    0x55, 0x89, 0xe5, 0x50, 0x9c, 0x58, 0x2e, 0xa3, 0xf0, 0x03, 0x8b, 0x46, 0x02, 0x2e, 0xa3, 0xf2, 0x03,
    0x8b, 0x46, 0x04, 0x2e, 0xa3, 0xf4, 0x03, 0x8b, 0x46, 0x06, 0x2e, 0xa3, 0xf6, 0x03, 0x81, 0x66, 0x06,
    0xff, 0xfe, 0x2e, 0xa1, 0xfe, 0x03, 0x01, 0x46, 0x02, 0x2e, 0xff, 0x06, 0xf8, 0x03, 0x58, 0x5d, 0xcf};
constexpr uint16_t kHandler = 0x2000, kInnerFlags = 0x3F0, kPushedIp = 0x3F2, kPushedCs = 0x3F4,
                   kPushedFlags = 0x3F6, kCount = 0x3F8, kSkip = 0x3FE;

TEST_F(X86Test, EveryExceptionReachesTheProgramsVectorEachTimeAsAPcLeavesIt) {
    struct Case {
        const char* name;
        uint8_t vector;
        std::vector<uint8_t> code;  // raises it once
        uint16_t at, length;        // the instruction that does, in `code`
        bool fault;                 // returns to that instruction (else to the next)
    } cases[] = {
        // xor cx,cx / div cx
        {"divide by zero", 0, {0x31, 0xc9, 0xf7, 0xf1}, 2, 2, true},
        // mov dx,1 / xor ax,ax / mov cx,1 / div cx: the quotient overflows
        {"divide overflow", 0, {0xba, 0x01, 0x00, 0x31, 0xc0, 0xb9, 0x01, 0x00, 0xf7, 0xf1}, 8, 2, true},
        // int 0: the instruction, not the exception
        {"INT 0", 0, {0xcd, 0x00}, 0, 2, false},
        // pushf / pop ax / or ah,1 / push ax / popf / nop: a trap after the NOP
        {"single step", 1, {0x9c, 0x58, 0x80, 0xcc, 0x01, 0x50, 0x9d, 0x90}, 7, 1, false},
        // mov al,7Fh / add al,1 / into
        {"INTO", 4, {0xb0, 0x7f, 0x04, 0x01, 0xce}, 4, 1, false},
        // xor ax,ax / bound ax,[3E0h] (10..20)
        {"BOUND", 5, {0x31, 0xc0, 0x62, 0x06, 0xe0, 0x03}, 2, 4, true},
        // ud2
        {"invalid opcode", 6, {0x0f, 0x0b}, 0, 2, true},
        // int 6
        {"INT 6", 6, {0xcd, 0x06}, 0, 2, false},
        // fxsave [1]: its operand must be aligned
        {"general protection", 13, {0x0f, 0xae, 0x06, 0x01, 0x00}, 0, 5, true},
    };
    put(FarPtr(kCode, kHandler), kRecordingHandler);
    m.mem().wr16(FarPtr(kCode, 0x3E0), 10);
    m.mem().wr16(FarPtr(kCode, 0x3E2), 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FarPtr before = m.vector(c.vector);
        m.setVector(c.vector, FarPtr(kCode, kHandler));
        m.mem().fill(FarPtr(kCode, kInnerFlags), 16, 0);
        m.mem().wr16(FarPtr(kCode, kSkip), c.fault ? c.length : 0);
        // sti / CODE / CODE / retf, run twice: twice in one program and again in the next
        std::vector<uint8_t> code = {0xfb};
        for (int i = 0; i < 2; ++i) code.insert(code.end(), c.code.begin(), c.code.end());
        code.push_back(0xcb);
        put(FarPtr(kCode, 0), code);
        for (int program = 0; program < 2; ++program) EXPECT_NO_THROW(call(0));
        auto word = [&](uint16_t at) { return m.mem().rd16(FarPtr(kCode, at)); };
        EXPECT_EQ(word(kCount), 4);
        EXPECT_EQ(word(kPushedIp), 1 + c.code.size() + c.at + (c.fault ? 0 : c.length));
        EXPECT_EQ(word(kPushedCs), kCode);
        EXPECT_TRUE(word(kPushedFlags) & kIf);
        EXPECT_EQ(bool(word(kPushedFlags) & kTf), c.vector == 1);
        EXPECT_FALSE(word(kInnerFlags) & kIf) << "the routine runs with IF clear";
        EXPECT_FALSE(word(kInnerFlags) & kTf) << "the routine runs with TF clear";
        m.setVector(c.vector, before);
    }
}

TEST_F(X86Test, AnExceptionAfterBytesThatReadAsAnIntIsStillAnException) {
    // xor cx,cx / mov bx,00CDh / div cx / retf: the two bytes before DIV read INT 0
    put(FarPtr(kCode, 0), {0x31, 0xc9, 0xbb, 0xcd, 0x00, 0xf7, 0xf1, 0xcb});
    try {
        call(0);
        FAIL() << "no fault";
    } catch (const GuestFault& f) {
        EXPECT_STREQ(f.what(), "divide error at 1000:0005 with nothing to handle it");
    }
    put(FarPtr(kCode, kHandler), kRecordingHandler);
    m.mem().wr16(FarPtr(kCode, kSkip), 2);
    m.setVector(0, FarPtr(kCode, kHandler));
    call(0);
    EXPECT_EQ(m.mem().rd16(FarPtr(kCode, kPushedIp)), 5) << "the program's handler gets the DIV's address";
}

TEST_F(X86Test, TrapsAtTheBiosVectorsGoOnAsTheirIretDoes) {
    const std::vector<uint8_t> traps[] = {
        {0xb0, 0x7f, 0x04, 0x01, 0xce},                    // mov al,7Fh / add al,1 / into
        {0xcc},                                            // int3
        {0x9c, 0x58, 0x80, 0xcc, 0x01, 0x50, 0x9d, 0x90,   // pushf / pop ax / or ah,1 / push ax / popf / nop /
         0x9c, 0x58, 0x80, 0xe4, 0xfe, 0x50, 0x9d},        // pushf / pop ax / and ah,0FEh / push ax / popf
    };
    for (const auto& trap : traps) {
        std::vector<uint8_t> code = trap;
        code.insert(code.end(), {0xbb, 0x01, 0x00, 0xcb});  // mov bx,1 / retf
        put(FarPtr(kCode, 0), code);
        Regs r;
        EXPECT_NO_THROW(r = call(0));
        EXPECT_EQ(r.bx, 1);
    }
}

TEST_F(X86Test, AHardwareInterruptsRoutineRunsWithIfAndTfClear) {
    m.out8(0x21, 0xFD);  // IRQ 1 only
    // At 2100h, IRQ 1's routine: push bp / mov bp,sp / push ax / pushf / pop ax / mov [cs:3E0h],ax /
    // mov ax,[bp+6] / mov [cs:3E2h],ax / mov byte [cs:300h],1 / mov al,20h / out 20h,al / pop ax /
    // pop bp / iret; at 211Eh, the single step's: inc word [cs:3E4h] / iret
    put(FarPtr(kCode, 0x2100), {0x55, 0x89, 0xe5, 0x50, 0x9c, 0x58, 0x2e, 0xa3, 0xe0, 0x03, 0x8b, 0x46,
                                0x06, 0x2e, 0xa3, 0xe2, 0x03, 0x2e, 0xc6, 0x06, 0x00, 0x03, 0x01, 0xb0,
                                0x20, 0xe6, 0x20, 0x58, 0x5d, 0xcf, 0x2e, 0xff, 0x06, 0xe4, 0x03, 0xcf});
    m.setVector(9, FarPtr(kCode, 0x2100));
    m.setVector(1, FarPtr(kCode, 0x211E));
    // sti / pushf / pop ax / or ah,1 / push ax / popf / w: cmp byte [300h],0 / je w /
    // pushf / pop ax / and ah,0FEh / push ax / popf / retf: single-stepped until the interrupt
    put(FarPtr(kCode, 0), {0xfb, 0x9c, 0x58, 0x80, 0xcc, 0x01, 0x50, 0x9d, 0x80, 0x3e, 0x00, 0x03,
                           0x00, 0x74, 0xf9, 0x9c, 0x58, 0x80, 0xe4, 0xfe, 0x50, 0x9d, 0xcb});
    m.clock().at(m.now() + kMillisecond, [&] { m.pic().raise(1); });
    call(0);
    auto word = [&](uint16_t at) { return m.mem().rd16(FarPtr(kCode, at)); };
    EXPECT_GT(word(0x3E4), 10) << "the code around it was single-stepped";
    EXPECT_EQ(word(0x3E2) & (kIf | kTf), kIf | kTf) << "the interrupted code's flags are pushed";
    EXPECT_EQ(word(0x3E0) & (kIf | kTf), 0) << "the routine itself runs with IF and TF clear";
}

// At 1000:2200, INT 0Dh's handler: records the pushed IP and CS at 3D0h and
// returns to a stub that sets BX: push bp / mov bp,sp / mov ax,[bp+2] /
// mov [cs:3D0h],ax / mov ax,[bp+4] / mov [cs:3D2h],ax / mov word [bp+2],221Dh /
// mov word [bp+4],1000h / pop bp / iret / stub: mov bx,0BEEFh / retf
TEST_F(X86Test, CodeRunningPastTheEndOfItsSegmentRaisesAGeneralProtectionFault) {
    put(FarPtr(kCode, 0x2200), {0x55, 0x89, 0xe5, 0x8b, 0x46, 0x02, 0x2e, 0xa3, 0xd0, 0x03, 0x8b, 0x46,
                                0x04, 0x2e, 0xa3, 0xd2, 0x03, 0xc7, 0x46, 0x02, 0x1d, 0x22, 0xc7, 0x46,
                                0x04, 0x00, 0x10, 0x5d, 0xcf, 0xbb, 0xef, 0xbe, 0xcb});
    m.setVector(13, FarPtr(kCode, 0x2200));
    // 2000:FFFC nop / nop / mov ax,1234h (its last byte at 3000:0000) / retf
    put(FarPtr(0x2000, 0xFFFC), {0x90, 0x90, 0xb8, 0x34});
    put(FarPtr(0x3000, 0), {0x12, 0xcb});
    // 4000:FFFF nop, and at 5000:0000 (4000:10000h) nop / retf
    put(FarPtr(0x4000, 0xFFFF), {0x90});
    put(FarPtr(0x5000, 0), {0x90, 0xcb});
    struct Case {
        const char* name;
        FarPtr entry;
        FarPtr faultAt;  // null: runs to its RETF
    } cases[] = {
        // The same bytes through two segments, each first in turn: the
        // processor must not take one for the other.
        {"bytes inside their segment", FarPtr(0x2FFF, 0x000C), FarPtr()},
        {"the same bytes across the end of another", FarPtr(0x2000, 0xFFFC), FarPtr(0x2000, 0xFFFE)},
        {"inside again", FarPtr(0x2FFF, 0x000C), FarPtr()},
        {"across again", FarPtr(0x2000, 0xFFFC), FarPtr(0x2000, 0xFFFE)},
        {"an instruction at offset 10000h", FarPtr(0x4000, 0xFFFF), FarPtr(0x4000, 0x0000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.mem().fill(FarPtr(kCode, 0x3D0), 4, 0);
        Regs r;
        m.runX86(r, c.entry, kStack);
        FarPtr seen(m.mem().rd16(FarPtr(kCode, 0x3D2)), m.mem().rd16(FarPtr(kCode, 0x3D0)));
        EXPECT_EQ(seen, c.faultAt);
        EXPECT_EQ(r.bx == 0xBEEF, !c.faultAt.isNull());
        if (c.faultAt.isNull()) {
            EXPECT_EQ(r.ax, 0x1234) << "the instruction ran";
        }
    }
    // With the BIOS's vector the program ends.
    m.setVector(13, Machine::kUnexpectedIrq);
    Regs r;
    EXPECT_THROW(
        {
            try {
                m.runX86(r, FarPtr(0x2000, 0xFFFC), kStack);
            } catch (const GuestFault& f) {
                EXPECT_STREQ(f.what(), "general protection fault at 2000:FFFE with nothing to handle it");
                throw;
            }
        },
        GuestFault);
    // An INT ending at FFFFh returns to offset 0, as IRET makes it:
    // 6000:FFFE int 60h, 6000:0000 mov bx,1 / retf, and at 7000:0000 (6000:10000h) mov bx,2 / retf
    m.registerRoutine(FarPtr(0x3000, 0x40), [](Regs& r) { r.ax = 77; });
    m.setVector(0x60, FarPtr(0x3000, 0x40));
    put(FarPtr(0x6000, 0xFFFE), {0xcd, 0x60});
    put(FarPtr(0x6000, 0), {0xbb, 0x01, 0x00, 0xcb});
    put(FarPtr(0x7000, 0), {0xbb, 0x02, 0x00, 0xcb});
    r = Regs{};
    m.runX86(r, FarPtr(0x6000, 0xFFFE), kStack);
    EXPECT_EQ(r.ax, 77);
    EXPECT_EQ(r.bx, 1);
}

TEST_F(X86Test, RomIgnoresWritesFromX86CodeAsFromNativeCode) {
    m.mem().romWrite(0xC0000, std::vector<uint8_t>{0x55, 0xAA});
    m.mem().romWrite(0xC7FFF, std::vector<uint8_t>{0x77});
    m.mem().romWrite(0xFFFFE, std::vector<uint8_t>{0x11, 0x22});
    m.mem().setReadOnly(0xC0000, 0xC8000, true);
    m.mem().setReadOnly(0xF1000, 0x100000, true);
    // mov ax,C000h / mov es,ax / xor di,di / mov cx,8000h / xor al,al / cld / rep stosb /
    // mov ax,3000h / mov es,ax / mov word [es:0],1234h /
    // mov ax,F000h / mov es,ax / mov word [es:FFFEh],5A5Ah / retf
    put(FarPtr(kCode, 0), {0xb8, 0x00, 0xc0, 0x8e, 0xc0, 0x31, 0xff, 0xb9, 0x00, 0x80, 0x30, 0xc0, 0xfc, 0xf3,
                           0xaa, 0xb8, 0x00, 0x30, 0x8e, 0xc0, 0x26, 0xc7, 0x06, 0x00, 0x00, 0x34, 0x12, 0xb8,
                           0x00, 0xf0, 0x8e, 0xc0, 0x26, 0xc7, 0x06, 0xfe, 0xff, 0x5a, 0x5a, 0xcb});
    call(0);
    EXPECT_EQ(m.mem().rd16(0xC0000u), 0xAA55) << "the video ROM's signature";
    EXPECT_EQ(m.mem().rd8(0xC7FFFu), 0x77);
    EXPECT_EQ(m.mem().rd16(0xFFFFEu), 0x2211) << "the BIOS's ROM";
    EXPECT_EQ(m.mem().rd16(0x30000u), 0x1234) << "RAM is written";
    // The engine follows the ROM areas as they change.
    m.mem().romWrite(0x30000, std::vector<uint8_t>{0, 0});
    m.mem().setReadOnly(0x30000, 0x31000, true);
    call(0);
    EXPECT_EQ(m.mem().rd16(0x30000u), 0) << "a page that became ROM";
    m.mem().setReadOnly(0x30000, 0x31000, false);
    call(0);
    EXPECT_EQ(m.mem().rd16(0x30000u), 0x1234) << "a page that became RAM again";
}

TEST_F(X86Test, ExceptionsFromNativeCodeUnwindOutOfTheEngine) {
    struct Exit {
        int code;
    };
    // mov ax,7 / int 60h / mov ax,8 / retf
    put(FarPtr(kCode, 0), {0xb8, 0x07, 0x00, 0xcd, 0x60, 0xb8, 0x08, 0x00, 0xcb});
    m.registerRoutine(FarPtr(0x3000, 0), [&](Regs& r) { throw Exit{r.ax}; });
    m.setVector(0x60, FarPtr(0x3000, 0));
    // Twice, the second time nested in a native routine that x86 code called.
    for (int nested = 0; nested < 2; ++nested) {
        try {
            if (nested) {
                m.registerRoutine(FarPtr(0x3000, 0x40), [&](Regs&) {
                    Regs inner;
                    inner.ds = kCode;
                    m.runX86(inner, FarPtr(kCode, 0), FarPtr(kCode, 0x8000));
                });
                m.setVector(0x63, FarPtr(0x3000, 0x40));
                put(FarPtr(kCode, 0x100), {0xcd, 0x63, 0xcb});  // int 63h / retf
                call(0x100);
            } else {
                call(0);
            }
            FAIL() << "nothing thrown";
        } catch (const Exit& e) {
            EXPECT_EQ(e.code, 7);
        }
        EXPECT_FALSE(cpu_->active());
    }
    // The processor still works afterwards.
    put(FarPtr(kCode, 0x200), {0xb8, 0x09, 0x00, 0xcb});
    EXPECT_EQ(call(0x200).ax, 9);
}

TEST_F(X86Test, ThePollLoopOfAWaitingProgramLetsTheClockJump) {
    // p: int 60h / jmp p : a program polling a service that finds nothing
    put(FarPtr(kCode, 0), {0xcd, 0x60, 0xeb, 0xfc});
    int polls = 0;
    struct Done {};
    m.registerRoutine(FarPtr(0x3000, 0), [&](Regs&) {
        ++polls;
        if (m.now() >= 10 * kSecond) throw Done{};
        m.idlePoll();
    });
    m.setVector(0x60, FarPtr(0x3000, 0));
    m.out8(0x21, 0xFF);  // nothing but the timer's events
    m.clock().at(10 * kSecond, [] {});
    m.setTimeLimit(20 * kSecond);
    EXPECT_THROW(call(0), Done);
    EXPECT_LT(polls, 10) << "the second empty poll jumps to the next event";
}

TEST_F(X86Test, TheVideoWindowReachesTheMappedDevice) {
    struct Window : MemoryMappedDevice {
        std::vector<std::pair<uint32_t, uint8_t>> writes;
        uint8_t memRead(uint32_t linear) override { return uint8_t(linear); }
        void memWrite(uint32_t linear, uint8_t v) override { writes.emplace_back(linear, v); }
    } window;
    m.mem().mapDevice(0xA0000, 0xC0000, &window);
    // mov ax,A000h / mov es,ax / mov byte [es:10h],42h / mov word [es:20h],1234h / mov al,[es:5] / retf
    put(FarPtr(kCode, 0), {0xb8, 0x00, 0xa0, 0x8e, 0xc0, 0x26, 0xc6, 0x06, 0x10, 0x00, 0x42, 0x26, 0xc7, 0x06,
                           0x20, 0x00, 0x34, 0x12, 0x26, 0xa0, 0x05, 0x00, 0xcb});
    Regs r = call(0);
    std::vector<std::pair<uint32_t, uint8_t>> want = {{0xA0010, 0x42}, {0xA0020, 0x34}, {0xA0021, 0x12}};
    EXPECT_EQ(window.writes, want);
    EXPECT_EQ(r.al(), 0x05);
    m.mem().mapDevice(0xA0000, 0xC0000, nullptr);
}

TEST_F(X86Test, CodeNativeCodeWritesIsRunAsWritten) {
    put(FarPtr(kCode, 0), {0xb8, 0x01, 0x00, 0xcb});  // mov ax,1 / retf
    EXPECT_EQ(call(0).ax, 1);
    put(FarPtr(kCode, 1), {0x02});  // mov ax,2
    EXPECT_EQ(call(0).ax, 2);
}

TEST_F(X86Test, DataNativeCodeWritesBesideCodeLeavesTheCodeTranslatedUntilTheCodeItselfIsWritten) {
    // The code at its linear address and through the wrap above 1 MiB.
    struct Case {
        const char* name;
        uint32_t linear;
        FarPtr entry;
    };
    for (const Case& c : {Case{"below 1 MiB", 0x8000, FarPtr(0x0800, 0)},
                          Case{"through the wrap", 0x9000, FarPtr(0xFFFF, 0x9010)}}) {
        SCOPED_TRACE(c.name);
        auto run = [&] {
            Regs r;
            m.runX86(r, c.entry, kStack);
            return r.ax;
        };
        // mov ax,1 / jmp short r / buffer: db 0 / r: retf
        m.mem().write(FarPtr(uint16_t(c.linear >> 4), 0), std::vector<uint8_t>{0xb8, 0x01, 0x00, 0xeb, 0x01, 0x00, 0xcb});
        EXPECT_EQ(run(), 1);
        // A byte written behind the processor's back shows whether the code
        // is translated afresh: the old translation still says 1.
        *m.mem().rawMutable(c.linear + 1) = 2;
        m.mem().wr8(c.linear + 5, 0x55);  // the buffer, between two blocks
        EXPECT_EQ(run(), 1) << "the code stays translated";
        m.mem().wr8(c.linear + 1, 3);
        EXPECT_EQ(run(), 3) << "the code written is translated afresh";
    }
}

TEST_F(X86Test, ALoopWithoutIoIsABusyPcTheHostCanStop) {
    // b: inc ax / jmp b
    put(FarPtr(kCode, 0), {0x40, 0xeb, 0xfd});
    m.setTimeLimit(2 * kSecond);
    m.startGuest([&] { call(0); });
    while (m.runFor(100 * kMillisecond)) {
    }
    EXPECT_TRUE(m.timeLimitHit());
    EXPECT_EQ(m.guestEndMessage(), "time limit reached");
    EXPECT_GE(cpu_->instructions(), 30'000'000u) << "2 s at 20 MIPS";
}

}  // namespace
}  // namespace vt
