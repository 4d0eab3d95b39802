// The C library against the native binding: each function's DOS program
// (calls.c, built by bcc once per function) and the native binding's same
// call (lib/driverclient) meet the same stand-in driver at interrupt 65h,
// which records every call and answers as the case says. The registers the
// driver saw (AX, a value in BX, the record at DS:BX or the far address
// itself), the lines printed from the answers and the exit code must be the
// same on both sides. Finding the driver is compared the same way (DETECT).
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lib/driverclient/driver_client.h"
#include "lib/driverinterface/driver_info.h"
#include "sdk/tests/sdk_test_programs.h"
#include "tests/support/booted_pc.h"
#include "tests/support/lambda_program.h"

namespace vt::sdk {
namespace {

using driverclient::DriverClient;
using driverclient::Range;
namespace service = vt::vtdrvr;

// What the stand-in driver answers a call: AX to DX always, SI and DI only
// when given (the real driver leaves them alone unless it looked up a zone).
struct Answer {
    Answer(uint16_t ax = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) : ax(ax), bx(bx), cx(cx), dx(dx) {}
    Answer(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t si, uint16_t di)
        : ax(ax), bx(bx), cx(cx), dx(dx), si(si), di(di) {}
    uint16_t ax, bx, cx, dx;
    std::optional<uint16_t> si, di;
};

// How much of DS:BX tells a call apart, by service: the records the driver
// reads are compared byte for byte, the buffers it fills only for being
// there, the user routine's address as the address it is.
size_t recordBytes(uint8_t code) {
    switch (code) {
        case service::SetCalibrationRange:
        case service::SetTranslationRange: return service::RangeWords::kSize;
        case service::SetWindowList: return 42 + 40;  // the calls' window and its one zone
        case service::SetPortHooks: return 32;
        default: return 0;
    }
}

std::string hex(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// One call as the driver saw it, in words a failure can show.
std::string describe(const Memory& mem, const Regs& r) {
    const uint8_t code = uint8_t(r.ax);
    const bool null = r.ds == 0 && r.bx == 0;
    std::string d = hex("AX=%04x", r.ax);
    switch (code) {
        case service::GetInfo:
        case service::GetControllerInfo: return d + (null ? " DS:BX=0:0" : " DS:BX=a buffer");
        case service::SetUserRoutine:
        case service::SetUserRoutineZ: return d + hex(" DS:BX=%04x:%04x", r.ds, r.bx);
        default: break;
    }
    if (size_t n = recordBytes(code)) {
        if (null) return d + " DS:BX=0:0";
        d += " DS:BX=";
        for (size_t i = 0; i < n; ++i) d += hex("%02x", mem.rd8(FarPtr(r.ds, r.bx) + uint16_t(i)));
        return d;
    }
    return d + hex(" BX=%04x", r.bx);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The bytes the C program fills its records with (calls.c's Fill).
void fillPattern(Memory& mem, FarPtr at, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) mem.wr8(at + i, uint8_t(0x40 + i));
}

// The stand-in's DriverInfo: word i holds 1100h + 101h x i, so each field
// shows where it was read from; `set` puts words of a case in.
std::vector<uint8_t> infoBlock(std::initializer_list<std::pair<uint16_t, uint16_t>> set = {}) {
    std::vector<uint8_t> bytes(service::info::kSize);
    for (uint16_t i = 0; i < service::info::kSize / 2; ++i) {
        uint16_t w = uint16_t(0x1100 + 0x0101 * i);
        for (auto& [offset, value] : set)
            if (offset == 2 * i) w = value;
        bytes[2 * i] = uint8_t(w);
        bytes[2 * i + 1] = uint8_t(w >> 8);
    }
    return bytes;
}

std::vector<uint8_t> calibratedInfo(uint16_t major, uint16_t minor, int16_t xLow, int16_t xHigh, int16_t yLow,
                                    int16_t yHigh) {
    using namespace service::info;
    return infoBlock({{kVersionMajor, major},
                      {kVersionMinor, minor},
                      {kCalibrationRange + 0, uint16_t(xLow)},
                      {kCalibrationRange + 2, uint16_t(xHigh)},
                      {kCalibrationRange + 4, uint16_t(yLow)},
                      {kCalibrationRange + 6, uint16_t(yHigh)},
                      {kCalibrationRange + 8, 1},
                      {kCalibrationRange + 10, 255}});
}

// A native program's side of a case: the binding, the machine's memory and
// free room in the program's data for the records it passes; returns the
// lines the C program prints for the same answers.
struct Native {
    DriverClient& client;
    Memory& mem;
    FarPtr room;
};
using NativeCall = std::function<std::string(Native&)>;

struct Case {
    const char* program;           // the C program, built from calls.c
    NativeCall native;
    std::vector<Answer> answers;   // call i gets answers[i], the last one from then on
    std::vector<uint8_t> info{};   // what GetInfo hands out, when it is called
    // For the detection cases: the vectors to set before both runs; the
    // native side then finds the driver itself.
    std::function<void(Machine&)> vectors{};
};

// A program's run: the calls the driver saw, the lines written, the exit code.
struct ProgramRun {
    std::vector<std::string> calls;
    std::vector<std::string> out;
    int exitCode = -1;
};

class ClientCallsTest : public vt::testing::PcTest {
protected:
    static constexpr uint8_t kInterrupt = 0x65;
    static constexpr uint16_t kNativeDataParas = 16;

    // In the stand-in's block: other signatures, and a second entry for
    // another interrupt.
    static constexpr uint16_t kLookalikes = 0x10, kSecondEntry = 0x30;

    void SetUp() override {
        boot();
        ASSERT_FALSE(HasFatalFailure());
        pc->dos().setStdoutSink([this](const std::string& line) { out_.push_back(line); });
        // The stand-in: an entry with the driver's signature in a block of its own.
        Regs r;
        r.ax = 0x4800;
        r.bx = 4;
        m().intr(0x21, r);
        ASSERT_FALSE(r.cf());
        entry_ = FarPtr(r.ax, 0);
        const uint8_t signature[] = {0xEB, 0x07, 'V', 'T', 'D', 'R', 'V', 'R', 0};
        for (uint16_t i = 0; i < sizeof signature; ++i) m().mem().wr8(entry_ + i, signature[i]);
        // Only the six bytes count: another jump with them, and a near miss.
        const std::string lookalikes = std::string("\x90\x90VTDRVR\0\0\0\0\0\0\0\0") + "\xEB\x07VTDRVX";
        for (uint16_t i = 0; i < lookalikes.size(); ++i)
            m().mem().wr8(entry_ + uint16_t(kLookalikes + i), uint8_t(lookalikes[i]));
        m().registerRoutine(entry_, [this](Regs& regs) { serve(regs, ""); });
        m().registerRoutine(entry_ + kSecondEntry, [this](Regs& regs) { serve(regs, "second entry: "); });
        m().setVector(kInterrupt, entry_);
        // The native side of whichever case runs: its output lines are what
        // it wrote through DOS (a message the binding ends the program with)
        // and then what the call returned.
        vt::testing::installProgram(pc->dos(), drive, "NATIVE.EXE", "NATIVE",
                                    [this](Machine& mach, Process& p) {
                                        DriverClient client(mach, p.data);
                                        // As calls.c, which says so through the C library.
                                        if (!case_->vectors && !client.DetectDriver()) {
                                            driverclient::exitWithMessage(mach, p.data, "VTDRVR not installed.", 1);
                                        }
                                        Native n{client, mach.mem(), p.data + DriverClient::kDataBytes};
                                        nativeText_ = case_->native(n);
                                        return 0;
                                    },
                                    kNativeDataParas);
    }

    Machine& m() { return pc->machine(); }

    // Runs `steps` on the guest side (a PC starts its guest side once).
    void onGuest(const std::function<void()>& steps) {
        m().setTimeLimit(m().now() + 60 * kSecond);
        m().startGuest(steps);
        while (m().runFor(100 * kMillisecond)) {
        }
        EXPECT_EQ(m().guestEndMessage(), "");
    }

    // On the guest side: runs `path` with the case's answers.
    ProgramRun run(const std::string& path, const Case* c) {
        case_ = c;
        if (c->vectors) c->vectors(m());
        calls_.clear();
        out_.clear();
        ProgramRun result;
        uint16_t error = 0;
        auto code = pc->dos().exec(path, "", &error);
        EXPECT_TRUE(code.has_value()) << path << ": DOS error " << error;
        result.exitCode = code.value_or(-1);
        result.calls = calls_;
        result.out = out_;
        return result;
    }

    // Runs every case's C program and its native side, one after the other,
    // and compares what each pair did.
    void compare(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            sdk::testing::copyTestProgram(tempDrive, c.program);
            ASSERT_FALSE(HasFatalFailure());
        }
        std::vector<ProgramRun> library(cases.size()), native(cases.size());
        onGuest([&] {
            for (size_t i = 0; i < cases.size(); ++i) {
                library[i] = run(std::string("C:\\") + cases[i].program, &cases[i]);
                native[i] = runNative(cases[i]);
            }
        });
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].program) + ", case " + std::to_string(i));
            EXPECT_EQ(library[i].calls, native[i].calls);
            EXPECT_EQ(library[i].out, native[i].out);
            EXPECT_EQ(library[i].exitCode, native[i].exitCode);
        }
    }

    ProgramRun runNative(const Case& c) {
        nativeText_.clear();
        ProgramRun r = run("C:\\NATIVE.EXE", &c);
        for (auto& line : lines(nativeText_)) r.out.push_back(line);
        return r;
    }

    FarPtr entry_;
    FarPtr userRoutine_;  // what the last SetUserRoutine named
    std::vector<std::string> out_;

private:
    void serve(Regs& r, const char* via) {
        calls_.push_back(via + describe(m().mem(), r));
        if (uint8_t(r.ax) == service::SetUserRoutine) userRoutine_ = FarPtr(r.ds, r.bx);
        if (!case_) return;
        const Answer& a = case_->answers.empty()
                              ? Answer{}
                              : case_->answers[std::min(calls_.size(), case_->answers.size()) - 1];
        const uint8_t code = uint8_t(r.ax);
        const FarPtr buffer(r.ds, r.bx);
        if (code == service::GetInfo)
            for (size_t i = 0; i < case_->info.size(); ++i) m().mem().wr8(buffer + uint16_t(i), case_->info[i]);
        if (code == service::GetControllerInfo)
            for (uint16_t i = 0; i < service::controller_info::kSize; ++i) m().mem().wr8(buffer + i, uint8_t('0' + i));
        r.ax = a.ax;
        r.bx = a.bx;
        r.cx = a.cx;
        r.dx = a.dx;
        if (a.si) r.si = *a.si;
        if (a.di) r.di = *a.di;
    }

    const Case* case_ = nullptr;
    std::vector<std::string> calls_;
    std::string nativeText_;
};

// The lines calls.c prints, made from the native binding's answers.
std::string pointLine(bool answer, int16_t x, int16_t y, bool untouch, FarPtr window) {
    return hex("%d %d %d %d %04x:%04x\n", answer, x, y, untouch, window.seg, window.off);
}

std::string infoLines(Native& n) {
    auto word = [&](uint16_t offset) { return n.client.infoWord(offset); };
    std::string text;
    for (uint16_t off = 0; off < service::info::kCalibrationRange; off += 2)
        text += hex(off ? " %04x" : "%04x", word(off));
    text += "\n";
    for (uint16_t range : {service::info::kCalibrationRange, service::info::kTranslationRange}) {
        for (uint16_t i = 0; i < 6; ++i) text += hex(i ? " %04x" : "%04x", word(uint16_t(range + 2 * i)));
        text += "\n";
    }
    using namespace service::info;
    return text + hex("%04x:%04x %04x:%04x %04x\n", word(kWindowList + 2), word(kWindowList), word(kUserRoutine + 2),
                      word(kUserRoutine), word(kXYSwap));
}

TEST_F(ClientCallsTest, EachFunctionSendsWhatTheNativeBindingSendsAndReadsTheAnswerAlike) {
    const FarPtr routine(0x1234, 0x5678);
    const Range record{-1, 2, -3, 4, -5, 6};
    const std::vector<Case> cases = {
        {"GETINFO.COM", [](Native& n) { n.client.GetInfo(); return infoLines(n); }, {}, infoBlock()},
        // CheckDriver: passes; too old; uncalibrated although Z has a range;
        // X/Y words whose 16-bit sum wraps to 0.
        {"CHECKDRV.COM", [](Native& n) { n.client.CheckDriver(); return std::string("passed\n"); }, {},
         calibratedInfo(1, 6, 705, 3641, 3412, 841)},
        {"CHECKDRV.COM", [](Native& n) { n.client.CheckDriver(); return std::string("passed\n"); }, {},
         calibratedInfo(1, 5, 705, 3641, 3412, 841)},
        {"CHECKDRV.COM", [](Native& n) { n.client.CheckDriver(); return std::string("passed\n"); }, {},
         calibratedInfo(1, 7, 0, 0, 0, 0)},
        {"CHECKDRV.COM", [](Native& n) { n.client.CheckDriver(); return std::string("passed\n"); }, {},
         calibratedInfo(1, 7, -0x8000, -0x8000, 0, 0)},
        {"ENABLE.COM", [](Native& n) { n.client.EnableDriver(); return std::string(); }, {{0x1234}}},
        {"DISABLE.COM", [](Native& n) { return hex("%04x\n", n.client.DisableDriver()); }, {{0x0021}}},
        {"START.COM", [](Native& n) { n.client.StartTouch(); return std::string(); }, {}},
        {"STOP.COM", [](Native& n) { return hex("%04x\n", n.client.StopTouch()); }, {{0x0005}}},
        {"SETMODE.COM",
         [](Native& n) {
             using namespace service;
             n.client.SetMode(MODE_DISCARD_ONLY | MODE_NO_PRESSURE | MODE_ZONES | MODE_TRANSLATE | MODE_STREAM |
                              MODE_UNTOUCH);
             return std::string();
         },
         {}},
        {"SETWAIT.COM", [](Native& n) { n.client.SetWaitTime(110); return std::string(); }, {}},
        {"POINTRDY.COM", [](Native& n) { return hex("%d\n", n.client.PointReady()); }, {{0x0100}}},
        // The second answer keeps SI and DI (no zone lookup) but still
        // overwrites X, Y and the untouch flag.
        {"GETPOINT.COM",
         [](Native& n) {
             int16_t x = 0, y = 0;
             bool untouch = false;
             bool answer = n.client.GetPoint(x, y, untouch);
             std::string text = pointLine(answer, x, y, untouch, n.client.LastWindow);
             answer = n.client.GetPoint(x, y, untouch);
             return text + pointLine(answer, x, y, untouch, n.client.LastWindow);
         },
         {{1, 0xFFF6, 300, 1, 0x1234, 0x5678}, {0, 5, 6, 0}}},
        {"FLUSH.COM", [](Native& n) { n.client.FlushPoints(); return std::string(); }, {}},
        {"CALDELAY.COM", [](Native& n) { n.client.CalibrateDelay(); return std::string(); }, {}},
        {"DELAY.COM", [](Native& n) { n.client.Delay(25); return std::string(); }, {}},
        {"SOUNDON.COM", [](Native& n) { n.client.SoundOn(440); return std::string(); }, {}},
        {"SOUNDOFF.COM", [](Native& n) { n.client.SoundOff(); return std::string(); }, {}},
        {"SETRANGE.COM",
         [record](Native& n) {
             record.write(n.mem, n.room);
             n.client.SetRange(driverclient::kCalibrationRangeCode, n.room);
             n.client.SetRange(driverclient::kTranslationRangeCode, n.room);
             return std::string();
         },
         {}},
        {"SETRVALS.COM",
         [](Native& n) {
             n.client.SetRangeValues(driverclient::kTranslationRangeCode, 705, 3641, 3412, 841, -1, 255);
             return std::string();
         },
         {}},
        {"RANGE16.COM",
         [](Native& n) {
             n.client.SetRangeValues(16, 0, 639, 0, 479, 0, 15);
             return std::string("not reached\n");
         },
         {}},
        {"PRESSURE.COM",
         [](Native& n) {
             uint16_t z = 0;
             bool answer = n.client.GetPressure(z);
             return hex("%d %d\n", answer, int16_t(z));
         },
         {{1, 12}}},
        {"STUFFKEY.COM", [](Native& n) { return hex("%d\n", n.client.StuffKey(0x1C0D)); }, {{0}}},
        {"RNGFLAGS.COM", [](Native& n) { return hex("%04x\n", n.client.GetRangeFlags()); }, {{0x0024}}},
        {"WINLIST.COM",
         [](Native& n) {
             fillPattern(n.mem, n.room, 82);
             n.client.SetWindowList(n.room);
             n.client.SetWindowList(FarPtr());
             return std::string();
         },
         {}},
        {"USERRTN.COM",
         [routine](Native& n) {
             n.client.SetUserRoutine(routine);
             n.client.SetUserRoutine(FarPtr());
             return std::string();
         },
         {}},
        {"INFOSIZE.COM", [](Native& n) { return hex("%u\n", n.client.GetInfoSize()); }, {{66}}},
        {"XYSWAP.COM",
         [](Native& n) {
             n.client.SetXYSwap(true);
             n.client.SetXYSwap(false);
             return std::string();
         },
         {}},
        {"PORTHOOK.COM",
         [](Native& n) {
             fillPattern(n.mem, n.room, 32);
             n.client.SetPortHooks(n.room);
             n.client.SetPortHooks(FarPtr());
             return std::string();
         },
         {}},
        {"TIMESTMP.COM", [](Native& n) { return hex("%08x\n", unsigned(n.client.GetTimeStamp())); },
         {{0, 0x0012, 0x3456}}},
        {"USECOUNT.COM", [](Native& n) { return hex("%04x\n", n.client.AdjustUseCount(-1)); }, {{0xFFFF}}},
        {"USERRTNZ.COM", [routine](Native& n) { return hex("%d\n", n.client.SetUserRoutineZ(routine)); }, {{1}}},
        {"CTRLINFO.COM",
         [](Native& n) {
             n.client.GetControllerInfo(n.room);
             std::string text;
             for (uint16_t i = 0; i < 10; ++i) text += hex(i ? " %04x" : "%04x", n.mem.rd16(n.room + uint16_t(2 * i)));
             auto byte = [&](uint16_t i) { return n.mem.rd8(n.room + i); };
             return text + hex("\n%02x %02x %02x %c%c\n", byte(3), byte(4), byte(11), byte(12), byte(18));
         },
         {}},
    };
    compare(cases);
}

// DriverAt on each of 60h to 66h, ClearDriverVector and DetectDriver, on
// the stand-in alone, beside look-alikes (another jump before the six
// bytes counts, a near miss does not; the lowest interrupt wins), and with
// no driver at all (DriverVector stays as it was).
TEST_F(ClientCallsTest, FindingTheDriverAgreesWithTheNativeBinding) {
    const NativeCall detect = [](Native& n) {
        unsigned found = 0;
        for (unsigned i = 0x60; i <= 0x66; ++i)
            if (n.client.DriverAt(uint8_t(i))) found |= 1u << (i - 0x60);
        n.client.DriverVector = 0x42;
        n.client.ClearDriverVector();
        std::string text = hex("%02x %02x ", found, n.client.DriverVector);
        n.client.DriverVector = 0x42;
        const bool detected = n.client.DetectDriver();
        return text + hex("%d %02x\n", detected, n.client.DriverVector);
    };
    const FarPtr standIn = entry_, lookalike = entry_ + kLookalikes, nearMiss = entry_ + uint16_t(kLookalikes + 16);
    const std::vector<Case> cases = {
        {"DETECT.COM", detect, {}, {}, [](Machine&) {}},
        {"DETECT.COM", detect, {}, {},
         [=](Machine& mach) {
             mach.setVector(0x61, nearMiss);
             mach.setVector(0x62, lookalike);
             mach.setVector(0x64, standIn);
         }},
        {"DETECT.COM", detect, {}, {},
         [](Machine& mach) {
             for (uint8_t n = 0x60; n <= 0x66; ++n) mach.setVector(n, FarPtr());
         }},
    };
    compare(cases);
}

// The library's bridge makes a C function the user routine. The stand-in
// calls it as the driver's interrupt does, while the program polls the
// keyboard: on a stack that is not the program's, with DS its own and DX
// naming the interrupt to call back (66h, its second entry, where the
// program found 65h). The function's locals and GetPoint work there, and
// afterwards the main program's LastWindow and DriverVector are its own.
TEST_F(ClientCallsTest, AUserFunctionRunsOnItsOwnDataAndStackAndCallsTheInterruptInDx) {
    sdk::testing::copyTestProgram(tempDrive, "USERFUNC.COM");
    ASSERT_FALSE(HasFatalFailure());
    m().setVector(0x66, entry_ + kSecondEntry);
    Regs block;
    block.ax = 0x4800;
    block.bx = 0x10;
    m().intr(0x21, block);
    ASSERT_FALSE(block.cf());
    const FarPtr foreignStack(block.ax, 0x100);
    const Answer point(1, 11, 22, 0, 0x4444, 0x5555);
    const Case c{"USERFUNC.COM", nullptr, {Answer(), point, point, Answer(1), Answer()}};

    ProgramRun result;
    m().setTimeLimit(m().now() + 20 * kSecond);
    m().startGuest([&] { result = run("C:\\USERFUNC.COM", &c); });
    while (out_.empty() && m().runFor(10 * kMillisecond)) {
    }
    ASSERT_EQ(out_, std::vector<std::string>{"registered"}) << m().guestEndMessage();
    ASSERT_FALSE(userRoutine_.isNull());
    for (int i = 0; i < 2; ++i) {
        m().post([&] {
            Regs r;
            r.dx = 0x66;
            r.ds = entry_.seg;
            m().runX86(r, userRoutine_, foreignStack);
        });
    }
    while (m().runFor(100 * kMillisecond)) {
    }
    EXPECT_EQ(m().guestEndMessage(), "");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, (std::vector<std::string>{"registered", "2 calls, 2 answers, last 11 22 0",
                                                    "LastWindow 0000:0000, DriverVector 65, PointReady 1"}));
    ASSERT_EQ(result.calls.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(result.calls.begin() + 1, result.calls.end()),
              (std::vector<std::string>{"second entry: AX=0008 BX=0000", "second entry: AX=0008 BX=0000",
                                        "AX=0007 BX=0000", "AX=0014 DS:BX=0000:0000"}));
}

}  // namespace
}  // namespace vt::sdk
