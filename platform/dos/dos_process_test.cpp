/*
 * Tests program start and end through INT 21h EXEC: what a child finds in its PSP and environment,
 * exit codes and termination types, DOS errors for files that cannot start, resident programs,
 * guest faults, per-program open files and the log for unimplemented functions. Most tests install
 * a program body under a name, then have the fixture's running program start it through execCall,
 * which lays out the path, command tail and parameter block in the caller's data. Results are read
 * back through function 4Dh, the arena chain and PSP fields in guest memory.
 */
#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

using Processes = DosTest;

// EXEC through INT 21h 4Bh with the parameter block at data+100h.
Regs execCall(DosTest& t, Machine& m, Process& p, const std::string& path, const std::string& tail) {
    Memory& mem = m.mem();
    // EXEC needs free memory for the child, so a caller holding more than 400h paragraphs is
    // shrunk first.
    if (p.blockParas > 0x400) t.shrink(p);
    mem.writeAsciiz(p.data, path);
    // Path ASCIIZ at data:0, parameter block at data+100h and the tail at data+180h, stored as a
    // length byte, the text and a closing CR.
    FarPtr block = p.data + 0x100, tailAt = p.data + 0x180;
    mem.wr8(tailAt, uint8_t(tail.size()));
    mem.write(tailAt + 1, std::vector<uint8_t>(tail.begin(), tail.end()));
    mem.wr8(tailAt + uint16_t(1 + tail.size()), '\r');
    RecordView pb(mem, block);
    // Environment segment 0 gives the child a copy of the parent's environment; the two FCB
    // pointers are left null.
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
    // Function 4Dh returns the termination type in AH and the exit code in AL.
    m.intr(0x21, r);
    return r.ax;
}

TEST_F(Processes, ChildGetsItsPspTailEnvironmentAndHandles) {
    uint16_t parentPsp = 0, childPsp = 0;
    std::string env, tail;
    install("CHILD", "TOUCH/CHILD.EXE", [&](Machine& mm, Process& p) {
        Memory& mem = mm.mem();
        childPsp = p.psp;
        // Checked PSP fields: the INT 20h instruction at 0, the top-of-memory segment at 2, the
        // parent PSP at 16h and the handle table at 18h, whose first five entries are inherited
        // and whose sixth is unused (FFh).
        RecordView psp(mem, FarPtr(p.psp, 0));
        EXPECT_EQ(psp.u16(0), 0x20CD) << "INT 20h at offset 0";
        EXPECT_EQ(psp.u16(2), p.psp + p.blockParas) << "top of memory";
        EXPECT_EQ(psp.u16(0x16), parentPsp);
        for (uint16_t h = 0; h < 5; ++h)
            EXPECT_EQ(psp.u8(uint16_t(0x18 + h)), mem.rd8(FarPtr(parentPsp, uint16_t(0x18 + h))));
        EXPECT_EQ(psp.u8(0x18 + 5), 0xFF);
        // Program data begins right after the 256-byte PSP, 10h paragraphs above it.
        EXPECT_EQ(p.data, FarPtr(uint16_t(p.psp + 0x10), 0));
        EXPECT_EQ(p.heap.endSegment(), p.psp + p.blockParas);
        EXPECT_GE(p.heap.largestFree(), 0x1000u);
        tail = p.commandTail(mem);
        EXPECT_EQ(psp.u8(0x80), tail.size());
        // The environment segment is at PSP offset 2Ch; 200 raw bytes are taken so the check below
        // can include embedded zeros.
        env = std::string(reinterpret_cast<const char*>(mem.raw(FarPtr(psp.u16(0x2C), 0).linear())), 200);
        Regs r;
        r.ax = 0x6200;
        mm.intr(0x21, r);
        EXPECT_EQ(r.bx, p.psp);
        // The value returned from main becomes the exit code with type 0, so the parent reads
        // 0007h.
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
    // COMSPEC=C:\TEST.EXE with its zero, the zero ending the variables, the word count 1 and the
    // program path with its zero: 20 + 1 + 2 + 19 = 42 bytes, so the literal needs an explicit
    // length.
    std::string expected = std::string("COMSPEC=C:\\TEST.EXE\0\0\x01\0C:\\TOUCH\\CHILD.EXE\0", 42);
    EXPECT_EQ(env.substr(0, expected.size()), expected);
}

TEST_F(Processes, EveryWayOfEndingGivesItsExitCodeAndType) {
    // Status is the type in the high byte and the code in the low byte: 4Ch passes AL=09h, INT 20h
    // has no code, Ctrl-C through INT 23h is type 1 and 31h stays resident as type 3 with code
    // 05h; the 99 after such calls never shows in the status.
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
    // A plain text file and an image made for a name no program is installed under are both error
    // 0Bh; a missing file is error 2.
    writeHost("OTHER.EXE", ProgramRegistry::fileImage("NOBODY"));
    run([&](Machine& mm, Process& p) {
        EXPECT_EQ(execCall(*this, mm, p, "MISSING.EXE", "").ax, 0x02);
        EXPECT_EQ(execCall(*this, mm, p, "NOTES.TXT", "").ax, 0x0B);
        EXPECT_EQ(execCall(*this, mm, p, "OTHER.EXE", "").ax, 0x0B);
        return 0;
    });
    // fileImage builds an MZ file naming its program, and programInImage reads that name back.
    EXPECT_EQ(ProgramRegistry::programInImage(ProgramRegistry::fileImage("MICEOFF")), "MICEOFF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ProgramRegistry::fileImage("X").data()), 2), "MZ");
}

TEST_F(Processes, RealProgramsThatCannotLoadAreDosErrors) {
    // A 20-byte file is shorter than an MZ header, the FF01h-byte .COM is one byte over the FF00h
    // limit, and an image needing more memory than is free fails with error 8 instead.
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
        // The largest free block before and after a refused start must match, so memory taken for
        // the environment has to be released.
        uint16_t before = int21(largest).bx;
        EXPECT_TRUE(execCall(*this, mm, p, "HUGE.EXE", "").cf());
        EXPECT_EQ(int21(largest).bx, before) << "a refused start gives back the environment it had taken";
        return 0;
    });
}

// Counts live instances in a static so a test can see when a resident program's object is
// destroyed.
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
    // The TSR hooks INT 66h to a routine at its PSP:100h, then ends resident through 31h keeping
    // 20h paragraphs.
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
        // Freeing the TSR's block from another program releases it; the object is destroyed only
        // after REMOVER ends.
        r.es = tsrPsp;
        mm.intr(0x21, r);
        EXPECT_FALSE(r.cf());
        EXPECT_EQ(Counted::alive, 1) << "not destroyed while the remover runs";
        return 0;
    });

    uint16_t err = 0;
    // exec returns the exit code, 0 from AL of the 31h call, while the program object stays alive.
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
        // No routine is registered at 1234:0002, so the INT 60h call faults; EXEC still succeeds
        // and the child ends with code 255.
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
        // Shrinking gives the child room; the largest free block before and after shows whether
        // the faulting child's memory came back.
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
    // The parent is named again after a normal end and after a fault, and nothing is named once
    // the outer program ends.
    EXPECT_EQ(seen, (std::vector<std::string>{"TEST", "CHILD", "TEST", "TEST"}));
    EXPECT_EQ(m.runningProgram(), "");
}

TEST_F(Processes, OpenFilesAreClosedWhenAProgramEnds) {
    writeHost("A.TXT", "x");
    install("LEAKER", "LEAKER.EXE", [&](Machine&, Process& p) {
        int opened = 0;
        // Fifteen opens per run with no close; each of four runs must again open all 15, which
        // holds only if the previous run's handles were closed.
        for (int i = 0; i < 15; ++i) opened += !pathCall(p, 0x3D, "A.TXT").cf();
        return opened;
    });
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dos->exec("C:\\LEAKER.EXE", ""), 15) << "run " << i;
}

TEST_F(Processes, AFunctionThisDosDoesNotOfferFailsWithErrorOneAndOneLogLine) {
    std::vector<std::string> log;
    dos->setDebugLog([&](const std::string& line) { log.push_back(line); });
    // 6Bh is one function; IOCTL's and EXEC's subfunctions are each their
    // own line, since which one a program needs is what matters.
    const uint16_t calls[] = {0x6B00, 0x6B05, 0x4402, 0x4404, 0x4402, 0x4B05, 0x6B00};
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
    ASSERT_EQ(log.size(), 8u) << "once per function while a program runs";
    EXPECT_EQ(log[0], "INT 21h function 6Bh (AX=6B00h) is not implemented, called by TEST: error 1");
    EXPECT_EQ(log[1], "INT 21h function 44h subfunction 02h (AX=4402h) is not implemented, called by TEST: error 1");
    // Only the first 52 characters are compared, which already show the subfunction and AX.
    EXPECT_EQ(log[2].substr(0, 52), "INT 21h function 44h subfunction 04h (AX=4404h) is n");
    EXPECT_EQ(log[3].substr(0, 52), "INT 21h function 4Bh subfunction 05h (AX=4B05h) is n");
    EXPECT_EQ(log[4], log[0]) << "a new program hears of it again";
}

TEST_F(Processes, TheInterpretersExecFillsTheDefaultFcbsFromTheTail) {
    std::vector<uint8_t> first, second;
    install("CHILD", "CHILD.EXE", [&](Machine& mm, Process& p) {
        first = mm.mem().read(FarPtr(p.psp, 0x5C), 12);
        second = mm.mem().read(FarPtr(p.psp, 0x6C), 12);
        return 0;
    });
    run([&](Machine&, Process& p) {
        shrink(p);
        // The DOS's own exec parses the tail into the default FCBs at PSP 5Ch and 6Ch: a drive
        // byte (1 for A, 2 for B) and the upper-cased 11-character name.
        EXPECT_EQ(dos->exec("C:\\CHILD.EXE", " a:foo.txt B:BAR.DAT"), 0);
        return 0;
    });
    auto head = [](uint8_t drive, const char* eleven) {
        std::vector<uint8_t> v{drive};
        v.insert(v.end(), eleven, eleven + 11);
        return v;
    };
    EXPECT_EQ(first, head(1, "FOO     TXT"));
    EXPECT_EQ(second, head(2, "BAR     DAT"));
}

TEST_F(Processes, APspMadeForAProcessItsMakerRuns) {
    writeHost("A.TXT", "x");
    run([&](Machine& mm, Process& p) {
        shrink(p);
        uint16_t file = pathCall(p, 0x3D, "A.TXT").ax;
        Regs a;
        a.ax = 0x4800;
        a.bx = 0x20;
        // Two 20h-paragraph blocks: one for the PSP copy from 26h, one for the child PSP from 55h.
        uint16_t copySeg = int21(a).ax;
        uint16_t childSeg = int21(a).ax;
        mm.mem().wr8(FarPtr(p.psp, 0x80), 7);  // something of the maker's to copy

        Regs r;
        r.ax = 0x2600;
        r.dx = copySeg;
        int21(r);
        RecordView copy(mm.mem(), FarPtr(copySeg, 0));
        EXPECT_EQ(copy.u16(0), 0x20CD);
        EXPECT_EQ(copy.u8(0x80), 7) << "26h copies the current PSP";
        EXPECT_EQ(copy.u16(0x16), p.psp);
        // The far pointer at 34h points at the copy's own handle table, offset 18h.
        EXPECT_EQ(copy.far(0x34), FarPtr(copySeg, 0x18)) << "with a handle table of its own";
        Regs current;
        current.ax = 0x6200;
        EXPECT_EQ(int21(current).bx, p.psp) << "26h leaves the current process";

        r.ax = 0x5500;
        r.dx = childSeg;
        // 55h takes the new PSP segment in DX and its top of memory in SI, copies the handle
        // entries and makes the new PSP current.
        r.si = uint16_t(childSeg + 0x20);
        int21(r);
        RecordView child(mm.mem(), FarPtr(childSeg, 0));
        EXPECT_EQ(child.u16(2), childSeg + 0x20) << "the top of its memory as given";
        EXPECT_EQ(child.u16(0x16), p.psp);
        EXPECT_EQ(child.u8(0x18 + file), mm.mem().rd8(FarPtr(p.psp, uint16_t(0x18 + file))));
        EXPECT_EQ(int21(current).bx, childSeg) << "55h makes the child current";
        // The child's handle is its own: closing it leaves the maker's open.
        Regs close;
        close.ax = 0x3E00;
        close.bx = file;
        EXPECT_FALSE(int21(close).cf());
        // 50h makes the maker current again; its handle still reads one byte, so the child's close
        // left it open.
        Regs back;
        back.ax = 0x5000;
        back.bx = p.psp;
        int21(back);
        Regs read = io(p, 0x3F, file, 1);
        EXPECT_FALSE(read.cf());
        EXPECT_EQ(read.ax, 1);
        return 0;
    });
}

TEST_F(Processes, AnOverlayLoadsAtTheSegmentGivenWithItsRelocations) {
    // Paragraph 1 holds a word the relocation names: 0005h + the factor.
    std::vector<uint8_t> image(32, 0x90);
    image[16] = 0x05;
    image[17] = 0x00;
    // The one relocation at 1:0 is byte offset 10h; with factor 1234h the word 0005h there becomes
    // 1239h.
    writeHost("OVL.EXE", mzImage(image, {FarPtr(1, 0)}));
    writeHost("DATA.OVL", "plain bytes");
    run([&](Machine& mm, Process& p) {
        shrink(p);
        Regs a;
        a.ax = 0x4800;
        a.bx = 0x10;
        uint16_t seg = int21(a).ax;
        auto load = [&](const char* name, uint16_t relocation) {
            mm.mem().writeAsciiz(p.data, name);
            // Subfunction 03h takes a parameter block with the load segment at offset 0 and the
            // relocation factor at 2.
            RecordView params(mm.mem(), p.data + 0x100);
            params.set16(0, seg);
            params.set16(2, relocation);
            Regs r;
            r.ax = 0x4B03;
            r.ds = r.es = p.data.seg;
            r.dx = p.data.off;
            r.bx = uint16_t(p.data.off + 0x100);
            return int21(r);
        };
        EXPECT_FALSE(load("OVL.EXE", 0x1234).cf());
        EXPECT_EQ(mm.mem().rd16(FarPtr(seg, 0x10)), 0x1239);
        EXPECT_EQ(mm.mem().rd8(FarPtr(seg, 0)), 0x90) << "the image, without its header";
        EXPECT_FALSE(load("DATA.OVL", 0).cf());
        EXPECT_EQ(mm.mem().readAsciiz(FarPtr(seg, 0), 11), "plain bytes") << "any other file loads whole";
        EXPECT_EQ(load("NONE.OVL", 0).ax, 0x02);
        return 0;
    });
}

TEST_F(Processes, ABrokenMemoryChainRefusesExec) {
    install("CHILD", "CHILD.EXE", [&](Machine&, Process&) { return 0; });
    uint16_t err = 0;
    m.mem().wr8(FarPtr(0x0100, 0), 'X');  // the first MCB's signature overwritten
    // With the first header's signature neither 'M' nor 'Z', exec fails and reports error 7 in
    // err.
    EXPECT_FALSE(dos->exec("C:\\CHILD.EXE", "", &err));
    EXPECT_EQ(err, 0x07);
}

}  // namespace
}  // namespace vt::testing
