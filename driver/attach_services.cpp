// Enabling, disabling, starting and stopping the driver.
#include "driver/resident_driver.h"

#include "platform/hw/uart.h"

namespace vt::vtdrvr {

namespace {
// Written to the UART's FIFO control register by startTouch, and only when the port is serial and
// its FIFO is in use.
constexpr uint8_t kFifoResetAndEnable = 0xC7;
// Offset from the base port that startTouch reads three times for a Vireo bus card.
constexpr uint16_t kVireoCardClear = 7;
}  // namespace

// An enabled driver is disabled first, so a second enable also forgets the registered window list
// and user routine and empties the point buffer before the controller is attached again.
ResidentDriver::Result ResidentDriver::enableDriver(uint16_t bx, uint16_t seg) {
    recomputeTranslation();
    if (enabled()) disableDriver(bx, seg);
    attachController();
    info().set16(info::kEnabled, 1);
    return {};
}

ResidentDriver::Result ResidentDriver::disableDriver(uint16_t, uint16_t) {
    if (!enabled()) return {0};
    detachController();
    // Read before the reset, because resetAfterDisable zeroes the status word.
    uint16_t before = status();
    resetAfterDisable();
    return {before};
}

// What an application registered is forgotten; settings stay.
void ResidentDriver::resetAfterDisable() {
    info().setFar(info::kWindowList, FarPtr());
    info().setFar(info::kUserRoutine, FarPtr());
    zeroPressureUntouch_ = false;
    info().set16(info::kEnabled, 0);
    info().set16(info::kStarted, 0);
    translator_.clearOutOfRange();
    readIndex_ = writeIndex_ = 0;
    info().set16(info::kStatus, 0);
}

// Does nothing unless the driver is enabled and not yet started. A port module gets its start
// hook; otherwise the FIFO reset, the IRQ unmask and the card reads all happen with interrupts
// off.
ResidentDriver::Result ResidentDriver::startTouch(uint16_t, uint16_t seg) {
    if (!enabled() || started()) return {};
    restartCollection();
    if (portModule()) {
        callHook(port_hooks::kStart);
    } else {
        uint16_t base = info().u16(info::kBasePort);
        m_.cli();
        if (serialPort() && fifoInUse_) m_.out8(uint16_t(base + uart::kIirFcr), kFifoResetAndEnable);
        setIrqMasked(false);
        if (model_.collection == Collection::VireoBus)
            for (int i = 0; i < 3; ++i) m_.in8(uint16_t(base + kVireoCardClear));
        m_.sti();
    }
    info().set16(info::kStarted, 1);
    // Model 615 flushes the points twice; every other model flushes once.
    int flushes = model_.modelCode == 615 ? 2 : 1;
    for (int i = 0; i < flushes; ++i) flushPoints(0, seg);
    info().set16(info::kStatus, 0);
    return {};
}

// Returns the status even when the driver was not running.
ResidentDriver::Result ResidentDriver::stopTouch(uint16_t, uint16_t) {
    if (enabled() && started()) {
        info().set16(info::kStarted, 0);
        if (portModule())
            callHook(port_hooks::kStop);
        else
            setIrqMasked(true);
    }
    return {status()};
}

}  // namespace vt::vtdrvr
