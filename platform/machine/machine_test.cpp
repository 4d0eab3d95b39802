#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "platform/machine/machine.h"

namespace vt {
namespace {

TEST(Memory, RealModeAddressingWrapsAt1MiBAndInsideSegments) {
    Memory m;
    m.wr8(FarPtr(0xFFFF, 0x0010), 0x5A);  // FFFF:0010 is linear 0 with A20 off
    EXPECT_EQ(m.rd8(0u), 0x5A);
    m.wr16(FarPtr(0x1000, 0xFFFF), 0xBEEF);  // a word at FFFFh wraps inside the segment
    EXPECT_EQ(m.rd8(FarPtr(0x1000, 0xFFFF)), 0xEF);
    EXPECT_EQ(m.rd8(FarPtr(0x1000, 0x0000)), 0xBE);
    m.wrFar(FarPtr(0x2000, 4), FarPtr(0x1234, 0x5678));
    EXPECT_EQ(m.rd16(FarPtr(0x2000, 4)), 0x5678);  // offset word first
    EXPECT_EQ(m.rdFar(FarPtr(0x2000, 4)), FarPtr(0x1234, 0x5678));
}

TEST(Memory, RomIgnoresGuestWritesAndRecordViewsReadFieldsAtOffsets) {
    Memory m;
    m.setReadOnly(0xF0000, 0x100000, true);
    m.romWrite(0xF0000, std::vector<uint8_t>{1, 2});
    m.wr8(0xF0000, 9);
    EXPECT_EQ(m.rd8(0xF0000u), 1);
    RecordView rec(m, FarPtr(0x3000, 0x10));
    rec.set16(2, 0x8001);
    rec.setFar(4, FarPtr(0xB800, 0));
    EXPECT_EQ(rec.s16(2), -32767);
    EXPECT_EQ(m.rd16(FarPtr(0x3000, 0x16)), 0xB800);
}

TEST(Memory, WritesAreReportedAsOneSpanAPageForThePagesAsked) {
    Memory m;
    using Spans = std::vector<std::pair<uint32_t, uint32_t>>;
    auto take = [&](const Memory::PageSet& pages) {
        Spans spans;
        m.takeWritten(pages, [&](uint32_t begin, uint32_t end) { spans.emplace_back(begin, end); });
        return spans;
    };
    Memory::PageSet all;
    all.fill(~uint64_t(0));
    m.setReadOnly(0xF0000, 0x100000, true);
    m.wr8(0x12345u, 1);
    m.wr16(0x12300u, 2);
    m.write(FarPtr(0x1000, 0x0FFE), std::vector<uint8_t>{3, 4, 5});  // across a page's end
    m.romWrite(0xF0010, std::vector<uint8_t>{6});  // the machine's own set-up
    m.wr8(0xFFFFFu, 7);                             // ignored, as ROM
    EXPECT_EQ(take(all), (Spans{{0x10FFE, 0x11000}, {0x11000, 0x11001}, {0x12300, 0x12346}, {0xF0010, 0xF0011}}));
    EXPECT_EQ(take(all), Spans{}) << "taken once";

    m.wr8(0x12FFFu, 8);
    m.wr8(0x30000u, 9);
    Memory::PageSet only{};
    only[0x30 / 64] |= uint64_t(1) << (0x30 % 64);
    EXPECT_EQ(take(only), (Spans{{0x30000, 0x30001}}));
    EXPECT_EQ(take(all), Spans{}) << "the pages not asked for are forgotten too";
}

// A device's window takes block transfers as runs of consecutive
// addresses: a transfer wrapping inside its segment is two runs, one
// reaching past the window goes byte by byte.
TEST(Memory, BlockTransfersReachADeviceAsRunsOfConsecutiveAddresses) {
    struct Window : MemoryMappedDevice {
        std::vector<uint8_t> bytes = std::vector<uint8_t>(0x10000);
        std::vector<std::pair<uint32_t, size_t>> runs;
        uint8_t memRead(uint32_t a) override { return bytes[a - 0xB0000]; }
        void memWrite(uint32_t a, uint8_t v) override { bytes[a - 0xB0000] = v; }
        void memWriteRun(uint32_t a, std::span<const uint8_t> in) override {
            runs.emplace_back(a, in.size());
            MemoryMappedDevice::memWriteRun(a, in);
        }
    } window;
    Memory m;
    m.mapDevice(0xB0000, 0xC0000, &window);
    std::vector<uint8_t> data(0x20);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i + 1);
    m.fill(FarPtr(0xAFFF, 0x0008), 0x10, 0xEE);
    EXPECT_EQ(m.read(FarPtr(0xAFFF, 0x0008), 0x10), std::vector<uint8_t>(0x10, 0xEE));
    EXPECT_EQ(window.bytes[0x0007], 0xEE);
    m.write(FarPtr(0xB000, 0xFFF0), data);
    const std::vector<std::pair<uint32_t, size_t>> want = {{0xBFFF0, 0x10}, {0xB0000, 0x10}};
    EXPECT_EQ(window.runs, want);
    EXPECT_EQ(m.read(FarPtr(0xB000, 0xFFF0), 0x20), data);
    m.write(FarPtr(0xFFFF, 0x000E), std::vector<uint8_t>{1, 2, 3, 4});  // on past the top of memory
    EXPECT_EQ(m.rd8(0xFFFFFu), 2);
    EXPECT_EQ(m.rd8(0u), 3);
}

TEST(Machine, SoftwareInterruptDispatchesThroughTheTableAndChains) {
    Machine m;
    std::string trace;
    m.registerRoutine(FarPtr(0xF000, 0x100), [&](Regs& r) { trace += "old"; r.bx = 7; });
    m.setVector(0x65, FarPtr(0xF000, 0x100));
    FarPtr saved = m.vector(0x65);
    m.registerRoutine(FarPtr(0x2000, 0x10), [&](Regs& r) {
        trace += "new,";
        EXPECT_FALSE(m.interruptsEnabled());  // INT clears IF
        m.farCall(saved, r);  // chain to the previous owner
    });
    m.setVector(0x65, FarPtr(0x2000, 0x10));
    Regs r;
    m.intr(0x65, r);
    EXPECT_EQ(trace, "new,old");
    EXPECT_EQ(r.bx, 7);
    EXPECT_TRUE(m.interruptsEnabled());
}

TEST(Machine, CallsToAddressesWithoutCodeAreGuestFaults) {
    Machine m;
    Regs r;
    m.setVector(0x60, FarPtr(0x1234, 0x0002));
    try {
        m.intr(0x60, r);
        FAIL() << "no fault";
    } catch (const GuestFault& f) {
        EXPECT_NE(std::string(f.what()).find("INT 60h went to 1234:0002"), std::string::npos);
    }
    m.registerRoutine(FarPtr(0x1234, 2), [](Regs&) {});
    m.dropRoutines(0x12340, 0x12350);  // the block holding it was freed
    EXPECT_THROW(m.intr(0x60, r), GuestFault);
    EXPECT_TRUE(m.interruptsEnabled());  // IF restored after the fault
}

TEST(Pic, PriorityNestingAndEndOfInterrupt) {
    Machine m;
    std::string order;
    auto isr = [&](int irq, bool nestSti) {
        return [&, irq, nestSti](Regs&) {
            order += "<" + std::to_string(irq);
            if (nestSti) {
                m.pic().raise(1);  // a higher priority request arrives meanwhile
                m.pic().raise(5);  // a lower one too
                m.sti();           // only IRQ 1 may interrupt us now
            }
            order += ">";
            m.out8(0x20, 0x20);  // non-specific EOI
        };
    };
    m.registerRoutine(FarPtr(0xF000, 0x10), isr(3, true));
    m.registerRoutine(FarPtr(0xF000, 0x11), isr(1, false));
    m.registerRoutine(FarPtr(0xF000, 0x15), isr(5, false));
    m.setVector(0x0B, FarPtr(0xF000, 0x10));
    m.setVector(0x09, FarPtr(0xF000, 0x11));
    m.setVector(0x0D, FarPtr(0xF000, 0x15));
    m.pic().raise(3);
    m.yield();
    EXPECT_EQ(order, "<3<1>><5>");
}

TEST(Pic, MasksSpecificEoiAndTheCascadedSlave) {
    Machine m;
    int hits = 0;
    m.registerRoutine(FarPtr(0xF000, 0x20), [&](Regs&) { ++hits; });  // forgets its EOI
    m.setVector(0x73, FarPtr(0xF000, 0x20));                          // IRQ 11
    m.out8(0xA1, 0x08);                                               // mask IRQ 11
    m.pic().raise(11);
    m.yield();
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(m.in8(0xA0) & 0x08, 0x08);  // requested (IRR) all the same
    m.out8(0xA1, 0x00);
    m.yield();
    EXPECT_EQ(hits, 1);
    m.pic().lower(11);
    m.pic().raise(11);
    m.yield();
    EXPECT_EQ(hits, 1);  // still in service on both controllers: no second delivery
    m.out8(0xA0, 0x0B);  // OCW3: read ISR
    EXPECT_EQ(m.in8(0xA0), 0x08);
    m.out8(0xA0, 0x63);  // specific EOI for IR3 of the slave
    m.out8(0x20, 0x62);  // specific EOI for IR2 of the master
    m.yield();
    EXPECT_EQ(hits, 2);
}

// Channel 0 loaded with 65536 in mode 3, and a routine on IRQ 0 counting
// its interrupts.
void countTimerTicks(Machine& m, uint64_t& ticks) {
    m.registerRoutine(FarPtr(0xF000, 0x30), [&](Regs&) {
        ++ticks;
        m.out8(0x20, 0x20);
    });
    m.setVector(0x08, FarPtr(0xF000, 0x30));
    m.out8(0x43, 0x36);  // channel 0, low/high, mode 3
    m.out8(0x40, 0x00);
    m.out8(0x40, 0x00);  // 65536
}

TEST(Pit, Channel0InterruptsAt18Point2Hz) {
    Machine m;
    uint64_t ticks = 0;
    countTimerTicks(m, ticks);
    m.delay(10 * kSecond);
    EXPECT_EQ(ticks, 182u);
}

TEST(Pit, LatchedCountDecreasesAndSpeakerTonesAreRecorded) {
    Machine m;
    m.out8(0x43, 0x34);  // channel 0 mode 2
    m.out8(0x40, 0x00);
    m.out8(0x40, 0x10);  // 1000h
    m.delay(pitClocksToNanos(0x100));
    m.out8(0x43, 0x00);  // latch channel 0
    int count = m.in8(0x40) | (m.in8(0x40) << 8);
    EXPECT_LT(count, 0x1000 - 0xF0);
    EXPECT_GT(count, 0x1000 - 0x110);

    m.out8(0x43, 0xB6);  // channel 2, mode 3
    uint16_t divisor = uint16_t(kPitHz / 900);
    m.out8(0x42, uint8_t(divisor));
    m.out8(0x42, uint8_t(divisor >> 8));
    m.out8(0x61, m.in8(0x61) | 3);
    m.delay(20 * kMillisecond);
    m.out8(0x61, m.in8(0x61) & ~3);
    ASSERT_EQ(m.speaker().tones().size(), 1u);
    const Tone& t = m.speaker().tones()[0];
    EXPECT_NEAR(t.hz, 900, 1);
    EXPECT_NEAR(double(t.duration), double(20 * kMillisecond), double(50 * kMicrosecond));
}

// Virtual time in nanoseconds turned into a device's clocks and back holds
// for a year and more: the products never pass 64 bits.
TEST(VirtualTime, ConversionsHoldForYearsAndAtThe64BitEdges) {
    constexpr Nanos kYear = 365ull * 86400 * kSecond;
    constexpr Nanos kOldOverflow = UINT64_MAX / kPitHz + 1;  // where ns * 1193182 wrapped (4 h 17 min)
    EXPECT_EQ(nanosToPitClocks(kYear), 37628187552000ull);
    EXPECT_EQ(nanosToPitClocks(UINT64_MAX), 22010322987356910ull);
    for (Nanos t : {Nanos(0), kOldOverflow - 1, kOldOverflow, kYear, 100 * kYear}) {
        SCOPED_TRACE(t);
        uint64_t clocks = nanosToPitClocks(t);
        EXPECT_EQ(clocks, uint64_t(static_cast<unsigned __int128>(t) * kPitHz / kSecond));
        // Back to nanoseconds: the start of the clock that was running at t.
        Nanos back = pitClocksToNanos(clocks);
        EXPECT_LE(back, t);
        EXPECT_GT(back + 839, t);
    }
    EXPECT_EQ(scaleTime(UINT64_MAX, 3, 3), UINT64_MAX);
    EXPECT_EQ(scaleTimeRounded(5, 1, 2), 3u);
}

// The timer keeps its rate however long it has been counting from one load:
// a machine five hours on still sees 18.2 interrupts a second.
TEST(Pit, Channel0KeepsItsRateHoursAfterItWasLoaded) {
    Machine m;
    uint64_t ticks = 0;
    countTimerTicks(m, ticks);
    constexpr Nanos kFiveHours = 5 * 3600 * kSecond;
    m.delay(kFiveHours);
    EXPECT_EQ(ticks, nanosToPitClocks(kFiveHours) / 65536);
    uint64_t before = ticks;
    m.delay(10 * kSecond);
    EXPECT_EQ(ticks - before, 182u);
    m.out8(0x43, 0x00);  // latch: the count still runs down through its period
    int count = m.in8(0x40) | (m.in8(0x40) << 8);
    EXPECT_GT(count, 0);
}

// A host line whose reader thread did not get the processor while the host
// held the machine up: its bytes can only be found by the machine's own
// poll, and that poll runs before the catch-up moves virtual time past them.
TEST(Realtime, ACatchUpTakesWaitingHostInputBeforeAGuestTimeOutExpires) {
    Machine m;
    m.setClockMode(ClockMode::Realtime);
    std::atomic<bool> onTheLine{false};
    std::optional<Nanos> arrivedAt;
    int poll = m.addHostInputPoll([&] {
        if (onTheLine.exchange(false)) m.post([&] { arrivedAt = m.now(); });
    });
    Timer ticker(m.clock(), [&] { ticker.armAfter(55 * kMillisecond); });
    ticker.armAfter(55 * kMillisecond);
    constexpr Nanos kTimeOut = 110 * kMillisecond;  // two BIOS ticks
    Nanos askedAt = 0;
    bool timedOut = false, done = false;
    m.startGuest([&] {
        askedAt = m.now();
        onTheLine = true;  // the reply is there at once...
        std::this_thread::sleep_for(std::chrono::milliseconds(150));  // ...while the host holds the machine up
        while (!arrivedAt && !timedOut) {
            m.idle();
            timedOut = m.now() - askedAt >= kTimeOut;
        }
        done = true;
        for (;;) m.idle();
    });
    for (int i = 0; i < 200 && !done; ++i) m.runUntil(m.now() + 10 * kMillisecond);
    m.removeHostInputPoll(poll);
    ASSERT_TRUE(done);
    EXPECT_FALSE(timedOut);
    ASSERT_TRUE(arrivedAt);
    EXPECT_LT(*arrivedAt - askedAt, kMillisecond);
    m.stop();
    m.runUntil(m.now());
}

TEST(Machine, GuestRunsInSlicesAndHaltsAtTheTimeLimit) {
    Machine m;
    m.out8(0x43, 0x36);
    m.out8(0x40, 0);
    m.out8(0x40, 0);
    int loops = 0;
    m.startGuest([&] {
        for (;;) {
            ++loops;
            m.idle();
        }
    });
    EXPECT_TRUE(m.runUntil(1 * kSecond));
    EXPECT_GE(m.now(), 1 * kSecond);
    EXPECT_LT(m.now(), 1 * kSecond + 60 * kMillisecond);
    int seen = loops;
    EXPECT_GT(seen, 10);
    m.setTimeLimit(3 * kSecond);
    EXPECT_FALSE(m.runUntil(10 * kSecond));
    EXPECT_TRUE(m.timeLimitHit());
    EXPECT_EQ(m.guestEndMessage(), "time limit reached");
}

TEST(Machine, PostedWorkRunsOnTheGuestSideAtTheNextYield) {
    Machine m;
    std::vector<int> seen;
    int value = 0;
    m.startGuest([&] {
        for (int i = 0; i < 3; ++i) {
            m.delay(kMillisecond);
            seen.push_back(value);
        }
    });
    m.runFor(500 * kMicrosecond);
    m.post([&] { value = 42; });
    while (m.runFor(kMillisecond)) {}
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 42);
    EXPECT_TRUE(m.guestFinished());
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// In realtime a guest waiting for its next event lets the observers on the
// way (the mixer feeding the host's sound device) run at their own time,
// not in a burst when the guest's event comes.
// While the guest waits for a far event, an observer due on the way runs
// at its own wall-clock time, not when the machine wakes for the event: it
// posts the guest its end, and the wall clock then stands far before the
// event.
TEST(Machine, RealtimeObserversRunOnTimeWhileTheGuestWaits) {
    using Clock = std::chrono::steady_clock;
    Machine m;
    m.setClockMode(ClockMode::Realtime);
    std::optional<Clock::time_point> observed;
    bool event = false, done = false;
    Timer observer(
        m.clock(),
        [&] {
            observed = Clock::now();
            m.post([&] { done = true; });
        },
        EventKind::Observer);
    observer.arm(50 * kMillisecond);
    m.clock().at(60 * kSecond, [&] { event = true; });
    m.startGuest([&] {
        while (!event && !done) m.idle();
    });
    m.runFor(120 * kSecond);
    ASSERT_TRUE(observed);
    EXPECT_FALSE(event);
    EXPECT_LT(*observed, m.wallTimeOf(30 * kSecond)) << "the observer waited for the guest's event";
}

TEST(Machine, RealtimeSleepWakesForPostedWork) {
    Machine m;
    m.setClockMode(ClockMode::Realtime);
    bool seen = false;
    Nanos seenAt = 0;
    m.startGuest([&] {
        while (!seen) m.idle();  // no device events: sleeps towards the slice end
        seenAt = m.now();
    });
    std::thread poster([&] { m.post([&] { seen = true; }); });
    // A 5-second slice: posted work must end the sleep long before that,
    // and virtual time must not jump to the slice end.
    m.runFor(5 * kSecond);
    poster.join();
    EXPECT_TRUE(seen);
    EXPECT_LT(seenAt, 2 * kSecond);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(Machine, InterruptRaisedBetweenSlicesIsDeliveredBeforeTimeJumps) {
    Machine m;
    Nanos handledAt = 0;
    m.registerRoutine(FarPtr(0xF000, 0x40), [&](Regs&) {
        handledAt = m.now();
        m.pic().lower(5);
        m.out8(0x20, 0x20);
    });
    m.setVector(0x0D, FarPtr(0xF000, 0x40));
    m.startGuest([&] { m.delay(kSecond); });  // nothing else is scheduled
    m.runFor(10 * kMillisecond);
    m.pic().raise(5);  // a device reacting to host input, outside any clock event
    m.runFor(2 * kSecond);
    EXPECT_GE(handledAt, 10 * kMillisecond);
    EXPECT_LT(handledAt, 11 * kMillisecond);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Empty polls: a "poll" service (INT 61h) that finds nothing, a device event
// 50 ms ahead, and what may or may not stand between two polls.
struct PollingMachine {
    Machine m;
    static constexpr FarPtr kPoll{0xF000, 0x50}, kOther{0xF000, 0x52}, kIrq5{0xF000, 0x54};
    static constexpr Nanos kEventAt = 50 * kMillisecond;
    bool eventRan = false;

    PollingMachine() {
        m.registerRoutine(kPoll, [this](Regs&) { m.idlePoll(); });
        m.registerRoutine(kOther, [](Regs&) {});
        m.registerRoutine(kIrq5, [this](Regs&) {
            m.pic().lower(5);
            m.out8(0x20, 0x20);
        });
        m.setVector(0x61, kPoll);
        m.setVector(0x62, kOther);
        m.setVector(0x0D, kIrq5);
        m.clock().at(kEventAt, [this] { eventRan = true; });
    }
    void poll() {
        Regs r;
        m.intr(0x61, r);
    }
};

TEST(IdlePolls, TheSecondEmptyPollInARowJumpsToTheNextDeviceEvent) {
    PollingMachine p;
    p.poll();
    EXPECT_LT(p.m.now(), 10 * kMicrosecond) << "one empty poll costs a yield";
    p.poll();
    EXPECT_EQ(p.m.now(), PollingMachine::kEventAt);
    EXPECT_TRUE(p.eventRan);
    Nanos after = p.m.now();
    p.poll();
    EXPECT_LT(p.m.now() - after, 10 * kMicrosecond)
        << "no event left, no time limit, no guest slice: nowhere to jump to";
    p.m.setTimeLimit(after + kSecond);
    try {
        p.poll();
        FAIL() << "a poll that can only wait for the time limit runs into it";
    } catch (const MachineHalt& h) {
        EXPECT_EQ(h.reason, MachineHalt::Reason::TimeLimit);
    }
    EXPECT_EQ(p.m.now(), after + kSecond);
}

TEST(IdlePolls, OnlyWhatCouldChangeTheNextPollStopsTheJump) {
    struct Case {
        const char* between;
        std::function<void(PollingMachine&)> act;
        bool jumps;
    };
    const Case cases[] = {
        {"nothing", [](PollingMachine&) {}, true},
        {"a yield", [](PollingMachine& p) { p.m.yield(); }, true},
        {"CLI and STI", [](PollingMachine& p) { p.m.cli(); p.m.sti(); }, true},
        {"a memory write", [](PollingMachine& p) { p.m.mem().wr8(FarPtr(0x3000, 0), 1); }, true},
        {"a port read", [](PollingMachine& p) { (void)p.m.in8(0x21); }, false},
        {"a port write", [](PollingMachine& p) { p.m.out8(0x80, 0); }, false},
        {"another software interrupt", [](PollingMachine& p) { Regs r; p.m.intr(0x62, r); }, false},
        {"a far call", [](PollingMachine& p) { Regs r; p.m.farCall(PollingMachine::kOther, r); }, false},
        {"a delivered interrupt", [](PollingMachine& p) { p.m.pic().raise(5); p.m.yield(); }, false},
        {"host work", [](PollingMachine& p) { p.m.post([] {}); p.m.yield(); }, false},
        {"a delay", [](PollingMachine& p) { p.m.delay(kMicrosecond); }, false},
        {"a poll inside a hardware interrupt",
         [](PollingMachine& p) {
             p.m.registerRoutine(PollingMachine::kIrq5, [&p](Regs&) {
                 p.m.idlePoll();
                 p.m.pic().lower(5);
                 p.m.out8(0x20, 0x20);
             });
             p.m.pic().raise(5);
             p.m.yield();
         },
         false},
    };
    for (const Case& c : cases) {
        PollingMachine p;
        p.poll();
        c.act(p);
        p.poll();
        EXPECT_EQ(p.eventRan, c.jumps) << c.between;
        p.poll();
        EXPECT_TRUE(p.eventRan) << c.between << ": the streak starts again after it";
    }
}

// A DOS-style key check calls the BIOS key check inside it: one pass, one
// empty poll; a service that polls but also touches a port is no empty poll.
TEST(IdlePolls, NestedCallsMakeOnePassThatIsEmptyOnlyWhenNothingElseHappened) {
    PollingMachine p;
    p.m.registerRoutine(FarPtr(0xF000, 0x60), [&](Regs& r) { p.m.intr(0x61, r); });
    p.m.setVector(0x21, FarPtr(0xF000, 0x60));
    Regs r;
    p.m.intr(0x21, r);
    EXPECT_FALSE(p.eventRan);
    p.m.intr(0x21, r);
    EXPECT_TRUE(p.eventRan) << "the second outer call jumps";

    PollingMachine q;
    q.m.registerRoutine(FarPtr(0xF000, 0x60), [&](Regs& r2) {
        q.m.intr(0x61, r2);
        q.m.out8(0x80, 0);
    });
    q.m.setVector(0x21, FarPtr(0xF000, 0x60));
    for (int i = 0; i < 5; ++i) q.m.intr(0x21, r);
    EXPECT_FALSE(q.eventRan);
    q.m.idlePoll();  // the program reads the tick itself: a pass of its own
    q.m.idlePoll();
    EXPECT_TRUE(q.eventRan);
}

// A loop that asks for a point, then for a key, then delays: two empty polls
// in a row, but of different calls, so the round has not come back to its
// start and nothing jumps. Each turn takes its delay and a few yields, as on
// a PC, not the delay and the rest of a timer tick. A loop of the two polls
// alone still jumps once it comes round to the first again.
TEST(IdlePolls, AJumpWaitsForTheRoundToComeBackToItsFirstPoll) {
    PollingMachine p;
    p.m.registerRoutine(PollingMachine::kOther, [&](Regs&) { p.m.idlePoll(); });
    auto key = [&] {
        Regs r;
        p.m.intr(0x62, r);
    };
    for (int turn = 1; turn <= 3; ++turn) {
        p.poll();
        key();
        p.m.delay(10 * kMillisecond);
        EXPECT_NEAR(double(p.m.now()), double(turn * 10 * kMillisecond), double(20 * kMicrosecond)) << turn;
    }
    EXPECT_FALSE(p.eventRan);
    p.poll();
    key();
    EXPECT_FALSE(p.eventRan);
    p.poll();
    EXPECT_EQ(p.m.now(), PollingMachine::kEventAt);
}

// The audio mixer's block event is an observer: a jump goes past it to the
// device event, as it would without it, and it still runs on the way.
TEST(IdlePolls, AJumpPassesOverObservers) {
    PollingMachine p;
    int blocks = 0;
    Timer* self = nullptr;
    Timer block(
        p.m.clock(),
        [&] {
            ++blocks;
            self->armAfter(5 * kMillisecond);
        },
        EventKind::Observer);
    self = &block;
    block.armAfter(5 * kMillisecond);
    p.poll();
    p.poll();
    EXPECT_EQ(p.m.now(), PollingMachine::kEventAt);
    EXPECT_EQ(blocks, 10);
}

// A loop that took a point (GetPoint found one), then checked for a key and
// read the tick: it has not asked for the next point yet, which may be the
// touch's end after the driver's wait, so nothing jumps until GetPoint
// comes back empty. A program that no longer asks jumps again once a device
// event has run.
TEST(IdlePolls, AfterAPollFoundSomethingNothingJumpsUntilItComesBackEmpty) {
    PollingMachine p;
    constexpr FarPtr kGetPoint{0xF000, 0x58};
    bool found = true;
    p.m.registerRoutine(kGetPoint, [&](Regs&) {
        if (found)
            p.m.pollFound();
        else
            p.m.idlePoll();
    });
    p.m.setVector(0x65, kGetPoint);
    auto getPoint = [&] {
        Regs r;
        r.ax = 8;
        p.m.intr(0x65, r);
    };
    getPoint();
    p.poll();
    p.m.idlePoll();
    p.poll();
    EXPECT_FALSE(p.eventRan) << "GetPoint has not been asked again";
    found = false;
    getPoint();
    EXPECT_TRUE(p.eventRan) << "the whole loop found nothing";

    found = true;
    getPoint();
    const Nanos start = p.m.now();
    bool soonRan = false, laterRan = false;
    p.m.clock().at(start + kMillisecond, [&] { soonRan = true; });
    p.m.clock().at(start + kSecond, [&] { laterRan = true; });
    int passes = 0;
    while (!laterRan && passes < 100000) {
        p.poll();
        p.m.idlePoll();
        ++passes;
    }
    EXPECT_TRUE(soonRan && laterRan);
    EXPECT_GT(passes, 100) << "polled its way to the first device event";
    EXPECT_LT(passes, 1500) << "then jumped";
}

// On the guest thread a program that only polls reaches each slice end and
// the time limit in a few passes, however far away they are.
TEST(IdlePolls, AGuestThatOnlyPollsRunsToTheSliceEndAndTheTimeLimitInAFewPasses) {
    PollingMachine p;
    long passes = 0;
    p.m.startGuest([&] {
        for (;;) {
            p.poll();
            ++passes;
        }
    });
    EXPECT_TRUE(p.m.runUntil(10 * kSecond));
    EXPECT_EQ(p.m.now(), 10 * kSecond);
    EXPECT_TRUE(p.eventRan);
    EXPECT_LT(passes, 10);
    p.m.setTimeLimit(3600 * kSecond);
    EXPECT_FALSE(p.m.runUntil(7200 * kSecond));
    EXPECT_TRUE(p.m.timeLimitHit());
    EXPECT_EQ(p.m.now(), 3600 * kSecond);
    EXPECT_LT(passes, 20);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The flags test programs use to tell processors apart: bits 12-15 written
// clear and read back.
TEST(Machine, FlagsKeepTheHighBitsAsTheProcessorDoes) {
    struct Case {
        int cpu;
        uint16_t written, read;
    };
    const Case cases[] = {
        {86, 0x0000, 0xF002}, {186, 0x0FD5, 0xFFD7},  // always set before the 80286
        {286, 0x7000, 0x0002}, {286, 0xF0D5, 0x00D7},  // always clear in real mode
        {386, 0x7000, 0x7002}, {486, 0xF000, 0x7002},  // IOPL and NT as written, bit 15 clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpu);
        Machine m;
        m.setProcessor(c.cpu);
        EXPECT_EQ(m.flagsRoundTrip(c.written), c.read);
    }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A host that sleeps for the machine: the guest hands back instead of
// sleeping towards its next event, loses no virtual time by it, takes work
// posted meanwhile at once and keeps a slice end the host moves earlier.
TEST(Machine, AnAwakeSliceHandsBackWhenTheGuestWouldSleep) {
    Machine m;
    m.setClockMode(ClockMode::Realtime);
    std::vector<Nanos> fired;
    Timer later(m.clock(), [&] { fired.push_back(m.now()); });
    later.arm(m.now() + 10 * kSecond);
    bool posted = false;
    Nanos postedAt = 0;
    m.startGuest([&] {
        for (;;) {
            if (posted && !postedAt) postedAt = m.now();
            m.idle();
        }
    });
    // Handed back at once: had the guest slept itself towards the timer,
    // the timer would have fired.
    ASSERT_EQ(m.runAwakeUntil(m.now() + 20 * kSecond), Machine::SliceEnd::Asleep);
    EXPECT_LT(m.now(), kSecond);
    EXPECT_TRUE(fired.empty()) << "the guest slept itself";
    EXPECT_EQ(m.sleepingUntil(), m.wallTimeOf(10 * kSecond));

    m.post([&] { posted = true; });
    EXPECT_EQ(m.runAwakeUntil(m.now() + 20 * kSecond), Machine::SliceEnd::Asleep);
    EXPECT_TRUE(posted);
    EXPECT_LT(postedAt, kSecond);

    // A slice end a few milliseconds on is reached on the wall clock and
    // kept, although the guest was asleep towards the timer.
    Nanos end = m.wallNow() + 5 * kMillisecond;
    Machine::SliceEnd how;
    while ((how = m.runAwakeUntil(end)) == Machine::SliceEnd::Asleep)
        std::this_thread::sleep_until(std::min(m.sleepingUntil(), m.wallTimeOf(end)));
    EXPECT_EQ(how, Machine::SliceEnd::Reached);
    EXPECT_GE(m.now(), end);
    EXPECT_LT(m.now(), end + kMillisecond);
    EXPECT_TRUE(fired.empty());
    m.stop();
    m.runUntil(m.now());
}

// Observers every 5 ms (the mixer's blocks) while the guest waits: the
// host sleeping for the machine is woken once an observer is
// kObserverLateness late, and then every one due has run; each runs at its
// own virtual time, and none before the wall clock reached it.
TEST(Machine, ObserversDueCloseTogetherShareAWakeUp) {
    Machine m;
    m.setClockMode(ClockMode::Realtime);
    constexpr Nanos kEvery = 5 * kMillisecond;
    std::vector<Nanos> ran;
    bool early = false;
    Timer observer(
        m.clock(),
        [&] {
            ran.push_back(m.now());
            early = early || std::chrono::steady_clock::now() < m.wallTimeOf(m.now());
            observer.armAfter(kEvery);
        },
        EventKind::Observer);
    observer.arm(kEvery);
    m.startGuest([&] {
        for (;;) m.idle();
    });
    const Nanos end = 200 * kMillisecond;
    int wakes = 0;
    Machine::SliceEnd how;
    while ((how = m.runAwakeUntil(end)) == Machine::SliceEnd::Asleep) {
        ++wakes;
        EXPECT_GE(m.sleepingUntil(), m.wallTimeOf(ran.empty() ? kEvery : ran.back() + kEvery) +
                                         std::chrono::nanoseconds(Machine::kObserverLateness))
            << "woken before an observer was late";
        std::this_thread::sleep_until(std::min(m.sleepingUntil(), m.wallTimeOf(end)));
    }
    EXPECT_EQ(how, Machine::SliceEnd::Reached);
    EXPECT_LE(wakes, int(end / Machine::kObserverLateness) + 1);
    ASSERT_EQ(ran.size(), size_t(end / kEvery));
    for (size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], Nanos(i + 1) * kEvery);
    EXPECT_FALSE(early) << "an observer ran before its time on the wall clock";
    m.stop();
    m.runUntil(m.now());
}

}  // namespace
}  // namespace vt
