#include <sys/stat.h>

#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

using Files = DosTest;

TEST_F(Files, CreateWriteSeekReadAndTruncateThroughHandles) {
    run([&](Machine& mm, Process& p) {
        Regs r = pathCall(p, 0x3C, "c:\\data.txt");
        EXPECT_FALSE(r.cf());
        uint16_t h = r.ax;
        EXPECT_GE(h, 5) << "handles 0-4 are the standard devices";
        mm.mem().writeAsciiz(buffer(p), "hello world");
        r = io(p, 0x40, h, 11);
        EXPECT_EQ(r.ax, 11);

        Regs seek;
        seek.ax = 0x4202;  // from the end
        seek.bx = h;
        r = int21(seek);
        EXPECT_EQ(r.ax, 11);
        seek.ax = 0x4201;  // back 5 from the current position
        seek.cx = 0xFFFF;
        seek.dx = 0xFFFB;
        r = int21(seek);
        EXPECT_EQ((uint32_t(r.dx) << 16) | r.ax, 6u);
        r = io(p, 0x3F, h, 100);
        EXPECT_EQ(r.ax, 5);
        EXPECT_EQ(mm.mem().readUntil(buffer(p), '\0', 5), "world");

        seek.ax = 0x4200;
        seek.cx = 0;
        seek.dx = 5;
        int21(seek);
        r = io(p, 0x40, h, 0);  // a write of nothing cuts the file here
        EXPECT_FALSE(r.cf());
        Regs close;
        close.ax = 0x3E00;
        close.bx = h;
        EXPECT_FALSE(int21(close).cf());
        EXPECT_TRUE(int21(close).cf()) << "a closed handle is invalid";
        return 0;
    });
    EXPECT_EQ(readHost(cDir / "DATA.TXT"), "hello") << "new files get upper-case names";
}

TEST_F(Files, ErrorsAreReportedWithDosCodes) {
    writeHost("RO.TXT", "x");
    writeHost("OLD.TXT", "x");
    fs::create_directories(cDir / "SUB");
    fs::permissions(cDir / "RO.TXT", fs::perms::owner_write, fs::perm_options::remove);
    struct Case {
        const char* what;
        uint8_t ah, al;
        const char* path;
        uint16_t error;
    };
    const Case cases[] = {
        {"open a missing file", 0x3D, 0, "C:\\NONE.TXT", 0x02},
        {"open in a missing directory", 0x3D, 0, "C:\\NODIR\\A.TXT", 0x03},
        {"open on an unmounted drive", 0x3D, 0, "Q:\\A.TXT", 0x0F},
        {"open a directory", 0x3D, 0, "C:\\SUB", 0x05},
        {"open a read-only file for writing", 0x3D, 1, "C:\\RO.TXT", 0x05},
        {"open with a bad access mode", 0x3D, 3, "C:\\OLD.TXT", 0x0C},
        {"delete a read-only file", 0x41, 0, "C:\\RO.TXT", 0x05},
        {"delete a missing file", 0x41, 0, "C:\\NONE.TXT", 0x02},
        {"create over a read-only file", 0x3C, 0, "C:\\RO.TXT", 0x05},
        {"create new over an existing file", 0x5B, 0, "C:\\OLD.TXT", 0x50},
        {"change into a missing directory", 0x3B, 0, "C:\\NODIR", 0x03},
        {"an invalid name", 0x3D, 0, "C:\\A+B.TXT", 0x03},
    };
    run([&](Machine&, Process& p) {
        for (const auto& c : cases) {
            Regs r = pathCall(p, c.ah, c.path, c.al);
            EXPECT_TRUE(r.cf()) << c.what;
            EXPECT_EQ(r.ax, c.error) << c.what;
        }
        Regs bad;
        bad.ax = 0x3F00;
        bad.bx = 19;
        EXPECT_EQ(int21(bad).ax, 0x06) << "read from a free handle";
        Regs r = pathCall(p, 0x3D, "C:\\OLD.TXT", 1);  // write only
        EXPECT_EQ(io(p, 0x3F, r.ax, 1).ax, 0x05) << "read through a write-only handle";
        return 0;
    });
    EXPECT_TRUE(fs::exists(cDir / "RO.TXT"));
}

TEST_F(Files, TheJobFileTableHoldsTwentyHandles) {
    writeHost("A.TXT", "x");
    run([&](Machine&, Process& p) {
        std::vector<uint16_t> handles;
        for (int i = 0; i < 15; ++i) {
            Regs r = pathCall(p, 0x3D, "A.TXT");
            EXPECT_FALSE(r.cf());
            handles.push_back(r.ax);
        }
        EXPECT_EQ(handles.back(), 19);
        Regs r = pathCall(p, 0x3D, "A.TXT");
        EXPECT_TRUE(r.cf());
        EXPECT_EQ(r.ax, 0x04);
        Regs close;
        close.ax = 0x3E00;
        close.bx = handles[3];
        int21(close);
        r = pathCall(p, 0x3D, "A.TXT");
        EXPECT_FALSE(r.cf());
        EXPECT_EQ(r.ax, handles[3]) << "the lowest free handle is reused";
        return 0;
    });
}

TEST_F(Files, NamesMatchHostFilesCaseInsensitivelyAndOnlyAs83) {
    writeHost("mouse.com", "MZ");
    writeHost("LongFileName.txt", "x");
    run([&](Machine&, Process& p) {
        EXPECT_FALSE(pathCall(p, 0x3D, "C:\\MOUSE.COM").cf());
        EXPECT_FALSE(pathCall(p, 0x3D, "c:\\Mouse.Com").cf());
        EXPECT_TRUE(pathCall(p, 0x3D, "C:\\LONGFI~1.TXT").cf());
        return 0;
    });
}

// Collects the names find-first/next report for a pattern and mask.
std::vector<std::string> findAll(DosTest& t, Machine& m, Process& p, const std::string& pattern, uint16_t mask,
                                 uint16_t* firstError = nullptr) {
    std::vector<std::string> names;
    Regs dta;
    dta.ax = 0x1A00;
    dta.ds = p.data.seg;
    dta.dx = uint16_t(p.data.off + 0x100);
    m.intr(0x21, dta);
    m.mem().writeAsciiz(p.data, pattern);
    Regs r;
    r.ax = 0x4E00;
    r.cx = mask;
    r.ds = p.data.seg;
    r.dx = p.data.off;
    m.intr(0x21, r);
    if (firstError) *firstError = r.cf() ? r.ax : 0;
    while (!r.cf()) {
        names.push_back(m.mem().readAsciiz(p.data + 0x11E));
        r = Regs();
        r.ax = 0x4F00;
        m.intr(0x21, r);
    }
    return names;
}

TEST_F(Files, FindFirstAppliesWildcardsAndTheAttributeMask) {
    writeHost("A.TXT", "abc");
    writeHost("B.TXT", "x");
    writeHost("C.DAT", "x");
    writeHost("HID.TXT", "x");
    writeHost("SYS.TXT", "x");
    writeHost("NOEXT", "x");
    fs::create_directories(cDir / "SUB");
    using V = std::vector<std::string>;
    run([&](Machine& mm, Process& p) {
        EXPECT_FALSE(pathCall(p, 0x43, "HID.TXT", 1, 0x02).cf());
        EXPECT_FALSE(pathCall(p, 0x43, "SYS.TXT", 1, 0x04).cf());
        struct Case {
            const char* pattern;
            uint16_t mask;
            V names;
        } cases[] = {
            {"*.TXT", 0x00, V{"A.TXT", "B.TXT"}},
            {"*.TXT", 0x02, V{"A.TXT", "B.TXT", "HID.TXT"}},
            {"*.TXT", 0x06, V{"A.TXT", "B.TXT", "HID.TXT", "SYS.TXT"}},
            {"?.*", 0x00, V{"A.TXT", "B.TXT", "C.DAT"}},
            {"*", 0x00, V{"NOEXT"}},
            {"*.*", 0x10, V{"A.TXT", "B.TXT", "C.DAT", "NOEXT", "SUB", "TEST.EXE"}},
            {"SUB\\*.*", 0x10, V{".", ".."}},
            {"*.*", 0x08, V{}},  // no volume label on host drives
        };
        for (const auto& c : cases) EXPECT_EQ(findAll(*this, mm, p, c.pattern, c.mask), c.names) << c.pattern;

        findAll(*this, mm, p, "A.TXT", 0);
        RecordView dta(mm.mem(), p.data + 0x100);
        EXPECT_EQ(dta.u8(0x15), 0x20) << "archive";
        EXPECT_EQ(dta.u32(0x1A), 3u);
        EXPECT_NE(dta.u16(0x18), 0) << "date";
        findAll(*this, mm, p, "SUB", 0x10);
        EXPECT_EQ(dta.u8(0x15), 0x10);

        uint16_t err = 0;
        findAll(*this, mm, p, "*.XYZ", 0, &err);
        EXPECT_EQ(err, 0x12);
        findAll(*this, mm, p, "NODIR\\*.*", 0, &err);
        EXPECT_EQ(err, 0x03);
        return 0;
    });
}

TEST_F(Files, RenameMovesWithinTheDriveAndAttributesReachTheHost) {
    writeHost("A.TXT", "a");
    writeHost("B.TXT", "b");
    fs::create_directories(cDir / "SUB");
    run([&](Machine& mm, Process& p) {
        auto rename = [&](const std::string& from, const std::string& to) {
            mm.mem().writeAsciiz(p.data + 0x80, to);
            m.mem().writeAsciiz(p.data, from);
            Regs r;
            r.ax = 0x5600;
            r.ds = r.es = p.data.seg;
            r.dx = p.data.off;
            r.di = uint16_t(p.data.off + 0x80);
            return int21(r);
        };
        EXPECT_FALSE(rename("A.TXT", "sub\\z.txt").cf());
        Regs r = rename("B.TXT", "SUB\\Z.TXT");
        EXPECT_EQ(r.ax, 0x05) << "the new name is taken";
        r = rename("A.TXT", "C.TXT");
        EXPECT_EQ(r.ax, 0x02);

        EXPECT_FALSE(pathCall(p, 0x43, "B.TXT", 1, 0x03).cf());  // read-only, hidden
        r = pathCall(p, 0x43, "B.TXT", 0);
        EXPECT_EQ(r.cx, 0x03);
        EXPECT_EQ(pathCall(p, 0x43, "B.TXT", 1, 0x10).ax, 0x05) << "a file cannot become a directory";
        return 0;
    });
    EXPECT_EQ(readHost(cDir / "SUB" / "Z.TXT"), "a");
    EXPECT_FALSE(fs::exists(cDir / "A.TXT"));
    EXPECT_EQ(fs::status(cDir / "B.TXT").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(Files, DirectoriesAndTheCurrentDirectory) {
    run([&](Machine& mm, Process& p) {
        EXPECT_FALSE(pathCall(p, 0x39, "C:\\Touch").cf());
        EXPECT_FALSE(pathCall(p, 0x3B, "TOUCH").cf());
        EXPECT_FALSE(pathCall(p, 0x3C, "NEW.TXT").cf());
        Regs r;
        r.ax = 0x4700;
        r.ds = p.data.seg;
        r.si = uint16_t(p.data.off + 0x300);
        int21(r);
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 0x300), "TOUCH");
        EXPECT_EQ(pathCall(p, 0x3A, "C:\\TOUCH").ax, 0x10) << "the current directory stays";
        EXPECT_FALSE(pathCall(p, 0x3B, "..").cf());
        EXPECT_EQ(pathCall(p, 0x3A, "C:\\TOUCH").ax, 0x05) << "not empty";
        return 0;
    });
    EXPECT_TRUE(fs::exists(cDir / "TOUCH" / "NEW.TXT"));
    EXPECT_EQ(dos->hostPath("C:\\touch\\new.txt"), (cDir / "TOUCH" / "NEW.TXT").string());
}

TEST_F(Files, FileDateAndTimeFollowTheDosClock) {
    run([&](Machine&, Process& p) {
        uint16_t h = pathCall(p, 0x3C, "T.TXT").ax;
        Regs r;
        r.ax = 0x3E00;
        r.bx = h;
        int21(r);  // closing a written file stamps it with the DOS clock
        h = pathCall(p, 0x3D, "T.TXT").ax;
        r = Regs();
        r.ax = 0x5700;
        r.bx = h;
        r = int21(r);
        EXPECT_EQ(r.dx, uint16_t(((1994 - 1980) << 9) | (3 << 5) | 1));
        EXPECT_EQ(r.cx >> 11, 12);
        r = Regs();
        r.ax = 0x5701;
        r.bx = h;
        r.cx = (9 << 11) | (30 << 5);
        r.dx = uint16_t(((1990 - 1980) << 9) | (7 << 5) | 4);
        EXPECT_FALSE(int21(r).cf());
        r.ax = 0x5700;
        r = int21(r);
        EXPECT_EQ(r.dx, uint16_t(((1990 - 1980) << 9) | (7 << 5) | 4));
        EXPECT_EQ(r.cx, uint16_t((9 << 11) | (30 << 5)));
        return 0;
    });
}

}  // namespace
}  // namespace vt::testing
