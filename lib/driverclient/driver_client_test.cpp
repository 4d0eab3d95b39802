// The driver client binding against the resident VTDRVR on a booted PC:
// finding the driver by its signature, the version and calibration checks
// with their exit codes, the range services, the XY swap, and GetPoint on
// points a controller sends.
#include "lib/driverclient/driver_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "lib/driverinterface/window_records.h"
#include "platform/dos/dos.h"
#include "tests/support/lambda_program.h"

namespace vt::driverclient {
namespace {

using vtdrvr::DriverConfig;

// Each test installs the resident driver with the fixture's default settings, and every line a
// guest program writes to standard output lands in `out`, in order.
class DriverClientTest : public vtdrvr::testing::DriverTest {
protected:
    void SetUp() override {
        install();
        // `install` can only stop itself on a fatal failure; this check also stops SetUp, so no
        // test runs against a driver that failed to install.
        ASSERT_FALSE(HasFatalFailure());
        pc->dos().setStdoutSink([this](const std::string& line) { out.push_back(line); });
    }

    using Body = std::function<int(DriverClient&)>;

    // Runs each body as a program of its own with a client in its data area,
    // one after the other (a PC starts its guest side once); their exit codes
    // (a body's result unless the client ended the program) and the lines
    // each wrote.
    std::vector<int> runClients(std::vector<Body> bodies, std::vector<std::vector<std::string>>* said = nullptr) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            // Each body becomes its own EXE, CLIENT0, CLIENT1 and so on. Its entry builds a client
            // on that process's data area and returns the body's result as the program's exit
            // code.
            vt::testing::installProgram(pc->dos(), drive, "CLIENT" + std::to_string(i) + ".EXE",
                                        "CLIENT" + std::to_string(i), [body = bodies[i]](Machine& m, Process& p) {
                                            DriverClient client(m, p.data);
                                            return body(client);
                                        });
        }
        // A program that never ran, or that DOS could not exec, keeps -1. `firstLine` has one
        // extra slot, so program i's lines are out[firstLine[i], firstLine[i+1]).
        std::vector<int> codes(bodies.size(), -1);
        std::vector<size_t> firstLine(bodies.size() + 1, 0);
        // The time limit is 20 seconds past the current machine time, so a body that never returns
        // cannot hang the test.
        m().setTimeLimit(m().now() + 20 * kSecond);
        m().startGuest([&] {
            for (size_t i = 0; i < bodies.size(); ++i) {
                // The position in `out` is recorded before each exec, so every line is credited to
                // the program that was running when it was written.
                firstLine[i] = out.size();
                uint16_t error = 0;
                auto code = pc->dos().exec("C:\\CLIENT" + std::to_string(i) + ".EXE", "", &error);
                EXPECT_TRUE(code.has_value()) << "DOS error " << error;
                codes[i] = code.value_or(-1);
            }
            firstLine[bodies.size()] = out.size();
        });
        // Steps the machine in 100 ms slices until `runFor` reports false.
        while (m().runFor(100 * kMillisecond)) {
        }
        EXPECT_EQ(m().guestEndMessage(), "");
        if (said) {
            said->clear();
            for (size_t i = 0; i < bodies.size(); ++i)
                said->emplace_back(out.begin() + long(firstLine[i]), out.begin() + long(firstLine[i + 1]));
        }
        return codes;
    }

    // Points vector n at a copy of `bytes` in the client data block.
    void plantVector(uint8_t n, uint16_t off, const std::string& bytes) {
        // The bytes go into the client data block at `off`, and vector n points at them.
        // `DriverAt` therefore finds the six letters at offset off + 2.
        for (size_t i = 0; i < bytes.size(); ++i) mem().wr8(clientAt(uint16_t(off + i)), uint8_t(bytes[i]));
        m().setVector(n, clientAt(off));
    }

    void setWord(uint16_t infoOffset, uint16_t value) { mem().wr16(driver->driverInfo() + infoOffset, value); }
    Range driverRange(uint16_t infoOffset) { return Range::read(mem(), driver->driverInfo() + infoOffset); }

    std::vector<std::string> out;
};

TEST_F(DriverClientTest, DetectDriverTakesTheFirstVectorWithTheSignature) {
    // The installed driver at 65h; two more signatures below it, one of them
    // behind a different jump: only the six bytes count.
    plantVector(0x61, 0x80, "\xEB\x10VTDRVR");
    plantVector(0x64, 0x90, "\x90\x90VTDRVR");
    plantVector(0x62, 0xA0, "\xEB\x10VTDRVX");
    DriverClient client(m(), clientAt(0));
    EXPECT_TRUE(client.DriverAt(0x61));
    EXPECT_TRUE(client.DriverAt(0x64));
    EXPECT_TRUE(client.DriverAt(0x65));
    EXPECT_FALSE(client.DriverAt(0x62));
    EXPECT_FALSE(client.DriverAt(0x63));
    ASSERT_TRUE(client.DetectDriver());
    EXPECT_EQ(client.DriverVector, 0x61);

    // Once 61h is cleared, a second DetectDriver rescans and lands on 64h. It does not keep the
    // vector it found before.
    m().setVector(0x61, FarPtr());
    ASSERT_TRUE(client.DetectDriver());
    EXPECT_EQ(client.DriverVector, 0x64);
}

TEST_F(DriverClientTest, DetectDriverWithoutADriverLeavesTheVector) {
    // With the installed driver's vector cleared and nothing planted, no vector from 60h to 66h
    // holds the signature. DetectDriver then fails and leaves DriverVector at whatever it held,
    // not 0.
    m().setVector(0x65, FarPtr());
    DriverClient client(m(), clientAt(0));
    client.DriverVector = 0x42;
    EXPECT_FALSE(client.DetectDriver());
    EXPECT_EQ(client.DriverVector, 0x42);
}

TEST_F(DriverClientTest, CheckDriverVersionAndCalibration) {
    struct Case {
        uint16_t major, minor;
        int16_t xLow, xHigh, yLow, yHigh, zLow, zHigh;
        int exitCode;
        std::string line;
    };
    // 1.5 fails the version check with exit code 2. For calibration, only the X and Y words count.
    // Case four has Z words 1 and 255 yet still exits with 3. Case five sums to 100 - 100 + 5 - 5
    // = 0 and fails, even though no word is zero.
    const Case cases[] = {
        {1, 7, 705, 3641, 3412, 841, 1, 255, 0, ""},
        {1, 6, 705, 3641, 3412, 841, 1, 255, 0, ""},
        {1, 5, 705, 3641, 3412, 841, 1, 255, 2, "VTDRVR not version 1.6 or later."},
        {1, 7, 0, 0, 0, 0, 1, 255, 3, "VTDRVR not calibrated."},
        {1, 7, 100, -100, 5, -5, 0, 0, 3, "VTDRVR not calibrated."},  // sums to 0
    };
    std::vector<Body> bodies;
    for (const Case& c : cases) {
        // Each body writes the version and calibration straight into the driver's own DriverInfo
        // before CheckDriver, which sees them through GetInfo. `c` is captured by value because
        // the bodies run later, inside runClients.
        bodies.push_back([this, c](DriverClient& client) {
            setWord(vtdrvr::info::kVersionMajor, c.major);
            setWord(vtdrvr::info::kVersionMinor, c.minor);
            Range{c.xLow, c.xHigh, c.yLow, c.yHigh, c.zLow, c.zHigh}.write(
                mem(), driver->driverInfo() + vtdrvr::info::kCalibrationRange);
            EXPECT_TRUE(client.DetectDriver());
            client.CheckDriver();
            // This return is reached only when CheckDriver lets the program go on, so exit code 0
            // means the driver passed.
            return 0;
        });
    }
    std::vector<std::vector<std::string>> said;
    std::vector<int> codes = runClients(bodies, &said);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " x " + std::to_string(c.xLow));
        EXPECT_EQ(codes[i], c.exitCode);
        // A driver that passes must make the client write nothing.
        if (c.line.empty()) EXPECT_TRUE(said[i].empty());
        else EXPECT_EQ(said[i], std::vector<std::string>{c.line});
    }
}

TEST_F(DriverClientTest, GetInfoCopiesTheBlockIntoTheClientsMemory) {
    // The fixture's direct call sets the driver's XYSwap word to 1, so the copy must carry a
    // non-default value, not just the block's starting state.
    call(vtdrvr::SetXYSwap, 1);
    DriverClient client(m(), clientAt(0));
    ASSERT_TRUE(client.DetectDriver());
    client.GetInfo();
    EXPECT_EQ(client.versionMajor(), vtdrvr::info::kVersion[0]);
    EXPECT_EQ(client.versionMinor(), vtdrvr::info::kVersion[1]);
    EXPECT_EQ(client.calibrationRange(), driverRange(vtdrvr::info::kCalibrationRange));
    EXPECT_EQ(client.infoWord(vtdrvr::info::kXYSwap), 1);
    // The copy lives at the very start of the data area passed to the constructor.
    EXPECT_EQ(client.driverInfo(), clientAt(0));
}

TEST_F(DriverClientTest, SetRangeValuesProgramsTheNamedRange) {
    const Range calibration{705, 3641, 3412, 841, 1, 15};
    const Range translation{1, 80, 1, 25, 0, 0};
    DriverClient client(m(), clientAt(0));
    ASSERT_TRUE(client.DetectDriver());
    client.SetRangeValues(kCalibrationRangeCode, calibration);
    EXPECT_EQ(driverRange(vtdrvr::info::kCalibrationRange), calibration);
    client.SetRangeValues(kTranslationRangeCode, translation.XLow, translation.XHigh, translation.YLow,
                          translation.YHigh, translation.ZLow, translation.ZHigh);
    EXPECT_EQ(driverRange(vtdrvr::info::kTranslationRange), translation);
    // Setting the translation range must leave the calibration range written just before
    // untouched.
    EXPECT_EQ(driverRange(vtdrvr::info::kCalibrationRange), calibration);

    // A record in the caller's own memory, passed by address.
    const Range other{-5, 4000, 4000, -5, 1, 255};
    // Offset 0xC0 lies past the client's kDataBytes (0x80). The record therefore sits in the
    // caller's memory, not in the client's own range record.
    other.write(mem(), clientAt(0xC0));
    client.SetRange(kCalibrationRangeCode, clientAt(0xC0));
    EXPECT_EQ(driverRange(vtdrvr::info::kCalibrationRange), other);
}

TEST_F(DriverClientTest, SetRangeWithAnotherCodeEndsTheProgramWithoutCallingTheDriver) {
    const Range before = driverRange(vtdrvr::info::kCalibrationRange);
    const Range translationBefore = driverRange(vtdrvr::info::kTranslationRange);
    std::vector<Body> bodies;
    // SetRange ends the program for these codes, so each code needs a program of its own. 13 and
    // 16 are the neighbours of the two legal codes.
    for (uint16_t code : {13, 16}) {
        bodies.push_back([code](DriverClient& client) {
            EXPECT_TRUE(client.DetectDriver());
            client.SetRangeValues(code, 1, 2, 3, 4, 5, 6);
            return 0;
        });
    }
    std::vector<std::vector<std::string>> said;
    EXPECT_EQ(runClients(bodies, &said), (std::vector<int>{5, 5}));
    for (const auto& lines : said) EXPECT_EQ(lines, std::vector<std::string>{"Illegal SetRange Argument"});
    // Both ranges match what was read before the programs ran. The record 1..6 therefore never
    // reached the driver.
    EXPECT_EQ(driverRange(vtdrvr::info::kCalibrationRange), before);
    EXPECT_EQ(driverRange(vtdrvr::info::kTranslationRange), translationBefore);
}

TEST_F(DriverClientTest, SetXYSwapSendsTheBoolean) {
    DriverClient client(m(), clientAt(0));
    ASSERT_TRUE(client.DetectDriver());
    client.SetXYSwap(true);
    // The boolean arrives as 1 or 0 in the driver's XYSwap word.
    EXPECT_EQ(mem().rd16(driver->driverInfo() + vtdrvr::info::kXYSwap), 1);
    client.SetXYSwap(false);
    EXPECT_EQ(mem().rd16(driver->driverInfo() + vtdrvr::info::kXYSwap), 0);
}

class DriverClientPoints : public vtdrvr::testing::DriverTest {
protected:
    void SetUp() override {
        DriverConfig config;
        // The fixture uses a 615 controller with buffered, untouch and stream modes, a 50 ms wait
        // time and a 20-point buffer, fed by the byte sender on port 1.
        config.controller = 615;
        config.mode = vtdrvr::MODE_BUFFERED | vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM;
        config.waitTime = 50;
        config.bufferSize = 20;
        install(config);
        ASSERT_FALSE(HasFatalFailure());
        line = &senderOn(1);
    }
    // A 615 packet for a point.
    void send(uint16_t x, uint16_t y) {
        // Twelve bits per axis, split into a high and a low six-bit group, with the top two bits
        // of each byte set differently (11, 10, 01, 00). Example: (100, 200) gives C1h, A4h, 43h,
        // 08h.
        line->send({uint8_t(0xC0 | (x >> 6)), uint8_t(0x80 | (x & 0x3F)), uint8_t(0x40 | (y >> 6)), uint8_t(y & 0x3F)});
        // Waits 10 ms after each packet before the test goes on.
        wait(10 * kMillisecond);
    }
    vtdrvr::testing::ByteSender* line = nullptr;
};

TEST_F(DriverClientPoints, PointsOfATouchAndItsEnd) {
    DriverClient client(m(), clientAt(0));
    ASSERT_TRUE(client.DetectDriver());
    client.EnableDriver();
    client.StartTouch();
    EXPECT_FALSE(client.PointReady());

    send(100, 200);
    send(101, 201);
    // 300 ms is far beyond the 50 ms wait time. The buffer then holds both points, followed by an
    // untouch that repeats the last point's coordinates.
    wait(300 * kMillisecond);  // the touch ends
    ASSERT_TRUE(client.PointReady());
    int16_t x = -1, y = -1;
    bool untouch = true;
    ASSERT_TRUE(client.GetPoint(x, y, untouch));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_FALSE(untouch);
    ASSERT_TRUE(client.GetPoint(x, y, untouch));
    EXPECT_EQ(x, 101);
    ASSERT_TRUE(client.GetPoint(x, y, untouch));
    EXPECT_EQ(x, 101);
    EXPECT_EQ(y, 201);
    EXPECT_TRUE(untouch);

    // Nothing left: AX is 0, and the variables still take the driver's
    // output words, which hold the last point.
    x = y = -7;
    untouch = false;
    EXPECT_FALSE(client.GetPoint(x, y, untouch));
    EXPECT_EQ(x, 101);
    EXPECT_EQ(y, 201);
    EXPECT_TRUE(untouch);

    send(300, 400);
    // The point just sent is thrown away with the rest of the buffer, so PointReady reports
    // nothing.
    client.FlushPoints();
    EXPECT_FALSE(client.PointReady());
    client.StopTouch();
    client.DisableDriver();
}

TEST_F(DriverClientPoints, ZonesReportTheirWindowAndLastWindowKeepsIt) {
    DriverClient client(m(), clientAt(0));
    ASSERT_TRUE(client.DetectDriver());
    // The calibration range and the window's range are both 0..639 by 0..479, so a point keeps its
    // coordinates when translated into the window. The record check below relies on this.
    client.SetRangeValues(kCalibrationRangeCode, 0, 639, 0, 479, 0, 15);
    client.SetMode(vtdrvr::MODE_BUFFERED | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_ZONES);
    // One window over the screen with a zone in its top left corner.
    FarPtr w = clientAt(0x400);
    // Zeroing the header and the one zone leaves the next pointer at 0:0, which ends the list,
    // with the window enabled and not bounded.
    mem().fill(w, vtdrvr::kWindowHeaderSize + vtdrvr::kZoneRecordSize, 0);
    Range{0, 639, 0, 479, 0, 15}.write(mem(), w + vtdrvr::kWindowRange);
    vtdrvr::WindowRecordView(mem(), w).setZoneCount(1);
    vtdrvr::WindowRecordView(mem(), w).zone(0).setRect({0, 99, 0, 99});
    client.SetWindowList(w);
    client.EnableDriver();
    client.StartTouch();

    // (50, 60) falls in zone 0 of window 0. In zone mode, GetPoint returns those indices in x and
    // y, and the driver writes the point itself into the window record.
    send(50, 60);
    int16_t x = -1, y = -1;
    bool untouch = true;
    ASSERT_TRUE(client.GetPoint(x, y, untouch));
    EXPECT_EQ(x, 0) << "window index";
    EXPECT_EQ(y, 0) << "zone index";
    EXPECT_FALSE(untouch);
    EXPECT_EQ(client.LastWindow, w);
    EXPECT_EQ(vtdrvr::WindowRecordView(mem(), w).point().x, 50);

    // A point in no zone comes without a window: LastWindow stays.
    send(300, 300);
    ASSERT_TRUE(client.GetPoint(x, y, untouch));
    EXPECT_EQ(client.LastWindow, w);

    uint16_t z = 0xFFFF;
    // Only the result is checked. `z` starts at 0xFFFF.
    EXPECT_FALSE(client.GetPressure(z)) << "the 615 measures no pressure";

    client.SetWindowList(FarPtr());
    // A null list clears the driver's window-list pointer to 0:0.
    EXPECT_EQ(mem().rd32(driver->driverInfo() + vtdrvr::info::kWindowList), 0u);
}

}  // namespace
}  // namespace vt::driverclient
