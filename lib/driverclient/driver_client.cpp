/*
 * Calls the touch driver through a software interrupt. DetectDriver scans vectors 60h to 66h for a
 * handler that carries the signature two bytes past its entry. Each later call puts a function
 * code in AX and an argument in BX, plus DS for a far pointer, then issues INT on that vector,
 * reusing one register block. The client's data area holds the DriverInfo copy, a range record and
 * a line buffer used by exitWithMessage. CheckDriver reads the info and ends the program when the
 * version or the calibration falls short.
 */
#include "lib/driverclient/driver_client.h"

#include <algorithm>
#include <cstring>

#include "lib/driverinterface/driver_info.h"

namespace vt::driverclient {

namespace {

namespace service = vt::vtdrvr;

constexpr uint16_t kRangeRecordOffset = vtdrvr::info::kSize;                  // after the DriverInfo copy
constexpr uint16_t kMessageOffset = kRangeRecordOffset + vtdrvr::range::kSize;  // a line for exitWithMessage
// The rest of kDataBytes after the range record.
constexpr uint16_t kMessageBytes = DriverClient::kDataBytes - kMessageOffset;

constexpr uint8_t kFirstScanned = 0x60, kLastScanned = 0x66;

}  // namespace

void exitWithMessage(Guest& g, FarPtr buffer, const char* line, uint8_t exitCode) {
    // The line is cut to leave room for CR LF within the buffer.
    size_t n = std::min<size_t>(std::strlen(line), kMessageBytes - 2);
    for (size_t i = 0; i < n; ++i) g.mem().wr8(buffer + uint16_t(i), uint8_t(line[i]));
    g.mem().wr8(buffer + uint16_t(n), '\r');
    g.mem().wr8(buffer + uint16_t(n + 1), '\n');
    // DOS function 40h writes the line and CR LF to handle 1, standard output.
    Regs w;
    w.ax = 0x4000;
    w.bx = 1;
    w.cx = uint16_t(n + 2);
    w.ds = buffer.seg;
    w.dx = buffer.off;
    g.intr(0x21, w);
    Regs end;
    // Function 4Ch ends the program with exitCode in AL.
    end.ax = uint16_t(0x4C00 | exitCode);
    g.intr(0x21, end);
    // Getting here means the program ran on past 4Ch, which is reported as a guest fault.
    const char* why = "the program did not end at INT 21h 4Ch";
    g.fault(why);
    throw GuestFault(why);  // fault() does not return
}

bool DriverClient::DriverAt(uint8_t n) const {
    // The vector as the table holds it, offset word first; no test for null.
    const Memory& mem = g_.mem();
    FarPtr entry(mem.rd16(4u * n + 2), mem.rd16(4u * n));
    // The six signature bytes lie two bytes past the handler's entry; any mismatch means no driver
    // on this vector.
    for (uint16_t i = 0; i < 6; ++i)
        if (mem.rd8(entry + uint16_t(2 + i)) != uint8_t(vtdrvr::kSignature[i])) return false;
    return true;
}

bool DriverClient::DetectDriver() {
    // The lowest vector with the signature is the one used.
    for (unsigned n = kFirstScanned; n <= kLastScanned; ++n) {
        if (DriverAt(uint8_t(n))) {
            DriverVector = uint16_t(n);
            return true;
        }
    }
    return false;
}

// AX is set to the code, so AH is zero. Other registers keep whatever the previous call left in
// regs_, DS included.
Regs& DriverClient::call(uint8_t code, uint16_t bx) {
    regs_.ax = code;
    regs_.bx = bx;
    g_.intr(uint8_t(DriverVector), regs_);
    return regs_;
}

// The pointer travels as DS:BX.
Regs& DriverClient::call(uint8_t code, FarPtr pointer) {
    regs_.ds = pointer.seg;
    return call(code, pointer.off);
}

FarPtr DriverClient::rangeRecord() const { return data_ + kRangeRecordOffset; }
FarPtr DriverClient::messageBuffer() const { return data_ + kMessageOffset; }

void DriverClient::GetInfo() { call(service::GetInfo, driverInfo()); }

uint16_t DriverClient::infoWord(uint16_t offset) const { return g_.mem().rd16(driverInfo() + offset); }
uint16_t DriverClient::versionMajor() const { return infoWord(vtdrvr::info::kVersionMajor); }
uint16_t DriverClient::versionMinor() const { return infoWord(vtdrvr::info::kVersionMinor); }
Range DriverClient::calibrationRange() const {
    return Range::read(g_.mem(), driverInfo() + vtdrvr::info::kCalibrationRange);
}

void DriverClient::CheckDriver() {
    GetInfo();
    // Version 1.6 gives 16; version 1.5 gives 15 and ends the program with exit code 2.
    if (10 * versionMajor() + versionMinor() < 16)
        exitWithMessage(g_, messageBuffer(), "VTDRVR not version 1.6 or later.", 2);
    Range r = calibrationRange();
    // The four bounds are summed in 16 bits; a zero sum counts as uncalibrated and ends the
    // program with exit code 3.
    if (uint16_t(r.XLow + r.XHigh + r.YLow + r.YHigh) == 0)
        exitWithMessage(g_, messageBuffer(), "VTDRVR not calibrated.", 3);
}

void DriverClient::EnableDriver() { call(service::EnableDriver); }
uint16_t DriverClient::DisableDriver() { return call(service::DisableDriver).ax; }
void DriverClient::StartTouch() { call(service::StartTouch); }
uint16_t DriverClient::StopTouch() { return call(service::StopTouch).ax; }
void DriverClient::SetMode(uint16_t mode) { call(service::SetMode, mode); }
bool DriverClient::PointReady() { return call(service::PointReady).ax != 0; }

bool DriverClient::GetPoint(int16_t& x, int16_t& y, bool& untouch) {
    Regs& r = call(service::GetPoint);
    x = int16_t(r.bx);
    y = int16_t(r.cx);
    untouch = r.dx != 0;
    // SI:DI is kept as LastWindow, with SI as the segment.
    LastWindow = FarPtr(r.si, r.di);
    return r.ax != 0;
}

void DriverClient::FlushPoints() { call(service::FlushPoints); }

void DriverClient::SetRange(uint16_t code, FarPtr record) {
    // Codes outside the calibration to translation span end the program with exit code 5.
    if (code < kCalibrationRangeCode || code > kTranslationRangeCode)
        exitWithMessage(g_, messageBuffer(), "Illegal SetRange Argument", 5);
    call(uint8_t(code), record);
}

void DriverClient::SetRangeValues(uint16_t code, int16_t xLow, int16_t xHigh, int16_t yLow, int16_t yHigh,
                                  int16_t zLow, int16_t zHigh) {
    // The values go into the client's own range record, which is then passed by far pointer.
    Range{xLow, xHigh, yLow, yHigh, zLow, zHigh}.write(g_.mem(), rangeRecord());
    SetRange(code, rangeRecord());
}

bool DriverClient::GetPressure(uint16_t& z) {
    Regs& r = call(service::GetPressure);
    z = r.bx;
    return r.ax != 0;
}

void DriverClient::SetWindowList(FarPtr first) { call(service::SetWindowList, first); }

// The boolean's byte sign-extended to a word: true (1) gives BX = 1.
void DriverClient::SetXYSwap(bool swap) { call(service::SetXYSwap, uint16_t(int16_t(int8_t(swap ? 1 : 0)))); }

void DriverClient::Delay(uint16_t milliseconds) { call(service::Delay, milliseconds); }
void DriverClient::SoundOn(uint16_t hertz) { call(service::SoundOn, hertz); }
void DriverClient::SoundOff() { call(service::SoundOff); }
void DriverClient::SetUserRoutine(FarPtr routine) { call(service::SetUserRoutine, routine); }
// A negative change travels as its two's-complement word, so -1 gives BX = FFFFh.
uint16_t DriverClient::AdjustUseCount(int16_t change) { return call(service::AdjustUseCount, uint16_t(change)).ax; }

void DriverClient::SetWaitTime(uint16_t milliseconds) { call(service::SetWaitTime, milliseconds); }
void DriverClient::CalibrateDelay() { call(service::CalibrateDelay); }
bool DriverClient::StuffKey(uint16_t key) { return call(service::StuffKey, key).ax != 0; }
uint16_t DriverClient::GetRangeFlags() { return call(service::GetRangeFlags).ax; }
uint16_t DriverClient::GetInfoSize() { return call(service::GetInfoSize).ax; }
void DriverClient::SetPortHooks(FarPtr hooks) { call(service::SetPortHooks, hooks); }
uint32_t DriverClient::GetTimeStamp() {
    Regs& r = call(service::GetTimeStamp);
    // BX is the high word and CX the low word.
    return uint32_t(r.bx) << 16 | r.cx;
}
uint16_t DriverClient::SetUserRoutineZ(FarPtr routine) { return call(service::SetUserRoutineZ, routine).ax; }
void DriverClient::GetControllerInfo(FarPtr buffer) { call(service::GetControllerInfo, buffer); }

}  // namespace vt::driverclient
