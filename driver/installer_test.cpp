// VTDRVR's installer run through DOS on a whole PC, with a stand-in for the
// controller detection: what an installation leaves resident, the exit codes,
// updates through the installed driver's services, removal, and the
// invalid-command-line marker.
#include "driver/installer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/booted_pc.h"

namespace vt::vtdrvr {
namespace {


// The controller side as a test sets it up: every request is kept, and the
// answer is the one the test chose.
struct StandIn {
    // Copied into each detection result; a zero base port or IRQ in it is filled from the request.
    DetectionResult answer;
    std::vector<DetectionRequest> requests;
    std::vector<std::pair<uint16_t, uint16_t>> removals;  // controller, base port
    std::string report;                                   // printed during detection
};

class Vtdrvr : public Program {
public:
    explicit Vtdrvr(StandIn& standIn) : standIn_(standIn) {}
    // Each run builds a fresh Installer; resident_ is a member so that a driver left by
    // installation lives as long as this program object.
    int main(Guest& m, Process& p) override {
        ControllerSetup setup{
            [this](Guest&, const DetectionRequest& request, const Printer& print) {
                standIn_.requests.push_back(request);
                if (!standIn_.report.empty()) print(standIn_.report);
                DetectionResult result = standIn_.answer;
                // A zero port or IRQ echoes the request, so the driver gets what the command line
                // asked for.
                if (result.basePort == 0) result.basePort = request.basePort;
                if (result.irq == 0) result.irq = request.irq;
                return result;
            },
            [this](Guest&, uint16_t controller, uint16_t basePort) { standIn_.removals.emplace_back(controller, basePort); }};
        Installer installer(m, p, setup, resident_);
        return installer.run(p.commandTail(m.mem()));
    }

private:
    StandIn& standIn_;
    std::unique_ptr<ResidentDriver> resident_;
};

class InstallerTest : public vt::testing::PcTest {
public:
    // Each test starts from a freshly booted PC with VTDRVR.EXE on the drive, given kDataParas
    // paragraphs of data, and output gathered line by line without the line ends.
    void SetUp() override {
        standIn = StandIn{};
        boot();
        m().setTimeLimit(m().now() + 60 * kSecond);
        vt::testing::installProgram(pc->dos(), drive, "VTDRVR.EXE",
                                    ProgramEntry{"VTDRVR", Installer::kDataParas,
                                                [this] { return std::make_unique<Vtdrvr>(standIn); }});
        pc->dos().setStdoutSink([this](const std::string& line) { out.push_back(line); });
    }

    // The tail gets a leading space, as DOS passes it after the program name; a failed exec is
    // reported and counts as -1.
    int run(const std::string& tail) {
        out.clear();
        uint16_t error = 0;
        auto code = pc->dos().exec("C:\\VTDRVR.EXE", " " + tail, &error);
        EXPECT_TRUE(code.has_value()) << "DOS error " << error;
        return code.value_or(-1);
    }
    bool said(const std::string& line) const { return std::find(out.begin(), out.end(), line) != out.end(); }

    // A key in the BIOS keyboard buffer, for the quick reference's pause.
    void stuffKey() {
        // BIOS function 05h puts CX in the keyboard buffer as if typed, so the quick reference's
        // pause returns at once.
        Regs r;
        r.ax = 0x0500;
        r.cx = 0x1C0D;
        m().intr(0x16, r);
    }

    // Services are called as a client would, with DS at kClient, so a record such as GetInfo's
    // lands at kClient:BX.
    Regs call(uint8_t service, uint16_t bx = 0, uint8_t interrupt = kDefaultInterrupt) {
        Regs r;
        r.ax = service;
        r.bx = bx;
        r.ds = kClient;
        m().intr(interrupt, r);
        return r;
    }
    RecordView installedInfo(uint8_t interrupt = kDefaultInterrupt) {
        call(GetInfo, 0, interrupt);
        return RecordView(mem(), FarPtr(kClient, 0));
    }
    // The memory control block before `segment`: owner and size.
    std::pair<uint16_t, uint16_t> mcb(uint16_t segment) {
        // The control block is one paragraph below the segment; its word at 1 is the owner, 0 when
        // free, and the word at 3 the size in paragraphs.
        return {mem().rd16(FarPtr(uint16_t(segment - 1), 1)), mem().rd16(FarPtr(uint16_t(segment - 1), 3))};
    }

    Machine& m() { return pc->machine(); }
    Memory& mem() { return m().mem(); }

    static constexpr uint16_t kClient = 0x9000;  // a caller's records, well above the programs
    StandIn standIn;
    std::vector<std::string> out;
};

// -b20 sets the ring buffer, so the kept block must be exactly residentParas(20) paragraphs and
// owned by its own prefix; the driver is installed but not yet enabled.
TEST_F(InstallerTest, InstallLeavesTheDriverResidentInItsOwnBlock) {
    EXPECT_EQ(run("7210,1,9600 -b20 -c705,3641,3412,841,1,255 -r0,639,0,479,0,15 -s+ -m1F -w100"), 0);
    EXPECT_TRUE(said("VTDRVR installed."));

    FarPtr entry = m().vector(kDefaultInterrupt);
    EXPECT_EQ(entry.off, layout::kEntry);
    EXPECT_EQ(mem().readAsciiz(entry + 2, 6), "VTDRVR");
    uint16_t psp = uint16_t(entry.seg - 0x10);
    EXPECT_EQ(mcb(psp), std::make_pair(psp, layout::residentParas(20)));
    // GetInfo answers with the resident prefix; the records hold the command line.
    EXPECT_EQ(call(GetInfo, 0).ax, psp);
    RecordView info = installedInfo();
    EXPECT_EQ(info.u16(info::kModelCode), 7210);
    EXPECT_EQ(info.u16(info::kComPort), 1);
    EXPECT_EQ(info.u16(info::kBasePort), 0x3F8);
    EXPECT_EQ(info.u16(info::kIrq), 4);
    EXPECT_EQ(info.u16(info::kBaudRate), 9600);
    EXPECT_EQ(info.u16(info::kBufferSize), 20);
    EXPECT_EQ(info.u16(info::kWaitTime), 100);
    EXPECT_EQ(info.u16(info::kMode), 0x1F);
    EXPECT_EQ(info.u16(info::kXYSwap), 1);
    EXPECT_EQ(info.u16(info::kEnabled), 0);
    EXPECT_EQ(RangeWords::read(mem(), info.at(info::kCalibrationRange)), (RangeWords{705, 3641, 3412, 841, 1, 255}));
    EXPECT_EQ(RangeWords::read(mem(), info.at(info::kTranslationRange)), (RangeWords{0, 639, 0, 479, 0, 15}));

    // Detection saw the command line's values and was asked to program the controller, not as an
    // update.
    ASSERT_EQ(standIn.requests.size(), 1u);
    const DetectionRequest& request = standIn.requests[0];
    EXPECT_EQ(request.controller, 7210);
    EXPECT_EQ(request.comPort, 1);
    EXPECT_EQ(request.irq, 4);
    EXPECT_EQ(request.baudRate, 9600u);
    EXPECT_TRUE(request.programSetup);
    EXPECT_FALSE(request.update);
}

// 7302 is stored as model 730 and, without -w, keeps that model's 60 ms wait.
TEST_F(InstallerTest, TheEnvironmentBlockIsReleased) {
    EXPECT_EQ(run("7302,0 -i60"), 0);
    uint16_t psp = uint16_t(m().vector(0x60).seg - 0x10);
    uint16_t environment = mem().rd16(FarPtr(psp, 0x2C));
    EXPECT_EQ(mcb(environment).first, 0) << "free";
    EXPECT_EQ(installedInfo(0x60).u16(info::kModelCode), 730);
    EXPECT_EQ(installedInfo(0x60).u16(info::kWaitTime), 60) << "the 730's default";
}

struct ExitCase {
    const char* name;
    int detectionCode;
    uint8_t selfTestByte;  // ControllerInfo byte 7
    int exitCode;
    bool installed;
};

// Byte 7 lies in the checked bytes 4 to 11; a detection code of 1 leaves nothing resident, even
// though the report was printed.
const ExitCase kExits[] = {
    {"clean", 0, 0, 0, true},
    {"self-test", 0, 0x40, 2, true},
    {"transmitting", 3, 0, 3, true},
    {"self-test wins over transmitting", 3, 0x01, 2, true},
    {"controller refused", 1, 0, 1, false},
};

// TearDown and SetUp per row give each case a fresh PC, so no earlier installation is found.
TEST_F(InstallerTest, ExitCodesFollowTheControllerChecks) {
    for (const auto& c : kExits) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        standIn.answer.exitCode = c.detectionCode;
        standIn.answer.controllerInfo[7] = c.selfTestByte;
        standIn.report = "Controller report.\r\n";
        EXPECT_EQ(run("7210,2,19200"), c.exitCode);
        EXPECT_TRUE(said("Controller report."));
        EXPECT_EQ(said("VTDRVR installed."), c.installed);
        EXPECT_EQ(mem().readAsciiz(m().vector(kDefaultInterrupt) + 2, 6) == "VTDRVR", c.installed);
    }
}

// Port and IRQ from detection replace the line's, and with orvataWaitTime set and no -w, the wait
// becomes 40 ms.
TEST_F(InstallerTest, WhatDetectionFoundIsWhatTheDriverUses) {
    standIn.answer.basePort = 0x3A0;
    standIn.answer.irq = 11;
    standIn.answer.orvataWaitTime = true;
    EXPECT_EQ(run("7702"), 0);
    RecordView info = installedInfo();
    EXPECT_EQ(info.u16(info::kBasePort), 0x3A0);
    EXPECT_EQ(info.u16(info::kIrq), 11);
    EXPECT_EQ(info.u16(info::kComPort), info::kComPortBus);
    EXPECT_EQ(info.u16(info::kWaitTime), 40) << "an identified 730 or 731 waits 40 ms";
}

TEST_F(InstallerTest, AGivenWaitTimeStaysAfterA731IsIdentified) {
    standIn.answer.orvataWaitTime = true;
    EXPECT_EQ(run("7525,300,5 -w70"), 0);
    EXPECT_EQ(installedInfo().u16(info::kWaitTime), 70);
}

// The second run is refused before detection, so only one request was recorded.
TEST_F(InstallerTest, ASecondInstallationIsRefused) {
    ASSERT_EQ(run("7210,1,9600"), 0);
    EXPECT_EQ(run("7210,1,9600"), 1);
    EXPECT_TRUE(said("VTDRVR already installed."));
    EXPECT_EQ(standIn.requests.size(), 1u) << "the controller is left alone";
}

// Each update or removal fails while nothing is installed; after installing at 60h, the default
// interrupt still finds nothing, and only -i60 reaches the driver.
TEST_F(InstallerTest, UpdatesAndRemovalNeedTheDriverAtTheirInterrupt) {
    for (const char* tail : {"-w0", "-x", "-p+"}) {
        SCOPED_TRACE(tail);
        EXPECT_EQ(run(tail), 1);
        EXPECT_TRUE(said("VTDRVR not installed."));
    }
    ASSERT_EQ(run("7210,1,9600 -i60"), 0);
    EXPECT_EQ(run("-w0"), 1);
    EXPECT_TRUE(said("VTDRVR not installed."));
    EXPECT_EQ(run("-w0 -i60"), 0);
    EXPECT_TRUE(said("Flags updated."));
}

// -b30 is accepted but has no service, so the buffer keeps the 8 from installation.
TEST_F(InstallerTest, AnUpdateSetsTheGivenFlagsThroughTheServices) {
    ASSERT_EQ(run("7210,1,9600 -b8"), 0);
    EXPECT_EQ(run("-p- -w0 -m3 -s+ -c1,2,3,4,5,6 -r-5,639,0,479,1,15 -b30 -i65"), 0);
    EXPECT_TRUE(said("Flags updated."));
    EXPECT_EQ(standIn.requests.size(), 1u) << "-p- does not reprogram";
    RecordView info = installedInfo();
    EXPECT_EQ(info.u16(info::kWaitTime), 0);
    EXPECT_EQ(info.u16(info::kMode), 3);
    EXPECT_EQ(info.u16(info::kXYSwap), 1);
    EXPECT_EQ(info.u16(info::kBufferSize), 8) << "-b does not change an installed driver";
    EXPECT_EQ(RangeWords::read(mem(), info.at(info::kCalibrationRange)), (RangeWords{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(RangeWords::read(mem(), info.at(info::kTranslationRange)), (RangeWords{-5, 639, 0, 479, 1, 15}));
}

struct UpdateCase {
    const char* installLine;
    const char* updateLine;
    int detectionCode;
    int exitCode;
    const char* lastLine;
    bool reprogrammedMessage;
};

// Every update line reprograms, since -p defaults to +. -p+ alone updates no flags, so it exits 1
// after the reprogrammed message. Code 3 passes through as 3. Code 1 stops right after the report.
// 7302 runs as 730, which prints no reprogram message, while 630 does.
const UpdateCase kUpdates[] = {
    {"7210,1,9600", "-w0", 0, 0, "Flags updated.", true},
    {"7210,1,9600", "-p+", 0, 1, "Flags not updated.", true},
    {"7210,1,9600", "-w0", 3, 3, "Flags updated.", true},
    {"7210,1,9600", "-w0", 1, 1, "Controller report.", false},
    {"7302,1,9600", "-s-", 0, 0, "Flags updated.", false},
    {"630,1,9600", "-f-", 0, 1, "Flags not updated.", true},
};

TEST_F(InstallerTest, AnUpdateReprogramsTheInstalledController) {
    for (const auto& c : kUpdates) {
        SCOPED_TRACE(std::string(c.installLine) + " then " + c.updateLine);
        TearDown();
        SetUp();
        ASSERT_EQ(run(c.installLine), 0);
        standIn.answer.exitCode = c.detectionCode;
        standIn.report = "Controller report.\r\n";
        EXPECT_EQ(run(c.updateLine), c.exitCode);
        // The last line shows where the run stopped: a refused detection ends with its own report.
        EXPECT_EQ(out.empty() ? "" : out.back(), c.lastLine);
        EXPECT_EQ(said("Controller reprogrammed."), c.reprogrammedMessage);
        ASSERT_EQ(standIn.requests.size(), 2u);
        const DetectionRequest& request = standIn.requests[1];
        EXPECT_TRUE(request.update);
        // The request is built from the installed record, so its controller is the stored model
        // code.
        EXPECT_EQ(request.controller, installedInfo().u16(info::kModelCode));
        EXPECT_EQ(request.comPort, 1);
        EXPECT_EQ(request.basePort, 0x3F8);
        EXPECT_EQ(request.baudRate, 9600u);
    }
}

// Removal nulls the vector, frees the prefix's block and sends card commands with the stored model
// and base port 300h; the interrupt then takes a new installation.
TEST_F(InstallerTest, RemovalNullsTheVectorAndFreesTheBlock) {
    ASSERT_EQ(run("7601,300,5"), 0);
    uint16_t psp = uint16_t(m().vector(kDefaultInterrupt).seg - 0x10);
    EXPECT_EQ(run("-x"), 0);
    EXPECT_TRUE(said("VTDRVR successfully extracted."));
    EXPECT_TRUE(m().vector(kDefaultInterrupt).isNull());
    EXPECT_EQ(mcb(psp).first, 0) << "free";
    EXPECT_EQ(standIn.removals, (std::vector<std::pair<uint16_t, uint16_t>>{{7601, 0x300}}));
    EXPECT_EQ(run("7601,300,5"), 0) << "installs again";
}

// A serial model gets no card commands, even when enabled.
TEST_F(InstallerTest, ASerialDriverIsRemovedWithoutCardCommands) {
    ASSERT_EQ(run("7210,1,9600"), 0);
    call(EnableDriver);
    EXPECT_EQ(run("-x"), 0);
    EXPECT_TRUE(standIn.removals.empty());
}

// A use count of 1 keeps the driver and its vector; once lowered back to 0, removal goes through.
TEST_F(InstallerTest, ADriverInUseStays) {
    ASSERT_EQ(run("7210,1,9600"), 0);
    call(AdjustUseCount, 1);
    EXPECT_EQ(run("-x"), 1);
    EXPECT_TRUE(said("VTDRVR in use."));
    EXPECT_EQ(mem().readAsciiz(m().vector(kDefaultInterrupt) + 2, 6), "VTDRVR");
    call(AdjustUseCount, uint16_t(-1));
    EXPECT_EQ(run("-x"), 0);
}

TEST_F(InstallerTest, AnInvalidLineShowsTheBlinkingMarkerAndTheQuickReference) {
    // Character writes through the video services, seen on their way to the BIOS.
    std::vector<std::pair<uint8_t, uint8_t>> written;  // character, attribute
    // A routine placed on INT 10h records each AH=09h write with its BL attribute and forwards the
    // call to the saved BIOS vector.
    FarPtr bios = m().vector(0x10);
    const FarPtr spy(0x9100, 0);
    m().registerRoutine(spy, [&](Regs& r) {
        if (r.ah() == 0x09) written.emplace_back(r.al(), uint8_t(r.bx));
        m().farCall(bios, r);
    });
    m().setVector(0x10, spy);
    Regs r;
    // Function 08h returns the attribute at the cursor in AH; it must lack the blink bit for the
    // blinking cells to differ.
    r.ax = 0x0800;
    m().intr(0x10, r);
    uint8_t attribute = r.ah();
    ASSERT_EQ(attribute & 0x80, 0);

    stuffKey();
    // The parser rejects the line before detection, so no request is made, and the reason is
    // followed by the quick reference.
    EXPECT_EQ(run("7210,3,9600"), 1);
    EXPECT_TRUE(said("Invalid interrupt (IRQ)."));
    EXPECT_TRUE(said("\tVTDRVR -x\t\t\t; extract")) << "the quick reference followed";
    EXPECT_TRUE(standIn.requests.empty());
    uint8_t blink = uint8_t(attribute | 0x80);
    EXPECT_EQ(written, (std::vector<std::pair<uint8_t, uint8_t>>{{' ', attribute},
                                                                 {' ', attribute},
                                                                 {' ', attribute},
                                                                 {0xC4, blink},
                                                                 {0xC4, blink},
                                                                 {0x10, blink},
                                                                 {' ', attribute},
                                                                 {' ', attribute}}));
}

TEST_F(InstallerTest, TheQuickReferenceWaitsForAKey) {
    stuffKey();
    // A line holding only a comment shows the quick reference and exits 1; BIOS function 01h then
    // sets ZF, so the pause took the stuffed key.
    EXPECT_EQ(run("; nothing but a comment"), 1);
    EXPECT_TRUE(said("\tPC-Bus controllers: <controller>,<Base I/O Port (hex)>,<IRQ>"));
    EXPECT_TRUE(said("\t-x\t ; extract VTDRVR from memory"));
    Regs r;
    r.ax = 0x0100;
    m().intr(0x16, r);
    EXPECT_TRUE(r.zf()) << "the key was taken";
}

}  // namespace
}  // namespace vt::vtdrvr
