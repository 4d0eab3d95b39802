// Critical errors: a write-protected drive and a diskette drive with no
// diskette go to the INT 24h handler, whose answer retries, fails or ends
// the program.
#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

class CriticalErrors : public DosTest {
public:
    void SetUp() override {
        DosTest::SetUp();
        fs::create_directories(base / "d");
        // Mounts D: on base/d with the third field set; these tests rely on D: refusing writes as
        // write-protected.
        ASSERT_EQ(dos->mount(DriveMount{'D', (base / "d").string(), true, std::nullopt}), "");
    }
    // What the handler saw on each call.
    struct Seen {
        uint8_t ah, al;
        uint16_t di;
        FarPtr device;
        uint8_t inDos, criticalFlag;
    };
    // Installs a program's INT 24h handler giving `answers` in turn.
    void handler(Process& p, std::vector<uint8_t> answers) {
        // 34h returns the InDOS byte's address in ES:BX. The byte one below it, reached by
        // wrapping the offset with uint16_t(-1), is read as the critical-error flag.
        Regs where;
        where.ax = 0x3400;
        where = int21(where);
        FarPtr flag(where.es, where.bx);
        // The mutable counter n picks the answers in order; once they run out, the last answer is
        // repeated.
        m.registerRoutine(FarPtr(p.psp, 0x100), [this, flag, answers, n = size_t(0)](Regs& r) mutable {
            // Records AH, AL and DI, the device header pointer in BP:SI, and both DOS flags as
            // they stand while the handler runs.
            seen.push_back({r.ah(), r.al(), r.di, FarPtr(r.bp, r.si), m.mem().rd8(flag),
                            m.mem().rd8(flag + uint16_t(-1))});
            r.setAl(answers[std::min(n++, answers.size() - 1)]);
        });
        Regs set;
        set.ax = 0x2524;
        set.ds = p.psp;
        set.dx = 0x100;
        int21(set);
    }
    uint16_t extendedError() {
        Regs e;
        e.ax = 0x5900;
        return int21(e).ax;
    }
    std::vector<Seen> seen;
};

TEST_F(CriticalErrors, TheHandlerHearsWhatFailedAndRetryMakesTheCallAgain) {
    run([&](Machine& mm, Process& p) {
        // Two Retries followed by a Fail must give exactly three handler calls. The create then
        // fails with 13h, and 59h reports 53h.
        handler(p, {1, 1, 3});  // Retry, Retry, Fail
        Regs r = pathCall(p, 0x3C, "D:\\NEW.TXT");
        EXPECT_TRUE(r.cf());
        EXPECT_EQ(r.ax, 0x13) << "the call's own error after Fail";
        EXPECT_EQ(extendedError(), 0x53) << "the extended error says the handler failed it";
        if (seen.size() != 3) return ADD_FAILURE() << seen.size() << " calls, not one more after each Retry", 1;
        const Seen& s = seen.front();
        // In AH, bit 0 marks a write, bits 3-5 the allowed answers (08h Fail, 10h Retry, 20h
        // Ignore) and bit 7 a non-disk error. AL is the drive number, and DI=0 is write protect.
        EXPECT_EQ(s.ah & 0x01, 0x01) << "a write";
        EXPECT_EQ(s.ah & 0x38, 0x18) << "Fail and Retry allowed, Ignore not";
        EXPECT_EQ(s.ah & 0x80, 0) << "a disk error";
        EXPECT_EQ(s.al, 3) << "drive D:";
        EXPECT_EQ(s.di, 0) << "write protect";
        EXPECT_EQ(s.inDos, 0) << "the handler runs outside DOS";
        EXPECT_EQ(s.criticalFlag, 1);
        // Bit 15 of the attribute word at header offset 4, which is bit 7 of its high byte, is
        // clear for a block device.
        EXPECT_EQ(mm.mem().rd8(s.device + 4 + 1) & 0x80, 0) << "a block device's header";
        return 0;
    });
    EXPECT_FALSE(fs::exists(base / "d" / "NEW.TXT"));
}

TEST_F(CriticalErrors, ADisketteDriveWithoutADisketteIsNotReady) {
    run([&](Machine&, Process& p) {
        // Answering Ignore (0) when it is not allowed counts as Fail, so the open returns 15h, and
        // DI=2 reports the drive as not ready.
        handler(p, {0});  // Ignore is not offered: it fails
        Regs r = pathCall(p, 0x3D, "A:\\X.TXT");
        EXPECT_TRUE(r.cf());
        EXPECT_EQ(r.ax, 0x15);
        if (seen.size() != 1) return ADD_FAILURE() << seen.size() << " calls", 1;
        EXPECT_EQ(seen[0].al, 0) << "drive A:";
        EXPECT_EQ(seen[0].di, 2) << "not ready";
        EXPECT_EQ(seen[0].ah & 0x01, 0) << "a read";
        seen.clear();
        Regs space;
        // 36h for A: (DL=1) also asks the handler and then reports AX=FFFFh. The unmounted Q: that
        // follows fails without any handler call.
        space.ax = 0x3600;
        space.dx = 1;
        EXPECT_EQ(int21(space).ax, 0xFFFF);
        EXPECT_EQ(seen.size(), 1u) << "free space of A: asks too";
        EXPECT_TRUE(pathCall(p, 0x3D, "Q:\\X.TXT").cf());
        EXPECT_EQ(seen.size(), 1u) << "a drive that is not there is no critical error";
        return 0;
    });
}

TEST_F(CriticalErrors, AbortEndsTheProgramAsACriticalErrorEnd) {
    bool after = false;
    install("WRITER", "WRITER.EXE", [&](Machine&, Process& p) {
        // Answering Abort (2) ends the program inside the call: 4Dh shows AH=02h, after stays
        // false and the directory is never created.
        handler(p, {2});
        pathCall(p, 0x39, "D:\\DIR");
        after = true;
        return 0;
    });
    run([&](Machine&, Process& p) {
        shrink(p);
        EXPECT_EQ(dos->exec("C:\\WRITER.EXE", ""), 0);
        Regs status;
        status.ax = 0x4D00;
        EXPECT_EQ(int21(status).ax, 0x0200) << "ended by a critical error";
        return 0;
    });
    EXPECT_FALSE(after);
    EXPECT_FALSE(fs::exists(base / "d" / "DIR"));
}

TEST_F(CriticalErrors, ANativeProgramWithoutAHandlerGetsTheError) {
    run([&](Machine&, Process& p) {
        // With no handler installed, the default INT 24h answers Fail, so both the write-protected
        // and the missing-diskette create return the error, with 53h as the extended error.
        for (const char* path : {"D:\\NEW.TXT", "A:\\NEW.TXT"}) {
            Regs r = pathCall(p, 0x3C, path);
            EXPECT_TRUE(r.cf()) << path;
            EXPECT_EQ(extendedError(), 0x53) << path;
        }
        return 0;
    });
}

}  // namespace
}  // namespace vt::testing
