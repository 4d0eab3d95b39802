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

// A machine with the processor, code written into its memory at 1000:xxxx
// (hand-assembled 16-bit code, each listing in the comment beside it).
class X86Test : public ::testing::Test {
protected:
    X86Test() {
        auto cpu = std::make_unique<X86Processor>(m, 20);
        cpu_ = cpu.get();
        m.attachX86(std::move(cpu));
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

TEST_F(X86Test, InAndOutReachThePortBusInEveryForm) {
    Recorder dev;
    m.ports().claim(0x40, 4, &dev);
    m.ports().claim(0x200, 1, &dev);
    // in al,40h / mov ah,al / mov dx,41h / in al,dx / mov bx,ax / in ax,42h / mov cx,ax /
    // mov al,12h / out 43h,al / mov ax,3456h / out dx,ax / mov si,100h / mov cx,3 / cld /
    // rep outsb / mov di,200h / mov cx,2 / push ds / pop es / rep insb / retf
    put(FarPtr(kCode, 0), {0xe4, 0x40, 0x88, 0xc4, 0xba, 0x41, 0x00, 0xec, 0x89, 0xc3, 0xe5, 0x42, 0x89, 0xc1,
                           0xb0, 0x12, 0xe6, 0x43, 0xb8, 0x56, 0x34, 0xef, 0xbe, 0x00, 0x01, 0xb9, 0x03, 0x00,
                           0xfc, 0xf3, 0x6e, 0xbf, 0x00, 0x02, 0xb9, 0x02, 0x00, 0x1e, 0x07, 0xf3, 0x6c, 0xcb});
    put(FarPtr(kCode, 0x100), {0xA1, 0xB2, 0xC3});
    Regs r = call(0);
    EXPECT_EQ(r.bx, 0x4142);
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
