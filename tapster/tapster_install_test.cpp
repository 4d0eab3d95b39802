// TAPSTER's installer against the kit's session: the refusals and their
// exit codes, the path variables, the buffer and memory limits, another
// program on the multiplex number or on a hooked vector, and the display
// switched to text mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos_settings.h"
#include "platform/hw/bios_data.h"
#include "tests/support/tapster_test_support.h"

namespace vt::tapster::testing {
namespace {

// Each refusal must give its exit code and its message. None may leave TAPSTER resident, which the
// final -x, answered with 5, confirms.
TEST_F(TapsterTest, RefusalsAndTheirExitCodes) {
    struct Case {
        const char* command;
        int exitCode;
        const char* message;
    } cases[] = {
        {"TAPSTER -x", 5, "Tapster not installed."},
        {"TAPSTER -i60", 1, "VTDRVR not installed."},
        {"TAPSTER -b3,21000", 9, "Buffer too large."},
        {"TAPSTER -b21,2082", 8, "Invalid buffer flag."},
        {"TAPSTER -b1,49", 8, "Invalid buffer flag."},
        {"TAPSTER -c0", 8, "Invalid lead-in character flag."},
        {"TAPSTER -i20", 8, "Invalid interrupt flag."},
        {"TAPSTER b", 8, "Invalid flag."},
        {"TAPSTER -h", 8, "Note:\tAll values are decimal"},
    };
    for (const Case& c : cases) {
        // The buffer limits: three of 21000 bytes need C70h + 63000 + 2048 = 68232 bytes, past
        // FFFFh, and give exit 9. A count of 21 or a size of 49 is rejected with exit 8.
        EXPECT_EQ(exec(c.command), c.exitCode) << c.command;
        EXPECT_TRUE(said(c.message)) << c.command << ": " << ::testing::PrintToString(out);
    }
    // The help text names the default of one buffer of 2082 bytes.
    EXPECT_TRUE(said("\t-b <count>,<bytes>\t;# of buffers and size of each, default=1,2082"));
    // Nothing was left resident.
    EXPECT_EQ(exec("TAPSTER -x"), 5);
}

// Three buffers of 20000 bytes end the stack at C70h + 60000 + 2048 = 65232, just inside the
// segment.
TEST_F(TapsterTest, BuffersUpToTheSegmentsEnd) {
    install("-b3,20000");
    uint16_t seg = tapsterSegment();
    // The table's third word is the third buffer's offset, kResidentEnd + 2 * 20000.
    EXPECT_EQ(mem().rd16(FarPtr(seg, uint16_t(layout::kBufferTable + 4))), layout::kResidentEnd + 40000);
    // The block DOS kept ends with the stack.
    uint16_t psp = uint16_t(seg - 0x10);
    // The memory block header sits one paragraph below the prefix, and the word at offset 3 is its
    // size in paragraphs. Here that is 10h + 65232 / 16 = 4093.
    EXPECT_EQ(mem().rd16(FarPtr(uint16_t(psp - 1), 3)), layout::residentParas(layout::stackTop(3, 20000)));
    EXPECT_EQ(exec("TAPSTER -x"), 0);
    // Twenty buffers, the largest count allowed, install once the first copy is removed.
    install("-b20,2082");
}

// A small machine: the buffers fit the segment but not the memory left.
class TapsterSmallMachineTest : public TapsterTest {
public:
    void SetUp() override {
        SessionOptions o = options();
        // With 72 KiB there is not enough memory for twenty buffers of 3000 bytes, although the
        // stack top of 65232 fits the segment.
        o.profile.conventionalKiB = 72;
        o.timeLimit = 600 * kSecond;
        boot(o);
    }
};

TEST_F(TapsterSmallMachineTest, InsufficientMemory) {
    EXPECT_EQ(exec("TAPSTER -b20,3000"), 9);
    EXPECT_TRUE(said("Insufficient memory.")) << ::testing::PrintToString(out);
    install("-b1,2082");
}

TEST_F(TapsterTest, PathVariables) {
    std::filesystem::create_directory(drive / "PICS");
    // Existing directories of 40 and 41 characters as paths.
    const std::string deep = "C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH";
    std::filesystem::create_directories(drive / "ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/X");
    std::filesystem::create_directories(drive / "ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/XY");
    ASSERT_EQ((deep + "\\X").size(), 40u);
    struct Case {
        std::string set;
        int exitCode;
        const char* message = nullptr;
    } cases[] = {
        {"SET PICPATH=C:\\NOPE", 10, "SET PICPATH subdirectory not found."},
        {"SET PICPATH=Q:\\", 10, "SET PICPATH subdirectory not found."},
        {"SET PICPATH=C:\\TOUCH\\AUTOEXEC.BAT", 10, "SET PICPATH subdirectory not found."},
        {"SET PICPATH=C:\\", 0},
        {"SET PICPATH=  C:\\PICS", 0},
        {"SET BINPATH=C:\\NOPE", 10, "SET BINPATH subdirectory not found."},
        {"SET PICPATH=" + deep + "\\X", 0},
        {"SET PICPATH=" + deep + "\\XY", 10, "SET PICPATH is longer than 40 characters."},
        {"SET BINPATH=" + deep + "\\XY", 10, "SET BINPATH is longer than 40 characters."},
    };
    for (const Case& c : cases) {
        // Both variables are cleared before each case so that only the case's own setting is seen.
        // Each accepted installation is removed again with -x before the next case.
        run("SET PICPATH=");
        run("SET BINPATH=");
        run(c.set);
        EXPECT_EQ(exec("TAPSTER"), c.exitCode) << c.set;
        if (c.message)
            EXPECT_TRUE(said(c.message)) << c.set << ": " << ::testing::PrintToString(out);
        else
            EXPECT_EQ(exec("TAPSTER -x"), 0);
    }
}

// A resident program that answers the multiplex number itself, and one that
// hooks the keyboard after Tapster.
class TapsterNeighbourTest : public TapsterTest {
public:
    void booted() override {
        TapsterTest::booted();
        vt::testing::installProgram(
            session->pc().dos(), drive, "NEIGHBR.EXE", "NEIGHBR", [](Machine& m, Process& p) {
                // With 'k' in its command tail the program hooks 16h and passes every call on.
                // Otherwise it hooks 2Fh, answers AX=5C00h with AL=FFh and passes the rest on.
                uint8_t vector = p.commandTail(m.mem()).find('k') != std::string::npos ? 0x16 : 0x2F;
                FarPtr previous = m.vector(vector);
                FarPtr entry = p.data;
                m.registerRoutine(entry, [&m, previous, vector](Regs& r) {
                    if (vector == 0x2F && r.ax == 0x5C00) {
                        r.setAl(0xFF);
                        return;
                    }
                    m.farCall(previous, r);
                });
                m.setVector(vector, entry);
                vt::testing::stayResident(m);
                return 0;
            });
    }
};

TEST_F(TapsterNeighbourTest, AnotherProgramOnTheMultiplexNumber) {
    ASSERT_EQ(exec("C:\\NEIGHBR"), 0);
    // A number already answered makes TAPSTER exit with 11 and install nothing.
    EXPECT_EQ(exec("TAPSTER"), 11);
    EXPECT_TRUE(said("Can't install Tapster - conflicting TSR."));
}

TEST_F(TapsterNeighbourTest, RemovalRefusedAfterTheKeyboardWasHookedAgain) {
    install();
    ASSERT_EQ(exec("C:\\NEIGHBR k"), 0);
    FarPtr keyboard = machine().vector(0x16);
    // Removal is refused with 7 while another handler sits above TAPSTER on 16h, and the vector
    // stays pointing at that handler.
    EXPECT_EQ(exec("TAPSTER -x"), 7);
    EXPECT_TRUE(said("Tapster cannot be extracted."));
    EXPECT_EQ(machine().vector(0x16), keyboard);
    // Still installed and working through the other program's hook.
    std::vector<uint16_t> keys;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("ver"));
        keys = readKeys(m, 4);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    // The ver command's keys still reach the program, read through the other program's hook.
    EXPECT_EQ(keys, (std::vector<uint16_t>{'1', '.', '2', 0x0D}));
    // A second installation attempt is refused with exit code 4.
    EXPECT_EQ(exec("TAPSTER"), 4);
}

// A stand-in on INT 60h that carries the driver's signature and answers
// GetInfo as VTDRVR 1.3 would.
class TapsterOldDriverTest : public TapsterTest {
public:
    void booted() override {
        TapsterTest::booted();
        vt::testing::installProgram(session->pc().dos(), drive, "OLDDRVR.EXE", "OLDDRVR", [](Machine& m, Process& p) {
            FarPtr entry = p.data;
            // The text VTDRVR is written two bytes past the entry point, where TAPSTER looks for
            // the driver.
            m.mem().writeAsciiz(entry + 2, "VTDRVR");
            m.registerRoutine(entry, [&m](Regs& r) {
                if (r.al() != vtdrvr::GetInfo) return;
                RecordView info(m.mem(), FarPtr(r.ds, r.bx));
                // The record is zeroed, then version 1.3 and one word of the calibration range are
                // filled in. TAPSTER refuses this with exit 2.
                for (uint16_t off = 0; off < vtdrvr::info::kSize; off += 2) info.set16(off, 0);
                info.set16(vtdrvr::info::kVersionMajor, 1);
                info.set16(vtdrvr::info::kVersionMinor, 3);
                info.set16(vtdrvr::info::kCalibrationRange + 2, 4000);
            });
            m.setVector(0x60, entry);
            vt::testing::stayResident(m);
            return 0;
        });
    }
};

TEST_F(TapsterOldDriverTest, ADriverOlderThan14IsRefused) {
    ASSERT_EQ(exec("C:\\OLDDRVR"), 0);
    EXPECT_EQ(exec("TAPSTER"), 2);
    EXPECT_TRUE(said("VTDRVR not version 1.4 or later."));
    // The real driver at 65h is fine.
    install("-i65");
}

class TapsterOldDosTest : public TapsterTest {
public:
    void SetUp() override {
        SessionOptions o = options();
        // DOS 3.0 is below the required 3.1 and is refused with exit 6.
        o.profile.module<DosSettings>().versionMajor = 3;
        o.profile.module<DosSettings>().versionMinor = 0;
        boot(o);
    }
};

TEST_F(TapsterOldDosTest, DosOlderThan31IsRefused) {
    EXPECT_EQ(exec("TAPSTER"), 6);
    EXPECT_TRUE(said("Tapster requires DOS 3.1 or later."));
}

TEST_F(TapsterTest, AGraphicsScreenIsSwitchedToTextMode) {
    body = [](Machine& m, Process&) {
        Regs r;
        // The program leaves the screen in mode 12h before TAPSTER is installed.
        r.ax = 0x0012;
        m.intr(0x10, r);
        return 0;
    };
    ASSERT_EQ(exec("C:\\TPROG"), 0);
    install();
    EXPECT_EQ(mem().rd8(bda::at(bda::kVideoMode)), 3);
}

TEST_F(TapsterTest, TheDriverMustBeCalibrated) {
    ASSERT_EQ(exec("VTDRVR -x"), 0);
    // The driver is removed and installed again with arguments but no calibration, which TAPSTER
    // refuses with exit 3.
    ASSERT_EQ(exec("VTDRVR 7210,1,9600"), 0);
    EXPECT_EQ(exec("TAPSTER"), 3);
    EXPECT_TRUE(said("VTDRVR not calibrated."));
}

}  // namespace
}  // namespace vt::tapster::testing
