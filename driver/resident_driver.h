// VTDRVR's resident part: the state it keeps after the installer has ended,
// the entry points it registers in its own memory block, the service
// dispatcher and the controller interrupt routine.
//
// The records clients see (DriverInfo, ControllerInfo, the ring buffer, the
// packet image, the built-in hook record) live in machine memory in the
// driver's data segment; the rest of its state is private to it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "driver/model_params.h"
#include "driver/resident_layout.h"
#include "driver/translation.h"
#include "lib/driverinterface/driver_info.h"
#include "lib/driverinterface/port_hooks.h"
#include "platform/machine/guest.h"

namespace vt::vtdrvr {

// What the installer decided: the controller and its connection, and the
// driver's initial settings.
struct DriverConfig {
    uint16_t controller = 7210;   // as on the command line; stored as its model code
    uint16_t comPort = 1;         // 1..4, info::kComPortModule or info::kComPortBus
    uint16_t basePort = 0x3F8;
    uint8_t irq = 4;
    uint32_t baudRate = 9600;
    uint16_t bufferSize = 5;
    uint16_t mode = 7;
    std::optional<uint16_t> waitTime;  // the model's default when not given
    std::optional<RangeWords> calibration;  // given ranges count as set
    std::optional<RangeWords> translation;
    uint8_t interrupt = kDefaultInterrupt;
    bool fifoInUse = false;            // the UART's receive FIFO is used
    bool pressure = false;             // a Vireo controller identified as measuring pressure
    std::array<uint8_t, controller_info::kSize> controllerInfo{};
};

class ResidentDriver {
public:
    // Builds the resident state in the memory block at `psp` (at least
    // layout::residentParas paragraphs), registers the entry points there
    // and points the software interrupt at the entry. The model must be
    // known (modelParams).
    ResidentDriver(Guest& m, uint16_t psp, const DriverConfig& config);
    ResidentDriver(const ResidentDriver&) = delete;
    ResidentDriver& operator=(const ResidentDriver&) = delete;

    uint16_t dataSegment() const { return ds_; }
    FarPtr entry() const { return FarPtr(ds_, layout::kEntry); }
    FarPtr driverInfo() const { return FarPtr(ds_, layout::kDriverInfo); }
    const ModelParams& model() const { return model_; }

private:
    struct Result {
        Result() = default;
        Result(uint16_t result) : ax(result) {}
        std::optional<uint16_t> ax;    // nothing: AX is undefined and left as it was
        std::optional<FarPtr> window;  // a WindowRecord for SI:DI
    };
    struct Point {
        uint16_t x = 0, y = 0, z = 0;
    };
    enum class Taken { Nothing, Touch, Untouch };
    using ServiceFn = Result (ResidentDriver::*)(uint16_t bx, uint16_t dataSeg);

    // ---- Entry points and dispatch (service_dispatcher.cpp) -------------
    void registerEntries();
    void interruptEntry(Regs& r);
    void farCallEntry(Regs& r);
    std::optional<Result> dispatch(uint16_t ax, uint16_t bx, uint16_t dataSeg);
    Result runOnOwnStack(ServiceFn fn, uint16_t bx, uint16_t dataSeg);
    static const std::array<ServiceFn, kServiceCount> kServices;

    // ---- Services ------------------------------------------------------
    // driver_services.cpp: information, settings, ranges, lists, hooks.
    Result getInfo(uint16_t bx, uint16_t seg);
    Result setMode(uint16_t bx, uint16_t seg);
    Result setWaitTime(uint16_t bx, uint16_t seg);
    Result setCalibrationRange(uint16_t bx, uint16_t seg);
    Result setTranslationRange(uint16_t bx, uint16_t seg);
    Result getRangeFlags(uint16_t bx, uint16_t seg);
    Result setWindowList(uint16_t bx, uint16_t seg);
    Result setUserRoutine(uint16_t bx, uint16_t seg);
    Result getInfoSize(uint16_t bx, uint16_t seg);
    Result setXYSwap(uint16_t bx, uint16_t seg);
    Result setPortHooks(uint16_t bx, uint16_t seg);
    Result adjustUseCount(uint16_t bx, uint16_t seg);
    Result setUserRoutineZ(uint16_t bx, uint16_t seg);
    Result getControllerInfo(uint16_t bx, uint16_t seg);
    // attach_services.cpp: enable, disable, start, stop.
    Result enableDriver(uint16_t bx, uint16_t seg);
    Result disableDriver(uint16_t bx, uint16_t seg);
    Result startTouch(uint16_t bx, uint16_t seg);
    Result stopTouch(uint16_t bx, uint16_t seg);
    // point_services.cpp: the touch data on the service side.
    Result pointReady(uint16_t bx, uint16_t seg);
    Result getPoint(uint16_t bx, uint16_t seg);
    Result flushPoints(uint16_t bx, uint16_t seg);
    Result getPressure(uint16_t bx, uint16_t seg);
    Result getTimeStamp(uint16_t bx, uint16_t seg);
    Taken takeEntry();
    Taken getPointWithUntouchTiming();
    Taken pollForEntry();
    Taken untouch();
    void decode(FarPtr entry);
    std::optional<Result> translateAndLookUp(bool stream);
    bool translating();
    void recomputeTranslation();
    bool userRoutineSet() { return !info().far(info::kUserRoutine).isNull(); }
    uint16_t mode() { return info().u16(info::kMode); }
    // pc_services.cpp: the delay loop, the speaker and the keyboard buffer.
    Result calibrateDelay(uint16_t bx, uint16_t seg);
    Result delay(uint16_t bx, uint16_t seg);
    Result soundOn(uint16_t bx, uint16_t seg);
    Result soundOff(uint16_t bx, uint16_t seg);
    Result stuffKey(uint16_t bx, uint16_t seg);

    // ---- Helpers -------------------------------------------------------
    RecordView info() { return RecordView(m_.mem(), driverInfo()); }
    bool enabled() { return info().u16(info::kEnabled) != 0; }
    bool started() { return info().u16(info::kStarted) != 0; }
    bool serialPort() { uint16_t c = info().u16(info::kComPort); return c != info::kComPortModule && c != info::kComPortBus; }
    bool portModule() { return info().u16(info::kComPort) == info::kComPortModule; }
    uint16_t status() { return info().u16(info::kStatus); }
    void addStatus(uint16_t bits) { info().set16(info::kStatus, uint16_t(status() | bits)); }
    void clearStatus(uint16_t bits) { info().set16(info::kStatus, uint16_t(status() & ~bits)); }
    void recomputeWaitTicks();
    void copyRange(uint16_t infoOffset, FarPtr from);
    void resetAfterDisable();
    void callHook(uint16_t hookOffset);
    uint32_t delayLoop(uint32_t count, FarPtr watched);
    void delayMilliseconds(uint16_t ms);
    uint32_t readTicks();

    // controller_port.cpp: the hardware side of enable, disable, start, stop.
    uint8_t irqVector() const;
    uint16_t maskPort() const;
    uint8_t maskBit() const;
    void attachController();
    void detachController();
    void prepareSerialPort();
    void silenceSharedPort();
    void restoreSharedPort();
    void setIrqMasked(bool masked);
    void endOfInterrupt();

    // ---- Packet collection and the ring buffer (packet_collection.cpp) --
    void controllerInterrupt(Regs& r);
    void restartCollection();
    // Takes one serial byte into the packet; true when a packet completed.
    bool collectByte(uint8_t byte);
    bool collectVireoByte(uint8_t byte);
    bool collectStartByte(uint8_t byte);
    bool collectFixedLength(uint8_t byte);
    bool readBusCard();
    void storePacket();
    void callUserRoutine();
    void byteCallEntry(Regs& r);
    void byteInterruptEntry(Regs& r);
    FarPtr slot(uint16_t index) const { return FarPtr(ds_, uint16_t(layout::kRingBuffer + index * layout::kEntryBytes)); }
    FarPtr packetImage() const { return FarPtr(ds_, layout::kPacketImage); }
    uint16_t bufferSize() { return info().u16(info::kBufferSize); }

    Guest& m_;
    uint16_t psp_;
    uint16_t ds_;
    ModelParams model_;
    uint8_t interrupt_;
    bool fifoInUse_;
    bool measuresPressure_;

    // Service state.
    uint16_t useCount_ = 0;
    bool busy_ = false;                   // a service runs on the driver's stack
    std::array<uint16_t, 3> out_{};       // the output words BX, CX, DX
    bool calibrationSet_ = false, translationSet_ = false;
    bool zeroPressureUntouch_ = false;
    Translator translator_;
    FarPtr hooks_;
    uint32_t loopsPerMs_ = 0;
    uint16_t waitTicks_ = 1;

    // Attachment state remembered by EnableDriver.
    FarPtr savedVector_;
    bool irqWasMasked_ = false;
    uint16_t sharedPort_ = 0;  // control register of a port sharing a bus card's line, or 0
    uint8_t sharedBit_ = 0;
    bool sharedBitWasSet_ = false;

    // Collection state (written by the interrupt routine).
    int8_t countdown_ = 0;
    uint8_t checksum_ = 0;
    uint16_t packetsSinceStart_ = 0;
    uint16_t writeIndex_ = 0;

    // Delivery state (written by the services).
    uint16_t readIndex_ = 0;
    uint32_t lastTime_ = 0x7FFFFFFF;
    bool touchActive_ = false;
    Point point_;       // the current point
    Point savedPoint_;  // the last touch point taken
    uint16_t untouchFlag_ = 0;
    bool lastWasUntouch_ = false;
    bool overflowSinceEmpty_ = false;
    bool reportedInTouch_ = false;
    uint16_t lastReportedWindow_ = 0xFFFE;
    uint16_t lastReportedZone_ = 0;
    uint16_t packetsStored_ = 0;  // counts every stored packet, so a wait can see one arrive
};

}  // namespace vt::vtdrvr
