// Test support: a resident VTDRVR in a PC, called through its software
// interrupt as a client calls it, with a client data block for the records
// a caller passes, and a far side for a COM port that sends whatever bytes a test
// gives it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "driver/resident_driver.h"
#include "platform/devices/serial_line.h"
#include "platform/pc/pc.h"
#include "tests/support/booted_pc.h"

namespace vt::vtdrvr::testing {

// Puts bytes on the line towards the PC, with forced line errors if asked.
class ByteSender : public SerialDevice {
public:
    void receive(uint8_t, const LineFormat&) override {}
    void send(std::initializer_list<uint8_t> bytes, uint8_t errors = 0) {
        for (uint8_t b : bytes) port_->transmit(b, errors);
    }
    void sendBreak() { port_->sendBreak(10 * kMillisecond); }
};

class DriverTest : public vt::testing::PcTest {
protected:
    // Builds a PC from `profile` and installs the driver the way the
    // installer leaves it: a DOS block of its own, the entry and vector,
    // and the delay loop calibrated.
    void install(DriverConfig config = {}, MachineProfile profile = {}) {
        boot(profile);
        ASSERT_FALSE(HasFatalFailure());
        // A service that never returns halts the machine instead of the test run.
        m().setTimeLimit(m().now() + 20 * kSecond);
        psp = allocate(layout::residentParas(config.bufferSize));
        client = allocate(0x100);
        driver = std::make_unique<ResidentDriver>(m(), psp, config);
        interrupt = config.interrupt;
        call(CalibrateDelay);
    }

    void TearDown() override {
        driver.reset();
        PcTest::TearDown();
    }

    // Replaces what hangs on COM `com` with a ByteSender.
    ByteSender& senderOn(int com) {
        auto sender = std::make_unique<ByteSender>();
        ByteSender* raw = sender.get();
        pc->com(com - 1)->attach(std::move(sender));
        return *raw;
    }

    uint16_t allocate(uint16_t paras) {
        Regs r;
        r.ax = 0x4800;
        r.bx = paras;
        m().intr(0x21, r);
        EXPECT_FALSE(r.cf());
        return r.ax;
    }

    // A service call with BX and the caller's data segment in DS.
    Regs call(uint8_t code, uint16_t bx = 0, uint16_t ds = 0) {
        Regs r;
        r.ax = code;
        r.bx = bx;
        r.ds = ds;
        m().intr(interrupt, r);
        return r;
    }
    uint16_t ax(uint8_t code, uint16_t bx = 0) { return call(code, bx, client).ax; }

    // Lets virtual time pass with interrupts delivered.
    void wait(Nanos d) { m().delay(d); }

    Machine& m() { return pc->machine(); }
    Memory& mem() { return m().mem(); }
    FarPtr clientAt(uint16_t off) const { return FarPtr(client, off); }
    RecordView driverInfo() { return RecordView(mem(), driver->driverInfo()); }

    std::unique_ptr<ResidentDriver> driver;
    uint16_t psp = 0;
    uint16_t client = 0;
    uint8_t interrupt = kDefaultInterrupt;
};

}  // namespace vt::vtdrvr::testing
