// The service interface through the software interrupt: the entry and its
// signature, refused requests, the records handed out, each setting
// service's contract, the use count, enabling and disabling, the port hooks,
// the far-call entry, and one call at a time on the driver's own stack.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver_test_support.h"
#include "platform/hw/bios_data.h"

namespace vt::vtdrvr {
namespace {

using testing::DriverTest;

class ServiceInterface : public DriverTest {};

// The entry begins with a short jump (EBh) whose displacement 07h lands two plus seven bytes in,
// at offset 9, the far-call entry, past "VTDRVR" and its zero byte. The segment is psp + 0x10
// because the data segment is the paragraph after the 256-byte program prefix.
TEST_F(ServiceInterface, VectorPointsAtAnEntryInTheDriversBlockWithTheSignature) {
    install();
    FarPtr entry = m().vector(kDefaultInterrupt);
    EXPECT_EQ(entry.seg, uint16_t(psp + 0x10));
    EXPECT_EQ(mem().rd8(entry), 0xEB) << "a short jump";
    EXPECT_EQ(mem().rd8(entry + 1), 0x07) << "over the signature and its zero byte";
    EXPECT_EQ(mem().readAsciiz(entry + 2), "VTDRVR");
    EXPECT_TRUE(m().hasRoutine(entry + kFarCallEntryOffset));
}

// The dispatcher refuses a code of 28 or more (the table holds 28 services) and any AH other than
// 0 or the data-segment-in-DX value, returning before it touches a register or loads the output
// words.
TEST_F(ServiceInterface, RefusedRequestsLeaveEveryRegisterAsItWas) {
    install();
    struct Case {
        uint16_t ax;
    } cases[] = {{28}, {0xFF}, {0x0100 | GetInfoSize}, {0x7F00 | GetInfoSize}, {0x8100 | GetInfoSize}};
    for (auto c : cases) {
        Regs r;
        r.ax = c.ax;
        r.bx = 0x1111;
        r.cx = 0x2222;
        r.dx = 0x3333;
        r.si = 0x4444;
        r.di = 0x5555;
        Regs before = r;
        m().intr(kDefaultInterrupt, r);
        EXPECT_EQ(r.ax, before.ax) << std::hex << c.ax;
        EXPECT_EQ(r.bx, before.bx) << std::hex << c.ax;
        EXPECT_EQ(r.cx, before.cx) << std::hex << c.ax;
        EXPECT_EQ(r.dx, before.dx) << std::hex << c.ax;
        EXPECT_EQ(r.si, before.si) << std::hex << c.ax;
        EXPECT_EQ(r.di, before.di) << std::hex << c.ax;
    }
}

// The client area is filled with CCh for 0x60 bytes and the copy starts at 0x10, so the byte at
// 0x10 + 66 = 0x52 still lies inside the fill and shows whether GetInfo wrote past the record.
// COM3 and COM4 are expected as FFFFh in the copy, while COM1, COM2 and the outside module keep
// their numbers.
TEST_F(ServiceInterface, GetInfoCopiesTheBlockAndReportsOffLinePortsAsBus) {
    struct Case {
        const char* name;
        uint16_t comPort, basePort;
        uint8_t irq;
        uint16_t handedOut;
    } cases[] = {
        {"COM1 at IRQ 4", 1, 0x3F8, 4, 1},
        {"COM2 at IRQ 3", 2, 0x2F8, 3, 2},
        {"COM3 at IRQ 11", 3, 0x3E8, 11, 0xFFFF},
        {"COM4 at IRQ 5", 4, 0x2E8, 5, 0xFFFF},
        {"outside module at IRQ 11", 0, 0x3E8, 11, 0},
    };
    for (auto& c : cases) {
        DriverConfig config;
        config.comPort = c.comPort;
        config.basePort = c.basePort;
        config.irq = c.irq;
        install(config);
        mem().fill(clientAt(0), 0x60, 0xCC);
        Regs r = call(GetInfo, 0x10, client);
        EXPECT_EQ(r.ax, psp) << c.name << ": the segment of the driver's program prefix";
        RecordView copy(mem(), clientAt(0x10));
        EXPECT_EQ(copy.u16(info::kComPort), c.handedOut) << c.name;
        EXPECT_EQ(driverInfo().u16(info::kComPort), c.comPort) << c.name << ": own copy unchanged";
        EXPECT_EQ(copy.u16(info::kIrq), c.irq) << c.name;
        EXPECT_EQ(copy.u16(info::kBasePort), c.basePort) << c.name;
        EXPECT_EQ(mem().rd8(clientAt(0x10 + info::kSize)), 0xCC) << c.name << ": 66 bytes, no more";
    }
}

// The 7302 is stored under its model code 730, the mode's high byte 02h is dropped to leave 0007h,
// and with no wait time given the model's own default, 60, is installed.
TEST_F(ServiceInterface, InstalledBlockHoldsTheConfiguration) {
    DriverConfig config;
    config.controller = 7302;
    config.bufferSize = 40;
    config.mode = 0x0207;
    config.calibration = RangeWords{705, 3641, 3412, 841, 0, 255};
    install(config);
    RecordView i = driverInfo();
    EXPECT_EQ(i.u16(info::kModelCode), 730) << "7302 is stored as 730";
    EXPECT_EQ(i.u16(info::kVersionMajor), 1);
    EXPECT_EQ(i.u16(info::kVersionMinor), 7);
    EXPECT_EQ(i.u16(info::kMode), 0x0007);
    EXPECT_EQ(i.u16(info::kBufferSize), 40);
    EXPECT_EQ(i.u16(info::kWaitTime), 60) << "the model's default";
    EXPECT_EQ(i.u16(info::kBaudRate), 9600);
    EXPECT_EQ(i.u16(info::kDataBits), 8);
    EXPECT_EQ(i.u16(info::kStopBits), 1);
    EXPECT_EQ(i.u16(info::kParity), 'N');
    EXPECT_EQ(i.s16(info::kCalibrationRange + range::kYHigh), 841);
    EXPECT_EQ(ax(GetInfoSize), 66);
}

// Each case installs afresh, so the 7210 starts from its default of 40 and a request of 501 leaves
// that value in place. Ticks come from the stored milliseconds but never fall below the model's
// minimum at the given baud rate: 0 ms gives 1 tick on the 7210 and 2 on the 630 or on the 615 at
// 1200 baud.
TEST_F(ServiceInterface, SetWaitTimeAcceptsUpTo500AndKeepsTheModelsMinimumTicks) {
    struct Case {
        uint16_t controller;
        uint32_t baud;
        uint16_t ms;
        uint16_t waitTime;   // stored afterwards
        uint16_t ticks;      // GetTimeStamp cannot show ticks: FlushPoints' wait does
    } cases[] = {
        {7210, 9600, 110, 110, 3},
        {7210, 9600, 0, 0, 1},
        {630, 9600, 0, 0, 2},
        {615, 1200, 0, 0, 2},
        {7210, 9600, 501, 40, 1},
    };
    for (auto& c : cases) {
        DriverConfig config;
        config.controller = c.controller;
        config.baudRate = c.baud;
        config.mode = 7 | MODE_NO_FLUSH_WAIT;
        install(config);
        call(SetWaitTime, c.ms);
        EXPECT_EQ(driverInfo().u16(info::kWaitTime), c.waitTime) << c.controller << " " << c.ms;
        EXPECT_EQ(waitTicksFor(c.waitTime, driver->model().minWaitTicks(c.baud)), c.ticks)
            << c.controller << " " << c.ms;
    }
}

// The count starts at 0: adding FFFFh gives FFFFh, adding 2 wraps through 10001h to 1, and adding
// 0 just reports the count.
TEST_F(ServiceInterface, AdjustUseCountWrapsAt16Bits) {
    install();
    EXPECT_EQ(ax(AdjustUseCount, 0xFFFF), 0xFFFF);
    EXPECT_EQ(ax(AdjustUseCount, 2), 1);
    EXPECT_EQ(ax(AdjustUseCount, 0), 1);
}

// Any nonzero BX, including 2 and FFFFh, is stored as 1.
TEST_F(ServiceInterface, SetXYSwapTakesOnlyZeroAndOne) {
    install();
    for (auto [bx, stored] : {std::pair{1, 1}, {2, 1}, {0xFFFF, 1}, {0, 0}}) {
        call(SetXYSwap, uint16_t(bx));
        EXPECT_EQ(driverInfo().u16(info::kXYSwap), stored) << bx;
    }
}

// The output words start at zero, and the interrupt entry copies them into BX, CX and DX after
// every accepted service, so a service that sets none of them, such as GetInfoSize, hands back
// whatever an earlier service left.
TEST_F(ServiceInterface, OutputWordsStayUntilAServiceSetsThem) {
    install();
    Regs r;
    r.ax = GetInfoSize;
    r.bx = 0x1234;
    r.cx = 0x5678;
    r.dx = 0x9ABC;
    m().intr(kDefaultInterrupt, r);
    EXPECT_EQ(r.bx, 0) << "BX, CX and DX are always loaded from the driver's output words";
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.dx, 0);
    Regs s = call(GetTimeStamp);
    EXPECT_EQ(s.bx, 0x7FFF) << "no entry taken";
    EXPECT_EQ(s.cx, 0xFFFF);
    Regs t = call(GetInfoSize);
    EXPECT_EQ(t.bx, 0x7FFF) << "kept from GetTimeStamp";
    EXPECT_EQ(t.cx, 0xFFFF);
}

// With AH at 80h the buffer segment comes from DX, not DS. The controller info is all zeros by
// default, so a zero where EEh was written shows that the copy landed at DX:BX, and DS is left
// untouched.
TEST_F(ServiceInterface, DataSegmentInDxWhenAhIs80h) {
    install();
    Regs r;
    r.ax = 0x8000 | GetControllerInfo;
    r.bx = 0x20;
    r.ds = 0x1234;
    r.dx = client;
    mem().fill(clientAt(0x20), 20, 0xEE);
    m().intr(kDefaultInterrupt, r);
    EXPECT_EQ(mem().rd8(clientAt(0x20)), 0) << "copied to DX:BX";
    EXPECT_EQ(r.ds, 0x1234);
}

// The returned flag is 1 for the 7210 and the 7601, and for the 730 only when the controller
// info's pressure byte is set; the routine pointer is installed in every case.
TEST_F(ServiceInterface, SetUserRoutineZFlagFollowsTheFamilyAndThePressureByte) {
    struct Case {
        uint16_t controller;
        uint8_t pressureByte;
        uint16_t flag;
    } cases[] = {{7210, 0, 1}, {7601, 0, 1}, {615, 0, 0}, {730, 0, 0}, {730, 1, 1}};
    for (auto& c : cases) {
        DriverConfig config;
        config.controller = c.controller;
        config.controllerInfo[controller_info::kPressureByte] = c.pressureByte;
        install(config);
        EXPECT_EQ(call(SetUserRoutineZ, 0x40, client).ax, c.flag) << c.controller;
        EXPECT_EQ(driverInfo().far(info::kUserRoutine), clientAt(0x40));
    }
}

// The list's first window carries its range at offset 0Ch, which becomes the translation range;
// clearing the list with 0:0 drops the pointer but not that range.
TEST_F(ServiceInterface, SetWindowListInstallsTheFirstWindowsRange) {
    install();
    RangeWords range{0, 639, 0, 479, 0, 15};
    range.write(mem(), clientAt(0x100 + 0x0C));
    call(SetWindowList, 0x100, client);
    EXPECT_EQ(driverInfo().far(info::kWindowList), clientAt(0x100));
    EXPECT_EQ(RangeWords::read(mem(), driver->driverInfo() + info::kTranslationRange), range);
    call(SetWindowList, 0, 0);
    EXPECT_TRUE(driverInfo().far(info::kWindowList).isNull());
    EXPECT_EQ(RangeWords::read(mem(), driver->driverInfo() + info::kTranslationRange), range) << "kept";
}

class EnableDisable : public DriverTest {};

// The first DisableDriver returns the status bits and then clears them along with the enabled and
// started words. The second returns 0 and leaves IRQ 4's vector (0Ch) exactly as the first one
// restored it.
TEST_F(EnableDisable, DisableTwiceReturnsZeroTheSecondTime) {
    install();
    call(EnableDriver);
    call(StartTouch);
    driverInfo().set16(info::kStatus, STATUS_SYNC | STATUS_FRAMING);
    EXPECT_EQ(ax(DisableDriver), STATUS_SYNC | STATUS_FRAMING);
    EXPECT_EQ(driverInfo().u16(info::kStatus), 0);
    EXPECT_EQ(driverInfo().u16(info::kEnabled), 0);
    EXPECT_EQ(driverInfo().u16(info::kStarted), 0);
    FarPtr vector = m().vector(0x0C);
    EXPECT_EQ(ax(DisableDriver), 0);
    EXPECT_EQ(m().vector(0x0C), vector);
}

// A repeated EnableDriver is not refused: it stays enabled but drops the window list and user
// routine set since the first.
TEST_F(EnableDisable, EnableOnAnEnabledDriverForgetsTheWindowListAndUserRoutine) {
    install();
    call(EnableDriver);
    call(SetWindowList, 0x100, client);
    call(SetUserRoutine, 0x40, client);
    call(EnableDriver);
    EXPECT_TRUE(driverInfo().far(info::kWindowList).isNull());
    EXPECT_TRUE(driverInfo().far(info::kUserRoutine).isNull());
    EXPECT_EQ(driverInfo().u16(info::kEnabled), 1);
}

// IRQ 4 maps to vector 0Ch, mask port 21h and bit 10h (1 << 4). IRQ 11 maps to vector 73h (70h +
// 3), the second controller's mask port A1h and bit 08h (1 << 3). The modem control register sits
// at base + 4.
TEST_F(EnableDisable, VectorAndMaskBitComeBackOnDisable) {
    struct Case {
        const char* name;
        uint16_t comPort, base;
        uint8_t irq, vector;
        uint16_t maskPort;
        uint8_t bit;
    } cases[] = {{"COM1 at IRQ 4", 1, 0x3F8, 4, 0x0C, 0x21, 0x10}, {"COM2 at IRQ 11", 2, 0x2F8, 11, 0x73, 0xA1, 0x08}};
    for (auto& c : cases) {
        DriverConfig config;
        config.comPort = c.comPort;
        config.basePort = c.base;
        config.irq = c.irq;
        install(config);
        FarPtr before = m().vector(c.vector);
        uint8_t maskBefore = m().in8(c.maskPort);
        call(EnableDriver);
        EXPECT_EQ(m().vector(c.vector), FarPtr(driver->dataSegment(), layout::kControllerInterrupt)) << c.name;
        EXPECT_TRUE(m().in8(c.maskPort) & c.bit) << c.name << ": masked until StartTouch";
        call(StartTouch);
        EXPECT_FALSE(m().in8(c.maskPort) & c.bit) << c.name;
        call(StopTouch);
        EXPECT_TRUE(m().in8(c.maskPort) & c.bit) << c.name;
        call(DisableDriver);
        EXPECT_EQ(m().vector(c.vector), before) << c.name;
        EXPECT_EQ(m().in8(c.maskPort), maskBefore) << c.name;
        EXPECT_EQ(m().in8(uint16_t(c.base + 4)), 0) << c.name << ": modem control cleared";
    }
}

// An outside port module: its four routines are called, and the byte
// entries handed back feed packet collection.
class PortHooks : public DriverTest {
protected:
    // Builds a hook record at client:0 with four far pointers, 4 bytes apart, in the order enable,
    // disable, start, stop, pointing at routines at 0x80 to 0x83. Each routine appends its name to
    // calls and checks that it runs with DS set to the driver's data segment. The module's base
    // port and IRQ go in at the record's own offsets.
    void installModule() {
        DriverConfig config;
        config.comPort = info::kComPortModule;
        config.baudRate = 0;
        install(config);
        const char* names[] = {"enable", "disable", "start", "stop"};
        for (uint16_t i = 0; i < 4; ++i) {
            FarPtr routine = clientAt(uint16_t(0x80 + i));
            RecordView(mem(), clientAt(0)).setFar(uint16_t(4 * i), routine);
            m().registerRoutine(routine, [this, name = names[i]](Regs& r) {
                calls += std::string(name) + " ";
                EXPECT_EQ(r.ds, driver->dataSegment());
            });
        }
        mem().wr16(clientAt(port_hooks::kBasePort), 0x2E0);
        mem().wr8(clientAt(port_hooks::kIrq), 10);
    }
    std::string calls;
};

// IRQ 10 would use vector 72h, which must stay as it was, because a module takes no vector. The
// names are logged in call order, not record order. Passing 0:0 falls back to the built-in hooks,
// whose routine returns at once, so the log does not grow.
TEST_F(PortHooks, HooksAreCalledAndTheRecordReceivesTheByteEntries) {
    installModule();
    call(SetPortHooks, 0, client);
    EXPECT_EQ(driverInfo().u16(info::kBasePort), 0x2E0);
    EXPECT_EQ(driverInfo().u16(info::kIrq), 10);
    RecordView hooks(mem(), clientAt(0));
    EXPECT_TRUE(m().hasRoutine(hooks.far(port_hooks::kByteCallEntry)));
    EXPECT_TRUE(m().hasRoutine(hooks.far(port_hooks::kByteInterruptEntry)));
    FarPtr irqVector = m().vector(0x72);
    call(EnableDriver);
    call(StartTouch);
    call(StopTouch);
    call(DisableDriver);
    EXPECT_EQ(calls, "enable start stop disable ");
    EXPECT_EQ(m().vector(0x72), irqVector) << "no vector taken for a module";

    call(SetPortHooks, 0, 0);
    call(EnableDriver);
    EXPECT_EQ(calls, "enable start stop disable ") << "the built-in hooks return at once";
}

// Inside the enable hook, a nested request finds the busy flag set and is stopped as a guest fault
// instead of waiting. The hook sees SS:SP at the driver's stack top, which with the default buffer
// of 5 is B0h + 5 × 16 + 512 = 300h.
TEST_F(PortHooks, CallsCannotNestAndRunOnTheDriversStack) {
    installModule();
    FarPtr enableHook = clientAt(0x80);
    uint16_t ss = 0, sp = 0;
    m().registerRoutine(enableHook, [&](Regs&) {
        ss = m().ss;
        sp = m().sp;
        Regs nested;
        nested.ax = GetInfoSize;
        EXPECT_THROW(m().intr(kDefaultInterrupt, nested), GuestFault);
    });
    call(SetPortHooks, 0, client);
    m().ss = 0x1111;
    m().sp = 0x2222;
    call(EnableDriver);
    EXPECT_EQ(ss, driver->dataSegment());
    EXPECT_EQ(sp, layout::stackTop(5));
    EXPECT_EQ(m().ss, 0x1111) << "the caller's stack is back";
    EXPECT_EQ(m().sp, 0x2222);
    // The nested fault is caught inside the hook, so the outer service still returns normally,
    // clearing the busy flag and restoring 1111h:2222h.
    EXPECT_EQ(ax(GetInfoSize), 66) << "not left busy";
}

TEST_F(ServiceInterface, FarCallEntryTakesFourWordPointersAndWritesTheResults) {
    install();
    // The caller's words, and the four pointers as pushed: AX's first, so
    // DX's is on top of the stack.
    mem().wr16(clientAt(0x10), 0x0000 | AdjustUseCount);
    mem().wr16(clientAt(0x12), 5);
    mem().wr16(clientAt(0x14), 0xAAAA);
    mem().wr16(clientAt(0x16), 0xBBBB);
    m().ss = client;
    m().sp = 0x200;
    // Stored from SP upward, so DX's pointer (16h) is on top and AX's (10h) sits at 206h, which
    // the entry reads as top + 2 × (3 − 0).
    uint16_t pushed[4] = {0x16, 0x14, 0x12, 0x10};
    for (int i = 0; i < 4; ++i) mem().wr16(clientAt(uint16_t(0x200 + 2 * i)), pushed[i]);
    Regs r;
    r.ds = client;
    m().farCall(m().vector(kDefaultInterrupt) + kFarCallEntryOffset, r);
    EXPECT_EQ(mem().rd16(clientAt(0x10)), 5) << "AX: the new use count";
    EXPECT_EQ(mem().rd16(clientAt(0x12)), 0) << "BX, CX, DX: the output words";
    EXPECT_EQ(mem().rd16(clientAt(0x14)), 0);
    EXPECT_EQ(mem().rd16(clientAt(0x16)), 0);
    // The entry removes the four pushed pointers itself, so SP moves from 200h to 208h.
    EXPECT_EQ(m().sp, 0x208) << "the entry removes its arguments";
}

}  // namespace
}  // namespace vt::vtdrvr
