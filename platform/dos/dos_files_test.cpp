/*
 * Tests the handle-based file services of INT 21h against host files in the C: directory, plus one
 * direct test of SystemFileTable. Each TEST_F runs guest code through run() and builds its
 * requests in the process's data area: paths at data, a second name at data+80h, a DTA at
 * data+100h and the 47h answer at data+300h. Each test checks registers and then the host
 * directory. findAll, renameCall and currentDirectory wrap the multi-register calls 4Eh/4Fh, 56h
 * and 47h so that several tests share them.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "platform/dos/dos_test_support.h"
#include "platform/dos/file_table.h"

namespace vt::testing {
namespace {

using Files = DosTest;

TEST_F(Files, CreateWriteSeekReadAndTruncateThroughHandles) {
    run([&](Machine& mm, Process& p) {
        // The guest spells the name in lower case, and the host file comes out as DATA.TXT.
        Regs r = pathCall(p, 0x3C, "c:\\data.txt");
        EXPECT_FALSE(r.cf());
        uint16_t h = r.ax;
        EXPECT_GE(h, 5) << "handles 0-4 are the standard devices";
        mm.mem().writeAsciiz(buffer(p), "hello world");
        r = io(p, 0x40, h, 11);
        EXPECT_EQ(r.ax, 11);

        Regs seek;
        // 42h returns the new position in DX:AX. Seeking from the end with offset 0 gives the
        // size, 11.
        seek.ax = 0x4202;  // from the end
        seek.bx = h;
        r = int21(seek);
        EXPECT_EQ(r.ax, 11);
        // CX:DX FFFF:FFFB is −5 as a signed 32-bit offset, so from 11 the position moves to 6, the
        // start of "world".
        seek.ax = 0x4201;  // back 5 from the current position
        seek.cx = 0xFFFF;
        seek.dx = 0xFFFB;
        r = int21(seek);
        EXPECT_EQ((uint32_t(r.dx) << 16) | r.ax, 6u);
        // Of the 100 bytes asked for from position 6, only the last 5 exist.
        r = io(p, 0x3F, h, 100);
        EXPECT_EQ(r.ax, 5);
        EXPECT_EQ(mm.mem().readUntil(buffer(p), '\0', 5), "world");

        // Seeking to 5 and then writing nothing leaves "hello" as the whole file.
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
    // Removing the host's owner-write bit makes RO.TXT read-only to DOS. That gives the 05h
    // answers for writing to it, deleting it or creating over it.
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
        // Handle 19 lies inside the 20-entry table but is not open here, so reading from it is an
        // invalid handle (06h).
        bad.bx = 19;
        EXPECT_EQ(int21(bad).ax, 0x06) << "read from a free handle";
        // AL 1 opens write-only, so a read through that handle is access denied (05h).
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
        // Handles 0–4 are taken, so 15 opens fill 5 through 19. A 16th open finds no free entry
        // (04h).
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
        // handles[3] is handle 8. Once it is closed, the next open takes it because the lowest
        // free handle is chosen.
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
        // LongFileName.txt has no 8.3 form, so not even a shortened alias reaches it.
        EXPECT_TRUE(pathCall(p, 0x3D, "C:\\LONGFI~1.TXT").cf());
        return 0;
    });
}

// Collects the names find-first/next report for a pattern and mask.
std::vector<std::string> findAll(DosTest& t, Machine& m, Process& p, const std::string& pattern, uint16_t mask,
                                 uint16_t* firstError = nullptr) {
    // The DTA is at data+100h, so each match's name at DTA offset 1Eh lands at data+11Eh. 4Fh
    // continues from the DTA, so nothing else may change it between calls. *firstError gets 4Eh's
    // code, or 0 on success.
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
        // The registers are cleared so that 4Fh runs with only AH set.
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
        // 43h with AL 1 sets the attributes from CX: 02h is hidden and 04h is system.
        EXPECT_FALSE(pathCall(p, 0x43, "HID.TXT", 1, 0x02).cf());
        EXPECT_FALSE(pathCall(p, 0x43, "SYS.TXT", 1, 0x04).cf());
        // A hidden, system or directory entry appears only when its bit is in the mask, while
        // plain files always appear. "*" matches only names without an extension, and "?.*" only
        // one-letter names. TEST.EXE is already on the drive. SUB holds only its "." and ".."
        // entries.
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
        // The DTA holds the attribute at 15h, the date at 18h and the size at 1Ah. A.TXT is
        // archive (20h) and 3 bytes long.
        RecordView dta(mm.mem(), p.data + 0x100);
        EXPECT_EQ(dta.u8(0x15), 0x20) << "archive";
        EXPECT_EQ(dta.u32(0x1A), 3u);
        EXPECT_NE(dta.u16(0x18), 0) << "date";
        // A name without wildcards finds just that entry, and mask 10h lets that entry be the
        // directory SUB.
        findAll(*this, mm, p, "SUB", 0x10);
        EXPECT_EQ(dta.u8(0x15), 0x10);

        uint16_t err = 0;
        findAll(*this, mm, p, "*.XYZ", 0, &err);
        // A pattern that matches nothing gives no more files (12h). A missing directory gives path
        // not found (03h).
        EXPECT_EQ(err, 0x12);
        findAll(*this, mm, p, "NODIR\\*.*", 0, &err);
        EXPECT_EQ(err, 0x03);
        return 0;
    });
}

// 56h: renames `from` (at data) to `to` (at data+80h).
Regs renameCall(Machine& m, Process& p, const std::string& from, const std::string& to) {
    m.mem().writeAsciiz(p.data + 0x80, to);
    m.mem().writeAsciiz(p.data, from);
    Regs r;
    r.ax = 0x5600;
    r.ds = r.es = p.data.seg;
    r.dx = p.data.off;
    r.di = uint16_t(p.data.off + 0x80);
    m.intr(0x21, r);
    return r;
}

TEST_F(Files, RenameMovesWithinTheDriveAndAttributesReachTheHost) {
    writeHost("A.TXT", "a");
    writeHost("B.TXT", "b");
    fs::create_directories(cDir / "SUB");
    run([&](Machine& mm, Process& p) {
        auto rename = [&](const std::string& from, const std::string& to) { return renameCall(mm, p, from, to); };
        // The rename moves the file across directories within the drive, and the host name becomes
        // SUB/Z.TXT in upper case.
        EXPECT_FALSE(rename("A.TXT", "sub\\z.txt").cf());
        Regs r = rename("B.TXT", "SUB\\Z.TXT");
        EXPECT_EQ(r.ax, 0x05) << "the new name is taken";
        r = rename("A.TXT", "C.TXT");
        // A.TXT is already gone, so renaming it again gives file not found (02h).
        EXPECT_EQ(r.ax, 0x02);

        // Setting 03h (read-only and hidden) reads back as 03h. The read-only bit also reaches the
        // host as a missing owner-write bit.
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
        // "Touch" is made on the host as TOUCH, and the relative "TOUCH" then changes into it.
        EXPECT_FALSE(pathCall(p, 0x39, "C:\\Touch").cf());
        EXPECT_FALSE(pathCall(p, 0x3B, "TOUCH").cf());
        EXPECT_FALSE(pathCall(p, 0x3C, "NEW.TXT").cf());
        Regs r;
        r.ax = 0x4700;
        r.ds = p.data.seg;
        r.si = uint16_t(p.data.off + 0x300);
        int21(r);
        // 47h reports the directory without the drive or a leading backslash.
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 0x300), "TOUCH");
        // Removing the current directory is refused with 10h.
        EXPECT_EQ(pathCall(p, 0x3A, "C:\\TOUCH").ax, 0x10) << "the current directory stays";
        EXPECT_FALSE(pathCall(p, 0x3B, "..").cf());
        EXPECT_EQ(pathCall(p, 0x3A, "C:\\TOUCH").ax, 0x05) << "not empty";
        return 0;
    });
    EXPECT_TRUE(fs::exists(cDir / "TOUCH" / "NEW.TXT"));
    // hostPath maps the lower-case DOS name to the upper-case host path.
    EXPECT_EQ(dos->hostPath("C:\\touch\\new.txt"), (cDir / "TOUCH" / "NEW.TXT").string());
}

// The 47h answer for the current drive.
std::string currentDirectory(Machine& m, Process& p) {
    Regs r;
    r.ax = 0x4700;
    r.ds = p.data.seg;
    r.si = uint16_t(p.data.off + 0x300);
    m.intr(0x21, r);
    return m.mem().readAsciiz(p.data + 0x300);
}

TEST_F(Files, ATrailingDotIsTheNameWithoutExtensionInEveryService) {
    // The host name "old." is seen by DOS as OLD.
    writeHost("old.", "host");  // a host file spelled with the dot
    using V = std::vector<std::string>;
    run([&](Machine& mm, Process& p) {
        // "ABC." and "ABC" name the same file. The host ends up with it under the name without the
        // dot.
        Regs r = pathCall(p, 0x3C, "ABC.");
        EXPECT_FALSE(r.cf());
        mm.mem().writeAsciiz(buffer(p), "one");
        EXPECT_EQ(io(p, 0x40, r.ax, 3).ax, 3);
        Regs close;
        close.ax = 0x3E00;
        close.bx = r.ax;
        int21(close);

        r = pathCall(p, 0x3D, "ABC");
        EXPECT_FALSE(r.cf()) << "opened under the other spelling";
        if (!r.cf()) {
            EXPECT_EQ(io(p, 0x3F, r.ax, 10).ax, 3);
        }
        EXPECT_EQ(pathCall(p, 0x5B, "abc").ax, 0x50) << "create-new finds the file";
        EXPECT_EQ(pathCall(p, 0x5B, "ABC.").ax, 0x50);
        EXPECT_FALSE(pathCall(p, 0x3D, "OLD").cf());
        EXPECT_EQ(findAll(*this, mm, p, "ABC.", 0), V{"ABC"});
        auto sorted = [](V names) {
            std::sort(names.begin(), names.end());
            return names;
        };
        // "*.*" lists each file once; "old." appears only as OLD.
        EXPECT_EQ(sorted(findAll(*this, mm, p, "*.*", 0)), (V{"ABC", "OLD", "TEST.EXE"})) << "one entry each";
        EXPECT_EQ(sorted(findAll(*this, mm, p, "*.", 0)), (V{"ABC", "OLD"})) << "a pattern keeps its empty extension";

        // After the rename, neither spelling of ABC exists any more.
        EXPECT_FALSE(renameCall(mm, p, "ABC", "DEF.").cf());
        EXPECT_EQ(pathCall(p, 0x3D, "ABC.").ax, 0x02);
        // OLD is taken by the host's "old.", so the rename is refused with 05h.
        EXPECT_EQ(renameCall(mm, p, "DEF.", "old").ax, 0x05) << "the new name is taken";
        // The file kept only the archive attribute (20h).
        EXPECT_EQ(pathCall(p, 0x43, "DEF.", 0).cx, 0x20);
        EXPECT_FALSE(pathCall(p, 0x41, "DEF.").cf());
        EXPECT_EQ(pathCall(p, 0x3D, "DEF").ax, 0x02) << "deleted under the other spelling";

        EXPECT_FALSE(pathCall(p, 0x39, "SUB.").cf());
        // "SUB." made SUB, so making SUB again finds it there (05h).
        EXPECT_EQ(pathCall(p, 0x39, "SUB").ax, 0x05) << "the directory exists";
        EXPECT_FALSE(pathCall(p, 0x3B, "SUB.").cf());
        EXPECT_EQ(currentDirectory(mm, p), "SUB");
        return 0;
    });
    std::set<std::string> host;
    for (auto& e : fs::directory_iterator(cDir)) host.insert(e.path().filename().string());
    // SUB was made without the dot, DEF was deleted, and "old." keeps its host spelling.
    EXPECT_EQ(host, (std::set<std::string>{"SUB", "TEST.EXE", "old."}));
}

TEST_F(Files, TheCurrentDirectoryIsNeverDeeperThanFunction47hCanReport) {
    // Six levels of eight characters, then a seventh that brings the path
    // (without drive and root) to 63 characters, or to 64 in its sibling.
    const std::string six = "ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH";
    // six is 6 × 8 letters plus 5 backslashes, 53 characters. Adding "\ABCDE.FGH" gives 63; adding
    // "\ABCDEF.GHI" gives 64.
    const std::string fits = six + "\\ABCDE.FGH", tooDeep = six + "\\ABCDEF.GHI";
    ASSERT_EQ(fits.size(), 63u);
    ASSERT_EQ(tooDeep.size(), 64u);
    fs::path hostSix = cDir;
    for (int i = 0; i < 6; ++i) hostSix /= "ABCDEFGH";
    fs::create_directories(hostSix / "ABCDE.FGH" / "X");
    fs::create_directories(hostSix / "ABCDEF.GHI");
    run([&](Machine& mm, Process& p) {
        EXPECT_FALSE(pathCall(p, 0x3B, "\\" + six).cf());
        // Relative to six, this path would be 53 + 1 + 10 = 64 characters, too long, so it fails
        // with 03h and the current directory stays.
        Regs r = pathCall(p, 0x3B, "ABCDEF.GHI");
        EXPECT_TRUE(r.cf());
        EXPECT_EQ(r.ax, 0x03);
        EXPECT_EQ(currentDirectory(mm, p), six) << "the current directory stays";
        EXPECT_EQ(pathCall(p, 0x3B, "C:\\" + tooDeep).ax, 0x03);
        EXPECT_FALSE(pathCall(p, 0x3B, "C:\\" + fits).cf());
        EXPECT_EQ(currentDirectory(mm, p), fits);
        // X below fits would make 63 + 2 = 65 characters.
        EXPECT_EQ(pathCall(p, 0x3B, "X").ax, 0x03);
        EXPECT_EQ(currentDirectory(mm, p), fits);
        // What a program saved with 47h brings it back with 3Bh.
        std::string saved = "\\" + currentDirectory(mm, p);
        EXPECT_FALSE(pathCall(p, 0x3B, "\\").cf());
        EXPECT_FALSE(pathCall(p, 0x3B, saved).cf());
        EXPECT_EQ(currentDirectory(mm, p), fits);
        return 0;
    });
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
        // A DOS date packs year − 1980 into bits 9–15, month into 5–8 and day into 0–4. The
        // expected value is what the DOS clock reads during the test, and CX >> 11 is the hour.
        EXPECT_EQ(r.dx, uint16_t(((1994 - 1980) << 9) | (3 << 5) | 1));
        EXPECT_EQ(r.cx >> 11, 12);
        r = Regs();
        r.ax = 0x5701;
        r.bx = h;
        // The time packs hour << 11 | minute << 5 (9:30 here) and the date 10 << 9 | 7 << 5 | 4.
        // 5701h stores both and 5700h must read them back unchanged.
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

TEST_F(Files, CreateUniqueMakesANewNameAndAppendsIt) {
    fs::create_directories(cDir / "TMP");
    writeHost("TMP/KEEP.TXT", "keep");
    run([&](Machine& mm, Process& p) {
        auto createUnique = [&](const std::string& dir, uint16_t attrib) {
            // 5Ah appends the new name to the directory string in place. The buffer is cleared
            // first, and the whole result is read back from data.
            mm.mem().fill(p.data, 0x80, 0);
            return pathCall(p, 0x5A, dir, 0, attrib);
        };
        std::vector<std::string> made;
        for (const char* dir : {"C:\\TMP\\", "C:\\TMP", "TMP\\"}) {
            Regs r = createUnique(dir, 0);
            std::string path = mm.mem().readAsciiz(p.data);
            // Even "C:\TMP", given without a trailing backslash, comes back with one before the
            // name.
            std::string prefix = dir[0] == 'C' ? "C:\\TMP\\" : "TMP\\";
            EXPECT_FALSE(r.cf()) << dir;
            EXPECT_EQ(path.substr(0, prefix.size()), prefix) << path;
            std::string name = path.substr(prefix.size());
            EXPECT_EQ(name.size(), 8u) << path;
            EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos) << path;
            mm.mem().writeAsciiz(buffer(p), name);
            EXPECT_EQ(io(p, 0x40, r.ax, 8).ax, 8) << "the handle writes";
            made.push_back(name);
        }
        EXPECT_NE(made[0], made[1]);
        EXPECT_NE(made[1], made[2]);
        EXPECT_NE(made[0], made[2]);
        EXPECT_FALSE(createUnique("C:\\TMP\\", 0x02).cf());
        // 22h is hidden (02h) plus archive (20h).
        EXPECT_EQ(pathCall(p, 0x43, mm.mem().readAsciiz(p.data), 0).cx, 0x22) << "hidden as asked";
        EXPECT_EQ(createUnique("C:\\NODIR\\", 0).ax, 0x03);
        // A directory attribute (10h) is refused with access denied.
        EXPECT_EQ(createUnique("C:\\TMP\\", 0x10).ax, 0x05) << "not a directory";
        // Each handle wrote its own 8-character name, so each file must hold its own name.
        for (const auto& name : made) EXPECT_EQ(readHost(cDir / "TMP" / name), name);
        return 0;
    });
    EXPECT_EQ(readHost(cDir / "TMP" / "KEEP.TXT"), "keep");
}

TEST_F(Files, ExtendedOpenActsAsItsActionBitsSay) {
    struct Case {
        const char* what;
        bool exists;
        uint8_t mode, action;
        uint16_t error, taken;
        // taken is the CX result: 1 for opened, 2 for created, 3 for replaced.
        const char* after;  // the file's content afterwards; nullptr: no file
    } cases[] = {
        {"open an existing file", true, 0x02, 0x01, 0, 1, "old"},
        {"open, or create when absent", true, 0x02, 0x11, 0, 1, "old"},
        {"replace an existing file", true, 0x02, 0x02, 0, 3, ""},
        {"replace, or create when absent", true, 0x02, 0x12, 0, 3, ""},
        {"fail when it exists", true, 0x02, 0x10, 0x50, 0, "old"},
        {"create a new file", false, 0x02, 0x10, 0, 2, ""},
        {"open or create: created", false, 0x02, 0x11, 0, 2, ""},
        {"replace or create: created", false, 0x02, 0x12, 0, 2, ""},
        {"open a missing file", false, 0x02, 0x01, 0x02, 0, nullptr},
        {"an unknown action for a file that exists", true, 0x02, 0x03, 0x01, 0, "old"},
        {"an unknown action for a missing file", false, 0x02, 0x21, 0x01, 0, nullptr},
        {"a bad access mode", true, 0x03, 0x01, 0x0C, 0, "old"},
    };
    run([&](Machine& mm, Process& p) {
        for (const auto& c : cases) {
            // Each case starts with F.TXT either holding "old" or absent, so the cases do not
            // depend on one another.
            if (c.exists) writeHost("F.TXT", "old");
            else fs::remove(cDir / "F.TXT");
            mm.mem().writeAsciiz(p.data, "C:\\F.TXT");
            Regs r;
            r.ax = 0x6C00;
            r.bx = c.mode;
            r.cx = 0;
            r.dx = c.action;
            r.ds = p.data.seg;
            r.si = p.data.off;
            r = int21(r);
            EXPECT_EQ(r.cf(), c.error != 0) << c.what;
            if (c.error) {
                EXPECT_EQ(r.ax, c.error) << c.what;
            } else {
                EXPECT_EQ(r.cx, c.taken) << c.what;
                Regs close;
                close.ax = 0x3E00;
                close.bx = r.ax;
                EXPECT_FALSE(int21(close).cf()) << c.what << ": a handle came back";
            }
            EXPECT_EQ(fs::exists(cDir / "F.TXT"), c.after != nullptr) << c.what;
            if (c.after) {
                EXPECT_EQ(readHost(cDir / "F.TXT"), c.after) << c.what;
            }
        }

        // The access mode is the handle's, whatever the action did.
        mm.mem().writeAsciiz(p.data, "C:\\RO.TXT");
        Regs r;
        r.ax = 0x6C00;
        // RO.TXT is absent, so action 12h creates it with the hidden attribute from CX. The handle
        // still has the read-only access from BX, so writing through it fails. The attribute reads
        // back as 22h.
        r.bx = 0x00;  // read only
        r.cx = 0x02;  // hidden when created
        r.dx = 0x12;
        r.ds = p.data.seg;
        r.si = p.data.off;
        r = int21(r);
        EXPECT_FALSE(r.cf());
        EXPECT_EQ(io(p, 0x40, r.ax, 1).ax, 0x05) << "no writing through a read-only handle";
        EXPECT_EQ(pathCall(p, 0x43, "C:\\RO.TXT", 0).cx, 0x22);
        r = Regs();
        r.ax = 0x6C01;
        r.dx = 0x01;
        r.ds = p.data.seg;
        r.si = p.data.off;
        // 6Ch with AL 01h is refused as an invalid function (01h).
        EXPECT_EQ(int21(r).ax, 0x01) << "AL must be zero";
        return 0;
    });
}

}  // namespace
}  // namespace vt::testing

namespace vt::testing {
namespace {

// The last reference closes the host file, and an error the host reports
// at that close (a deferred write that failed) reaches the caller.
TEST(SystemFileTable, TheLastReleaseClosesTheHostFileAndReportsAFailedClose) {
    // Only the pipe's write end, fds[1], is used, as the descriptor of an OpenFile.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    SystemFileTable table;
    OpenFile f;
    f.fd = fds[1];
    auto idx = table.add(f);
    ASSERT_TRUE(idx);
    // retain adds a second reference. The first release leaves the descriptor open (F_GETFD
    // succeeds), and the second closes it and frees the slot.
    table.retain(*idx);
    EXPECT_TRUE(table.release(*idx, nullptr));  // one reference left: stays open
    EXPECT_NE(::fcntl(fds[1], F_GETFD), -1);
    EXPECT_TRUE(table.release(*idx, nullptr));
    EXPECT_EQ(::fcntl(fds[1], F_GETFD), -1);
    EXPECT_EQ(table.at(*idx), nullptr);

    f.fd = fds[1];  // already closed: the host's close fails
    idx = table.add(f);
    ASSERT_TRUE(idx);
    // The close of the already closed descriptor fails, so release returns false. The slot is
    // freed all the same.
    EXPECT_FALSE(table.release(*idx, nullptr));
    EXPECT_EQ(table.at(*idx), nullptr);
}

TEST_F(Files, IoctlTellsDevicesFromFilesAndSetsBinaryMode) {
    writeHost("A.TXT", "xy");
    run([&](Machine&, Process& p) {
        uint16_t file = pathCall(p, 0x3D, "A.TXT").ax;
        uint16_t nul = pathCall(p, 0x3D, "NUL").ax;
        // Puts 44h and AL in AX, the handle in BX and DX as given.
        auto ioctl = [&](uint8_t al, uint16_t bx, uint16_t dx = 0) { return int21(regsOf(uint16_t(0x4400 | al), bx, 0, dx)); };
        // Bit 7 of the device word marks a device. For a file, the low bits hold the drive,
        // counting A: as 0 (2 for C:), and 40h means not yet written. 00F3h sets bit 5, binary
        // mode, which handle 0 then reports too. AL 6 and 7 leave AH 44h and put FFh in AL for
        // ready.
        struct Case {
            const char* what;
            uint8_t al;
            uint16_t handle, dx, ax, dxOut;
            bool cf;
        } cases[] = {
            {"console", 0x00, 1, 0, 0x80D3, 0x80D3, false},
            {"NUL", 0x00, nul, 0, 0x8084, 0x8084, false},
            {"a file not written, on C:", 0x00, file, 0, 0x0042, 0x0042, false},
            {"binary mode for the console", 0x01, 1, 0x00F3, 0x4401, 0x00F3, false},
            {"the console in binary mode", 0x00, 0, 0, 0x80F3, 0x80F3, false},
            {"back to text mode", 0x01, 1, 0x00D3, 0x4401, 0x00D3, false},
            {"a file's information is not set", 0x01, file, 0x0000, 0x0001, 0x0000, true},
            {"DH must be 0", 0x01, 1, 0x0120, 0x0001, 0x0120, true},
            {"a file before its end has input", 0x06, file, 0, 0x44FF, 0, false},
            {"output is always ready", 0x07, file, 0, 0x44FF, 0, false},
            {"a handle is local", 0x0A, file, 0x1234, 0x440A, 0, false},
            {"a handle that is not open", 0x00, 17, 0, 0x0006, 0, true},
        };
        for (const auto& c : cases) {
            Regs r = ioctl(c.al, c.handle, c.dx);
            EXPECT_EQ(r.cf(), c.cf) << c.what;
            EXPECT_EQ(r.ax, c.ax) << c.what;
            if (!c.cf) {
                EXPECT_EQ(r.dx, c.dxOut) << c.what;
            }
        }
        Regs seek;
        seek.ax = 0x4202;
        seek.bx = file;
        int21(seek);
        // At the end of the file, input status drops to 00h.
        EXPECT_EQ(ioctl(0x06, file).al(), 0x00) << "at its end a file has no input";
        return 0;
    });
}

TEST_F(Files, TheHandleCountGrowsThePspsTable) {
    writeHost("A.TXT", "x");
    run([&](Machine&, Process& p) {
        auto setCount = [&](uint16_t n) {
            Regs r;
            r.ax = 0x6700;
            r.bx = n;
            return int21(r);
        };
        // Growing the table past 20 needs memory that the program does not hold, so 67h answers
        // 08h. shrink(p) gives memory back.
        EXPECT_EQ(setCount(30).ax, 0x08) << "the table needs memory the program does not hold";
        shrink(p);
        EXPECT_FALSE(setCount(30).cf());
        std::vector<uint16_t> handles;
        for (int i = 0; i < 25; ++i) {
            Regs r = pathCall(p, 0x3D, "A.TXT");
            EXPECT_FALSE(r.cf()) << i;
            handles.push_back(r.ax);
        }
        // With 30 entries, 25 opens fill handles 5 through 29.
        EXPECT_EQ(handles.back(), 29);
        EXPECT_EQ(pathCall(p, 0x3D, "A.TXT").ax, 0x04) << "thirty is the new limit";
        Regs r = setCount(20);
        // The table cannot shrink below the open handles above 20, so 67h fails with 04h.
        EXPECT_TRUE(r.cf()) << "handles above 20 are open";
        EXPECT_EQ(r.ax, 0x04);
        for (uint16_t h : handles) {
            Regs close;
            close.ax = 0x3E00;
            close.bx = h;
            EXPECT_FALSE(int21(close).cf()) << h;
        }
        // A count below 20 is accepted and keeps the PSP's 20 entries, so the lowest free handle
        // is 5 again.
        EXPECT_FALSE(setCount(5).cf()) << "back to the PSP's 20";
        EXPECT_EQ(pathCall(p, 0x3D, "A.TXT").ax, 5);
        return 0;
    });
}

TEST_F(Files, LockedRegionsExcludeEachOther) {
    writeHost("A.TXT", std::string(100, 'x'));
    run([&](Machine&, Process& p) {
        uint16_t one = pathCall(p, 0x3D, "A.TXT", 2).ax;
        uint16_t two = pathCall(p, 0x3D, "A.TXT", 2).ax;
        // 5Ch takes AL 0 to lock or 1 to unlock, CX:DX as the offset and SI:DI as the length. The
        // lambda returns the error code, or 0 on success.
        auto lock = [&](uint8_t al, uint16_t handle, uint32_t offset, uint32_t length) {
            Regs r;
            r.ax = uint16_t(0x5C00 | al);
            r.bx = handle;
            r.cx = uint16_t(offset >> 16);
            r.dx = uint16_t(offset);
            r.si = uint16_t(length >> 16);
            r.di = uint16_t(length);
            r = int21(r);
            return r.cf() ? r.ax : 0;
        };
        struct Case {
            const char* what;
            uint8_t al;
            uint16_t handle;
            uint32_t offset, length;
            uint16_t error;
        } cases[] = {
            {"lock 10-19", 0, one, 10, 10, 0},
            {"overlap through another handle", 0, two, 15, 10, 0x21},
            {"overlap through the same one", 0, one, 19, 1, 0x21},
            {"next to it", 0, two, 20, 10, 0},
            {"unlock what was not locked as such", 1, one, 10, 5, 0x21},
            {"unlock", 1, one, 10, 10, 0},
            {"free again", 0, two, 15, 5, 0},
            {"a subfunction that is not there", 2, one, 0, 1, 0x01},
            {"a handle that is not open", 0, 17, 0, 1, 0x06},
        };
        for (const auto& c : cases) EXPECT_EQ(lock(c.al, c.handle, c.offset, c.length), c.error) << c.what;
        Regs commit;
        // Committing (68h) an open handle succeeds. 6Ah on handle 17, which is not open, gives
        // 06h.
        commit.ax = 0x6800;
        commit.bx = one;
        EXPECT_FALSE(int21(commit).cf());
        commit.ax = 0x6A00;
        commit.bx = 17;
        EXPECT_EQ(int21(commit).ax, 0x06);
        return 0;
    });
}

}  // namespace
}  // namespace vt::testing
