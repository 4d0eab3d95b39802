/*
 * Tests that each host drive keeps the guest inside its host directory and keeps to the drive's
 * limits. Each test prepares host files under base and the C: directory cDir, and mounts D: or E:
 * through dos->mount where needed. It then runs guest code inside run(), which makes INT 21h calls
 * through pathCall, io and int21, and afterwards checks the host files from outside. The
 * confinement tests plant links and named pipes that the drive hides. The limit tests check the
 * error codes and short counts a read-only drive and a size-limited drive hand back.
 */
#include "platform/dos/dos_test_support.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace vt::testing {
namespace {

using Confinement = DosTest;
using DriveLimits = DosTest;

// The escapes either climb past the root with "..", from the root or from a directory, or pass
// through a link whose target lies outside the drive. Each one must fail both as an open (3Dh) and
// as a delete (41h).
TEST_F(Confinement, NoGuestPathReachesOutsideTheDrive) {
    std::ofstream(base / "SECRET.TXT") << "outside";
    fs::create_directories(cDir / "TOUCH");
    fs::create_symlink("/etc", cDir / "ETC");
    fs::create_symlink(base / "SECRET.TXT", cDir / "PW");
    fs::create_symlink(cDir / "TOUCH", cDir / "INSIDE");  // stays inside: followed
    const char* escapes[] = {
        "C:\\..\\..\\etc\\passwd", "C:\\..\\SECRET.TXT", "..\\..\\SECRET.TXT", "TOUCH\\..\\..\\..\\SECRET.TXT",
        "C:\\ETC\\PASSWD",         "C:\\PW",
    };
    run([&](Machine& mm, Process& p) {
        // Changing into TOUCH first shows the drive works. It also makes TOUCH the current
        // directory, which is where the relative escape "..\\..\\SECRET.TXT" starts.
        EXPECT_FALSE(pathCall(p, 0x3B, "C:\\TOUCH").cf());
        for (const char* path : escapes) {
            Regs r = pathCall(p, 0x3D, path);
            EXPECT_TRUE(r.cf()) << path;
            // Both not-found codes are accepted, file (02h) and path (03h). The test does not fix
            // which component of an escape is the one refused.
            EXPECT_TRUE(r.ax == 0x02 || r.ax == 0x03) << path << " gave " << r.ax;
            EXPECT_TRUE(pathCall(p, 0x41, path).cf()) << path;
        }
        // Creating over the invisible link makes no file outside.
        pathCall(p, 0x3C, "C:\\PW");
        // ETC leads to a directory outside the drive, so the drive treats it as absent and
        // changing into it fails.
        EXPECT_TRUE(pathCall(p, 0x3B, "C:\\ETC").cf());
        // Extra ".." at the root stays at the root instead of failing. The root becomes current,
        // and 47h then reports it as an empty string.
        EXPECT_FALSE(pathCall(p, 0x3B, "C:\\..\\..").cf()) << "the root is its own parent";
        Regs r;
        r.ax = 0x4700;
        r.ds = p.data.seg;
        r.si = uint16_t(p.data.off + 0x300);
        int21(r);
        EXPECT_EQ(mm.mem().readAsciiz(p.data + 0x300), "");
        // INSIDE resolves to C:\TOUCH, which is still within the drive, so it is followed like an
        // ordinary directory.
        EXPECT_FALSE(pathCall(p, 0x3B, "C:\\INSIDE").cf());
        return 0;
    });
    EXPECT_EQ(readHost(base / "SECRET.TXT"), "outside");
    // hostPath, the drive's mapping from a DOS name to a host path, gives no host path for these
    // escapes either.
    EXPECT_FALSE(dos->hostPath("C:\\..\\SECRET.TXT"));
    EXPECT_FALSE(dos->hostPath("C:\\ETC\\PASSWD"));
    EXPECT_FALSE(dos->hostPath("C:\\PW"));
}

// A host entry the drive hides (a link leading outside it, a named pipe)
// holds its name on the host: no call that writes a directory entry may
// replace, truncate, remove or follow it. Each call meets each kind of
// hidden entry, in the root and in a directory, and the entry and what it
// leads to are checked to be as they were.
TEST_F(Confinement, NoCallWritesThroughAHiddenEntry) {
    std::ofstream(base / "SECRET.TXT") << "outside";
    fs::create_directories(base / "outdir");
    std::ofstream(base / "outdir" / "KEEP.TXT") << "kept";
    fs::create_directories(cDir / "SUB");
    // Each maker plants one kind of hidden entry at a host path. In the pipe maker, ASSERT_EQ
    // inside a void lambda returns only from the lambda, recording the failure.
    const std::pair<const char*, std::function<void(const fs::path&)>> hidden[] = {
        {"a link to a file outside", [&](const fs::path& at) { fs::create_symlink(base / "SECRET.TXT", at); }},
        {"a link to a directory outside", [&](const fs::path& at) { fs::create_directory_symlink(base / "outdir", at); }},
        {"a link to nothing", [&](const fs::path& at) { fs::create_symlink(base / "NONE.TXT", at); }},
        {"a named pipe", [&](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
    };
    // The pointer is set inside run(), because the Process exists only there. The lambdas below
    // dereference it, so they must only be called after it is set.
    Process* proc = nullptr;
    auto call = [&](uint8_t ah, const std::string& path, uint8_t al = 0, uint16_t cx = 0) {
        return pathCall(*proc, ah, path, al, cx);
    };
    // 56h takes the old name at DS:DX and the new one at ES:DI. The new name goes to data+80h so
    // that the two strings stay apart.
    auto rename = [&](const std::string& from, const std::string& to) {
        m.mem().writeAsciiz(proc->data + 0x80, to);
        Regs r = Regs();
        r.ax = 0x5600;
        r.ds = r.es = proc->data.seg;
        r.di = uint16_t(proc->data.off + 0x80);
        m.mem().writeAsciiz(proc->data, from);
        r.dx = proc->data.off;
        return int21(r);
    };
    // 6Ch with BX 2 opens for reading and writing. The low nibble of DL says what to do when the
    // file exists (2: replace), and the high nibble says what to do when it is absent (1: create).
    // So 12h is replace-or-create and 10h is create-only.
    auto extendedOpen = [&](const std::string& path, uint8_t action) {
        m.mem().writeAsciiz(proc->data, path);
        Regs r;
        r.ax = 0x6C00;
        r.bx = 2;
        r.dx = action;
        r.ds = proc->data.seg;
        r.si = proc->data.off;
        return int21(r);
    };
    // error is the code each call must return with CF set. Calls that would create or replace the
    // name get access denied (05h). Calls that need an existing entry get not found (02h), and
    // remove-directory gets path not found (03h). The hidden name therefore counts as taken for
    // creation but absent for lookup.
    struct Call {
        const char* what;
        uint16_t error;
        std::function<Regs(const std::string& hid)> call;
    };
    const Call calls[] = {
        {"create (3Ch)", 0x05, [&](auto& n) { return call(0x3C, n); }},
        {"create new (5Bh)", 0x05, [&](auto& n) { return call(0x5B, n); }},
        {"replace or create (6Ch)", 0x05, [&](auto& n) { return extendedOpen(n, 0x12); }},
        {"create only (6Ch)", 0x05, [&](auto& n) { return extendedOpen(n, 0x10); }},
        {"open for writing (3Dh)", 0x02, [&](auto& n) { return call(0x3D, n, 2); }},
        {"rename onto it (56h)", 0x05, [&](auto& n) { return rename("C:\\SRC.TXT", n); }},
        {"rename it (56h)", 0x02, [&](auto& n) { return rename(n, "C:\\MOVED.TXT"); }},
        {"delete (41h)", 0x02, [&](auto& n) { return call(0x41, n); }},
        {"set attributes (43h)", 0x02, [&](auto& n) { return call(0x43, n, 1, 0x01); }},
        {"make directory (39h)", 0x05, [&](auto& n) { return call(0x39, n); }},
        {"remove directory (3Ah)", 0x03, [&](auto& n) { return call(0x3A, n); }},
    };
    run([&](Machine&, Process& p) {
        proc = &p;
        // Every kind of hidden entry meets every call, both in the root and in SUB: 4 × 2 × 11 =
        // 88 rounds.
        for (const auto& [kind, make] : hidden)
            for (const std::string dir : {"", "SUB\\"}) {
                const fs::path at = cDir / (dir.empty() ? "HID" : "SUB/HID");
                for (const auto& c : calls) {
                    // SRC.TXT is rewritten each round, because a rename onto the hidden name would
                    // use it up if that rename ever succeeded.
                    std::ofstream(cDir / "SRC.TXT") << "source";
                    make(at);
                    const std::string where = std::string(c.what) + " on " + kind + " C:\\" + dir + "HID";
                    Regs r = c.call("C:\\" + dir + "HID");
                    EXPECT_TRUE(r.cf()) << where;
                    EXPECT_EQ(r.ax, c.error) << where;
                    // symlink_status does not follow links. This therefore checks the entry
                    // itself: it must still be a link or a pipe, not a file or directory put in
                    // its place.
                    auto st = fs::symlink_status(at);
                    EXPECT_TRUE(fs::is_symlink(st) || fs::is_fifo(st)) << where << ": the entry was replaced";
                    EXPECT_EQ(readHost(base / "SECRET.TXT"), "outside") << where;
                    EXPECT_EQ(readHost(base / "outdir" / "KEEP.TXT"), "kept") << where;
                    // outdir must still hold exactly KEEP.TXT. A create or mkdir that followed the
                    // directory link would add an entry there.
                    EXPECT_EQ(std::distance(fs::directory_iterator(base / "outdir"), fs::directory_iterator()), 1)
                        << where;
                    // NONE.TXT is the dangling link's target, so any create through that link
                    // would bring it into being.
                    EXPECT_FALSE(fs::exists(base / "NONE.TXT")) << where;
                    // fs::remove does not throw for an absent path, so the cleanup also works in
                    // rounds where nothing was moved.
                    fs::remove(at);
                    fs::remove(cDir / "MOVED.TXT");
                }
            }
        return 0;
    });
}

TEST_F(DriveLimits, AReadOnlyDriveAnswersEveryChangeWithWriteProtect) {
    fs::create_directories(base / "d");
    std::ofstream(base / "d" / "KEEP.TXT") << "kept";
    // The true field makes D: read-only. The assertion requires mount's result to be empty.
    ASSERT_EQ(dos->mount(DriveMount{'D', (base / "d").string(), true, std::nullopt}), "");
    // Every case is a change that must fail with write protect (13h): create, create-new, open for
    // writing or for read/write (AL 1 and 2), delete, set the hidden attribute (CX 2), and make a
    // directory.
    struct Case {
        uint8_t ah, al;
        const char* path;
        uint16_t cx;
    } cases[] = {
        {0x3C, 0, "D:\\NEW.TXT", 0}, {0x5B, 0, "D:\\NEW.TXT", 0},  {0x3D, 1, "D:\\KEEP.TXT", 0},
        {0x3D, 2, "D:\\KEEP.TXT", 0}, {0x41, 0, "D:\\KEEP.TXT", 0}, {0x43, 1, "D:\\KEEP.TXT", 2},
        {0x39, 0, "D:\\DIR", 0},
    };
    run([&](Machine& mm, Process& p) {
        for (const auto& c : cases) {
            Regs r = pathCall(p, c.ah, c.path, c.al, c.cx);
            EXPECT_TRUE(r.cf()) << std::hex << int(c.ah) << " " << c.path;
            EXPECT_EQ(r.ax, 0x13) << std::hex << int(c.ah) << " " << c.path;
        }
        // Rename is handled apart from the table because 56h also needs a second name at ES:DI.
        mm.mem().writeAsciiz(p.data + 0x80, "D:\\MOVED.TXT");
        Regs ren;
        ren.ax = 0x5600;
        ren.ds = ren.es = p.data.seg;
        mm.mem().writeAsciiz(p.data, "D:\\KEEP.TXT");
        ren.dx = p.data.off;
        ren.di = uint16_t(p.data.off + 0x80);
        EXPECT_EQ(int21(ren).ax, 0x13);
        // Opening for reading (AL 0) still works. Reading 10 bytes returns the 4 the file holds.
        Regs r = pathCall(p, 0x3D, "D:\\KEEP.TXT", 0);
        EXPECT_FALSE(r.cf()) << "reading is fine";
        EXPECT_EQ(io(p, 0x3F, r.ax, 10).ax, 4);
        return 0;
    });
    EXPECT_EQ(readHost(base / "d" / "KEEP.TXT"), "kept");
    EXPECT_FALSE(fs::exists(base / "d" / "NEW.TXT"));
}

TEST_F(DriveLimits, AFullDriveWritesWhatFitsAndReportsTheShortCount) {
    fs::create_directories(base / "e");
    std::ofstream(base / "e" / "OLD.BIN") << std::string(600, 'o');
    // E: is writable with a 1000-byte limit. OLD.BIN already takes 600 of those bytes, which
    // leaves 400.
    ASSERT_EQ(dos->mount(DriveMount{'E', (base / "e").string(), false, 1000}), "");
    run([&](Machine& mm, Process& p) {
        Regs r = pathCall(p, 0x3C, "E:\\NEW.BIN");
        uint16_t h = r.ax;
        mm.mem().fill(buffer(p), 500, 'n');
        // 500 bytes are asked for but only 1000 − 600 = 400 fit. The write therefore returns 400
        // with CF clear.
        r = io(p, 0x40, h, 500);
        EXPECT_FALSE(r.cf()) << "a full disk is not an error, only a short count";
        EXPECT_EQ(r.ax, 400);
        r = io(p, 0x40, h, 10);
        EXPECT_FALSE(r.cf());
        EXPECT_EQ(r.ax, 0);

        Regs seek;  // rewriting bytes that exist needs no room
        seek.ax = 0x4200;
        seek.bx = h;
        int21(seek);
        EXPECT_EQ(io(p, 0x40, h, 100).ax, 100);

        // 36h reports on the drive given in DL, counting A: as 1. It returns sectors per cluster
        // in AX, free clusters in BX, bytes per sector in CX and total clusters in DX. AX × CX ×
        // DX is the total size, which must not exceed the limit.
        Regs space;
        space.ax = 0x3600;
        space.dx = 5;  // E:
        space = int21(space);
        EXPECT_EQ(space.bx, 0) << "no free clusters";
        EXPECT_LE(uint32_t(space.ax) * space.cx * space.dx, 1000u);
        return 0;
    });
    // The rewrite of the first 100 bytes did not extend the file, so its size stays at the 400
    // bytes of the first write.
    EXPECT_EQ(fs::file_size(base / "e" / "NEW.BIN"), 400u);
}

TEST_F(DriveLimits, AWriteOfNothingCannotExtendAFilePastTheLimit) {
    fs::create_directories(base / "e");
    // With a 100000-byte limit and no other files, BIG.BIN may grow to exactly 100000 bytes.
    ASSERT_EQ(dos->mount(DriveMount{'E', (base / "e").string(), false, 100000}), "");
    run([&](Machine& mm, Process& p) {
        Regs r = pathCall(p, 0x3C, "E:\\BIG.BIN");
        uint16_t h = r.ax;
        mm.mem().fill(buffer(p), 10, 'b');
        EXPECT_EQ(io(p, 0x40, h, 10).ax, 10);
        struct Case {
            uint32_t at;
            uint16_t error;
            uint64_t size;  // the file's size afterwards
        } cases[] = {
            {0x7FFFFFFF, 0x27, 10},  // far past the limit: disk full, nothing changes
            {100001, 0x27, 10},      // one byte too many
            {100000, 0, 100000},     // exactly the limit
            {100001, 0x27, 100000},
            {5, 0, 5},               // cutting the file back always works
            {0, 0, 0},
        };
        // Each case seeks from the start to `at`, with CX holding the high word and DX the low
        // word. It then writes zero bytes, which sets the size to that position. Extending needs
        // room on the drive; cutting back does not. After the 100000 case the drive is full, so
        // the next 100001 fails and the size stays 100000.
        for (const auto& c : cases) {
            Regs seek;
            seek.ax = 0x4200;
            seek.bx = h;
            seek.cx = uint16_t(c.at >> 16);
            seek.dx = uint16_t(c.at);
            int21(seek);
            r = io(p, 0x40, h, 0);
            // A failure must be disk full (27h). A success has CF clear and is compared as 0.
            EXPECT_EQ(r.cf() ? r.ax : 0, c.error) << c.at;
            EXPECT_EQ(fs::file_size(base / "e" / "BIG.BIN"), c.size) << c.at;
        }
        return 0;
    });
}

}  // namespace
}  // namespace vt::testing
