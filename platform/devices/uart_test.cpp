/*
 * Drives the Uart model through a Machine's port bus the way PC software would. A TestFarSide on
 * the other end of the line logs what arrives and what changes, and injects bytes, breaks and
 * modem lines on demand. The fixture fits a fresh Uart at COM1's address and line, and program
 * sets divisor and format in the order DLAB needs. Time moves only through m.delay, so frame
 * timings, FIFO levels, overruns and time-outs are checked to the nanosecond.
 */
#include "platform/devices/uart.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/machine.h"

namespace vt {
namespace {

using namespace uart;

constexpr uint16_t kBase = 0x3F8;
constexpr int kIrq = 4;

// A far side that records what the PC sends and what it changes, and sends
// on demand.
class TestFarSide : public SerialDevice {
public:
    // Each arrival keeps the format in force and the clock time it landed, so a test can measure
    // one frame from the write to the delivery.
    struct Arrival {
        uint8_t byte;
        LineFormat format;
        Nanos at;
    };
    std::vector<Arrival> received;
    std::vector<ModemControl> controls;
    std::vector<LineFormat> formats;
    std::vector<bool> breaks;

    void receive(uint8_t byte, const LineFormat& f) override { received.push_back({byte, f, port().clock().now()}); }
    void modemControlChanged(const ModemControl& c) override { controls.push_back(c); }
    void formatChanged(const LineFormat& f) override { formats.push_back(f); }
    void breakChanged(bool on) override { breaks.push_back(on); }
    SerialPort& port() { return *port_; }
};

struct UartTest : ::testing::Test {
    Machine m;
    std::unique_ptr<Uart> uart;
    TestFarSide* far = nullptr;

    UartTest() { fit(UartModel::Uart16550A); }
    // The old Uart is destroyed before the new one is built, so it releases the ports and IRQ line
    // that the new one claims at the same address. The static_cast holds because attach returns
    // the device just handed to it.
    void fit(UartModel model) {
        uart.reset();
        uart = std::make_unique<Uart>(m, kBase, kIrq, model);
        far = static_cast<TestFarSide*>(&uart->attach(std::make_unique<TestFarSide>()));
    }

    uint8_t rd(int reg) { return m.ports().in8(uint16_t(kBase + reg)); }
    void wr(int reg, uint8_t v) { m.ports().out8(uint16_t(kBase + reg), v); }
    // The kit's port preparation: divisor, then the line control value.
    void program(uint16_t divisor, uint8_t lcr) {
        wr(kLcr, kLcrDlab);
        wr(kIer, uint8_t(divisor >> 8));
        wr(kRbrThr, uint8_t(divisor));
        wr(kLcr, lcr);
    }
    bool picLine() { return m.pic().master.line(kIrq); }
    // Time for one character in the current format, used to wait for whole frames.
    Nanos frame() { return uart->format().byteTime(); }
};

// ---- Rate and framing ------------------------------------------------------

TEST_F(UartTest, DivisorAndLineControlGiveTheFormatAndTheTimeOnTheLine) {
    // The expected rates are 115200 divided by the divisor, e.g. 0x0180 = 384 gives 300. A frame
    // counts start, data, parity and stop bits: LCR 0x1E (7 data, parity on, even, 2 stop) gives
    // 11 bits, and 11/300 s = 36666666 ns.
    struct Case {
        uint16_t divisor;
        uint8_t lcr;
        LineFormat format;
        Nanos byteTime;
    } cases[] = {
        {0x000C, 0x03, {9600, 8, 'N', 1}, 1041666},      // 10 bits at 9600: 1.04 ms
        {0x0180, 0x1E, {300, 7, 'E', 2}, 36666666},      // 11 bits at 300
        {0x0001, 0x0B, {115200, 8, 'O', 1}, 95486},
        {0x0060, 0x2B, {1200, 8, 'M', 1}, 9166666},      // stick parity, EPS clear: mark
        {0x0060, 0x3A, {1200, 7, 'S', 1}, 8333333},      // stick parity, EPS set: space
        {0x0417, 0x04, {110, 5, 'N', 2}, 72727272},      // 1.5 stop bits counted as 2
    };
    for (auto& c : cases) {
        program(c.divisor, c.lcr);
        EXPECT_EQ(uart->format(), c.format) << "LCR " << int(c.lcr);
        EXPECT_EQ(far->formats.back(), c.format) << "the far side hears of the change";

        Nanos sent = m.now();
        wr(kRbrThr, 0x55);
        // Waiting 1 µs short of the frame and then 1 µs past it pins the arrival to exactly sent +
        // byteTime.
        m.delay(c.byteTime - 1000);
        EXPECT_TRUE(far->received.empty()) << "a character takes a whole frame";
        m.delay(2000);
        ASSERT_EQ(far->received.size(), 1u);
        EXPECT_EQ(far->received[0].at - sent, c.byteTime);
        // Only the low dataBits bits travel, so with 5 data bits 0x55 arrives as 0x15.
        EXPECT_EQ(far->received[0].byte, 0x55 & ((1 << c.format.dataBits) - 1));
        far->received.clear();
    }
}

TEST_F(UartTest, DivisorLatchReadsBackAndFormatIsReportedOnlyWhenItChanges) {
    program(0x0417, 0x03);
    wr(kLcr, 0x83);
    // Setting DLAB again with 0x83 makes offsets 0 and 1 read back the latch: 0x17 low, 0x04 high.
    EXPECT_EQ(rd(kRbrThr), 0x17);
    EXPECT_EQ(rd(kIer), 0x04);
    wr(kLcr, 0x03);
    size_t reports = far->formats.size();
    // Reprogramming the same divisor and format sends no report, while changing both in one
    // program call sends exactly one.
    program(0x0417, 0x03);
    EXPECT_EQ(far->formats.size(), reports);
    program(0x000C, 0x1B);
    ASSERT_EQ(far->formats.size(), reports + 1) << "one report for the whole sequence";
    EXPECT_EQ(far->formats.back(), (LineFormat{9600, 8, 'E', 1}));
}

TEST_F(UartTest, WithoutADivisorNothingMoves) {
    // No divisor has been written, so the UART has no rate. The written byte stays in the
    // transmitter, and the far side's byte is never sampled.
    wr(kLcr, 0x03);
    wr(kRbrThr, 0x41);
    far->port().transmit(0x42);
    m.delay(10 * kSecond);
    EXPECT_TRUE(far->received.empty());
    EXPECT_EQ(rd(kLsr) & (kLsrDataReady | kLsrTemt), 0) << "the character waits in the transmitter";

    program(0x000C, 0x03);  // the clock starts: the waiting character goes out
    m.delay(2 * kMillisecond);
    ASSERT_EQ(far->received.size(), 1u);
    EXPECT_EQ(far->received[0].byte, 0x41);
    EXPECT_EQ(rd(kLsr) & kLsrDataReady, 0) << "what arrived without a clock was never sampled";
}

TEST_F(UartTest, NinetySixHundredBaudDeliversAboutNineHundredSixtyBytesASecond) {
    program(0x000C, 0x03);
    // 2000 bytes are queued at the far side, more than one second can carry.
    for (int i = 0; i < 2000; ++i) far->port().transmit(uint8_t(i));
    int got = 0;
    // Polling every 100 µs, well inside the 1041666 ns frame, reads each byte before the next
    // lands, so nothing overruns. 960 frames take 999999360 ns and the 961st would end after the
    // second, so exactly 960 arrive.
    for (Nanos end = m.now() + kSecond; m.now() < end;) {
        m.delay(100 * kMicrosecond);
        if (rd(kLsr) & kLsrDataReady) {
            EXPECT_EQ(rd(kRbrThr), uint8_t(got));
            ++got;
        }
    }
    EXPECT_EQ(got, 960);
    EXPECT_EQ(rd(kLsr) & kLsrOverrun, 0);
}

TEST_F(UartTest, BreakControlIsReportedToTheFarSide) {
    program(0x000C, 0x03);
    // LCR bit 6 turns break on. Writing it twice yields one report, so only changes reach the far
    // side.
    wr(kLcr, 0x43);
    wr(kLcr, 0x43);
    wr(kLcr, 0x03);
    EXPECT_EQ(far->breaks, (std::vector<bool>{true, false}));
}

// ---- FIFO detection ------------------------------------------------------

TEST_F(UartTest, OnlyA16550AReportsItsFifosInIirAfterC7h) {
    struct Case {
        UartModel model;
        uint8_t fifoBits;
    } cases[] = {{UartModel::Uart16550A, 0xC0}, {UartModel::Uart16450, 0x00}, {UartModel::Uart8250, 0x00}};
    for (auto& c : cases) {
        // IIR reads kIirNone before and after. Only a 16550A sets bits 7-6 after FCR 0xC7, and
        // writing 0 turns them off again.
        fit(c.model);
        EXPECT_EQ(rd(kIirFcr), kIirNone);
        wr(kIirFcr, 0xC7);
        EXPECT_EQ(rd(kIirFcr), kIirNone | c.fifoBits) << int(c.model);
        wr(kIirFcr, 0x00);
        EXPECT_EQ(rd(kIirFcr), kIirNone);
    }
}

TEST_F(UartTest, ScratchRegisterIsMissingOnlyOnThe8250) {
    for (auto model : {UartModel::Uart16550A, UartModel::Uart16450}) {
        fit(model);
        wr(kScr, 0x5A);
        EXPECT_EQ(rd(kScr), 0x5A);
    }
    fit(UartModel::Uart8250);
    wr(kScr, 0x5A);
    // With no scratch register, the read returns 0xFF.
    EXPECT_EQ(rd(kScr), 0xFF);
}

// ---- Receiver: errors and overrun --------------------------------------

TEST_F(UartTest, ForcedErrorsAndBreakShowInLineStatusWithTheirCharacter) {
    program(0x000C, 0x03);
    struct Case {
        uint8_t byte, forced;
        bool isBreak;
        uint8_t data, lsr;
    } cases[] = {
        {0x31, 0, false, 0x31, 0},
        {0x32, line_error::kParity, false, 0x32, kLsrParity},
        {0x33, line_error::kFraming, false, 0x33, kLsrFraming},
        {0x34, line_error::kParity | line_error::kFraming, false, 0x34, kLsrParity | kLsrFraming},
        {0, 0, true, 0x00, kLsrBreak},
    };
    for (auto& c : cases) {
        // 10 ms covers the 5 ms break or one 9600-baud frame of about 1.04 ms.
        if (c.isBreak) far->port().sendBreak(5 * kMillisecond);
        else far->port().transmit(c.byte, c.forced);
        m.delay(10 * kMillisecond);
        uint8_t lsr = rd(kLsr);
        EXPECT_EQ(lsr & (kLsrErrors | kLsrDataReady), c.lsr | kLsrDataReady) << int(c.byte);
        // Reading RBR clears DR as well, so the next LSR read checks both.
        EXPECT_EQ(rd(kRbrThr), c.data);
        EXPECT_EQ(rd(kLsr) & (kLsrErrors | kLsrDataReady), 0) << "reading LSR cleared the error bits";
    }
}

TEST_F(UartTest, OverrunAfterTheSecondUnreadByteOrAfterSixteenWithTheFifo) {
    struct Case {
        uint8_t fcr;
        int held;
    } cases[] = {{0x00, 1}, {0xC7, 16}};
    for (auto& c : cases) {
        fit(UartModel::Uart16550A);
        program(0x000C, 0x03);
        wr(kIirFcr, c.fcr);
        for (int i = 0; i < c.held; ++i) far->port().transmit(uint8_t(0x40 + i));
        m.delay(Nanos(c.held) * frame() + 1000);
        EXPECT_EQ(rd(kLsr) & kLsrOverrun, 0) << "full, nothing lost yet";

        // One more byte arrives with nowhere to go. It sets OE and is dropped, while the held
        // bytes stay.
        far->port().transmit(0x7E);
        m.delay(frame());
        EXPECT_EQ(rd(kLsr) & kLsrOverrun, kLsrOverrun);
        EXPECT_EQ(rd(kLsr) & kLsrOverrun, 0) << "OE clears when LSR is read";
        for (int i = 0; i < c.held; ++i) EXPECT_EQ(rd(kRbrThr), 0x40 + i) << "the held bytes survive";
        EXPECT_EQ(rd(kLsr) & kLsrDataReady, 0) << "the late byte was lost";
    }
}

TEST_F(UartTest, FifoShowsEachCharactersErrorsWhenItIsNextAndBit7WhileAnyWait) {
    program(0x000C, 0x03);
    // All three bytes sit in the FIFO at once. LSR bit 7 stays set while any waiting byte carries
    // an error, but parity shows only once 0x02 is at the front.
    wr(kIirFcr, 0xC7);
    far->port().transmit(0x01);
    far->port().transmit(0x02, line_error::kParity);
    far->port().transmit(0x03);
    m.delay(4 * frame());
    EXPECT_EQ(rd(kLsr), kLsrErrorInFifo | kLsrDataReady | kLsrThre | kLsrTemt);
    EXPECT_EQ(rd(kRbrThr), 0x01);
    // Reading this LSR clears the parity bit. Once 0x02, the last byte with an error, has been
    // read, bit 7 drops too.
    EXPECT_EQ(rd(kLsr) & (kLsrErrors | kLsrErrorInFifo), kLsrParity | kLsrErrorInFifo);
    EXPECT_EQ(rd(kRbrThr), 0x02);
    EXPECT_EQ(rd(kLsr) & (kLsrErrors | kLsrErrorInFifo), 0);
    EXPECT_EQ(rd(kRbrThr), 0x03);
}

// ---- Transmitter ---------------------------------------------------------

TEST_F(UartTest, TransmitterStatusAndTheTransmitFifo) {
    // Divisor 1 runs at 115200, so frames are short.
    program(0x0001, 0x03);
    EXPECT_EQ(rd(kLsr), kLsrThre | kLsrTemt);
    wr(kRbrThr, 1);
    EXPECT_EQ(rd(kLsr), kLsrThre) << "moved on to the shift register";
    wr(kRbrThr, 2);
    // With the shifter busy, the second byte fills THR, which clears THRE as well as TEMT.
    EXPECT_EQ(rd(kLsr), 0);
    m.delay(2 * frame());
    EXPECT_EQ(rd(kLsr), kLsrThre | kLsrTemt);

    // FCR 0x07 enables and clears both FIFOs. Of 20 quick writes, one goes straight to the
    // shifter, 16 fill the FIFO and the last 3 are dropped. That makes 19 arrivals with the
    // earlier 2, the last being 0x20.
    wr(kIirFcr, 0x07);
    for (int i = 0; i < 20; ++i) wr(kRbrThr, uint8_t(0x10 + i));  // 1 shifting + 16 queued, 3 dropped
    m.delay(20 * frame());
    ASSERT_EQ(far->received.size(), 2u + 17u);
    EXPECT_EQ(far->received.back().byte, 0x10 + 16);
}

// ---- Modem lines ---------------------------------------------------------

TEST_F(UartTest, ModemStatusFollowsTheFarSideWithDeltaBitsClearedOnRead) {
    EXPECT_EQ(rd(kMsr), 0) << "nothing attached: every input low";
    // Each step's first MSR read shows the lines and the deltas since the previous read; the
    // second shows only the line bits in 0xF0. Step four drops CTS (delta CTS) and RI (trailing
    // edge), while step three's rising RI sets no flag.
    struct Step {
        ModemStatus lines;
        uint8_t msr;
    } steps[] = {
        {{true, false, false, false}, kMsrCts | kMsrDeltaCts},
        {{true, true, false, false}, kMsrCts | kMsrDsr | kMsrDeltaDsr},
        {{true, true, true, true}, kMsrCts | kMsrDsr | kMsrRi | kMsrDcd | kMsrDeltaDcd},  // RI rising: no TERI
        {{false, true, false, true}, kMsrDsr | kMsrDcd | kMsrDeltaCts | kMsrTrailingEdgeRi},
    };
    for (auto& s : steps) {
        far->port().setModemStatus(s.lines);
        EXPECT_EQ(rd(kMsr), s.msr);
        EXPECT_EQ(rd(kMsr), s.msr & 0xF0);
    }
}

TEST_F(UartTest, ModemControlReachesTheFarSideAndLoopbackTurnsItBackInside) {
    program(0x000C, 0x03);
    far->port().setModemStatus({true, true, false, false});
    // Reading MSR clears the deltas left by setting the far side's lines, so later expectations
    // see only the changes the test makes.
    rd(kMsr);
    wr(kMcr, kMcrDtr | kMcrRts | kMcrOut2);
    ASSERT_FALSE(far->controls.empty());
    // DTR, RTS and OUT2 show in the first, second and fourth fields, and OUT1 stays false.
    EXPECT_EQ(far->controls.back(), (ModemControl{true, true, false, true, false}));

    // Loopback: DTR->DSR, RTS->CTS, OUT1->RI, OUT2->DCD; the pins go inactive.
    wr(kMcr, kMcrLoopback | kMcrDtr | kMcrOut1);
    EXPECT_EQ(far->controls.back(), (ModemControl{false, false, false, false, true}));
    // In loopback DSR follows DTR and RI follows OUT1. CTS falls from the far side's high to RTS's
    // low and sets delta CTS. DSR stays high, and RI rises without TERI.
    EXPECT_EQ(rd(kMsr), kMsrDsr | kMsrRi | kMsrDeltaCts);
    wr(kMcr, kMcrLoopback | kMcrRts | kMcrOut2);
    // RTS|OUT2 raises CTS and DCD and drops DSR and RI. Each change sets its delta, and the
    // falling RI sets TERI.
    EXPECT_EQ(rd(kMsr), kMsrCts | kMsrDcd | kMsrDeltaCts | kMsrDeltaDsr | kMsrTrailingEdgeRi | kMsrDeltaDcd);

    // The transmitter talks to the receiver; the far side hears nothing and
    // what it sends is not heard.
    wr(kRbrThr, 0xA5);
    far->port().transmit(0x11);
    m.delay(3 * frame());
    EXPECT_TRUE(far->received.empty());
    // Only the looped 0xA5 reached RBR; the far side's 0x11 was not received.
    EXPECT_EQ(rd(kRbrThr), 0xA5);
    EXPECT_EQ(rd(kLsr) & kLsrDataReady, 0);

    wr(kMcr, kMcrDtr);
    // Leaving loopback brings back the far side's high CTS and DSR. DSR rises and DCD falls, so
    // both deltas show, while CTS is unchanged.
    EXPECT_EQ(rd(kMsr), kMsrCts | kMsrDsr | kMsrDeltaDsr | kMsrDeltaDcd) << "the far side's lines again";
}

// ---- Interrupts ----------------------------------------------------------

TEST_F(UartTest, InterruptIdentificationFollowsThePriorities) {
    // Bits for the sources a case makes pending. The expected IIR names the highest one: line
    // status, then received data, then THR empty, then modem status.
    enum Source { LineStatus = 1, Data = 2, ThrEmpty = 4, Modem = 8 };
    struct Case {
        int pending;
        uint8_t iir;
    } cases[] = {
        {0, kIirNone},
        {Modem, kIirModemStatus},
        {ThrEmpty | Modem, kIirThre},
        {Data | ThrEmpty | Modem, kIirReceivedData},
        {LineStatus | Data | ThrEmpty | Modem, kIirLineStatus},
        {LineStatus | Modem, kIirLineStatus},
        {Data | Modem, kIirReceivedData},
    };
    for (auto& c : cases) {
        // A 16450 has no FIFO, and each case starts from a fresh card with no leftover state.
        fit(UartModel::Uart16450);
        program(0x000C, 0x03);
        wr(kIer, 0x0F);
        rd(kIirFcr);  // acknowledges the THR empty interrupt that enabling it raised
        if (c.pending & Modem) far->port().setModemStatus({true, false, false, false});
        // Turning the THR empty enable off and on raises that interrupt again after it was
        // acknowledged.
        if (c.pending & ThrEmpty) wr(kIer, 0x0D), wr(kIer, 0x0F);
        if (c.pending & Data) far->port().transmit(0x20);
        // The second byte, which has a framing error, arrives while the first is unread, so line
        // status is pending along with data.
        if (c.pending & LineStatus) far->port().transmit(0x21), far->port().transmit(0x22, line_error::kFraming);
        m.delay(3 * frame());
        EXPECT_EQ(rd(kIirFcr), c.iir) << "sources " << c.pending;
    }
}

TEST_F(UartTest, EachInterruptClearsTheWayTheDataSheetSays) {
    program(0x000C, 0x03);
    wr(kIer, 0x0F);
    EXPECT_EQ(rd(kIirFcr), kIirThre);
    EXPECT_EQ(rd(kIirFcr), kIirNone) << "reading IIR acknowledged THR empty";

    far->port().setModemStatus({false, true, false, false});
    far->port().transmit(0x10, line_error::kParity);
    m.delay(2 * frame());
    // Each acknowledgement uncovers the next source. An LSR read clears line status, an RBR read
    // clears received data, and an MSR read clears modem status.
    EXPECT_EQ(rd(kIirFcr), kIirLineStatus);
    rd(kLsr);
    EXPECT_EQ(rd(kIirFcr), kIirReceivedData);
    rd(kRbrThr);
    EXPECT_EQ(rd(kIirFcr), kIirModemStatus);
    rd(kMsr);
    EXPECT_EQ(rd(kIirFcr), kIirNone);

    // Once the byte has gone out, THR empty is pending again. A second write to the idle
    // transmitter moves straight to the shifter, so THR stays empty and the interrupt comes back
    // at once.
    wr(kRbrThr, 0x00);
    m.delay(2 * frame());
    EXPECT_EQ(rd(kIirFcr), kIirThre);
    wr(kRbrThr, 0x00);
    EXPECT_EQ(rd(kIirFcr), kIirThre) << "the character moved straight into the shift register";
}

TEST_F(UartTest, Out2GatesTheInterruptOntoTheIrqLine) {
    program(0x000C, 0x03);
    wr(kIer, kIerReceivedData);
    far->port().transmit(0x42);
    m.delay(2 * frame());
    EXPECT_EQ(rd(kIirFcr), kIirReceivedData);
    EXPECT_FALSE(picLine()) << "OUT2 low: the request stays on the card";

    wr(kMcr, kMcrDtr | kMcrRts | kMcrOut2);
    EXPECT_TRUE(picLine());
    wr(kMcr, kMcrLoopback | kMcrOut2);
    EXPECT_FALSE(picLine()) << "loopback holds the OUT2 pin inactive";
    wr(kMcr, kMcrOut2);
    EXPECT_TRUE(picLine());
    rd(kRbrThr);
    EXPECT_FALSE(picLine()) << "the level drops with its cause";
}

TEST_F(UartTest, InterruptRoutineRunsOnTheUartsVector) {
    program(0x000C, 0x03);
    std::vector<uint8_t> got;
    // The routine reads the byte, which clears the UART's request. It then writes 20h to port 20h
    // to end the interrupt at the PIC, so the next byte can interrupt again.
    FarPtr isr(0x2000, 0x0010);
    m.registerRoutine(isr, [&](Regs&) {
        got.push_back(m.in8(kBase + kRbrThr));
        m.out8(0x20, 0x20);
    });
    // Vector 8 + kIrq is IRQ 4's slot on the master PIC.
    m.setVector(uint8_t(8 + kIrq), isr);
    wr(kIer, kIerReceivedData);
    wr(kMcr, kMcrDtr | kMcrRts | kMcrOut2);
    for (uint8_t b : {0x55, 0x54, 0x01}) far->port().transmit(b);
    // 10 ms covers the three frames of about 1.04 ms each.
    m.delay(10 * kMillisecond);
    EXPECT_EQ(got, (std::vector<uint8_t>{0x55, 0x54, 0x01}));
}

TEST_F(UartTest, FifoTriggerLevelsAndTheCharacterTimeout) {
    struct Case {
        uint8_t fcr;
        int trigger;
    } cases[] = {{0x07, 1}, {0x47, 4}, {0x87, 8}, {0xC7, 14}};
    for (auto& c : cases) {
        fit(UartModel::Uart16550A);
        program(0x000C, 0x03);
        wr(kIirFcr, c.fcr);
        wr(kIer, kIerReceivedData);
        // One byte short of the trigger raises nothing, shown as 0xC1: the FIFO bits with
        // kIirNone. The byte that reaches the trigger raises received data. The 0x07 case sends
        // none, so it skips the first check.
        for (int i = 0; i < c.trigger - 1; ++i) far->port().transmit(uint8_t(i));
        m.delay(Nanos(c.trigger - 1) * frame() + 1000);
        if (c.trigger > 1) {
            EXPECT_EQ(rd(kIirFcr), 0xC1) << "below the trigger level " << c.trigger;
        }
        far->port().transmit(0xEE);
        m.delay(frame());
        EXPECT_EQ(rd(kIirFcr), 0xC0 | kIirReceivedData) << "trigger level " << c.trigger;
    }

    // Fewer than the trigger level wait: after four character times without
    // activity the time-out interrupt calls for them.
    fit(UartModel::Uart16550A);
    program(0x000C, 0x03);
    wr(kIirFcr, 0xC7);
    wr(kIer, kIerReceivedData);
    wr(kMcr, kMcrOut2);
    far->port().transmit(0x55);
    far->port().transmit(0x54);
    m.delay(2 * frame() + 1000);
    // The second byte landed at 2 frames. After these delays it is 4 frames less 1 µs old, just
    // short of the time-out, and 2 µs more passes it.
    m.delay(4 * frame() - 2000);
    EXPECT_EQ(rd(kIirFcr), 0xC1);
    m.delay(2000);
    EXPECT_EQ(rd(kIirFcr), 0xC0 | kIirCharacterTimeout);
    // OUT2 is set, so the time-out interrupt reaches the PIC.
    EXPECT_TRUE(picLine());
    EXPECT_EQ(rd(kRbrThr), 0x55);
    EXPECT_EQ(rd(kIirFcr), 0xC1) << "a read clears the time-out and restarts the timer";
    m.delay(4 * frame());
    EXPECT_EQ(rd(kIirFcr), 0xC0 | kIirCharacterTimeout);
    EXPECT_EQ(rd(kRbrThr), 0x54);
    m.delay(10 * frame());
    EXPECT_EQ(rd(kIirFcr), 0xC1) << "an empty FIFO never times out";
}

TEST_F(UartTest, ReleasesItsPortsAndIrqLineWhenRemoved) {
    program(0x000C, 0x03);
    // THR empty is pending with OUT2 set, so the line is high before the card is removed, and a
    // byte is on its way in.
    wr(kIer, kIerThre);
    wr(kMcr, kMcrOut2);
    EXPECT_TRUE(picLine());
    far->port().transmit(0x01);
    uart.reset();
    EXPECT_FALSE(picLine());
    // No device answers the freed port, so the read gives 0xFF.
    EXPECT_EQ(rd(kLsr), 0xFF);
    m.delay(kSecond);  // the character still on the line goes nowhere
}

}  // namespace
}  // namespace vt
