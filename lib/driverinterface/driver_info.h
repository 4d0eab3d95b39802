// VTDRVR's interface as both sides see it: the 66-byte driver information
// block, the 20-byte controller information block, the mode word, the
// status bits, the service codes, the entry's signature and the six-word
// range record. The driver (driver/) fills these records and clients
// (lib/driverclient, VTSHOW, VTALIGN, TAPSTER) read them at these offsets in
// machine memory; both include this header from below.
#pragma once

#include <cstdint>

#include "platform/machine/memory.h"

namespace vt::vtdrvr {

// DriverInfo: 16-bit little-endian words at these offsets.
namespace info {
constexpr uint16_t kModelCode = 0x00;
constexpr uint16_t kVersionMajor = 0x02;
constexpr uint16_t kVersionMinor = 0x04;
constexpr uint16_t kMode = 0x06;
constexpr uint16_t kBufferSize = 0x08;
constexpr uint16_t kWaitTime = 0x0A;
constexpr uint16_t kBasePort = 0x0C;
constexpr uint16_t kIrq = 0x0E;
constexpr uint16_t kComPort = 0x10;
constexpr uint16_t kBaudRate = 0x12;
constexpr uint16_t kDataBits = 0x14;
constexpr uint16_t kStopBits = 0x16;
constexpr uint16_t kParity = 0x18;
constexpr uint16_t kEnabled = 0x1A;
constexpr uint16_t kStarted = 0x1C;
constexpr uint16_t kStatus = 0x1E;
constexpr uint16_t kCalibrationRange = 0x20;  // six signed words
constexpr uint16_t kTranslationRange = 0x2C;  // six signed words
constexpr uint16_t kWindowList = 0x38;        // far pointer
constexpr uint16_t kUserRoutine = 0x3C;       // far pointer
constexpr uint16_t kXYSwap = 0x40;
constexpr uint16_t kSize = 66;

constexpr uint16_t kVersion[2] = {1, 7};
constexpr uint16_t kComPortModule = 0;       // an outside port module carries the bytes
constexpr uint16_t kComPortBus = 0xFFFF;     // a bus controller
constexpr uint16_t kParityNone = 0x4E;       // 'N'
}  // namespace info

// A range: six signed words in this order.
namespace range {
constexpr uint16_t kXLow = 0, kXHigh = 2, kYLow = 4, kYHigh = 6, kZLow = 8, kZHigh = 10;
constexpr uint16_t kSize = 12;
}  // namespace range

// ControllerInfo: identification, revision and self-test bytes.
namespace controller_info {
constexpr uint16_t kSize = 20;
constexpr uint16_t kPressureByte = 3;  // non-zero: the controller reports zero pressure at lift
}  // namespace controller_info

// Mode word bits.
constexpr uint16_t MODE_BUFFERED = 0x0001;
constexpr uint16_t MODE_UNTOUCH = 0x0002;
constexpr uint16_t MODE_STREAM = 0x0004;
constexpr uint16_t MODE_TRANSLATE = 0x0008;
constexpr uint16_t MODE_ZONES = 0x0010;
constexpr uint16_t MODE_ZONES_ONLY = 0x0020;
constexpr uint16_t MODE_ZONE_CHANGES = 0x0040;
constexpr uint16_t MODE_NO_PRESSURE = 0x0080;
constexpr uint16_t MODE_NO_FLUSH_WAIT = 0x0100;
constexpr uint16_t MODE_STORED_BITS = 0x01FF;
constexpr uint16_t MODE_DISCARD_ONLY = 0x8000;  // SetMode argument only, never stored

// Status bits.
constexpr uint16_t STATUS_OVERFLOW = 0x01;
constexpr uint16_t STATUS_OVERRUN = 0x02;
constexpr uint16_t STATUS_PARITY = 0x04;
constexpr uint16_t STATUS_FRAMING = 0x08;
constexpr uint16_t STATUS_BREAK = 0x10;
constexpr uint16_t STATUS_SYNC = 0x20;
constexpr uint16_t STATUS_LINE_ERRORS = 0x1E;

// Service codes (AL).
enum Service : uint8_t {
    GetInfo = 0,
    EnableDriver,
    DisableDriver,
    StartTouch,
    StopTouch,
    SetMode,
    SetWaitTime,
    PointReady,
    GetPoint,
    FlushPoints,
    CalibrateDelay,
    Delay,
    SoundOn,
    SoundOff,
    SetCalibrationRange,
    SetTranslationRange,
    GetPressure,
    StuffKey,
    GetRangeFlags,
    SetWindowList,
    SetUserRoutine,
    GetInfoSize,
    SetXYSwap,
    SetPortHooks,
    GetTimeStamp,
    AdjustUseCount,
    SetUserRoutineZ,
    GetControllerInfo,
    kServiceCount
};

constexpr uint8_t kDefaultInterrupt = 0x65;
constexpr uint8_t kDataSegmentInDx = 0x80;  // AH: the caller's data segment is in DX
constexpr char kSignature[] = "VTDRVR";     // at the entry + 2
constexpr uint16_t kFarCallEntryOffset = 9;

// Six signed words in machine memory: the `CalibrationRange` and the
// `TranslationRange` of `DriverInfo`, a window's range at 0Ch, a
// VTPOINTS.CAL record and the installer's -c flag all share this layout.
struct RangeWords {
    int16_t XLow = 0, XHigh = 0, YLow = 0, YHigh = 0, ZLow = 0, ZHigh = 0;

    static constexpr uint16_t kSize = range::kSize;

    static RangeWords read(const Memory& mem, FarPtr at) {
        auto word = [&](uint16_t off) { return int16_t(mem.rd16(at + off)); };
        return {word(range::kXLow), word(range::kXHigh), word(range::kYLow),
                word(range::kYHigh), word(range::kZLow), word(range::kZHigh)};
    }
    void write(Memory& mem, FarPtr at) const {
        auto word = [&](uint16_t off, int16_t v) { mem.wr16(at + off, uint16_t(v)); };
        word(range::kXLow, XLow);
        word(range::kXHigh, XHigh);
        word(range::kYLow, YLow);
        word(range::kYHigh, YHigh);
        word(range::kZLow, ZLow);
        word(range::kZHigh, ZHigh);
    }
    bool operator==(const RangeWords&) const = default;
};

}  // namespace vt::vtdrvr
