// The services that read and change the driver's settings and records.
#include "driver/resident_driver.h"
#include "lib/driverinterface/window_records.h"

namespace vt::vtdrvr {

namespace {

// Larger values given to setWaitTime are ignored, and the stored wait time is left as it was.
constexpr uint16_t kMaxWaitTime = 500;

// A serial port on a line other than COM1's and COM2's is reported like a
// bus controller.
bool reportedAsBus(uint16_t comPort, uint16_t irq) { return comPort != 0 && irq != 3 && irq != 4; }

}  // namespace

// Copies the whole info record to the caller's BX:seg, then, for a COM port on an IRQ other than 3
// or 4 (say IRQ 5), overwrites the com-port word in that copy with the bus value; the driver's own
// record keeps the real port.
ResidentDriver::Result ResidentDriver::getInfo(uint16_t bx, uint16_t seg) {
    FarPtr to(seg, bx);
    m_.mem().copy(to, driverInfo(), info::kSize);
    if (reportedAsBus(info().u16(info::kComPort), info().u16(info::kIrq)))
        m_.mem().wr16(to + info::kComPort, info::kComPortBus);
    return {psp_};
}

ResidentDriver::Result ResidentDriver::getInfoSize(uint16_t, uint16_t) { return {info::kSize}; }

ResidentDriver::Result ResidentDriver::getControllerInfo(uint16_t bx, uint16_t seg) {
    m_.mem().copy(FarPtr(seg, bx), FarPtr(ds_, layout::kControllerInfo), controller_info::kSize);
    return {};
}

// Only MODE_STORED_BITS are kept: 8007h and 0207h both store 7. A discard-only request empties the
// buffer at once by moving the read index onto the write index; otherwise flushPoints runs.
ResidentDriver::Result ResidentDriver::setMode(uint16_t bx, uint16_t seg) {
    info().set16(info::kMode, uint16_t(bx & MODE_STORED_BITS));
    if (bx & MODE_DISCARD_ONLY)
        readIndex_ = writeIndex_;
    else
        flushPoints(0, seg);
    return {};
}

// The tick count is recomputed after the store so it follows the new wait time.
ResidentDriver::Result ResidentDriver::setWaitTime(uint16_t bx, uint16_t) {
    if (bx > kMaxWaitTime) return {};
    info().set16(info::kWaitTime, bx);
    recomputeWaitTicks();
    return {};
}

void ResidentDriver::copyRange(uint16_t infoOffset, FarPtr from) {
    m_.mem().copy(FarPtr(ds_, uint16_t(layout::kDriverInfo + infoOffset)), from, range::kSize);
}

// Points already queued under the old range are flushed only while translation is on.
ResidentDriver::Result ResidentDriver::setCalibrationRange(uint16_t bx, uint16_t seg) {
    copyRange(info::kCalibrationRange, FarPtr(seg, bx));
    calibrationSet_ = true;
    recomputeTranslation();
    if (info().u16(info::kMode) & MODE_TRANSLATE) flushPoints(0, seg);
    return {};
}

ResidentDriver::Result ResidentDriver::setTranslationRange(uint16_t bx, uint16_t seg) {
    copyRange(info::kTranslationRange, FarPtr(seg, bx));
    translationSet_ = true;
    recomputeTranslation();
    if (info().u16(info::kMode) & MODE_TRANSLATE) flushPoints(0, seg);
    return {};
}

ResidentDriver::Result ResidentDriver::getRangeFlags(uint16_t, uint16_t) { return {translator_.rangeFlagsForCaller()}; }

// The pointer is stored even when null; a non-null window's range at kWindowRange becomes the
// translation range, with that service's flush.
ResidentDriver::Result ResidentDriver::setWindowList(uint16_t bx, uint16_t seg) {
    FarPtr list(seg, bx);
    info().setFar(info::kWindowList, list);
    if (!list.isNull()) setTranslationRange(uint16_t(bx + kWindowRange), seg);
    return {};
}

// Clearing the flag here means a plain setUserRoutine ends any zero-pressure mode turned on by
// setUserRoutineZ.
ResidentDriver::Result ResidentDriver::setUserRoutine(uint16_t bx, uint16_t seg) {
    info().setFar(info::kUserRoutine, FarPtr(seg, bx));
    zeroPressureUntouch_ = false;
    return {};
}

// For controllers that end a touch with a zero-pressure report, the user
// routine learns of the end from that report.
ResidentDriver::Result ResidentDriver::setUserRoutineZ(uint16_t bx, uint16_t seg) {
    // Called first because it clears the flag that the next lines set.
    setUserRoutine(bx, seg);
    uint8_t pressureByte = m_.mem().rd8(FarPtr(ds_, layout::kControllerInfo + controller_info::kPressureByte));
    // On for the Vireo family, else only when the controller record's pressure byte is nonzero; AX
    // returns it as 1 or 0.
    zeroPressureUntouch_ = model_.vireoFamily || pressureByte != 0;
    return {uint16_t(zeroPressureUntouch_)};
}

ResidentDriver::Result ResidentDriver::setXYSwap(uint16_t bx, uint16_t) {
    // Values above 1 are ignored.
    if (bx <= 1) info().set16(info::kXYSwap, bx);
    return {};
}

// A null record restores the default hooks in the driver's segment. Otherwise the driver's byte
// entries are written into the caller's record, its base port and IRQ byte are copied into the
// info record, and the record becomes the hooks.
ResidentDriver::Result ResidentDriver::setPortHooks(uint16_t bx, uint16_t seg) {
    FarPtr record(seg, bx);
    if (record.isNull()) {
        hooks_ = FarPtr(ds_, layout::kDefaultHooks);
        return {};
    }
    RecordView hooks(m_.mem(), record);
    hooks.setFar(port_hooks::kByteCallEntry, FarPtr(ds_, layout::kByteCallEntry));
    hooks.setFar(port_hooks::kByteInterruptEntry, FarPtr(ds_, layout::kByteInterruptEntry));
    info().set16(info::kBasePort, hooks.u16(port_hooks::kBasePort));
    info().set16(info::kIrq, hooks.u8(port_hooks::kIrq));
    hooks_ = record;
    return {};
}

ResidentDriver::Result ResidentDriver::adjustUseCount(uint16_t bx, uint16_t) {
    // 16-bit wraparound: BX = FFFFh lowers the count by one.
    useCount_ = uint16_t(useCount_ + bx);
    return {useCount_};
}

}  // namespace vt::vtdrvr
