// The driver client binding: how an application finds the resident VTDRVR
// and calls its services. One register record is the only channel to the
// driver; each operation loads the service code into AX (high byte 0) and a
// value argument into BX, or a far pointer into DS:BX, issues the software
// interrupt and hands back what the service produces.
//
// Records the driver reads or fills (the DriverInfo copy, range records) live
// in guest memory: the client's own data area, or the caller's memory for a
// record it passes by address.
#pragma once

#include <array>
#include <cstdint>

#include "lib/driverinterface/driver_info.h"
#include "platform/machine/guest.h"

namespace vt::driverclient {

// A CalibrationRange or TranslationRange: six signed words, in machine
// memory as the driver's records hold them.
using Range = vtdrvr::RangeWords;

// Codes `SetRange` takes.
constexpr uint16_t kCalibrationRangeCode = 14;
constexpr uint16_t kTranslationRangeCode = 15;

// Ends the program (INT 21h 4Ch) after writing `line` and CR LF to standard
// output, as the binding does when the driver cannot serve the program.
[[noreturn]] void exitWithMessage(Guest& g, FarPtr buffer, const char* line, uint8_t exitCode);

class DriverClient {
public:
    // Guest memory the client keeps its DriverInfo copy, a range record and
    // a message in.
    static constexpr uint16_t kDataBytes = 0x80;

    // `data`: kDataBytes of the program's own memory.
    DriverClient(Guest& g, FarPtr data) : g_(g), data_(data) {}

    // ---- Finding the driver ----------------------------------------------
    void ClearDriverVector() { DriverVector = 0; }
    // True when the six bytes at (vector n) + 2 read "VTDRVR".
    bool DriverAt(uint8_t n) const;
    // The first of 60h..66h that holds the driver becomes DriverVector.
    bool DetectDriver();
    // The driver's software interrupt; 0 = not found yet.
    uint16_t DriverVector = 0;

    // ---- DriverInfo --------------------------------------------------------
    // Service 0 into the client's DriverInfo copy.
    void GetInfo();
    // GetInfo; ends the program with exit code 2 for a driver older than 1.6
    // and with 3 for one whose calibration range X/Y words sum to 0.
    void CheckDriver();
    // The copy GetInfo last filled (66 bytes, driver_info.h offsets).
    FarPtr driverInfo() const { return data_; }
    uint16_t infoWord(uint16_t offset) const;
    uint16_t versionMajor() const;
    uint16_t versionMinor() const;
    Range calibrationRange() const;

    // ---- Services ----------------------------------------------------------
    void EnableDriver();
    uint16_t DisableDriver();  // the driver's status bits
    void StartTouch();
    uint16_t StopTouch();  // the driver's status bits
    void SetMode(uint16_t mode);
    bool PointReady();
    // X, Y and Untouch take the driver's output words whatever it reports;
    // LastWindow takes SI:DI (unchanged when the driver reports no window).
    bool GetPoint(int16_t& x, int16_t& y, bool& untouch);
    FarPtr LastWindow{};
    void FlushPoints();
    // Code 14 (calibration) or 15 (translation) with the six-word record at
    // `record`; any other code writes "Illegal SetRange Argument" and ends the
    // program with exit code 5 without calling the driver.
    void SetRange(uint16_t code, FarPtr record);
    // SetRange with a record built in the client's data area.
    void SetRangeValues(uint16_t code, int16_t xLow, int16_t xHigh, int16_t yLow, int16_t yHigh, int16_t zLow,
                        int16_t zHigh);
    void SetRangeValues(uint16_t code, const Range& r) {
        SetRangeValues(code, r.XLow, r.XHigh, r.YLow, r.YHigh, r.ZLow, r.ZHigh);
    }
    // Z := BX; true when the controller measures pressure and the driver is enabled.
    bool GetPressure(uint16_t& z);
    void SetWindowList(FarPtr first);  // null: none
    void SetXYSwap(bool swap);
    // TAPSTER's services.
    void Delay(uint16_t milliseconds);
    void SoundOn(uint16_t hertz);
    void SoundOff();
    void SetUserRoutine(FarPtr routine);
    uint16_t AdjustUseCount(int16_t change);  // the new count
    // The services no kit program calls, for the C library's comparison
    // (sdk/): the same registers for every service.
    void SetWaitTime(uint16_t milliseconds);
    void CalibrateDelay();
    bool StuffKey(uint16_t key);  // true: stored
    uint16_t GetRangeFlags();
    uint16_t GetInfoSize();
    void SetPortHooks(FarPtr hooks);             // null: the driver's own
    uint32_t GetTimeStamp();                     // BX high, CX low
    uint16_t SetUserRoutineZ(FarPtr routine);    // the zero-pressure-untouch flag
    void GetControllerInfo(FarPtr buffer);       // 20 bytes

    // The register record of the last call.
    const Regs& registers() const { return regs_; }

private:
    // Loads AX with `code` and BX with `bx` (DS:BX = `pointer` when given)
    // and issues the interrupt.
    Regs& call(uint8_t code, uint16_t bx = 0);
    Regs& call(uint8_t code, FarPtr pointer);
    FarPtr rangeRecord() const;
    FarPtr messageBuffer() const;

    Guest& g_;
    FarPtr data_;
    Regs regs_;
};

}  // namespace vt::driverclient
