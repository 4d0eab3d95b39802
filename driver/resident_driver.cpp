/*
 * Builds the resident driver in guest memory from an install configuration. The constructor writes
 * the entry bytes (a short jump over the signature), zeroes the driver information record and
 * fills it from the configuration. Only a COM port connection gets serial line fields. It then
 * writes the calibration and translation ranges when given, and a default port hooks record.
 * Derived state is computed only after the record is filled, and the interrupt vector is pointed
 * at the entry last.
 */
#include "driver/resident_driver.h"

#include <algorithm>

#include "lib/biosclock/bios_ticks.h"

namespace vt::vtdrvr {

namespace {

// A short jump over the signature, the signature and its zero byte.
constexpr uint8_t kEntryBytes[kFarCallEntryOffset] = {0xEB, 0x07, 'V', 'T', 'D', 'R', 'V', 'R', 0x00};

}  // namespace

ResidentDriver::ResidentDriver(Guest& m, uint16_t psp, const DriverConfig& config)
    : m_(m),
      psp_(psp),
      ds_(uint16_t(psp + 0x10)),
      model_(modelParams(config.controller).value()),
      interrupt_(config.interrupt),
      fifoInUse_(config.fifoInUse),
      measuresPressure_(model_.alwaysPressure || (model_.vireoFamily && config.pressure)) {
    Memory& mem = m.mem();
    mem.write(entry(), kEntryBytes);
    mem.fill(driverInfo(), info::kSize, 0);

    RecordView i = info();
    // Outside module and bus connections report zero for baud rate, data bits, stop bits and
    // parity.
    bool onComPort = config.comPort != info::kComPortModule && config.comPort != info::kComPortBus;
    i.set16(info::kModelCode, model_.modelCode);
    i.set16(info::kVersionMajor, info::kVersion[0]);
    i.set16(info::kVersionMinor, info::kVersion[1]);
    i.set16(info::kMode, uint16_t(config.mode & MODE_STORED_BITS));
    i.set16(info::kBufferSize, config.bufferSize);
    i.set16(info::kWaitTime, config.waitTime.value_or(model_.defaultWaitTime));
    i.set16(info::kBasePort, config.basePort);
    i.set16(info::kIrq, config.irq);
    i.set16(info::kComPort, config.comPort);
    i.set16(info::kBaudRate, onComPort ? uint16_t(config.baudRate) : 0);
    i.set16(info::kDataBits, onComPort ? 8 : 0);
    i.set16(info::kStopBits, onComPort ? 1 : 0);
    i.set16(info::kParity, onComPort ? info::kParityNone : 0);
    if (config.calibration) config.calibration->write(mem, driverInfo() + info::kCalibrationRange);
    if (config.translation) config.translation->write(mem, driverInfo() + info::kTranslationRange);
    calibrationSet_ = config.calibration.has_value();
    translationSet_ = config.translation.has_value();
    mem.write(FarPtr(ds_, layout::kControllerInfo), config.controllerInfo);

    hooks_ = FarPtr(ds_, layout::kDefaultHooks);
    RecordView hooks(mem, hooks_);
    mem.fill(hooks_, port_hooks::kSize, 0);
    for (uint16_t hook : {port_hooks::kEnable, port_hooks::kDisable, port_hooks::kStart, port_hooks::kStop})
        hooks.setFar(hook, FarPtr(ds_, layout::kReturnAtOnce));

    // These read the wait time, baud rate and range flags stored above, so they must come after
    // them.
    recomputeWaitTicks();
    recomputeTranslation();
    restartCollection();
    registerEntries();
    m.setVector(interrupt_, entry());
}

void ResidentDriver::recomputeWaitTicks() {
    // The model's minimum wait in ticks depends on the stored baud rate.
    waitTicks_ = waitTicksFor(info().u16(info::kWaitTime), model_.minWaitTicks(info().u16(info::kBaudRate)));
}

uint32_t ResidentDriver::readTicks() { return readBiosTicks(m_); }

}  // namespace vt::vtdrvr
