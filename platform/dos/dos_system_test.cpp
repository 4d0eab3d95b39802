// The system information functions: InDOS, the switch character, the
// break flag, the extended error, drive allocation and parameter blocks,
// the country and code page, true names, and the interrupts beside INT
// 21h (25h/26h, 28h, 2Fh).
#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

using SystemInfo = DosTest;

TEST_F(SystemInfo, RegisterAnswersAsDosGivesThem) {
    struct Case {
        const char* what;
        Regs in;
        // Only the bits set in axMask and dxMask are compared, so a zero mask leaves that register
        // unchecked; for example, the switch character case checks AL for 0 and DL for '/'.
        uint16_t ax, axMask, dx, dxMask;
        bool cf;
    } cases[] = {
        {"switch character", regsOf(0x3700), 0x0000, 0x00FF, '/', 0x00FF, false},
        {"switch character set: accepted", regsOf(0x3701, 0, 0, '-'), 0x0000, 0x00FF, 0, 0, false},
        {"devices need no /DEV", regsOf(0x3702), 0x0000, 0x00FF, 0xFF, 0x00FF, false},
        {"switch subfunction unknown", regsOf(0x3709), 0x00FF, 0x00FF, 0, 0, false},
        {"break flag set, old one back", regsOf(0x3302, 0, 0, 1), 0, 0, 0, 0x00FF, false},
        {"break flag now on", regsOf(0x3300), 0, 0, 1, 0x00FF, false},
        {"code page", regsOf(0x6601), 0, 0, 437, 0xFFFF, false},
        {"code page 437 chosen", regsOf(0x6602, 437), 0, 0, 0, 0, false},
        {"code page 850 refused", regsOf(0x6602, 850), 0x0002, 0xFFFF, 0, 0, true},
        {"upper case of a character", regsOf(0x6520, 0, 0, 0x81), 0, 0, 0x9A, 0x00FF, false},
        {"yes", regsOf(0x6523, 0, 0, 'y'), 1, 0xFFFF, 0, 0, false},
        {"no", regsOf(0x6523, 0, 0, 'N'), 0, 0xFFFF, 0, 0, false},
        {"neither", regsOf(0x6523, 0, 0, 'q'), 2, 0xFFFF, 0, 0, false},
        {"interim console flag", regsOf(0x6302), 0, 0, 0, 0x00FF, false},
        {"drive C: is fixed", regsOf(0x4408, 3), 1, 0xFFFF, 0, 0, false},
        {"drive A: is removable", regsOf(0x4408, 1), 0, 0xFFFF, 0, 0, false},
        {"drive Q: is not there", regsOf(0x4408, 17), 0x000F, 0xFFFF, 0, 0, true},
        {"drive C: is local", regsOf(0x4409, 3), 0, 0, 0, 0xFFFF, false},
        {"one letter for drive C:", regsOf(0x440E, 3), 0, 0x00FF, 0, 0, false},
        {"free space of a drive not there", regsOf(0x3600, 0, 0, 17), 0xFFFF, 0xFFFF, 0, 0, false},
        {"allocation of a drive not there", regsOf(0x1C00, 0, 0, 17), 0x00FF, 0x00FF, 0, 0, false},
        {"parameter block of a drive not there", regsOf(0x3200, 0, 0, 17), 0x00FF, 0x00FF, 0, 0, false},
    };
    // Cases run in order on one DOS, so the 3300h case reads back the break flag that the 3302h
    // case before it turned on.
    for (const auto& c : cases) {
        Regs r = int21(c.in);
        EXPECT_EQ(r.ax & c.axMask, c.ax) << c.what;
        EXPECT_EQ(r.dx & c.dxMask, c.dx) << c.what;
        EXPECT_EQ(r.cf(), c.cf) << c.what;
    }
}

TEST_F(SystemInfo, InDosCountsEveryCallInProgress) {
    // 34h returns the InDOS byte's address in ES:BX; the critical-error flag is the byte just
    // below it, at offset minus one.
    Regs r = int21(regsOf(0x3400));
    FarPtr flag(r.es, r.bx);
    EXPECT_EQ(m.mem().rd8(flag), 0);
    EXPECT_EQ(m.mem().rd8(flag + uint16_t(-1)), 0) << "the critical-error flag before it";
    // A routine on INT 10h sees DOS busy while it writes a character for it.
    std::vector<uint8_t> seen;
    // The routine stands in as the INT 10h handler and records the InDOS value each time it runs.
    m.registerRoutine(FarPtr(0xF100, 0), [&](Regs&) { seen.push_back(m.mem().rd8(flag)); });
    m.setVector(0x10, FarPtr(0xF100, 0));
    int21(regsOf(0x0200, 0, 0, 'x'));
    int21(regsOf(0x5100));
    // Only 02h reached INT 10h, once, while InDOS was 1; 51h did not call it, and the flag is back
    // at 0 after both calls.
    EXPECT_EQ(seen, std::vector<uint8_t>{1});
    EXPECT_EQ(m.mem().rd8(flag), 0);
}

TEST_F(SystemInfo, TheExtendedErrorGivesClassActionAndLocus) {
    run([&](Machine&, Process& p) {
        struct Case {
            const char* path;
            uint16_t error;
            uint8_t errorClass, action, locus;
        } cases[] = {
            {"NOPE.TXT", 0x02, 8, 3, 2},     // not found, user, block device
            {"Q:\\X.TXT", 0x0F, 8, 3, 2},    // invalid drive
            {"NO\\X.TXT", 0x03, 8, 3, 2},    // path not found
        };
        for (const auto& c : cases) {
            // Each open (3Dh) fails, and 59h then reports that failure: the error in AX, the class
            // in BH, the action in BL and the locus in CH.
            EXPECT_TRUE(pathCall(p, 0x3D, c.path).cf()) << c.path;
            Regs e = int21(regsOf(0x5900));
            EXPECT_EQ(e.ax, c.error) << c.path;
            EXPECT_EQ(e.bh(), c.errorClass) << c.path;
            EXPECT_EQ(e.bl(), c.action) << c.path;
            EXPECT_EQ(e.ch(), c.locus) << c.path;
        }
        // Asking 48h for FFFFh paragraphs fails, and the extended error then follows this latest
        // failure, with its own class and locus.
        Regs r = regsOf(0x4800, 0xFFFF);
        EXPECT_TRUE(int21(r).cf());
        Regs e = int21(regsOf(0x5900));
        EXPECT_EQ(e.ax, 0x08);
        EXPECT_EQ(e.bh(), 1) << "out of resource";
        EXPECT_EQ(e.ch(), 5) << "memory";
        return 0;
    });
}

TEST_F(SystemInfo, DriveAllocationAndParameterBlockAgree) {
    run([&](Machine& mm, Process&) {
        // 36h and 1Ch number drives from 1 (3 is C:), and 32h takes 0 for the default drive, C:;
        // the block itself numbers from 0, so its first byte is 2.
        Regs space = int21(regsOf(0x3600, 0, 0, 3));
        Regs alloc = int21(regsOf(0x1C00, 0, 0, 3));
        Regs own = int21(regsOf(0x1B00));
        Regs dpb = int21(regsOf(0x3200, 0, 0, 0));
        Regs dpbDefault = int21(regsOf(0x1F00));
        EXPECT_EQ(alloc.al(), space.ax) << "sectors a cluster";
        EXPECT_EQ(alloc.cx, 512);
        EXPECT_EQ(alloc.dx, space.dx) << "clusters";
        EXPECT_EQ(own.dx, alloc.dx) << "C: is the default drive";
        EXPECT_EQ(dpb.al(), 0);
        EXPECT_EQ(FarPtr(dpb.ds, dpb.bx), FarPtr(dpbDefault.ds, dpbDefault.bx));
        RecordView block(mm.mem(), FarPtr(dpb.ds, dpb.bx));
        EXPECT_EQ(block.u8(0x00), 2) << "drive C:";
        EXPECT_EQ(block.u16(0x02), 512);
        // Byte 4 holds sectors per cluster minus one and byte 5 its shift; with 4 sectors a
        // cluster they would be 3 and 2.
        EXPECT_EQ(block.u8(0x04) + 1, space.ax);
        EXPECT_EQ(1 << block.u8(0x05), space.ax);
        // The word at 0Dh is one more than the cluster count that 36h returns in DX.
        EXPECT_EQ(block.u16(0x0D) - 1, space.dx) << "highest cluster";
        EXPECT_EQ(block.u16(0x1F), space.bx) << "free clusters";
        EXPECT_EQ(mm.mem().rd8(FarPtr(alloc.ds, alloc.bx)), 0xF8) << "the media byte: a fixed disk";
        EXPECT_EQ(block.u8(0x17), 0xF8);
        // The far pointer at 19h links to the next drive's block, whose first byte, 3, is D: in
        // the block's numbering from 0.
        FarPtr next = block.far(0x19);
        EXPECT_EQ(mm.mem().rd8(next), 3) << "the chain goes on to D:";
        return 0;
    });
}

TEST_F(SystemInfo, CountryInformationIsTheUnitedStates) {
    run([&](Machine& mm, Process& p) {
        Regs r = regsOf(0x3800);
        r.ds = p.data.seg;
        r.dx = p.data.off;
        // 38h with AL 0 fills the record at DS:DX for the current country and returns that
        // country's code, 1, in BX.
        r = int21(r);
        EXPECT_FALSE(r.cf());
        EXPECT_EQ(r.bx, 1);
        RecordView info(mm.mem(), p.data);
        EXPECT_EQ(info.u16(0), 0) << "month, day, year";
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 2), "$");
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 7), ",");
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 9), ".");
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 0x0B), "-");
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 0x0D), ":");
        EXPECT_EQ(info.u8(0x10), 2);
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 0x16), ",");
        // The case-map routine upper-cases AL.
        Regs c;
        c.ax = 0x0084;
        // The far routine at 12h maps AL through code page 437, so 84h comes back as 8Eh.
        mm.farCall(info.far(0x12), c);
        EXPECT_EQ(c.al(), 0x8E);

        Regs other = regsOf(0x3802);
        other.ds = p.data.seg;
        other.dx = p.data.off;
        // AL 2 asks for country 2, which is not there, so the call sets CF.
        EXPECT_TRUE(int21(other).cf()) << "no other country";

        // 65h 01h: the same record with its header; 02h: the upper-case table.
        Regs x = regsOf(0x6501, 0xFFFF, 0x40, 0xFFFF);
        x.es = p.data.seg;
        x.di = uint16_t(p.data.off + 0x100);
        x = int21(x);
        // 41 bytes come back: the info ID at 0, the size 38 at 1, then the country at 3, the code
        // page at 5, and from 7 the same bytes that 38h wrote.
        EXPECT_EQ(x.cx, 41);
        RecordView ext(mm.mem(), p.data + 0x100);
        EXPECT_EQ(ext.u8(0), 1);
        EXPECT_EQ(ext.u16(1), 38);
        EXPECT_EQ(ext.u16(3), 1);
        EXPECT_EQ(ext.u16(5), 437);
        EXPECT_EQ(mm.mem().read(p.data + 0x107, 0x22), mm.mem().read(p.data, 0x22));
        x = regsOf(0x6502, 0xFFFF, 5, 0xFFFF);
        x.es = p.data.seg;
        x.di = uint16_t(p.data.off + 0x100);
        // 02h returns five bytes: its ID and a far pointer to the table, which starts with a word
        // count, 128 for characters 80h to FFh, followed by one byte for each.
        EXPECT_EQ(int21(x).cx, 5);
        FarPtr table = ext.far(1);
        EXPECT_EQ(mm.mem().rd16(table), 128);
        EXPECT_EQ(mm.mem().rd8(table + 2 + (0x81 - 0x80)), 0x9A) << "u umlaut";
        EXPECT_EQ(mm.mem().rd8(table + 2 + (0xA4 - 0x80)), 0xA5) << "n tilde";

        // 65h 22h upper-cases a string in place.
        mm.mem().writeAsciiz(p.data + 0x180, "stra\x84" "e");
        Regs s = regsOf(0x6522);
        s.ds = p.data.seg;
        s.dx = uint16_t(p.data.off + 0x180);
        int21(s);
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 0x180), "STRA\x8E" "E");
        return 0;
    });
}

TEST_F(SystemInfo, TheTrueNameIsTheFullPathDosKnows) {
    fs::create_directories(cDir / "SUB");
    run([&](Machine& mm, Process& p) {
        // 3Bh makes C:\SUB the current directory, and the relative names below resolve against it.
        EXPECT_FALSE(pathCall(p, 0x3B, "SUB").cf());
        struct Case {
            const char* path;
            const char* name;  // nullptr: an error
        } cases[] = {
            {"file.txt", "C:\\SUB\\FILE.TXT"},
            {"..\\x\\..\\sub\\a*.?", "C:\\SUB\\A*.?"},
            {"\\", "C:\\"},
            {"con", "C:/CON"},
            {"NO\\X", nullptr},
            {"Q:X", nullptr},
        };
        for (const auto& c : cases) {
            mm.mem().writeAsciiz(p.data, c.path);
            Regs r = regsOf(0x6000);
            r.ds = r.es = p.data.seg;
            r.si = p.data.off;
            r.di = uint16_t(p.data.off + 0x100);
            // 60h reads the name at DS:SI and writes the full path at ES:DI: dots collapse,
            // letters are upper-cased, wildcards stay, and a device gets the C:/CON form.
            r = int21(r);
            EXPECT_EQ(r.cf(), c.name == nullptr) << c.path;
            if (c.name) {
                EXPECT_EQ(mm.mem().readAsciiz(p.data + 0x100), c.name) << c.path;
            }
        }
        return 0;
    });
}

TEST_F(SystemInfo, AbsoluteSectorsAreNotThereAndTheFlagsStayOnTheStack) {
    fs::create_directories(base / "d");
    ASSERT_EQ(dos->mount(DriveMount{'D', (base / "d").string(), true, std::nullopt}), "");
    struct Case {
        uint8_t vector, drive;
        uint16_t ax;
    } cases[] = {
        {0x25, 2, 0x0408},   // a host directory has no sectors to read
        {0x26, 3, 0x0300},   // a read-only one is write-protected
        {0x25, 0, 0x8002},   // the diskette drive has no diskette
        {0x25, 17, 0x8001},  // no such drive
    };
    for (const auto& c : cases) {
        // A fixed stack at 2000:0100 lets the test see how much INT 25h and 26h leave on it.
        m.ss = 0x2000;
        m.sp = 0x0100;
        Regs r;
        // Drive numbers here start at 0, so 2 is C: and 3 is D:.
        r.ax = c.drive;
        r.flags = 0x0202;
        m.intr(c.vector, r);
        EXPECT_TRUE(r.cf());
        EXPECT_EQ(r.ax, c.ax) << int(c.vector) << " drive " << int(c.drive);
        // The routines return with the flags 0202h still pushed, so SP ends two bytes lower and
        // the caller pops that word itself.
        EXPECT_EQ(m.sp, 0x00FE) << "one word left for the caller to pop";
        EXPECT_EQ(m.mem().rd16(FarPtr(0x2000, 0x00FE)), 0x0202);
    }
}

TEST_F(SystemInfo, TheMultiplexAnswersNotInstalledForWhatIsNotThere) {
    struct Case {
        const char* what;
        uint16_t ax, after;
    } cases[] = {
        {"print spooler", 0x0100, 0x0100}, {"network redirector", 0x1100, 0x1100},
        {"XMS driver", 0x4300, 0x4300},    {"DPMI host (AX 0 is a host)", 0x1687, 0x1687},
        {"Windows", 0x1600, 0x1600},       {"SHARE", 0x1000, 0x1000},
    };
    for (const auto& c : cases) {
        Regs r;
        r.ax = c.ax;
        // A multiplex function that nothing answers leaves AX as it was; for 1687h an installed
        // DPMI host would return 0, so an unchanged AX means there is none.
        m.intr(0x2F, r);
        EXPECT_EQ(r.ax, c.after) << c.what;
    }
}

}  // namespace
}  // namespace vt::testing
