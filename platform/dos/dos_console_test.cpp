/*
 * Tests the DOS console, the clock and several small INT 21h functions. SetUp replaces the BIOS
 * with two native routines at segment F100h: teletype output is appended to screen, and keyboard
 * reads are served from the keys queue. Each test queues keys with type, runs guest code that
 * issues INT 21h calls, and then checks screen, the lines the host sink received, the returned
 * registers or the BIOS data area.
 */
#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

// Stands in for the BIOS: INT 10h AH=0Eh records characters, INT 16h hands
// out queued keys.
class Console : public DosTest {
public:
    void SetUp() override {
        DosTest::SetUp();
        // Records only AH=0Eh teletype characters; every other video function does nothing.
        m.registerRoutine(FarPtr(0xF100, 0), [this](Regs& r) {
            if (r.ah() == 0x0E) screen.push_back(char(r.al()));
        });
        m.setVector(0x10, FarPtr(0xF100, 0));
        m.registerRoutine(FarPtr(0xF100, 0x10), [this](Regs& r) {
            // AH=01h peeks and leaves the key queued, with ZF set when there is none. AH=00h
            // removes the key, and an empty queue faults the machine with a message instead of
            // returning a key.
            if (r.ah() == 0x01) {
                r.setZf(keys.empty());
                if (!keys.empty()) r.ax = keys.front();
            } else if (r.ah() == 0x00) {
                if (keys.empty()) m.fault("test ran out of keys");
                r.ax = keys.front();
                keys.pop_front();
            }
        });
        m.setVector(0x16, FarPtr(0xF100, 0x10));
    }
    void type(const std::string& s) {
        // Each character is queued with a zero high byte, so typed keys carry no scan code.
        for (char c : s) keys.push_back(uint8_t(c));
    }
    std::string screen;
    std::deque<uint16_t> keys;
};

TEST_F(Console, OutputReachesTheVideoBiosAndTheSinkLineByLine) {
    run([&](Machine& mm, Process& p) {
        // The "$" ends the 09h string; the CR LF inside it completes the first sink line, "Hi".
        mm.mem().writeAsciiz(p.data, "Hi\r\nthere$");
        Regs r;
        r.ax = 0x0900;
        r.ds = p.data.seg;
        r.dx = p.data.off;
        int21(r);
        r.ax = 0x0200;
        r.dx = '!';
        int21(r);
        mm.mem().writeAsciiz(buffer(p), "\tx\r\n");
        EXPECT_EQ(io(p, 0x40, 1, 4).ax, 4);
        mm.mem().writeAsciiz(buffer(p), "err\n");
        io(p, 0x40, 2, 4);
        return 0;
    });
    // "there!" ends at column 6, so the tab expands to two spaces on screen to reach column 8,
    // while the sink keeps the raw tab.
    EXPECT_EQ(screen, "Hi\r\nthere!  x\r\nerr\n") << "tabs expand to the next multiple of 8";
    EXPECT_EQ(out, (std::vector<std::string>{"Hi", "there!\tx", "err"}));
}

TEST_F(Console, BufferedInputEditsEchoesAndEndsAtEnter) {
    // The backspace takes back the "c" and echoes "\b \b" to erase it on screen.
    type("abc\bd\r");
    run([&](Machine& mm, Process& p) {
        RecordView buf(mm.mem(), p.data);
        // Byte 0 holds the buffer's capacity including the CR, and byte 1 receives the count
        // without it.
        buf.set8(0, 10);
        Regs r;
        r.ax = 0x0A00;
        r.ds = p.data.seg;
        r.dx = p.data.off;
        int21(r);
        EXPECT_EQ(buf.u8(1), 3);
        EXPECT_EQ(mm.mem().readUntil(p.data + 2, '\r'), "abd");
        return 0;
    });
    EXPECT_EQ(screen, "abc\b \bd\r");
}

TEST_F(Console, AFullLineBeepsAndHandleZeroReadsALineWithItsEnding) {
    type("abcd\rxy\r");
    run([&](Machine& mm, Process& p) {
        RecordView buf(mm.mem(), p.data);
        // With room for only "ab", the c and d are dropped with a beep each. Function 0Ah echoes
        // just the CR, while reading handle 0 returns "xy" plus CR LF (4 bytes) and echoes both.
        buf.set8(0, 3);  // room for two characters and the CR
        Regs r;
        r.ax = 0x0A00;
        r.ds = p.data.seg;
        r.dx = p.data.off;
        int21(r);
        EXPECT_EQ(mm.mem().readUntil(p.data + 2, '\r'), "ab");
        r = io(p, 0x3F, 0, 100);
        EXPECT_EQ(r.ax, 4);
        EXPECT_EQ(mm.mem().readUntil(buffer(p), '\0', 4), "xy\r\n");
        return 0;
    });
    EXPECT_EQ(screen, "ab\a\a\rxy\r\n");
}

TEST_F(Console, CtrlCOnInputEndsTheProgramThroughInt23) {
    // The only queued key is Ctrl-C, so the child's 01h read goes to the default INT 23h. That
    // ends the child before it sets after, and 4Dh reports AH=01h.
    type("\x03");
    bool after = false;
    install("BREAK", "BREAK.EXE", [&](Machine&, Process&) {
        Regs r;
        r.ax = 0x0100;
        int21(r);
        after = true;
        return 0;
    });
    run([&](Machine& mm, Process& p) {
        shrink(p);
        mm.mem().writeAsciiz(p.data, "BREAK.EXE");
        // The exec parameter block sits at data+100h; its far pointer at offset 2 names the
        // command tail at data+180h.
        RecordView pb(mm.mem(), p.data + 0x100);
        pb.setFar(2, p.data + 0x180);
        Regs r;
        r.ax = 0x4B00;
        r.ds = r.es = p.data.seg;
        r.dx = p.data.off;
        r.bx = uint16_t(p.data.off + 0x100);
        int21(r);
        r = Regs();
        r.ax = 0x4D00;
        EXPECT_EQ(int21(r).ax, 0x0100) << "terminated by Ctrl-C";
        return 0;
    });
    EXPECT_FALSE(after);
    EXPECT_NE(screen.find("^C"), std::string::npos);
}

TEST_F(Console, ALineStartingWithCtrlZIsTheEndOfTheInput) {
    // The first line holds a Ctrl-Z after "x" and comes back as 4 bytes of data. The second line
    // starts with Ctrl-Z and reads as end of file: 0 bytes and no carry, with the "y" after it
    // never returned, although both are echoed as ^Z.
    type("x\x1a\r\x1ay\r");
    run([&](Machine& mm, Process& p) {
        Regs r = io(p, 0x3F, 0, 100);
        EXPECT_EQ(r.ax, 4) << "a Ctrl-Z inside a line is data";
        EXPECT_EQ(mm.mem().read(buffer(p), 4), (std::vector<uint8_t>{'x', 0x1A, '\r', '\n'}));
        r = io(p, 0x3F, 0, 100);
        EXPECT_FALSE(r.cf());
        EXPECT_EQ(r.ax, 0) << "one that starts with it is the end of the file";
        return 0;
    });
    EXPECT_EQ(screen, "x^Z\r\n^Zy\r\n") << "control characters echo as ^X";
}

TEST_F(Console, ReadingNothingFromTheConsoleWaitsForNothing) {
    type("abc\r");
    run([&](Machine&, Process& p) {
        // A count of zero returns at once, so all four queued keys stay in the queue and nothing
        // is echoed.
        Regs r = io(p, 0x3F, 0, 0);
        EXPECT_FALSE(r.cf());
        EXPECT_EQ(r.ax, 0);
        return 0;
    });
    EXPECT_EQ(keys.size(), 4u) << "no key was read";
    EXPECT_EQ(screen, "");
}

// Ctrl-C typed while a program writes to the console: DOS looks for it
// before each character, whatever function writes.
TEST_F(Console, CtrlCDuringOutputGoesToInt23) {
    struct Case {
        const char* what;
        uint8_t ah;
    } cases[] = {{"02h", 0x02}, {"09h", 0x09}, {"40h to handle 1", 0x40}};
    auto write = [&](Machine& mm, Process& p, uint8_t ah) {
        mm.mem().writeAsciiz(buffer(p), "out$");
        Regs r;
        r.ax = uint16_t(ah << 8);
        r.bx = 1;
        r.cx = 3;
        // 02h takes its character in DL, 09h stops at the "$", and 40h writes CX=3 bytes ("out")
        // from DS:DX.
        r.dx = ah == 0x02 ? 'o' : uint16_t(buffer(p).off);
        r.ds = buffer(p).seg;
        int21(r);
    };
    // DOS finds the key waiting in the BIOS's keyboard buffer.
    auto ctrlCWaits = [&] {
        // Fills the BIOS keyboard buffer directly: the buffer spans offsets 1Eh to 3Eh, the head
        // is at 1Eh and the tail at 20h, so exactly one word is waiting, the Ctrl-C key.
        Memory& mem = m.mem();
        mem.wr16(FarPtr(0x40, 0x80), 0x1E);
        mem.wr16(FarPtr(0x40, 0x82), 0x3E);
        mem.wr16(FarPtr(0x40, 0x1A), 0x1E);
        mem.wr16(FarPtr(0x40, 0x1C), 0x20);
        mem.wr16(FarPtr(0x40, 0x1E), 0x2E03);
    };
    for (const auto& c : cases) {
        // Without a handler of its own the program ends as by Ctrl-C.
        screen.clear();
        ctrlCWaits();
        bool after = false;
        install("WRITER", "WRITER.EXE", [&](Machine& mm, Process& p) {
            write(mm, p, c.ah);
            after = true;
            return 0;
        });
        run([&](Machine&, Process& p) {
            shrink(p);
            EXPECT_EQ(dos->exec("C:\\WRITER.EXE", ""), 0) << c.what;
            Regs status;
            status.ax = 0x4D00;
            EXPECT_EQ(int21(status).ax, 0x0100) << c.what;
            return 0;
        });
        EXPECT_FALSE(after) << c.what;
        EXPECT_EQ(screen, "^C\r\n") << c.what;

        // The head has caught up with the tail at 20h, so DOS removed the Ctrl-C from the BIOS
        // buffer.
        EXPECT_EQ(m.mem().rd16(FarPtr(0x40, 0x1A)), 0x20) << "the key was taken";

        // A handler that lets it go on: the call is made again, whole.
        screen.clear();
        ctrlCWaits();
        int breaks = 0;
        run([&](Machine& mm, Process& p) {
            // Returning with CF clear tells DOS to continue, so the interrupted call runs again
            // from the start after the ^C echo.
            mm.registerRoutine(FarPtr(p.psp, 0x100), [&](Regs& r) {
                ++breaks;
                r.setCf(false);
            });
            mm.setVector(0x23, FarPtr(p.psp, 0x100));
            write(mm, p, c.ah);
            return 0;
        });
        EXPECT_EQ(breaks, 1) << c.what;
        EXPECT_EQ(screen, c.ah == 0x02 ? "^C\r\no" : "^C\r\nout") << c.what;
    }
}

TEST_F(Console, WhileInputIsAwaitedDosCallsTheIdleInterrupt) {
    std::vector<uint8_t> busy;
    // Each idle call reads the InDOS byte through 34h and schedules a timer 1 ms later; the third
    // such timer queues "k". The expected {1,1,1} shows INT 28h was called three times while DOS
    // was busy, until 08h could return the key.
    m.registerRoutine(FarPtr(0xF100, 0x20), [&](Regs&) {
        Regs where;
        where.ax = 0x3400;
        where = int21(where);
        busy.push_back(m.mem().rd8(FarPtr(where.es, where.bx)));
        // Something happens a millisecond later; the third time, a key.
        m.clock().after(kMillisecond, [&] {
            if (busy.size() == 3) type("k");
        });
    });
    m.setVector(0x28, FarPtr(0xF100, 0x20));
    run([&](Machine&, Process&) {
        Regs r;
        r.ax = 0x0800;
        EXPECT_EQ(int21(r).al(), 'k');
        return 0;
    });
    EXPECT_EQ(busy, (std::vector<uint8_t>{1, 1, 1})) << "called until the key came, DOS busy meanwhile";
}

TEST_F(Console, DirectInputReportsAnEmptyBufferWithZf) {
    run([&](Machine&, Process&) {
        Regs r;
        r.ax = 0x0600;
        // DL=FFh asks 06h for input rather than output, and an empty queue is reported with ZF. An
        // extended key such as 4B00h comes back as 0 first, with its scan code delivered by the
        // next read.
        r.dx = 0xFF;
        EXPECT_TRUE(int21(r).zf());
        keys.push_back(0x4B00);  // an extended key: 0, then its scan code
        EXPECT_EQ(int21(r).al(), 0);
        r.ax = 0x0700;
        EXPECT_EQ(int21(r).al(), 0x4B);
        return 0;
    });
}

TEST_F(Console, DateAndTimeRunWithTheVirtualClock) {
    // The fixture starts on 1994-03-01. After m.delay of 61 virtual seconds, 2Ch reads 12:01:01,
    // showing the clock follows the machine's time.
    Regs r;
    r.ax = 0x2A00;
    r = int21(r);
    EXPECT_EQ(r.cx, 1994);
    EXPECT_EQ(r.dh(), 3);
    EXPECT_EQ(r.dl(), 1);
    EXPECT_EQ(r.al(), 2) << "1 March 1994 was a Tuesday";
    m.delay(61 * kSecond);
    r = Regs();
    r.ax = 0x2C00;
    r = int21(r);
    EXPECT_EQ(r.ch(), 12);
    EXPECT_EQ(r.cl(), 1);
    EXPECT_EQ(r.dh(), 1);
    r = Regs();
    r.ax = 0x2B00;
    r.cx = 1999;
    r.dx = (12 << 8) | 31;
    EXPECT_EQ(int21(r).al(), 0);
    r.ax = 0x2B00;
    r.dx = (2 << 8) | 30;
    // 30 February is rejected with AL=FFh and changes nothing, so the date read next is still
    // 1999-12-31 from the set before it.
    EXPECT_EQ(int21(r).al(), 0xFF) << "no 30 February";
    r = Regs();
    r.ax = 0x2A00;
    r = int21(r);
    EXPECT_EQ(r.cx, 1999);
    EXPECT_EQ(r.dl(), 31);
}

TEST_F(Console, VersionVectorsAndTheMultiplexDefault) {
    // 30h returns version 6.22 (AL=6, AH=22). A vector set through 25h reads back through 35h, an
    // unclaimed multiplex check with AL=0 keeps AX, and the default INT 24h answers 3.
    Regs r;
    r.ax = 0x3000;
    r = int21(r);
    EXPECT_EQ(r.al(), 6);
    EXPECT_EQ(r.ah(), 22);
    r = Regs();
    r.ax = 0x2565;
    r.ds = 0x1234;
    r.dx = 0x5678;
    int21(r);
    r = Regs();
    r.ax = 0x3565;
    r = int21(r);
    EXPECT_EQ(FarPtr(r.es, r.bx), FarPtr(0x1234, 0x5678));
    r = Regs();
    r.ax = 0x5C00;
    m.intr(0x2F, r);
    EXPECT_EQ(r.ax, 0x5C00) << "not installed, ok to install";
    r.ax = 0x0000;
    m.intr(0x24, r);
    EXPECT_EQ(r.al(), 3) << "critical errors fail";
}

TEST_F(Console, FunctionsThisDosDoesNotOfferFailWithInvalidFunction) {
    // Printer and auxiliary I/O, CP/M's empty functions, the network and
    // server calls, the disk serial number, and everything from 6Dh on.
    const uint8_t unoffered[] = {0x03, 0x04, 0x05, 0x18, 0x1D, 0x1E, 0x20, 0x5D, 0x5E, 0x5F, 0x61,
                                 0x69, 0x6D, 0x6E, 0x71, 0x80, 0xC0, 0xFF};
    // Functions that are offered keep answering without the carry flag.
    const uint16_t offered[] = {0x0B00, 0x0D00, 0x1900, 0x2A00, 0x2C00, 0x2F00, 0x3000, 0x3300, 0x3400,
                                0x3510, 0x3600, 0x3700, 0x5100, 0x5200, 0x5400, 0x5800, 0x5900, 0x6200,
                                0x6300, 0x6601, 0x6700};
    run([&](Machine&, Process&) {
        // Each unoffered AH is called with AL=12h and must return CF and AX=1, and 59h must report
        // the same error code.
        for (uint8_t ah : unoffered) {
            Regs r;
            r.ax = uint16_t(ah << 8 | 0x12);
            r = int21(r);
            EXPECT_TRUE(r.cf()) << "AH=" << std::hex << int(ah);
            EXPECT_EQ(r.ax, 0x0001) << "AH=" << std::hex << int(ah);
            Regs e;
            e.ax = 0x5900;
            EXPECT_EQ(int21(e).ax, 0x0001) << "the extended error says so too";
        }
        for (uint16_t ax : offered) {
            Regs r;
            r.ax = ax;
            EXPECT_FALSE(int21(r).cf()) << "AX=" << std::hex << ax;
        }
        return 0;
    });
}

}  // namespace
}  // namespace vt::testing
