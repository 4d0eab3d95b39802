#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

using Processes = DosTest;

// EXEC through INT 21h 4Bh with the parameter block at data+100h.
Regs execCall(DosTest& t, Machine& m, Process& p, const std::string& path, const std::string& tail) {
    Memory& mem = m.mem();
    if (p.blockParas > 0x400) t.shrink(p);
    mem.writeAsciiz(p.data, path);
    FarPtr block = p.data + 0x100, tailAt = p.data + 0x180;
    mem.wr8(tailAt, uint8_t(tail.size()));
    mem.write(tailAt + 1, std::vector<uint8_t>(tail.begin(), tail.end()));
    mem.wr8(tailAt + uint16_t(1 + tail.size()), '\r');
    RecordView pb(mem, block);
    pb.set16(0, 0);
    pb.setFar(2, tailAt);
    pb.setFar(6, FarPtr());
    pb.setFar(10, FarPtr());
    Regs r;
    r.ax = 0x4B00;
    r.ds = p.data.seg;
    r.dx = p.data.off;
    r.es = block.seg;
    r.bx = block.off;
    m.intr(0x21, r);
    return r;
}

uint16_t exitStatus(Machine& m) {
    Regs r;
    r.ax = 0x4D00;
    m.intr(0x21, r);
    return r.ax;
}

TEST_F(Processes, ChildGetsItsPspTailEnvironmentAndHandles) {
    uint16_t parentPsp = 0, childPsp = 0;
    std::string env, tail;
    install("CHILD", "TOUCH/CHILD.EXE", [&](Machine& mm, Process& p) {
        Memory& mem = mm.mem();
        childPsp = p.psp;
        RecordView psp(mem, FarPtr(p.psp, 0));
        EXPECT_EQ(psp.u16(0), 0x20CD) << "INT 20h at offset 0";
        EXPECT_EQ(psp.u16(2), p.psp + p.blockParas) << "top of memory";
        EXPECT_EQ(psp.u16(0x16), parentPsp);
        for (uint16_t h = 0; h < 5; ++h)
            EXPECT_EQ(psp.u8(uint16_t(0x18 + h)), mem.rd8(FarPtr(parentPsp, uint16_t(0x18 + h))));
        EXPECT_EQ(psp.u8(0x18 + 5), 0xFF);
        EXPECT_EQ(p.data, FarPtr(uint16_t(p.psp + 0x10), 0));
        EXPECT_EQ(p.heap.endSegment(), p.psp + p.blockParas);
        EXPECT_GE(p.heap.largestFree(), 0x1000u);
        tail = p.commandTail(mem);
        EXPECT_EQ(psp.u8(0x80), tail.size());
        env = std::string(reinterpret_cast<const char*>(mem.raw(FarPtr(psp.u16(0x2C), 0).linear())), 200);
        Regs r;
        r.ax = 0x6200;
        mm.intr(0x21, r);
        EXPECT_EQ(r.bx, p.psp);
        return 7;
    });
    run([&](Machine& mm, Process& p) {
        parentPsp = p.psp;
        Regs r = execCall(*this, mm, p, "C:\\TOUCH\\CHILD.EXE", " -x 12");
        EXPECT_FALSE(r.cf()) << r.ax;
        EXPECT_EQ(exitStatus(mm), 0x0007);
        EXPECT_EQ(exitStatus(mm), 0x0000) << "the exit code is reported once";
        Regs own;
        own.ax = 0x5100;
        mm.intr(0x21, own);
        EXPECT_EQ(own.bx, p.psp) << "the parent is current again";
        return 0;
    });
    EXPECT_GT(childPsp, parentPsp);
    EXPECT_EQ(tail, " -x 12");
    std::string expected = std::string("COMSPEC=C:\\TEST.EXE\0\0\x01\0C:\\TOUCH\\CHILD.EXE\0", 42);
    EXPECT_EQ(env.substr(0, expected.size()), expected);
}

TEST_F(Processes, EveryWayOfEndingGivesItsExitCodeAndType) {
    struct Case {
        const char* name;
        std::function<int(Machine&)> end;
        uint16_t status;
    } cases[] = {
        {"return from main", [](Machine&) { return 3; }, 0x0003},
        {"4Ch", [](Machine& mm) { Regs r; r.ax = 0x4C09; mm.intr(0x21, r); return 99; }, 0x0009},
        {"INT 20h", [](Machine& mm) { Regs r; mm.intr(0x20, r); return 99; }, 0x0000},
        {"Ctrl-C", [](Machine& mm) { Regs r; mm.intr(0x23, r); return 99; }, 0x0100},
        {"31h", [](Machine& mm) { Regs r; r.ax = 0x3105; r.dx = 0x20; mm.intr(0x21, r); return 99; }, 0x0305},
    };
    for (const auto& c : cases) {
        install("ENDER", "ENDER.EXE", [&](Machine& mm, Process&) { return c.end(mm); });
        run([&](Machine& mm, Process& p) {
            EXPECT_FALSE(execCall(*this, mm, p, "ENDER.EXE", "").cf()) << c.name;
            EXPECT_EQ(exitStatus(mm), c.status) << c.name;
            return 0;
        });
    }
}

TEST_F(Processes, StartFailuresAreDosErrors) {
    writeHost("NOTES.TXT", "just text");
    writeHost("OTHER.EXE", ProgramRegistry::fileImage("NOBODY"));
    run([&](Machine& mm, Process& p) {
        EXPECT_EQ(execCall(*this, mm, p, "MISSING.EXE", "").ax, 0x02);
        EXPECT_EQ(execCall(*this, mm, p, "NOTES.TXT", "").ax, 0x0B);
        EXPECT_EQ(execCall(*this, mm, p, "OTHER.EXE", "").ax, 0x0B);
        return 0;
    });
    EXPECT_EQ(ProgramRegistry::programInImage(ProgramRegistry::fileImage("MICEOFF")), "MICEOFF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ProgramRegistry::fileImage("X").data()), 2), "MZ");
}

TEST_F(Processes, RealProgramsThatCannotLoadAreDosErrors) {
    std::vector<uint8_t> truncated = mzImage({0xC3});
    truncated.resize(20);
    writeHost("CUT.EXE", truncated);
    writeHost("HUGE.EXE", mzImage({0xC3}, {}, 0, 0, 0x100, 0xF000));
    writeHost("BIG.COM", std::vector<uint8_t>(0xFF01, 0x90));
    writeHost("CODE.BIN", std::vector<uint8_t>{0xC3});
    run([&](Machine& mm, Process& p) {
        EXPECT_EQ(execCall(*this, mm, p, "CUT.EXE", "").ax, 0x0B) << "a header cut short";
        EXPECT_EQ(execCall(*this, mm, p, "HUGE.EXE", "").ax, 0x08) << "more memory than there is";
        EXPECT_EQ(execCall(*this, mm, p, "BIG.COM", "").ax, 0x0B) << "a .COM beyond FF00h bytes";
        EXPECT_EQ(execCall(*this, mm, p, "CODE.BIN", "").ax, 0x0B) << "code only in a file named .COM";
        Regs largest;
        largest.ax = 0x4800;
        largest.bx = 0xFFFF;
        uint16_t before = int21(largest).bx;
        EXPECT_TRUE(execCall(*this, mm, p, "HUGE.EXE", "").cf());
        EXPECT_EQ(int21(largest).bx, before) << "a refused start gives back the environment it had taken";
        return 0;
    });
}

struct Counted : Program {
    static inline int alive = 0;
    std::function<int(Machine&, Process&)> body;
    explicit Counted(std::function<int(Machine&, Process&)> b) : body(std::move(b)) { ++alive; }
    ~Counted() override { --alive; }
    int main(Guest& g, Process& p) override { return body(static_cast<Machine&>(g), p); }
};

TEST_F(Processes, AResidentProgramKeepsServingUntilItsBlockIsFreed) {
    Counted::alive = 0;
    uint16_t tsrPsp = 0;
    int answers = 0;
    dos->programs().add(ProgramEntry{"TSR", 4, [&] {
        return std::make_unique<Counted>([&](Machine& mm, Process& p) {
            tsrPsp = p.psp;
            mm.registerRoutine(FarPtr(p.psp, 0x100), [&answers](Regs& r) {
                ++answers;
                r.ax = 0x1234;
            });
            mm.setVector(0x66, FarPtr(p.psp, 0x100));
            Regs r;
            r.ax = 0x3100;
            r.dx = 0x20;  // keep the PSP and one more paragraph... and then some
            mm.intr(0x21, r);
            return 1;
        });
    }});
    writeHost("TSR.EXE", ProgramRegistry::fileImage("TSR"));
    install("REMOVER", "REMOVER.EXE", [&](Machine& mm, Process&) {
        Regs r;
        r.ax = 0x4900;
        r.es = tsrPsp;
        mm.intr(0x21, r);
        EXPECT_FALSE(r.cf());
        EXPECT_EQ(Counted::alive, 1) << "not destroyed while the remover runs";
        return 0;
    });

    uint16_t err = 0;
    EXPECT_EQ(dos->exec("C:\\TSR.EXE", "", &err), 0);
    EXPECT_EQ(Counted::alive, 1);
    Regs r;
    m.intr(0x66, r);
    EXPECT_EQ(r.ax, 0x1234);
    EXPECT_EQ(answers, 1);

    // The chain: the TSR's environment, its 20h-paragraph block, then free memory.
    Regs lol;
    lol.ax = 0x5200;
    m.intr(0x21, lol);
    uint16_t mcb = m.mem().rd16(FarPtr(lol.es, uint16_t(lol.bx - 2)));
    bool sawTsr = false;
    for (;;) {
        RecordView v(m.mem(), FarPtr(mcb, 0));
        if (mcb + 1 == tsrPsp) {
            sawTsr = true;
            EXPECT_EQ(v.u16(1), tsrPsp);
            EXPECT_EQ(v.u16(3), 0x20);
            EXPECT_EQ(m.mem().readAsciiz(FarPtr(mcb, 8), 8), "TSR");
        }
        if (v.u8(0) == 'Z') {
            EXPECT_EQ(mcb + v.u16(3) + 1, 640 * 64);
            break;
        }
        ASSERT_EQ(v.u8(0), 'M');
        mcb = uint16_t(mcb + v.u16(3) + 1);
    }
    EXPECT_TRUE(sawTsr);

    EXPECT_EQ(dos->exec("C:\\REMOVER.EXE", "", &err), 0);
    EXPECT_EQ(Counted::alive, 0) << "destroyed once the remover has ended";
    Regs again;
    EXPECT_THROW(m.intr(0x66, again), GuestFault) << "the routine went with its memory";
}

TEST_F(Processes, AGuestFaultEndsOnlyTheFaultingProgram) {
    install("BAD", "BAD.EXE", [](Machine& mm, Process&) {
        Regs r;
        mm.setVector(0x60, FarPtr(0x1234, 0x0002));
        mm.intr(0x60, r);
        return 0;
    });
    uint16_t freeBefore = 0, freeAfter = 0;
    int code = run([&](Machine& mm, Process& p) {
        auto largest = [&] {
            Regs r;
            r.ax = 0x4800;
            r.bx = 0xFFFF;
            mm.intr(0x21, r);
            return r.bx;
        };
        shrink(p);
        freeBefore = largest();
        EXPECT_FALSE(execCall(*this, mm, p, "BAD.EXE", "").cf());
        EXPECT_EQ(exitStatus(mm), 255);
        freeAfter = largest();
        return 42;
    });
    EXPECT_EQ(code, 42);
    EXPECT_EQ(freeBefore, freeAfter) << "the faulting program's memory came back";
    bool reported = false;
    for (auto& line : out) reported |= line.find("BAD stopped by a guest fault: INT 60h went to 1234:0002") != std::string::npos;
    EXPECT_TRUE(reported);
}

// The machine names the running program in what it reports (a guest that
// runs without a yield point): the DOS tells it on start and end, however
// the program ends.
TEST_F(Processes, TheMachineKnowsWhichProgramRuns) {
    std::vector<std::string> seen;
    install("CHILD", "CHILD.EXE", [&](Machine& mm, Process&) {
        seen.push_back(mm.runningProgram());
        return 0;
    });
    install("BAD", "BAD.EXE", [](Machine& mm, Process&) -> int { mm.fault("on purpose"); });
    run([&](Machine& mm, Process& p) {
        seen.push_back(mm.runningProgram());
        execCall(*this, mm, p, "CHILD.EXE", "");
        seen.push_back(mm.runningProgram());
        execCall(*this, mm, p, "BAD.EXE", "");
        seen.push_back(mm.runningProgram());
        return 0;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"TEST", "CHILD", "TEST", "TEST"}));
    EXPECT_EQ(m.runningProgram(), "");
}

TEST_F(Processes, OpenFilesAreClosedWhenAProgramEnds) {
    writeHost("A.TXT", "x");
    install("LEAKER", "LEAKER.EXE", [&](Machine&, Process& p) {
        int opened = 0;
        for (int i = 0; i < 15; ++i) opened += !pathCall(p, 0x3D, "A.TXT").cf();
        return opened;
    });
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dos->exec("C:\\LEAKER.EXE", ""), 15) << "run " << i;
}

TEST_F(Processes, AFunctionThisDosDoesNotOfferFailsWithErrorOneAndOneLogLine) {
    std::vector<std::string> log;
    dos->setDebugLog([&](const std::string& line) { log.push_back(line); });
    const uint16_t calls[] = {0x6B00, 0x6B05, 0x4408, 0x4B03, 0x6B00};
    for (int round = 0; round < 2; ++round) {
        run([&](Machine&, Process&) {
            for (uint16_t ax : calls) {
                Regs r;
                r.ax = ax;
                r = int21(r);
                EXPECT_TRUE(r.cf()) << std::hex << ax;
                EXPECT_EQ(r.ax, 0x0001) << std::hex << ax;
            }
            return 0;
        });
    }
    ASSERT_EQ(log.size(), 6u) << "once per function while a program runs";
    EXPECT_EQ(log[0], "INT 21h function 6Bh (AX=6B00h) is not implemented, called by TEST: error 1");
    EXPECT_EQ(log[1], "INT 21h function 44h (AX=4408h) is not implemented, called by TEST: error 1");
    EXPECT_EQ(log[2].substr(0, 36), "INT 21h function 4Bh (AX=4B03h) is n");
    EXPECT_EQ(log[3], log[0]) << "a new program hears of it again";
}

}  // namespace
}  // namespace vt::testing
