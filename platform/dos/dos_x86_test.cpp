// EXEC of real programs: machine code written as files, started by the
// DOS on the machine's processor.
#include "platform/cpu/x86_processor.h"
#include "platform/dos/dos_test_support.h"

namespace vt::testing {
namespace {

// DOS on a machine with its processor, as the PC attaches one.
class RealPrograms : public DosTest {
public:
    void SetUp() override {
        m.attachX86(std::make_unique<X86Processor>(m, 10));
        DosTest::SetUp();
    }
};

TEST_F(RealPrograms, AComGetsItsTailAndItsStackAndEndsByRet) {
    // Exit code: the tail's length when SP is FFFEh with 0000h on top, else 63h.
    const std::vector<uint8_t> tailLength = {
        0x83, 0xFC, 0xFE,              // cmp sp, 0FFFEh
        0x75, 0x0E,                    // jne bad
        0x83, 0x3E, 0xFE, 0xFF, 0x00,  // cmp word [0FFFEh], 0
        0x75, 0x07,                    // jne bad
        0xA0, 0x80, 0x00,              // mov al, [80h]
        0xB4, 0x4C,                    // mov ah, 4Ch
        0xCD, 0x21,                    // int 21h
        0xB8, 0x63, 0x4C,              // bad: mov ax, 4C63h
        0xCD, 0x21,                    // int 21h
    };
    writeHost("TAIL.COM", tailLength);
    EXPECT_EQ(dos->exec("C:\\TAIL.COM", " abc"), 4);
    writeHost("RET.COM", std::vector<uint8_t>{0xB8, 0x07, 0x4C, 0xC3});  // mov ax, 4C07h; ret
    EXPECT_EQ(dos->exec("C:\\RET.COM", ""), 0) << "RET reaches INT 20h at PSP:0000, not the 4Ch prepared";
}

TEST_F(RealPrograms, AnExeStartsWhereItsHeaderSaysWithItsRelocationsApplied) {
    // CS is the load segment + 1 and SS + 2, SP 40h; the word 0001h in the
    // first instruction is a relocation and must then equal CS.
    std::vector<uint8_t> image(16, 0);  // paragraph 0, before the code
    const std::vector<uint8_t> code = {
        0xB8, 0x01, 0x00,  // mov ax, 0001h (relocated)
        0x8C, 0xCB,        // mov bx, cs
        0x39, 0xD8,        // cmp ax, bx
        0x75, 0x11,        // jne bad
        0x8C, 0xD0,        // mov ax, ss
        0x29, 0xD8,        // sub ax, bx
        0x48,              // dec ax
        0x75, 0x0A,        // jne bad
        0x83, 0xFC, 0x40,  // cmp sp, 40h
        0x75, 0x05,        // jne bad
        0xB8, 0x05, 0x4C,  // mov ax, 4C05h
        0xCD, 0x21,        // int 21h
        0xB8, 0x09, 0x4C,  // bad: mov ax, 4C09h
        0xCD, 0x21,        // int 21h
    };
    image.insert(image.end(), code.begin(), code.end());
    writeHost("RELOC.EXE", mzImage(image, {FarPtr(1, 1)}, 1, 2, 0x40, 0x10));
    EXPECT_EQ(dos->exec("C:\\RELOC.EXE", ""), 5);
    writeHost("NORELOC.EXE", mzImage(image, {}, 1, 2, 0x40, 0x10));
    EXPECT_EQ(dos->exec("C:\\NORELOC.EXE", ""), 9) << "the same code without its relocation";
}

TEST_F(RealPrograms, X86CodeStartsAnotherProgramThroughExec) {
    writeHost("CHILD.COM", std::vector<uint8_t>{0xA0, 0x80, 0x00, 0xB4, 0x4C, 0xCD, 0x21});  // exit: tail length
    // Shrinks its block (4Ah), starts CHILD.COM with the tail " 12345"
    // (4B00h) and ends with the child's exit code (4Dh), or 77h.
    const std::vector<uint8_t> parent = {
        0xBB, 0x00, 0x10, 0xB4, 0x4A, 0xCD, 0x21, 0x8C, 0x0E, 0x29, 0x01, 0xBA, 0x33, 0x01, 0xBB, 0x25, 0x01,
        0xB8, 0x00, 0x4B, 0xCD, 0x21, 0x72, 0x08, 0xB4, 0x4D, 0xCD, 0x21, 0xB4, 0x4C, 0xCD, 0x21, 0xB8, 0x77,
        0x4C, 0xCD, 0x21, 0x00, 0x00, 0x3D, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x43, 0x48, 0x49, 0x4C, 0x44, 0x2E, 0x43, 0x4F, 0x4D, 0x00, 0x06, 0x20, 0x31, 0x32, 0x33, 0x34, 0x35, 0x0D,
    };
    writeHost("PARENT.COM", parent);
    EXPECT_EQ(dos->exec("C:\\PARENT.COM", ""), 6);
}

}  // namespace
}  // namespace vt::testing
