// The serial unit in a booted PC, against a recording stand-in for the UART
// and a recorder in front of both interrupt controllers: the register order
// of open, close and the receive routine, the vector and mask handling, and
// the ring filled under interrupt.
#include "lib/serial/serial_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "tests/support/booted_pc.h"
#include "platform/devices/uart.h"
#include "platform/hw/bios_data.h"
#include "platform/devices/uart_settings.h"

namespace vt::serial {
namespace {

using Trace = std::vector<std::string>;

// One trace line, for example "out 3FB 80": the direction, the port as three hex digits, and the
// value as two.
std::string entry(const char* dir, uint16_t port, uint8_t value) {
    char s[24];
    std::snprintf(s, sizeof s, "%s %03X %02X", dir, port, value);
    return s;
}

// Eight UART registers that read back what was written; the receive buffer
// hands out queued bytes and drops the interrupt request when read.
class RecordingUart : public IoDevice {
public:
    RecordingUart(Machine& m, uint16_t base, int irq, Trace& trace) : m_(m), base_(base), irq_(irq), trace_(trace) {
        // The UART takes its eight ports from the base and gives them back in its destructor, so
        // it must not outlive the test body that creates it.
        m.ports().claim(base, 8, this);
    }
    ~RecordingUart() override { m_.ports().release(base_, 8, this); }

    // Queues a byte and raises the line. Together with the data-register read below, this gives
    // one interrupt for each queued byte.
    void arrive(uint8_t byte) {
        pending_.push_back(byte);
        m_.pic().raise(irq_);
    }

    uint8_t in8(uint16_t port) override {
        int r = port - base_;
        uint8_t v = regs_[r];
        // The data register, read with DLAB clear, hands out the next queued byte (or 0) and
        // lowers the request. It raises the request again while bytes remain. With DLAB set it
        // returns the stored divisor low byte.
        if (r == 0 && !(regs_[3] & 0x80)) {
            v = pending_.empty() ? 0 : pending_.front();
            if (!pending_.empty()) pending_.pop_front();
            m_.pic().lower(irq_);
            if (!pending_.empty()) m_.pic().raise(irq_);
        }
        // Line status always reads 60h, so the transmitter-empty wait in SendByte passes on its
        // first read.
        if (r == 5) v = 0x60;
        trace_.push_back(entry("in", port, v));
        return v;
    }
    void out8(uint16_t port, uint8_t v) override {
        regs_[port - base_] = v;
        trace_.push_back(entry("out", port, v));
    }

private:
    Machine& m_;
    uint16_t base_;
    int irq_;
    Trace& trace_;
    // Modem status starts at 0, so CTS stays low until a test writes it.
    uint8_t regs_[8] = {0, 0, 0, 0, 0x04, 0x60, 0, 0};  // OUT1 set at power-on
    std::deque<uint8_t> pending_;
};

// Passes every access on to the real controller and writes it down.
class RecordingPic : public IoDevice {
public:
    RecordingPic(Pic8259& pic, Trace& trace) : pic_(pic), trace_(trace) {}
    uint8_t in8(uint16_t port) override {
        uint8_t v = pic_.in8(port);
        trace_.push_back(entry("in", port, v));
        return v;
    }
    void out8(uint16_t port, uint8_t v) override {
        trace_.push_back(entry("out", port, v));
        pic_.out8(port, v);
    }

private:
    Pic8259& pic_;
    Trace& trace_;
};

// A port case holds what a test asks for and what the unit must resolve it to: port, base, line,
// vector, mask port and bit, and the end-of-interrupt writes.
struct PortCase {
    const char* name;
    Build build;
    int requestedPort, requestedIrq;
    uint16_t biosWords[4];
    int port;  // the port the unit opens
    uint16_t base;
    int irq;
    uint8_t vector;
    uint16_t maskPort;
    uint8_t maskBit;
    Trace endOfInterrupt;
};

const PortCase kPortCases[] = {
    {"PortspyCom4Irq10", Build::Portspy, 4, 10, {0x3F8, 0x2F8, 0x3E8, 0x2E8}, 4, 0x2E8, 10, 0x72, 0xA1, 0x04,
     {"out 0A0 20", "out 020 20"}},
    {"PortspyCom2Derived", Build::Portspy, 2, 0, {0x3F8, 0x2F8, 0, 0}, 2, 0x2F8, 3, 0x0B, 0x21, 0x08, {"out 020 20"}},
    {"PortspyCom3Irq5", Build::Portspy, 3, 5, {0x3F8, 0x2F8, 0x3E8, 0}, 3, 0x3E8, 5, 0x0D, 0x21, 0x20, {"out 020 20"}},
    {"VtscopeCom1Derived", Build::Vtscope, 1, 0, {0x3F8, 0, 0, 0}, 1, 0x3F8, 4, 0x0C, 0x21, 0x10, {"out 020 20"}},
    {"VtscopeCom2MissingOpensCom1", Build::Vtscope, 2, 0, {0x3F8, 0, 0, 0}, 1, 0x3F8, 4, 0x0C, 0x21, 0x10,
     {"out 020 20"}},
};

class SerialUnitTest : public testing::PcTest {
protected:
    // A PC whose COM ports have no UART of their own: the recording one
    // stands in at the address the BIOS table is given.
    void bootBare() {
        MachineProfile profile;
        // With no COM port attached, a recording UART can claim the addresses put in the BIOS
        // table.
        for (auto& c : profile.module<SerialSettings>().com) c.attach = "none";
        boot(profile);
    }

    void setBiosWords(Machine& m, const uint16_t (&words)[4]) {
        // Writes all four words of the BIOS COM address table, so a zero word stands for a port
        // without an address.
        for (int i = 0; i < 4; ++i) m.mem().wr16(bda::at(uint16_t(bda::kComPorts + 2 * i)), words[i]);
    }

    // Runs `body` with the unit's area on the program's heap and the two
    // controllers recorded into `trace`.
    void withUnit(Build build, const uint16_t (&words)[4],
                  std::function<void(Machine&, SerialUnit&, Process&)> body) {
        bootBare();
        Machine& m = pc->machine();
        // Only the cascade open, so no timer or keyboard interrupt joins the trace.
        m.ports().out8(0x21, 0xFB);
        // The slave controller is fully masked, so nothing on its lines interrupts until the unit
        // unmasks one.
        m.ports().out8(0xA1, 0xFF);
        RecordingPic master(m.pic().master, trace), slave(m.pic().slave, trace);
        m.ports().claim(0x20, 2, &master);
        m.ports().claim(0xA0, 2, &slave);
        runProgram([&](Machine& m, Process& p) {
            setBiosWords(m, words);
            // The unit's area is taken from the program's heap, so its receive routine lies inside
            // the program's block.
            auto area = p.heap.alloc(SerialUnit::kAreaBytes);
            ASSERT_TRUE(area.has_value());
            // The unit lives inside the program, so its destructor runs before the program's block
            // is freed.
            SerialUnit unit(m, *area, build);
            body(m, unit, p);
        });
        m.pic().attach(m.ports());
    }

    Trace trace;
};

class SerialUnitPorts : public SerialUnitTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(SerialUnitPorts, OpenReceiveCloseInRegisterOrder) {
    const PortCase& c = GetParam();
    withUnit(c.build, c.biosWords, [&](Machine& m, SerialUnit& unit, Process& p) {
        RecordingUart uart(m, c.base, c.irq, trace);
        FarPtr before = m.vector(c.vector);
        uint8_t maskBefore = m.ports().in8(c.maskPort);
        // The vector and mask are read before the trace is cleared, so the trace holds only
        // OpenPort's accesses.
        trace.clear();

        ASSERT_TRUE(unit.OpenPort(c.requestedPort, c.requestedIrq, 9600, 'N', 8, 1));
        EXPECT_EQ(unit.portNumber(), c.port);
        EXPECT_EQ(unit.base(), c.base);
        EXPECT_EQ(unit.irq(), c.irq);
        EXPECT_EQ(unit.vector(), c.vector);
        auto at = [&](int offset) { return uint16_t(c.base + offset); };
        uint8_t unmasked = uint8_t(maskBefore & ~c.maskBit);
        // The expected open at 9600 8N1: DLAB on, divisor 000Ch, LCR 03h, IER 0. Then LCR is read
        // back and rewritten with DLAB clear, LSR reads 60h, the data register reads 00h with
        // nothing pending, the line is unmasked, IER gets 01h, and MCR goes from 04h to 04h|0Bh =
        // 0Fh.
        Trace expectOpen = {
            entry("out", at(3), 0x80), entry("out", at(1), 0x00), entry("out", at(0), 0x0C),
            entry("out", at(3), 0x03), entry("out", at(1), 0x00),
            entry("in", at(3), 0x03),  entry("out", at(3), 0x03), entry("in", at(5), 0x60),
            entry("in", at(0), 0x00),  entry("in", c.maskPort, maskBefore), entry("out", c.maskPort, unmasked),
            entry("out", at(1), 0x01), entry("in", at(4), 0x04), entry("out", at(4), 0x0F),
        };
        EXPECT_EQ(trace, expectOpen);
        FarPtr hooked = m.vector(c.vector);
        // Vector changes are made through DOS, not through ports, so they are checked here rather
        // than in the trace.
        EXPECT_NE(hooked, before);
        EXPECT_GE(hooked.seg, p.psp) << "the receive routine lives in the program's block";

        trace.clear();
        uart.arrive(0x5A);
        // The yield lets the raised line be serviced. The expected trace is one data read followed
        // by this case's EOI writes.
        m.yield();
        Trace expectInterrupt = {entry("in", at(0), 0x5A)};
        expectInterrupt.insert(expectInterrupt.end(), c.endOfInterrupt.begin(), c.endOfInterrupt.end());
        EXPECT_EQ(trace, expectInterrupt);
        // Both in-service registers read zero, which shows the EOIs reached the right controllers.
        EXPECT_EQ(m.pic().master.isr(), 0) << "nothing left in service";
        EXPECT_EQ(m.pic().slave.isr(), 0);
        uint8_t b = 0;
        ASSERT_TRUE(unit.ReadByte(b));
        EXPECT_EQ(b, 0x5A);
        EXPECT_FALSE(unit.ReadByte(b));

        trace.clear();
        unit.ClosePort();
        // Close restores the mask byte by setting the line's bit in the unmasked value, then
        // zeroes IER and MCR. The vector restore does not show in the trace.
        Trace expectClose = {entry("in", c.maskPort, unmasked), entry("out", c.maskPort, maskBefore),
                             entry("out", at(1), 0x00), entry("out", at(4), 0x00)};
        EXPECT_EQ(trace, expectClose);
        EXPECT_EQ(m.vector(c.vector), before);
        EXPECT_FALSE(unit.opened());
    });
}

INSTANTIATE_TEST_SUITE_P(Builds, SerialUnitPorts, ::testing::ValuesIn(kPortCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    Build build;
    int port, irq;
    uint32_t rate;
    uint16_t biosWords[4];
};

const RefusalCase kRefusals[] = {
    {"PortZero", Build::Portspy, 0, 0, 9600, {0x3F8, 0x2F8, 0x3E8, 0x2E8}},
    {"PortFive", Build::Portspy, 5, 4, 9600, {0x3F8, 0x2F8, 0x3E8, 0x2E8}},
    {"NoBiosAddress", Build::Portspy, 4, 10, 9600, {0x3F8, 0x2F8, 0x3E8, 0}},
    {"RateNotInTable", Build::Portspy, 1, 0, 1234, {0x3F8, 0x2F8, 0, 0}},
    {"RateAboveSixteenBits", Build::Portspy, 1, 0, 9600 + 65536, {0x3F8, 0x2F8, 0, 0}},
    {"LineOutsideControllers", Build::Portspy, 1, 0, 9600, {0x1F00, 0, 0, 0}},
    {"VtscopeCom3", Build::Vtscope, 3, 0, 9600, {0x3F8, 0x2F8, 0x3E8, 0x2E8}},
    {"VtscopeNoCom1", Build::Vtscope, 1, 0, 9600, {0, 0x2F8, 0, 0}},
};

class SerialUnitRefusals : public SerialUnitTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SerialUnitRefusals, FailWithoutTouchingHardwareOrVectors) {
    const RefusalCase& c = GetParam();
    withUnit(c.build, c.biosWords, [&](Machine& m, SerialUnit& unit, Process&) {
        // UARTs at COM1 and COM4 record any stray access the refused open might make.
        RecordingUart com1(m, 0x3F8, 4, trace), com4(m, 0x2E8, 3, trace);
        std::vector<FarPtr> vectors;
        // All 256 vectors are copied before the open, so any change to a vector would show.
        for (int v = 0; v < 256; ++v) vectors.push_back(m.vector(uint8_t(v)));
        trace.clear();
        EXPECT_FALSE(unit.OpenPort(c.port, c.irq, c.rate, 'N', 8, 1));
        EXPECT_FALSE(unit.opened());
        // An empty trace means neither UART nor either controller was touched.
        EXPECT_EQ(trace, Trace{});
        for (int v = 0; v < 256; ++v) ASSERT_EQ(m.vector(uint8_t(v)), vectors[v]) << "vector " << v;
    });
}

INSTANTIATE_TEST_SUITE_P(Builds, SerialUnitRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialUnitTest, LineControlFromParityDataAndStopBits) {
    struct Framing {
        uint32_t rate;
        char parity;
        int data, stop;
        uint8_t divisorHigh, divisorLow, lineControl;
    };
    // Each framing gives the divisor and line control expected. For example, 'E' with 7 and 1
    // gives 18h|02h = 1Ah; 'e' with 8 and 2 gives 1Fh; 'O' with 7 and 2 gives 0Eh; 'M' counts as
    // no parity and gives 02h. The 110 baud divisor is 0417h.
    const Framing framings[] = {
        {110, 'N', 8, 1, 0x04, 0x17, 0x03}, {300, 'E', 7, 1, 0x01, 0x80, 0x1A}, {1200, 'e', 8, 2, 0x00, 0x60, 0x1F},
        {19200, 'O', 7, 2, 0x00, 0x06, 0x0E}, {38400, 'o', 8, 1, 0x00, 0x03, 0x0B}, {150, 'M', 7, 1, 0x03, 0x00, 0x02},
    };
    withUnit(Build::Portspy, {0x3F8, 0, 0, 0}, [&](Machine& m, SerialUnit& unit, Process&) {
        RecordingUart uart(m, 0x3F8, 4, trace);
        for (const auto& f : framings) {
            SCOPED_TRACE(std::to_string(f.rate) + " " + f.parity);
            trace.clear();
            ASSERT_TRUE(unit.OpenPort(1, 0, f.rate, f.parity, f.data, f.stop));
            // A reopen closes first; programming starts at DLAB on.
            auto start = std::find(trace.begin(), trace.end(), entry("out", 0x3FB, 0x80));
            // At least five accesses must follow the DLAB write. Only the programming steps are
            // compared, not the close sequence before them.
            ASSERT_GE(trace.end() - start, 5);
            EXPECT_EQ(Trace(start, start + 5), (Trace{entry("out", 0x3FB, 0x80), entry("out", 0x3F9, f.divisorHigh),
                                        entry("out", 0x3F8, f.divisorLow), entry("out", 0x3FB, f.lineControl),
                                        entry("out", 0x3F9, 0x00)}));
        }
        unit.ClosePort();
    });
}

// Opening again closes first and empties the ring; the vector saved is the
// one from before the first open, not the unit's own routine.
TEST_F(SerialUnitTest, ReopenEmptiesTheRingAndKeepsTheOriginalVector) {
    withUnit(Build::Portspy, {0, 0, 0, 0x2E8}, [&](Machine& m, SerialUnit& unit, Process&) {
        RecordingUart uart(m, 0x2E8, 10, trace);
        FarPtr original = m.vector(0x72);
        ASSERT_TRUE(unit.OpenPort(4, 10, 9600, 'N', 8, 1));
        uart.arrive(1);
        m.yield();
        // The byte received under the first open must be gone after the reopen, because OpenPort
        // resets the ring.
        ASSERT_TRUE(unit.OpenPort(4, 10, 19200, 'N', 8, 1));
        uint8_t b;
        EXPECT_FALSE(unit.ReadByte(b));
        unit.ClosePort();
        EXPECT_EQ(m.vector(0x72), original);
        unit.ClosePort();  // closing a closed unit touches nothing
        EXPECT_EQ(m.vector(0x72), original);
    });
}

TEST_F(SerialUnitTest, RingUnderInterruptKeeps4095AndSetsOverflow) {
    withUnit(Build::Portspy, {0x3F8, 0, 0, 0}, [&](Machine& m, SerialUnit& unit, Process&) {
        RecordingUart uart(m, 0x3F8, 4, trace);
        ASSERT_TRUE(unit.OpenPort(1, 0, 38400, 'N', 8, 1));
        // 4099 arrivals, each serviced by its own interrupt: 4095 fill the ring and the rest are
        // lost and set the flag.
        for (int i = 0; i < 4096 + 3; ++i) {
            uart.arrive(uint8_t(i));
            m.yield();
        }
        EXPECT_TRUE(unit.Overflow());
        uint8_t b;
        for (int i = 0; i < 4095; ++i) {
            ASSERT_TRUE(unit.ReadByte(b)) << i;
            ASSERT_EQ(b, uint8_t(i));
        }
        EXPECT_FALSE(unit.ReadByte(b));
        // Once the reader has drained the ring, reception goes on even though the flag stays set.
        uart.arrive(0x99);
        m.yield();
        ASSERT_TRUE(unit.ReadByte(b));
        EXPECT_EQ(b, 0x99);
        unit.ClosePort();
    });
}

TEST_F(SerialUnitTest, VtscopeSendsOnlyWithCtsAndAnEmptyTransmitter) {
    withUnit(Build::Vtscope, {0x3F8, 0, 0, 0}, [&](Machine& m, SerialUnit& unit, Process&) {
        RecordingUart uart(m, 0x3F8, 4, trace);
        ASSERT_TRUE(unit.OpenPort(1, 0, 9600, 'N', 8, 1));
        auto sent = [&] {
            return std::count(trace.begin(), trace.end(), entry("out", 0x3F8, 0x55));
        };
        trace.clear();
        unit.SendByte(0x55);  // CTS low: polled 7FFFh times, then dropped
        EXPECT_EQ(sent(), 0);
        // Modem status reads 0, so CTS never comes, and the poll runs exactly 7FFFh reads before
        // the byte is dropped.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), entry("in", 0x3FE, 0x00)), 0x7FFF);
        // The first access raises DTR, RTS and OUT2, before any polling.
        EXPECT_EQ(trace.front(), entry("out", 0x3FC, 0x0B));

        // This writes the stored modem status directly, so the CTS bit (10h) reads back. Line
        // status already shows the transmitter empty.
        uart.out8(0x3FE, 0x10);  // CTS up
        trace.clear();
        unit.SendByte(0x55);
        EXPECT_EQ(sent(), 1);
        unit.ClosePort();
    });
}

// A far side that puts a run of bytes on the line.
class Sender : public SerialDevice {
public:
    // The far side only sends, so whatever it receives is ignored.
    void receive(uint8_t, const LineFormat&) override {}
    void send(int count) {
        // The bytes are i*3 truncated to 8 bits, which is the value the reads below expect.
        for (int i = 0; i < count; ++i) port_->transmit(uint8_t(i * 3));
    }
};

// The PC's own UART at 38400 baud, one interrupt per byte: 4100 bytes
// arrive while nobody reads; the first 4095 are kept in order.
TEST_F(SerialUnitTest, RealUartFillsTheRingUntilOverflow) {
    MachineProfile profile;
    profile.module<SerialSettings>().com[0] = ComPort{"", 0x3F8, 4};
    boot(profile);
    auto sender = std::make_unique<Sender>();
    Sender* far = sender.get();
    pc->com(0)->attach(std::move(sender));
    runProgram([&](Machine& m, Process& p) {
        SerialUnit unit(m, *p.heap.alloc(SerialUnit::kAreaBytes), Build::Portspy);
        ASSERT_TRUE(unit.OpenPort(1, 0, 38400, 'N', 8, 1));
        // The open programmed the real UART, and the port reports the same rate and framing.
        EXPECT_EQ(pc->com(0)->format(), (LineFormat{38400, 8, 'N', 1}));
        far->send(4100);
        // Each byte gets 300 us, more than its 260 us on the line, so all 4100 bytes have arrived
        // before the check.
        m.delay(4100 * 300 * kMicrosecond);  // 260 us a byte
        EXPECT_TRUE(unit.Overflow());
        uint8_t b;
        for (int i = 0; i < 4095; ++i) {
            ASSERT_TRUE(unit.ReadByte(b)) << i;
            ASSERT_EQ(b, uint8_t(i * 3)) << i;
        }
        EXPECT_FALSE(unit.ReadByte(b));
        unit.ClosePort();
    });
}

// A program that ends without closing (here: a guest fault) must not leave
// the vector pointing into its freed block.
TEST_F(SerialUnitTest, LeavingWithoutCloseRestoresVectorAndMask) {
    bootBare();
    Machine& m = pc->machine();
    FarPtr original = m.vector(0x72);
    m.ports().out8(0xA1, uint8_t(m.ports().in8(0xA1) | 0x04));
    runProgram([&](Machine& m, Process& p) {
        m.mem().wr16(bda::at(6), 0x2E8);
        // The recording UART stands at 2E8h, the address the BIOS table now gives for COM4.
        RecordingUart uart(m, 0x2E8, 10, trace);
        SerialUnit unit(m, *p.heap.alloc(SerialUnit::kAreaBytes), Build::Portspy);
        ASSERT_TRUE(unit.OpenPort(4, 10, 9600, 'N', 8, 1));
        ASSERT_NE(m.vector(0x72), original);
        // The fault leaves the program without ClosePort, so only the unit's destructor can
        // restore the vector and the mask.
        m.fault("test fault");
    });
    EXPECT_EQ(m.vector(0x72), original);
    // The restored vector still points at a registered routine, not into the freed block.
    EXPECT_TRUE(m.hasRoutine(m.vector(0x72)));
    EXPECT_TRUE(m.ports().in8(0xA1) & 0x04);
}

}  // namespace
}  // namespace vt::serial
