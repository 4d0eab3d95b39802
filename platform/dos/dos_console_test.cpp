#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

// Stands in for the BIOS: INT 10h AH=0Eh records characters, INT 16h hands
// out queued keys.
class Console : public DosTest {
public:
    void SetUp() override {
        DosTest::SetUp();
        m.registerRoutine(FarPtr(0xF100, 0), [this](Regs& r) {
            if (r.ah() == 0x0E) screen.push_back(char(r.al()));
        });
        m.setVector(0x10, FarPtr(0xF100, 0));
        m.registerRoutine(FarPtr(0xF100, 0x10), [this](Regs& r) {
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
        for (char c : s) keys.push_back(uint8_t(c));
    }
    std::string screen;
    std::deque<uint16_t> keys;
};

TEST_F(Console, OutputReachesTheVideoBiosAndTheSinkLineByLine) {
    run([&](Machine& mm, Process& p) {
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
    EXPECT_EQ(screen, "Hi\r\nthere!  x\r\nerr\n") << "tabs expand to the next multiple of 8";
    EXPECT_EQ(out, (std::vector<std::string>{"Hi", "there!\tx", "err"}));
}

TEST_F(Console, BufferedInputEditsEchoesAndEndsAtEnter) {
    type("abc\bd\r");
    run([&](Machine& mm, Process& p) {
        RecordView buf(mm.mem(), p.data);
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

TEST_F(Console, DirectInputReportsAnEmptyBufferWithZf) {
    run([&](Machine&, Process&) {
        Regs r;
        r.ax = 0x0600;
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
    EXPECT_EQ(int21(r).al(), 0xFF) << "no 30 February";
    r = Regs();
    r.ax = 0x2A00;
    r = int21(r);
    EXPECT_EQ(r.cx, 1999);
    EXPECT_EQ(r.dl(), 31);
}

TEST_F(Console, VersionVectorsAndTheMultiplexDefault) {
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
    // Printer and auxiliary I/O, the FCB calls, parse name, allocation and
    // drive parameter tables, InDOS, country, sharing, network, true name,
    // code pages, handle count, commit, and everything from 6Dh on.
    const uint8_t unoffered[] = {0x03, 0x04, 0x05, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                 0x1B, 0x1C, 0x1F, 0x21, 0x22, 0x23, 0x24, 0x26, 0x27, 0x28, 0x29, 0x32,
                                 0x34, 0x37, 0x38, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x65, 0x66, 0x67, 0x68,
                                 0x69, 0x6D, 0x6E, 0x71, 0x80, 0xC0, 0xFF};
    // Functions that are offered keep answering without the carry flag.
    const uint16_t offered[] = {0x0B00, 0x0D00, 0x1900, 0x2A00, 0x2C00, 0x2F00, 0x3000, 0x3300,
                                0x3510, 0x3600, 0x5100, 0x5200, 0x5400, 0x5800, 0x5900, 0x6200};
    run([&](Machine&, Process&) {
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
