// The services that reach the PC itself: the calibrated delay loop, the
// speaker and the BIOS keyboard buffer.
#include "driver/resident_driver.h"

#include "platform/hw/bios_data.h"

namespace vt::vtdrvr {

namespace {

constexpr uint32_t kCalibrationStart = 0xFFFFFFE4;
constexpr uint32_t kMillisecondsPerTick = 55;
constexpr uint32_t kTimerClock = 1193280;
constexpr uint16_t kTimerControl = 0x43, kTimer2 = 0x42, kSpeakerGate = 0x61;
constexpr uint8_t kTimer2SquareWave = 0xB6;
constexpr uint8_t kGateAndData = 0x03;

}  // namespace

// One pass: count down (stop on borrow), then compare the watched byte with
// the value it had when the loop began (repeat while equal). Each pass is a
// yield point, so a pass costs virtual time like the instructions would.
// Returns the count the loop stopped at.
uint32_t ResidentDriver::delayLoop(uint32_t count, FarPtr watched) {
    uint8_t expected = m_.mem().rd8(watched);
    for (;;) {
        if (count-- == 0) return count;
        m_.yield();
        if (m_.mem().rd8(watched) != expected) return count;
    }
}

ResidentDriver::Result ResidentDriver::calibrateDelay(uint16_t, uint16_t) {
    FarPtr tickLow = bda::at(bda::kTicks);
    // Counting starts on a tick edge; until then there is nothing to count,
    // so the wait goes from one device event to the next.
    uint8_t before = m_.mem().rd8(tickLow);
    while (m_.mem().rd8(tickLow) == before) m_.idle();
    uint32_t passesPerTick = ~delayLoop(kCalibrationStart, tickLow);
    loopsPerMs_ = passesPerTick / kMillisecondsPerTick;
    return {};
}

void ResidentDriver::delayMilliseconds(uint16_t ms) {
    for (uint16_t i = 0; i < ms; ++i) delayLoop(loopsPerMs_, bda::at(bda::kComPorts));
}

ResidentDriver::Result ResidentDriver::delay(uint16_t bx, uint16_t) {
    delayMilliseconds(bx);
    return {};
}

// A tone already sounding only changes pitch. A frequency of 0 has no
// divisor and is refused.
ResidentDriver::Result ResidentDriver::soundOn(uint16_t bx, uint16_t) {
    if (bx == 0) return {};
    uint16_t divisor = uint16_t(kTimerClock / bx);
    uint8_t gate = m_.in8(kSpeakerGate);
    if ((gate & kGateAndData) == 0) {
        m_.out8(kSpeakerGate, uint8_t(gate | kGateAndData));
        m_.out8(kTimerControl, kTimer2SquareWave);
    }
    m_.out8(kTimer2, uint8_t(divisor));
    m_.out8(kTimer2, uint8_t(divisor >> 8));
    return {};
}

ResidentDriver::Result ResidentDriver::soundOff(uint16_t, uint16_t) {
    m_.out8(kSpeakerGate, uint8_t(m_.in8(kSpeakerGate) & ~kGateAndData));
    return {};
}

ResidentDriver::Result ResidentDriver::stuffKey(uint16_t bx, uint16_t) {
    Memory& mem = m_.mem();
    m_.cli();
    uint16_t tail = mem.rd16(bda::at(bda::kKbdTail));
    uint16_t next = uint16_t(tail + 2);
    if (next >= mem.rd16(bda::at(bda::kKbdEnd))) next = mem.rd16(bda::at(bda::kKbdStart));
    bool full = next == mem.rd16(bda::at(bda::kKbdHead));
    if (!full) {
        mem.wr16(bda::at(tail), bx);
        mem.wr16(bda::at(bda::kKbdTail), next);
    }
    m_.sti();
    return {uint16_t(!full)};
}

}  // namespace vt::vtdrvr
