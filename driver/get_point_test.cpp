// GetPoint as a client sees it: buffered and unbuffered delivery with their
// untouch reports, the wait for a touch to end (ticks, polling, pressure),
// SetMode's two kinds of flush, stream and zone-change filtering, and
// translation from the glass through the whole path.
#include <gtest/gtest.h>

#include <vector>

#include "driver/driver_test_support.h"
#include "lib/driverinterface/window_records.h"
#include "platform/hw/bios_data.h"

namespace vt::vtdrvr {
namespace {

// The AX, BX, CX and DX of one GetPoint: AX 1 for a point, BX and CX its coordinates, DX 1 for an
// untouch.
struct Got {
    uint16_t ax, bx, cx, dx;
    bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Got& g) {
    return os << std::hex << "{" << g.ax << ": " << g.bx << "," << g.cx << " untouch " << g.dx << "}";
}

constexpr Got kNothing{0, 0, 0, 0};
Got touch(uint16_t x, uint16_t y) { return {1, x, y, 0}; }
Got lift(uint16_t x, uint16_t y) { return {1, x, y, 1}; }

class GetPoint : public testing::DriverTest {
protected:
    // Each call reinstalls the driver with a 20-entry buffer, replaces COM1's device with a
    // ByteSender and starts touch reporting.
    testing::ByteSender& start(uint16_t controller, uint16_t mode, uint16_t waitTime = 50) {
        DriverConfig config;
        config.controller = controller;
        config.mode = mode;
        config.waitTime = waitTime;
        config.bufferSize = 20;
        install(config);
        testing::ByteSender& line = senderOn(1);
        call(EnableDriver);
        call(StartTouch);
        return line;
    }
    // A 615 packet for a point (X and Y below 4096).
    void send615(testing::ByteSender& line, uint16_t x, uint16_t y) {
        // X and Y are split into high and low six bits with marker bits: x = 100, y = 200 gives
        // C1h, A4h, 43h, 08h. The 10 ms wait lets the bytes arrive and be taken by the interrupt.
        line.send({uint8_t(0xC0 | (x >> 6)), uint8_t(0x80 | (x & 0x3F)), uint8_t(0x40 | (y >> 6)), uint8_t(y & 0x3F)});
        wait(10 * kMillisecond);
    }
    // The same four bytes, then 00h and the pressure byte z.
    void send730(testing::ByteSender& line, uint16_t x, uint16_t y, uint8_t z) {
        line.send({uint8_t(0xC0 | (x >> 6)), uint8_t(0x80 | (x & 0x3F)), uint8_t(0x40 | (y >> 6)), uint8_t(y & 0x3F),
                   0x00, z});
        wait(10 * kMillisecond);
    }
    Got get() {
        Regs r = call(::vt::vtdrvr::GetPoint);
        // When AX is 0 the other registers are not compared.
        return r.ax ? Got{r.ax, r.bx, r.cx, r.dx} : kNothing;
    }
    std::vector<Got> getAll(int n) {
        std::vector<Got> got;
        for (int i = 0; i < n; ++i) got.push_back(get());
        return got;
    }
};

TEST_F(GetPoint, BufferedGapBecomesAnUntouchCarryingTheLastPoint) {
    auto& line = start(615, MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM);
    send615(line, 100, 200);
    send615(line, 101, 201);
    wait(300 * kMillisecond);  // longer than WaitTicks
    send615(line, 500, 600);
    send615(line, 501, 601);
    // The 300 ms gap turns the first point after it (500,600) into an untouch that carries the
    // point before the gap (101,201); the new touch shows from (501,601) on.
    std::vector<Got> expected = {touch(100, 200), touch(101, 201), lift(101, 201), touch(501, 601),
                                 lift(501, 601), kNothing};
    EXPECT_EQ(getAll(6), expected);
}

// Unbuffered mode returns only the newest entry, so the gap's untouch and the earlier points are
// never seen; the next call ends the touch by polling for WaitTime, 50 ms here.
TEST_F(GetPoint, UnbufferedTakesTheNewestAndEndsTheTouchByWaiting) {
    auto& line = start(615, MODE_UNTOUCH | MODE_STREAM);
    send615(line, 100, 200);
    wait(300 * kMillisecond);
    send615(line, 500, 600);
    send615(line, 501, 601);
    Nanos before = m().now();
    EXPECT_EQ(get(), touch(501, 601)) << "no gap untouch, older entries skipped";
    EXPECT_EQ(get(), lift(501, 601));
    EXPECT_GE(m().now() - before, 45 * kMillisecond) << "the polling wait of WaitTime, on the calibrated loop";
    EXPECT_EQ(get(), kNothing);
}

TEST_F(GetPoint, ModeBitsFilterWhatIsDelivered) {
    struct Case {
        const char* name;
        uint16_t mode;
        std::vector<Got> expected;
    } cases[] = {
        {"every point and the untouch", MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM,
         {touch(10, 20), touch(11, 21), touch(12, 22), lift(12, 22), kNothing}},
        {"first point only", MODE_BUFFERED | MODE_UNTOUCH, {touch(10, 20), kNothing, kNothing, lift(12, 22), kNothing}},
        {"no untouch", MODE_BUFFERED | MODE_STREAM, {touch(10, 20), touch(11, 21), touch(12, 22), kNothing, kNothing}},
    };
    for (auto& c : cases) {
        // start builds a new PC each time, so every case begins from a fresh driver.
        auto& line = start(615, c.mode);
        for (uint16_t i = 0; i < 3; ++i) send615(line, uint16_t(10 + i), uint16_t(20 + i));
        EXPECT_EQ(getAll(5), c.expected) << c.name;
    }
}

// With WaitTime 0 a touch ends once the BIOS tick count has moved past the last point's tick; 150
// ms spans more than two ticks of about 55 ms each.
TEST_F(GetPoint, WaitTimeZeroEndsTheTouchOnTheTickCount) {
    auto& line = start(615, MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM, 0);
    send615(line, 10, 20);
    EXPECT_EQ(get(), touch(10, 20));
    EXPECT_EQ(get(), kNothing) << "not yet a tick past the last point";
    wait(150 * kMillisecond);
    EXPECT_EQ(get(), lift(10, 20));
}

// Both time tests count across midnight, when the BIOS count goes back to 0
// after 1800AFh: a point stamped with the day's last tick is more than a
// tick old two ticks later (the tick test), and so is a gap that spans the
// wrap (the gap rule).
TEST_F(GetPoint, TouchesEndOnTimeAcrossMidnight) {
    auto& line = start(615, MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM, 0);
    FarPtr ticks = bda::at(bda::kTicks);
    // The day's last tick just begun, so the next point is stamped with it.
    auto lastTickOfTheDay = [&] {
        // It waits for the count to change so that a whole tick remains before the count is forced
        // to the day's last value.
        const uint32_t before = mem().rd32(ticks);
        while (mem().rd32(ticks) == before) wait(kMillisecond);
        mem().wr32(ticks, bda::kTicksPerDay - 1);
    };
    lastTickOfTheDay();
    send615(line, 10, 20);
    EXPECT_EQ(get(), touch(10, 20));
    wait(150 * kMillisecond);
    // The count has wrapped to a small value below the last point's stamp.
    ASSERT_LT(mem().rd32(ticks), 10u);
    EXPECT_EQ(get(), lift(10, 20)) << "the tick test";

    lastTickOfTheDay();
    send615(line, 30, 40);
    wait(300 * kMillisecond);
    send615(line, 50, 60);  // taken for the untouch
    send615(line, 51, 61);
    std::vector<Got> expected = {touch(30, 40), lift(30, 40), touch(51, 61)};
    EXPECT_EQ(getAll(3), expected) << "the gap rule";
}

// A pressure controller holds the touch until its zero-pressure point; a
// controller without pressure ends it after the wait even while translated
// points carry the translation range's ZHigh.
TEST_F(GetPoint, OnlyPressureHoldsATouchOpen) {
    auto& line730 = start(730, MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM);
    // Pressure 9 opens the touch.
    send730(line730, 10, 20, 9);
    EXPECT_EQ(get(), touch(10, 20));
    // The packet encodes (10,20) with pressure 0; GetPoint blocks until it arrives 400 ms later
    // and then reports the lift.
    m().clock().after(400 * kMillisecond, [&] { line730.send({0xC0, 0x8A, 0x40, 0x14, 0x00, 0x00}); });
    Nanos before = m().now();
    EXPECT_EQ(get(), lift(10, 20)) << "held until the next entry, which comes after a gap";
    EXPECT_GE(m().now() - before, 400 * kMillisecond);
    EXPECT_EQ(get(), kNothing);

    // Second half: a 615 without pressure, with translation output Z running 0 to 15.
    DriverConfig config;
    config.controller = 615;
    config.mode = MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE;
    config.calibration = RangeWords{0, 4095, 0, 4095, 0, 255};
    config.translation = RangeWords{0, 4095, 0, 4095, 0, 15};
    install(config);
    auto& line615 = senderOn(1);
    call(EnableDriver);
    call(StartTouch);
    send615(line615, 10, 20);
    EXPECT_EQ(get().dx, 0);
    EXPECT_EQ(call(GetPressure).bx, 15) << "ZHigh after a translated touch";
    before = m().now();
    EXPECT_EQ(get().dx, 1);
    // Without pressure the lift comes well within 100 ms even though the reported pressure stays
    // at ZHigh.
    EXPECT_LT(m().now() - before, 100 * kMillisecond) << "WaitTime and at most one extension";
}

TEST_F(GetPoint, SetModeDiscardOnlyDropsAtOnceAndAFullFlushWaitsForQuiet) {
    struct Case {
        uint16_t argument;
        Nanos atLeast, below;
    } cases[] = {{0x8007, 0, kMillisecond}, {0x0207, 45 * kMillisecond, 200 * kMillisecond}};
    for (auto& c : cases) {
        auto& line = start(615, MODE_BUFFERED);
        send615(line, 10, 20);
        send615(line, 11, 21);
        ASSERT_EQ(ax(PointReady), 1);
        Nanos before = m().now();
        call(SetMode, c.argument);
        Nanos took = m().now() - before;
        EXPECT_EQ(driverInfo().u16(info::kMode), 7) << std::hex << c.argument;
        EXPECT_EQ(ax(PointReady), 0) << std::hex << c.argument;
        EXPECT_GE(took, c.atLeast) << std::hex << c.argument;
        EXPECT_LT(took, c.below) << std::hex << c.argument;
    }
}

TEST_F(GetPoint, FlushWaitsUntilTheControllerFallsQuiet) {
    auto& line = start(615, MODE_BUFFERED);
    for (int i = 1; i <= 10; ++i)
        m().clock().after(Nanos(i) * 20 * kMillisecond, [&line] { line.send({0xC0, 0x81, 0x40, 0x01}); });
    Nanos before = m().now();
    call(FlushPoints);
    EXPECT_GE(m().now() - before, 200 * kMillisecond) << "packets kept coming for 200 ms";
    EXPECT_EQ(ax(PointReady), 0);
}

class Zones : public GetPoint {
protected:
    // One unbounded window covering 0..639 x 0..479 with a left and a right zone.
    FarPtr windowList() {
        // The window record sits at offset 400h of the client block, zeroed for its header and two
        // zone records.
        FarPtr w = clientAt(0x400);
        mem().fill(w, kWindowHeaderSize + 2 * kZoneRecordSize, 0);
        RangeWords{0, 639, 0, 479, 0, 15}.write(mem(), w + kWindowRange);
        WindowRecordView view(mem(), w);
        view.setZoneCount(2);
        view.zone(0).setRect({0, 319, 0, 479});
        view.zone(1).setRect({320, 639, 0, 479});
        return w;
    }
};

TEST_F(Zones, ZoneChangesDropStreamPointsInTheSameZone) {
    struct Case {
        uint16_t extra;
        std::vector<uint16_t> delivered;  // AX of each GetPoint
    } cases[] = {{MODE_ZONE_CHANGES, {1, 0, 1}}, {0, {1, 1, 1}}};
    for (auto& c : cases) {
        DriverConfig config;
        config.controller = 615;
        config.mode = uint16_t(MODE_BUFFERED | MODE_STREAM | MODE_TRANSLATE | MODE_ZONES | c.extra);
        config.calibration = RangeWords{0, 639, 0, 479, 0, 15};
        install(config);
        auto& line = senderOn(1);
        call(EnableDriver);
        call(StartTouch);
        FarPtr w = windowList();
        // The window's 0..639 by 0..479 range becomes the translation range, so points pass
        // through unscaled.
        call(SetWindowList, w.off, w.seg);
        send615(line, 100, 100);
        send615(line, 110, 100);
        send615(line, 400, 100);
        std::vector<uint16_t> delivered;
        Regs last;
        for (int i = 0; i < 3; ++i) {
            Regs r = call(::vt::vtdrvr::GetPoint);
            delivered.push_back(r.ax);
            if (r.ax) last = r;
        }
        EXPECT_EQ(delivered, c.delivered) << c.extra;
        EXPECT_EQ(last.bx, 0) << "window index";
        EXPECT_EQ(last.cx, 1) << "zone index";
        // SI:DI is read as segment:offset and must point at the window record, whose point field
        // holds the delivered X.
        EXPECT_EQ(FarPtr(last.si, last.di), w);
        EXPECT_EQ(WindowRecordView(mem(), w).point().x, 400);
    }
}

TEST_F(GetPoint, AFingerOnTheGlassArrivesTranslated) {
    DriverConfig config;  // the simulated 7210 on COM1
    config.mode = MODE_BUFFERED | MODE_STREAM | MODE_TRANSLATE;
    // Y runs from 3412 down to 841, so it is reversed.
    config.calibration = RangeWords{705, 3641, 3412, 841, 0, 255};
    config.translation = RangeWords{0, 639, 0, 479, 0, 15};
    install(config);
    call(EnableDriver);
    call(StartTouch);
    pc->glass().touch(0.5, 0.25);
    wait(30 * kMillisecond);
    Got g = get();
    EXPECT_EQ(g.ax, 1);
    // Half of 639 and a quarter of 479, within 2.
    EXPECT_NEAR(g.bx, 320, 2);
    EXPECT_NEAR(g.cx, 120, 2);
    EXPECT_EQ(g.dx, 0);
}

// A client waiting for touches by polling GetPoint while a finger touches
// the glass and lifts: what it got and when, when each controller byte's
// interrupt came, and how many calls it made. With `jumps` off every call
// costs its yields, as the loop would on a PC.
struct TouchWatch {
    std::vector<std::pair<Nanos, Got>> got;
    std::vector<Nanos> byteInterrupts;
    long calls = 0;
};

class GetPointPolling : public GetPoint {
protected:
    // The watcher at client:80h takes vector 0Ch (IRQ 4, COM1's line), logs each interrupt's time
    // and far-calls the driver's handler, whose address was saved by value before the vector was
    // replaced.
    TouchWatch watchTouch(bool jumps) {
        DriverConfig config;  // the simulated 7210 on COM1
        config.mode = MODE_BUFFERED | MODE_STREAM | MODE_UNTOUCH;
        install(config);
        m().setIdleJumps(jumps);
        call(EnableDriver);
        call(StartTouch);
        TouchWatch w;
        FarPtr driverIrq = m().vector(0x0C), watcher(client, 0x80);
        m().registerRoutine(watcher, [&, driverIrq](Regs& r) {
            w.byteInterrupts.push_back(m().now());
            m().farCall(driverIrq, r);
        });
        m().setVector(0x0C, watcher);
        // The guest loop polls GetPoint without end and logs each point with its time.
        m().startGuest([&] {
            for (;;) {
                ++w.calls;
                if (Got g = get(); g.ax) w.got.push_back({m().now(), g});
            }
        });
        m().runFor(300 * kMillisecond);
        m().post([this] { pc->glass().touch(0.5, 0.25); });
        m().runFor(300 * kMillisecond);
        m().post([this] { pc->glass().lift(); });
        m().runFor(kSecond);
        m().stop();
        m().runFor(0);
        // The PC is reset so the guest loop and the watcher, which hold references to the local w,
        // are gone before w leaves scope.
        pc.reset();
        return w;
    }
};

TEST_F(GetPointPolling, ATouchIsReportedAsBeforeWhileTheClientSkipsAheadBetweenPackets) {
    TouchWatch jumping = watchTouch(true), creeping = watchTouch(false);
    ASSERT_GT(jumping.got.size(), 10u) << "a stream of points while the finger is down";
    EXPECT_EQ(jumping.got.back().second.dx, 1) << "and the untouch at the end";
    // The two runs must give the same points at the same instants within 3 µs.
    ASSERT_EQ(jumping.got.size(), creeping.got.size());
    for (size_t i = 0; i < jumping.got.size(); ++i) {
        EXPECT_EQ(jumping.got[i].second, creeping.got[i].second) << i;
        EXPECT_NEAR(double(jumping.got[i].first), double(creeping.got[i].first), double(3 * kMicrosecond)) << i;
    }
    ASSERT_EQ(jumping.byteInterrupts.size(), creeping.byteInterrupts.size());
    for (size_t i = 0; i < jumping.byteInterrupts.size(); ++i) {
        // Either run takes a byte at the first yield point that can take it:
        // the same instant up to a yield or two.
        EXPECT_NEAR(double(jumping.byteInterrupts[i]), double(creeping.byteInterrupts[i]), double(3 * kMicrosecond))
            << "byte " << i;
    }
    // Without jumps every idle yield costs time, so the loop makes over 100000 calls; with jumps
    // the count stays near a few per byte interrupt.
    EXPECT_GT(creeping.calls, 100000);
    EXPECT_LT(jumping.calls, 4 * long(jumping.byteInterrupts.size()) + 200) << "a few calls per byte and tick";
}

TEST_F(GetPoint, TheReceiveFifoIsDrainedAndATouchKeepsReporting) {
    DriverConfig config;  // the simulated 7210 on COM1's 16550A
    config.fifoInUse = true;
    config.mode = MODE_BUFFERED | MODE_STREAM | MODE_UNTOUCH;
    config.bufferSize = 100;
    install(config);
    call(EnableDriver);
    call(StartTouch);
    pc->glass().touch(0.5, 0.25);
    wait(200 * kMillisecond);
    pc->glass().lift();
    wait(50 * kMillisecond);
    int touches = 0, untouches = 0;
    // Reads until AX is 0, counting points and untouches apart.
    for (Got g = get(); g.ax; g = get()) (g.dx ? untouches : touches)++;
    EXPECT_GE(touches, 10) << "about one packet every 10 ms";
    EXPECT_EQ(untouches, 1);
    // The status word is 0 after the FIFO has been drained.
    EXPECT_EQ(driverInfo().u16(info::kStatus), 0);
}

TEST_F(GetPoint, ZonesOnlyDropsTouchesOutsideEveryZoneAndTheirUntouch) {
    DriverConfig config;
    config.controller = 615;
    config.mode = MODE_BUFFERED | MODE_STREAM | MODE_UNTOUCH | MODE_TRANSLATE | MODE_ZONES | MODE_ZONES_ONLY;
    config.calibration = RangeWords{0, 639, 0, 479, 0, 15};
    install(config);
    auto& line = senderOn(1);
    call(EnableDriver);
    call(StartTouch);
    FarPtr w = clientAt(0x400);
    mem().fill(w, kWindowHeaderSize + kZoneRecordSize, 0);
    RangeWords{0, 639, 0, 479, 0, 15}.write(mem(), w + kWindowRange);
    WindowRecordView(mem(), w).setZoneCount(1);
    WindowRecordView(mem(), w).zone(0).setRect({0, 99, 0, 99});
    call(SetWindowList, w.off, w.seg);

    // The only zone is 0..99 by 0..99.
    send615(line, 300, 300);  // outside: neither it nor its untouch is delivered
    EXPECT_EQ(getAll(2), (std::vector<Got>{kNothing, kNothing}));
    send615(line, 50, 50);    // inside, then sliding out: the untouch is delivered
    send615(line, 300, 50);
    std::vector<uint16_t> delivered;
    for (int i = 0; i < 3; ++i) delivered.push_back(call(::vt::vtdrvr::GetPoint).ax);
    // (50,50) is delivered, (300,50) outside the zone is dropped, and the untouch that ends that
    // touch is delivered.
    EXPECT_EQ(delivered, (std::vector<uint16_t>{1, 0, 1}));
}

TEST_F(GetPoint, RangeServicesFlushAndTranslateWithTheNewRange) {
    DriverConfig config;
    config.controller = 615;
    config.mode = MODE_BUFFERED | MODE_STREAM | MODE_TRANSLATE;
    config.calibration = RangeWords{0, 1000, 0, 1000, 0, 15};
    config.translation = RangeWords{0, 100, 0, 100, 0, 15};
    install(config);
    auto& line = senderOn(1);
    call(EnableDriver);
    call(StartTouch);
    send615(line, 500, 500);
    RangeWords{0, 2000, 2000, 0, 0, 15}.write(mem(), clientAt(0x500));
    // New calibration: X 0..2000, Y 2000..0. 500 maps to 500 of 2000, times 100, giving 25, and Y
    // gives (2000-500)/2000 times 100, giving 75.
    call(SetCalibrationRange, 0x500, client);
    EXPECT_EQ(ax(PointReady), 0) << "flushed";
    send615(line, 500, 500);
    EXPECT_EQ(get(), touch(25, 75)) << "X over 0..2000, Y reversed";
}

TEST_F(GetPoint, RangeFlagsReportThePointOutsideTheCalibration) {
    DriverConfig config;
    config.controller = 615;
    config.mode = MODE_BUFFERED | MODE_STREAM | MODE_TRANSLATE;
    config.calibration = RangeWords{100, 1000, 100, 1000, 0, 15};
    config.translation = RangeWords{0, 639, 0, 479, 0, 15};
    install(config);
    auto& line = senderOn(1);
    call(EnableDriver);
    call(StartTouch);
    // X 50 is below the calibration's 100 and clamps to 0; Y 2000 is above 1000 and clamps to 479.
    send615(line, 50, 2000);
    Got g = get();
    EXPECT_EQ(g.bx, 0) << "clamped";
    EXPECT_EQ(g.cx, 479);
    EXPECT_EQ(ax(GetRangeFlags), kXBelow | kYAbove);
    call(DisableDriver);
    EXPECT_EQ(ax(GetRangeFlags), 0) << "forgotten by DisableDriver";
}

}  // namespace
}  // namespace vt::vtdrvr
