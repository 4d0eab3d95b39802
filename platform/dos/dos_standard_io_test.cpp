// The character functions on redirected standard handles: with handle 0 on
// a file and handle 1 on another (as the command interpreter leaves them
// for `PROG < IN > OUT`), 01h-0Ch read the one and write the other.
#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

class StandardIo : public DosTest {
public:
    // Points `standard` at a handle opened on `path` (3Dh with `mode`, or
    // 3Ch when `create`), as a redirection does with 46h.
    void redirect(Process& p, uint16_t standard, const std::string& path, bool create = false, uint8_t mode = 0) {
        Regs open = create ? pathCall(p, 0x3C, path) : pathCall(p, 0x3D, path, mode);
        ASSERT_FALSE(open.cf()) << path;
        Regs dup;
        dup.ax = 0x4600;
        dup.bx = open.ax;
        dup.cx = standard;
        EXPECT_FALSE(int21(dup).cf());
        Regs close;
        close.ax = 0x3E00;
        close.bx = open.ax;
        int21(close);
    }
    Regs call(uint16_t ax, uint16_t dx = 0) {
        Regs r;
        r.ax = ax;
        r.dx = dx;
        return int21(r);
    }
};

TEST_F(StandardIo, CharacterFunctionsReadAndWriteTheRedirectedHandles) {
    writeHost("IN.TXT", "ab\r\nline two\r\nzq");
    run([&](Machine& mm, Process& p) {
        redirect(p, 0, "IN.TXT");
        redirect(p, 1, "OUT.TXT", true);
        EXPECT_EQ(call(0x0100).al(), 'a');  // read, echoed to standard output
        EXPECT_EQ(call(0x0700).al(), 'b');
        EXPECT_EQ(call(0x0B00).al(), 0xFF);  // input left
        RecordView buf(mm.mem(), p.data + 0x100);
        buf.set8(0, 20);
        Regs line;
        line.ax = 0x0A00;
        line.ds = buf.at(0).seg;
        line.dx = buf.at(0).off;
        int21(line);
        EXPECT_EQ(buf.u8(1), 0) << "the rest of the first line: CR LF";
        int21(line);
        EXPECT_EQ(mm.mem().readUntil(buf.at(2), '\r'), "line two");
        EXPECT_EQ(call(0x0C08).al(), 'z');  // flush (nothing for a file), then read
        Regs direct = call(0x0600, 0xFF);
        EXPECT_FALSE(direct.zf());
        EXPECT_EQ(direct.al(), 'q');
        EXPECT_EQ(call(0x0B00).al(), 0x00);  // the end: nothing left, and no waiting
        EXPECT_EQ(call(0x0800).al(), 0x1A);  // past the end: Ctrl-Z
        EXPECT_TRUE(call(0x0600, 0xFF).zf());
        call(0x0200, 'X');
        mm.mem().writeAsciiz(p.data, "str$");
        Regs text;
        text.ax = 0x0900;
        text.ds = p.data.seg;
        text.dx = p.data.off;
        int21(text);
        call(0x0600, 'Y');
        return 0;
    });
    EXPECT_EQ(readHost(cDir / "OUT.TXT"), "a\rline two\rXstrY") << "0Ah echoes its line and a CR";
    EXPECT_TRUE(out.empty()) << "nothing reached the screen";
}

TEST_F(StandardIo, TheNulDeviceGivesNothingAndTakesEverything) {
    run([&](Machine&, Process& p) {
        redirect(p, 0, "NUL");
        redirect(p, 1, "NUL", false, 1);
        EXPECT_EQ(call(0x0B00).al(), 0x00);
        EXPECT_EQ(call(0x0800).al(), 0x1A);
        call(0x0200, 'X');
        return 0;
    });
    EXPECT_TRUE(out.empty());
}

// 46h onto the handle itself leaves it as it was (it once released the
// file and left the handle naming a closed entry).
TEST_F(StandardIo, ForcingAHandleOntoItselfKeepsIt) {
    run([&](Machine& mm, Process& p) {
        Regs open = pathCall(p, 0x3C, "SELF.TXT");
        Regs dup;
        dup.ax = 0x4600;
        dup.bx = dup.cx = open.ax;
        EXPECT_FALSE(int21(dup).cf());
        mm.mem().writeAsciiz(buffer(p), "kept");
        EXPECT_EQ(io(p, 0x40, open.ax, 4).ax, 4);
        Regs close;
        close.ax = 0x3E00;
        close.bx = open.ax;
        EXPECT_FALSE(int21(close).cf());
        return 0;
    });
    EXPECT_EQ(readHost(cDir / "SELF.TXT"), "kept");
}

}  // namespace
}  // namespace vt::testing
