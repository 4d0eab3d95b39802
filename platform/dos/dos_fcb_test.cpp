// The FCB functions through INT 21h: records through the DTA, searches,
// deletes and renames with wildcards, on the same host files as handles.
#include <cstring>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

// The helpers build an FCB at the start of the process's data area and make FCB calls with DS:DX
// pointing at it. fcb() also points the DTA (1Ah) at data+200h, so every record transfer below
// goes through that buffer.
class Fcbs : public DosTest {
public:
    // An FCB for `name` ("FOO     TXT" form) on `drive` at data+0, with an
    // extended header (attribute `attrib`) when asked; the DTA at data+200h.
    FarPtr fcb(Process& p, const char* eleven, uint8_t drive = 0, std::optional<uint8_t> attrib = std::nullopt) {
        Memory& mem = m.mem();
        FarPtr at = p.data;
        // The area is zeroed so that fields the test leaves alone start at zero: current block,
        // record size and random record. 40h bytes covers a 7-byte extended header plus the
        // 37-byte FCB.
        mem.fill(at, 0x40, 0);
        FarPtr proper = at;
        // An extended FCB begins with FFh and holds the attribute at offset 6, and the ordinary
        // FCB follows at offset 7. The returned pointer stays at the start, because the calls take
        // it there.
        if (attrib) {
            mem.wr8(at, 0xFF);
            mem.wr8(at + 6, *attrib);
            proper = at + 7;
        }
        // Drive 0 means the default drive and 1 means A:, so the 4 used later is D:.
        mem.wr8(proper, drive);
        for (uint16_t i = 0; i < 11; ++i) mem.wr8(proper + uint16_t(1 + i), uint8_t(eleven[i]));
        Regs r;
        r.ax = 0x1A00;
        r.ds = p.data.seg;
        r.dx = uint16_t(p.data.off + 0x200);
        int21(r);
        return at;
    }
    uint8_t call(uint8_t ah, FarPtr at, uint16_t cx = 0, uint16_t* cxOut = nullptr) {
        Regs r;
        r.ax = uint16_t(ah << 8);
        r.cx = cx;
        r.ds = at.seg;
        r.dx = at.off;
        r = int21(r);
        if (cxOut) *cxOut = r.cx;
        // FCB calls answer in AL: 00h for success, FFh for failure, and 01h–03h for end of file, a
        // DTA that wraps, or a partial record.
        return r.al();
    }
    RecordView view(FarPtr at) { return RecordView(m.mem(), at); }
    FarPtr dtaOf(Process& p) { return p.data + 0x200; }
    void fillDta(Process& p, const std::string& bytes) {
        m.mem().write(dtaOf(p), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    std::string dtaText(Process& p, size_t n) {
        auto v = m.mem().read(dtaOf(p), n);
        return std::string(v.begin(), v.end());
    }
};

// 16h fills in the drive (3, C:) and the default record size of 128. With 4-byte records, three
// sequential writes (15h) leave the current record at 3 and the size at 3 × 4 = 12.
TEST_F(Fcbs, CreateWriteSequentiallyCloseThenReadBackWithEndOfFile) {
    run([&](Machine&, Process& p) {
        FarPtr f = fcb(p, "LOG     TXT");
        EXPECT_EQ(call(0x16, f), 0x00);
        EXPECT_EQ(view(f).u8(0), 3) << "the default drive is written in";
        EXPECT_EQ(view(f).u16(0x0E), 128);
        view(f).set16(0x0E, 4);  // four-byte records
        for (const char* rec : {"abcd", "efgh", "ij"}) {
            // "ij" is zero-padded to a whole 4-byte record. This is why the host file ends in two
            // zero bytes.
            fillDta(p, std::string(rec) + std::string(4 - std::strlen(rec), '\0'));
            EXPECT_EQ(call(0x15, f), 0x00);
        }
        EXPECT_EQ(view(f).u8(0x20), 3) << "the current record moved on";
        EXPECT_EQ(view(f).u32(0x10), 12u);
        EXPECT_EQ(call(0x10, f), 0x00);

        f = fcb(p, "LOG     TXT");
        EXPECT_EQ(call(0x0F, f), 0x00);
        EXPECT_EQ(view(f).u32(0x10), 12u);
        // With 8-byte records, 12 bytes are one full record plus 4 bytes. The second read gives
        // 03h with the rest zero-filled, and the third finds the end (01h).
        view(f).set16(0x0E, 8);
        fillDta(p, "########");
        EXPECT_EQ(call(0x14, f), 0x00);
        EXPECT_EQ(dtaText(p, 8), "abcdefgh");
        fillDta(p, "########");
        EXPECT_EQ(call(0x14, f), 0x03) << "a last record only partly there";
        EXPECT_EQ(dtaText(p, 8), std::string("ij\0\0\0\0\0\0", 8)) << "padded with zeros";
        EXPECT_EQ(call(0x14, f), 0x01) << "then the end of the file";
        EXPECT_EQ(view(f).u8(0x20), 2) << "the end does not move the record";
        EXPECT_EQ(call(0x10, f), 0x00);
        return 0;
    });
    EXPECT_EQ(readHost(cDir / "LOG.TXT"), std::string("abcdefghij\0\0", 12));
}

// DATA.BIN holds 20 bytes and records are 2 bytes long, so record 3 covers bytes 6–7, "67".
TEST_F(Fcbs, RandomAndBlockTransfersGoByTheRandomRecord) {
    writeHost("DATA.BIN", "0123456789ABCDEFGHIJ");
    run([&](Machine& mm, Process& p) {
        FarPtr f = fcb(p, "DATA    BIN");
        EXPECT_EQ(call(0x0F, f), 0x00);
        RecordView v = view(f);
        v.set16(0x0E, 2);
        v.set32(0x21, 3);
        EXPECT_EQ(call(0x21, f), 0x00);
        EXPECT_EQ(dtaText(p, 2), "67");
        EXPECT_EQ(v.u32(0x21), 3u) << "a random read leaves the random record";
        EXPECT_EQ(v.u8(0x20), 3) << "and sets the current record to it";
        EXPECT_EQ(call(0x14, f), 0x00) << "so a sequential read goes on there";
        EXPECT_EQ(dtaText(p, 2), "67");

        uint16_t cx = 0;
        v.set32(0x21, 8);
        // Records 8 and 9 (bytes 16–19, "GHIJ") are the last two. The 4-record block read (27h)
        // therefore returns 01h with CX 2 and advances the random record to 10.
        EXPECT_EQ(call(0x27, f, 4, &cx), 0x01) << "only two records are left";
        EXPECT_EQ(cx, 2);
        EXPECT_EQ(dtaText(p, 4), "GHIJ");
        EXPECT_EQ(v.u32(0x21), 10u) << "the random record moves past what was read";

        fillDta(p, "xxyy");
        v.set32(0x21, 1);
        // The block write (28h) puts "xxyy" into records 1–2, bytes 2–5.
        EXPECT_EQ(call(0x28, f, 2, &cx), 0x00);
        EXPECT_EQ(cx, 2);
        v.set32(0x21, 4);
        // A 28h with CX 0 sets the size to random record × record size: 4 × 2 = 8 bytes, leaving
        // "01xxyy67".
        EXPECT_EQ(call(0x28, f, 0, &cx), 0x00) << "a block write of nothing sets the size";
        EXPECT_EQ(call(0x24, f), 0x00);
        EXPECT_EQ(v.u32(0x21), 4u) << "24h takes the current block and record";
        EXPECT_EQ(call(0x10, f), 0x00);

        f = fcb(p, "DATA    BIN");
        view(f).set16(0x0E, 3);
        // 23h sets the random record to the file's size in records, counting a partial record as
        // whole: 8 bytes at 3 per record gives 3. The name then becomes NONE, which no file has,
        // so 23h answers FFh.
        EXPECT_EQ(call(0x23, f), 0x00);
        EXPECT_EQ(view(f).u32(0x21), 3u) << "8 bytes are 3 records of 3, the last one counted whole";
        mm.mem().write(f + 1, std::vector<uint8_t>{'N', 'O', 'N', 'E', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
        EXPECT_EQ(call(0x23, f), 0xFF);
        return 0;
    });
    EXPECT_EQ(readHost(cDir / "DATA.BIN"), "01xxyy67");
}

// With the DTA at FFE0h, only 20h bytes remain in the segment, room for two 16-byte records. The
// 4-record read stops with 02h and CX 2, and the segment's last byte FFFFh holds the end of the
// second record.
TEST_F(Fcbs, TheDtaSegmentLimitsABlock) {
    writeHost("DATA.BIN", std::string(64, 'z'));
    run([&](Machine& mm, Process& p) {
        FarPtr f = fcb(p, "DATA    BIN");
        EXPECT_EQ(call(0x0F, f), 0x00);
        view(f).set16(0x0E, 16);
        Regs r;
        r.ax = 0x1A00;
        r.ds = p.data.seg;
        r.dx = 0xFFE0;  // room for two records before the segment ends
        int21(r);
        uint16_t cx = 0;
        EXPECT_EQ(call(0x27, f, 4, &cx), 0x02);
        EXPECT_EQ(cx, 2);
        EXPECT_EQ(mm.mem().rd8(FarPtr(p.data.seg, 0xFFFF)), 'z');
        return 0;
    });
}

// Each match is written to the DTA as an unopened FCB: a drive byte (3), then the 11-character
// name. So substr(1) of the first 12 bytes is the name.
TEST_F(Fcbs, SearchesFillAnUnopenedFcbInTheDta) {
    writeHost("ONE.TXT", "1");
    writeHost("TWO.TXT", "22");
    writeHost("SKIP.DOC", "x");
    fs::create_directories(cDir / "SUB.TXT");
    run([&](Machine&, Process& p) {
        FarPtr f = fcb(p, "????????TXT");
        std::vector<std::string> names;
        // 11h finds the first match and 12h each next one. The loop stops at the first AL that is
        // not 00h.
        for (uint8_t ah = 0x11; call(ah, f) == 0x00; ah = 0x12) {
            RecordView d = view(dtaOf(p));
            names.push_back(dtaText(p, 12).substr(1));
            EXPECT_EQ(d.u8(0), 3);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"ONE     TXT", "TWO     TXT"})) << "a plain FCB finds files only";

        // With attribute 10h, the extended search also finds the directory SUB.TXT. It answers in
        // extended form: FFh, the attribute at 6, the drive at 7 and the name from 8. TWO is the
        // third match.
        f = fcb(p, "????????TXT", 0, 0x10);
        EXPECT_EQ(call(0x11, f), 0x00);
        RecordView d = view(dtaOf(p));
        EXPECT_EQ(d.u8(0), 0xFF) << "an extended search answers with an extended FCB";
        EXPECT_EQ(d.u8(6), 0x10);
        EXPECT_EQ(d.u8(7), 3);
        EXPECT_EQ(call(0x12, f), 0x00);
        EXPECT_EQ(call(0x12, f), 0x00);
        EXPECT_EQ(dtaText(p, 19).substr(8), "TWO     TXT");
        // The 32-byte directory entry follows the drive byte at 7, and its size field sits at
        // entry offset 1Ch. That gives 7 + 1Dh.
        EXPECT_EQ(d.u32(7 + 0x1D), 2u) << "the size in the directory entry";
        EXPECT_EQ(call(0x12, f), 0xFF);
        return 0;
    });
}

TEST_F(Fcbs, DeleteAndRenameTakeWildcards) {
    for (const char* n : {"A.C", "B.C", "KEEP.H"}) writeHost(n, "x");
    run([&](Machine& mm, Process& p) {
        FarPtr f = fcb(p, "????????C  ");
        // 17h takes the new name at offset 11h. Each "?" keeps the old name's character, so A.C
        // and B.C become A.BAK and B.BAK, and KEEP.H does not match.
        mm.mem().write(f + 0x11, std::vector<uint8_t>{'?', '?', '?', '?', '?', '?', '?', '?', 'B', 'A', 'K'});
        EXPECT_EQ(call(0x17, f), 0x00);
        f = fcb(p, "A       BAK");
        EXPECT_EQ(call(0x13, f), 0x00);
        EXPECT_EQ(call(0x13, f), 0xFF) << "nothing left to delete";
        return 0;
    });
    EXPECT_FALSE(fs::exists(cDir / "A.C"));
    EXPECT_FALSE(fs::exists(cDir / "A.BAK"));
    EXPECT_TRUE(fs::exists(cDir / "B.BAK"));
    EXPECT_TRUE(fs::exists(cDir / "KEEP.H"));
}

TEST_F(Fcbs, AnFcbWhoseFileIsNoLongerOpenIsOpenedAgainByItsName) {
    writeHost("DATA.BIN", "abcdefgh");
    writeHost("OTHER.BIN", "zzzzzzzz");
    run([&](Machine& mm, Process& p) {
        // More FCB files than are kept open at once: the first one is
        // closed for the later ones (its entry given to another file), and
        // open again when used.
        FarPtr f = fcb(p, "DATA    BIN");
        EXPECT_EQ(call(0x0F, f), 0x00);
        // 25h bytes is the whole ordinary FCB. It is saved because the 20 later opens build their
        // FCBs at the same address, and it is restored so that 21h sees the first file's FCB as it
        // was.
        std::vector<uint8_t> first = mm.mem().read(f, 0x25);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(call(0x0F, fcb(p, "OTHER   BIN")), 0x00);
        mm.mem().write(p.data, first);
        view(f).set16(0x0E, 2);
        view(f).set32(0x21, 2);
        EXPECT_EQ(call(0x21, f), 0x00);
        EXPECT_EQ(dtaText(p, 2), "ef");
        return 0;
    });
}

TEST_F(Fcbs, AReadOnlyDriveOpensForReadingAndRefusesWrites) {
    fs::create_directories(base / "d");
    writeHostFile(base / "d" / "KEEP.TXT", std::vector<uint8_t>{'k', 'e', 'p', 't'});
    ASSERT_EQ(dos->mount(DriveMount{'D', (base / "d").string(), true, std::nullopt}), "");
    run([&](Machine&, Process& p) {
        FarPtr f = fcb(p, "KEEP    TXT", 4);
        EXPECT_EQ(call(0x0F, f), 0x00);
        // The 4-byte file is a partial 128-byte record, so the read gives 03h. The write on
        // read-only D: fails with 01h.
        EXPECT_EQ(call(0x14, f), 0x03);
        EXPECT_EQ(call(0x15, f), 0x01);
        Regs e;
        e.ax = 0x5900;
        EXPECT_EQ(int21(e).ax, 0x53) << "the critical error failed (a native program's answer)";
        EXPECT_EQ(call(0x16, fcb(p, "NEW     TXT", 4)), 0xFF);
        return 0;
    });
    EXPECT_EQ(readHostFile(base / "d" / "KEEP.TXT"), "kept");
    EXPECT_FALSE(fs::exists(base / "d" / "NEW.TXT"));
}

TEST_F(Fcbs, FilesOpenedThroughFcbsCloseWhenTheProgramEnds) {
    writeHost("A.TXT", "x");
    // LEAKER opens A.TXT eight times through FCBs without closing any of them. Its exit code is
    // the number of opens that succeeded.
    install("LEAKER", "LEAKER.EXE", [&](Machine&, Process& p) {
        int opened = 0;
        for (int i = 0; i < 8; ++i) opened += call(0x0F, fcb(p, "A       TXT")) == 0;
        return opened;
    });
    // Counts this host process's open descriptors through /proc/self/fd, a Linux interface. Each
    // count includes the iterator's own descriptor, so the two counts compare like with like.
    auto hostFiles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); };
    const auto before = hostFiles();
    EXPECT_EQ(dos->exec("C:\\LEAKER.EXE", ""), 8);
    EXPECT_EQ(hostFiles(), before) << "no host file is left open";
}

TEST_F(Fcbs, ADeviceOpensThroughAnFcbToo) {
    run([&](Machine&, Process& p) {
        // A device name fills the 11 characters without an extension. With 3-byte records, one
        // sequential write sends "hi\n".
        FarPtr f = fcb(p, "CON        ");
        EXPECT_EQ(call(0x0F, f), 0x00);
        view(f).set16(0x0E, 3);
        fillDta(p, "hi\n");
        EXPECT_EQ(call(0x15, f), 0x00);
        EXPECT_EQ(call(0x0F, fcb(p, "NUL        ")), 0x00);
        return 0;
    });
    EXPECT_EQ(out, (std::vector<std::string>{"hi"})) << "what is written to CON reaches the console";
}

// The FCB calls that write a directory entry meet the drive's confinement
// as the handle calls do: a name the drive hides on the host (a link leading
// outside, a named pipe) is neither created through, renamed onto, deleted
// nor opened, and the entry and what it leads to stay as they were.
TEST_F(Fcbs, NoCallWritesThroughAHiddenEntry) {
    std::ofstream(base / "SECRET.TXT") << "outside";
    const std::pair<const char*, std::function<void(const fs::path&)>> hidden[] = {
        {"a link to a file outside", [&](const fs::path& at) { fs::create_symlink(base / "SECRET.TXT", at); }},
        {"a link to nothing", [&](const fs::path& at) { fs::create_symlink(base / "NONE.TXT", at); }},
        {"a named pipe", [&](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
    };
    struct Call {
        const char* what;
        std::function<uint8_t(Process&)> call;
    };
    // Each call returns FCB status, and every one must be FFh against every hidden kind.
    const Call calls[] = {
        {"create (16h)", [&](Process& p) { return call(0x16, fcb(p, "HID        ")); }},
        {"open (0Fh)", [&](Process& p) { return call(0x0F, fcb(p, "HID        ")); }},
        {"delete (13h)", [&](Process& p) { return call(0x13, fcb(p, "HID        ")); }},
        {"rename onto it (17h)",
         [&](Process& p) {
             FarPtr f = fcb(p, "SRC     TXT");
             // The rename's new name goes at FCB offset 11h, after the second drive byte at 10h.
             for (uint16_t i = 0; i < 11; ++i) m.mem().wr8(f + uint16_t(0x11 + i), uint8_t("HID        "[i]));
             return call(0x17, f);
         }},
    };
    const fs::path at = cDir / "HID";
    run([&](Machine&, Process& p) {
        for (const auto& [kind, make] : hidden)
            for (const auto& c : calls) {
                std::ofstream(cDir / "SRC.TXT") << "source";
                make(at);
                const std::string where = std::string(c.what) + " on " + kind;
                EXPECT_EQ(c.call(p), 0xFF) << where;
                auto st = fs::symlink_status(at);
                EXPECT_TRUE(fs::is_symlink(st) || fs::is_fifo(st)) << where << ": the entry was replaced";
                EXPECT_EQ(readHost(base / "SECRET.TXT"), "outside") << where;
                EXPECT_FALSE(fs::exists(base / "NONE.TXT")) << where;
                // SRC.TXT must still hold "source" where it was, so a rename onto the hidden name
                // did not take it.
                EXPECT_EQ(readHost(cDir / "SRC.TXT"), "source") << where;
                fs::remove(at);
            }
        return 0;
    });
}

}  // namespace
}  // namespace vt::testing
