// The driver's entries: the software interrupt, the far-call entry next to
// it, and the table of 28 services both of them dispatch through.
#include "driver/resident_driver.h"
#include "lib/residency/own_stack.h"

namespace vt::vtdrvr {

const std::array<ResidentDriver::ServiceFn, kServiceCount> ResidentDriver::kServices = {
    &ResidentDriver::getInfo,           &ResidentDriver::enableDriver,
    &ResidentDriver::disableDriver,     &ResidentDriver::startTouch,
    &ResidentDriver::stopTouch,         &ResidentDriver::setMode,
    &ResidentDriver::setWaitTime,       &ResidentDriver::pointReady,
    &ResidentDriver::getPoint,          &ResidentDriver::flushPoints,
    &ResidentDriver::calibrateDelay,    &ResidentDriver::delay,
    &ResidentDriver::soundOn,           &ResidentDriver::soundOff,
    &ResidentDriver::setCalibrationRange, &ResidentDriver::setTranslationRange,
    &ResidentDriver::getPressure,       &ResidentDriver::stuffKey,
    &ResidentDriver::getRangeFlags,     &ResidentDriver::setWindowList,
    &ResidentDriver::setUserRoutine,    &ResidentDriver::getInfoSize,
    &ResidentDriver::setXYSwap,         &ResidentDriver::setPortHooks,
    &ResidentDriver::getTimeStamp,      &ResidentDriver::adjustUseCount,
    &ResidentDriver::setUserRoutineZ,   &ResidentDriver::getControllerInfo,
};

void ResidentDriver::registerEntries() {
    m_.registerRoutine(entry(), [this](Regs& r) { interruptEntry(r); });
    m_.registerRoutine(entry() + kFarCallEntryOffset, [this](Regs& r) { farCallEntry(r); });
    m_.registerRoutine(FarPtr(ds_, layout::kControllerInterrupt), [this](Regs& r) { controllerInterrupt(r); });
    m_.registerRoutine(FarPtr(ds_, layout::kByteCallEntry), [this](Regs& r) { byteCallEntry(r); });
    m_.registerRoutine(FarPtr(ds_, layout::kByteInterruptEntry), [this](Regs& r) { byteInterruptEntry(r); });
    m_.registerRoutine(FarPtr(ds_, layout::kReturnAtOnce), [](Regs&) {});
}

void ResidentDriver::interruptEntry(Regs& r) {
    uint8_t ah = r.ah();
    if (r.al() >= kServiceCount || (ah != 0 && ah != kDataSegmentInDx)) return;
    m_.sti();
    auto result = dispatch(r.ax, r.bx, ah == kDataSegmentInDx ? r.dx : r.ds);
    if (result->ax) r.ax = *result->ax;
    r.bx = out_[0];
    r.cx = out_[1];
    r.dx = out_[2];
    if (result->window) {
        r.si = result->window->seg;
        r.di = result->window->off;
    }
}

// Four near pointers relative to the caller's DS, to the words holding AX,
// BX, CX and DX, pushed in that order: the DX pointer is on top of the
// caller's stack. The entry removes them.
void ResidentDriver::farCallEntry(Regs& r) {
    Memory& mem = m_.mem();
    FarPtr top(m_.ss, m_.sp);
    auto word = [&](int slot) { return FarPtr(r.ds, mem.rd16(top + uint16_t(2 * (3 - slot)))); };
    FarPtr axAt = word(0), bxAt = word(1), cxAt = word(2), dxAt = word(3);
    m_.sp = uint16_t(m_.sp + 8);

    uint16_t ax = mem.rd16(axAt);
    uint8_t ah = uint8_t(ax >> 8);
    uint16_t dataSeg = ah == kDataSegmentInDx ? mem.rd16(dxAt) : r.ds;
    auto result = dispatch(ax, mem.rd16(bxAt), dataSeg);
    if (!result) return;
    if (result->ax) mem.wr16(axAt, *result->ax);
    mem.wr16(bxAt, out_[0]);
    mem.wr16(cxAt, out_[1]);
    mem.wr16(dxAt, out_[2]);
}

std::optional<ResidentDriver::Result> ResidentDriver::dispatch(uint16_t ax, uint16_t bx, uint16_t dataSeg) {
    uint8_t code = uint8_t(ax), ah = uint8_t(ax >> 8);
    if (code >= kServiceCount || (ah != 0 && ah != kDataSegmentInDx)) return std::nullopt;
    return runOnOwnStack(kServices[code], bx, dataSeg);
}

// One call at a time: the service runs on the driver's own stack, the
// caller's put aside until it returns. On this machine the only code
// that can request a service while another is in progress is an interrupt
// routine that interrupted it, and that call would wait for ever: it is
// stopped as a guest fault instead of hanging the machine.
ResidentDriver::Result ResidentDriver::runOnOwnStack(ServiceFn fn, uint16_t bx, uint16_t dataSeg) {
    if (busy_)
        m_.fault("VTDRVR: service requested while another is in progress (from an interrupt routine); "
                 "it would wait for ever");
    OwnStack stack(m_, FarPtr(ds_, layout::stackTop(bufferSize())), &busy_);
    return (this->*fn)(bx, dataSeg);
}

}  // namespace vt::vtdrvr
