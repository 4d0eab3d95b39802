// The 731 PC-bus card (also sold as 7525 and 7535): two-port readings with a
// pressure nibble, and a set of modes stepped by reading port +3.
//
// Modes, in stepping order (after the last comes the first again):
//   0  touch reports, 12-bit with Z (the operating mode)
//   1  identification: no touch reports; on entering, the card reports its
//      revision (major, minor) and then its self-test code together with
//      the mode to restore (the touch mode it was last in)
//   2  diagnostics: the gain levels and P3 to P9 in five reports
//   3-5 diagnostics: waves A to C, one 8-bit reading a sample
//   6  diagnostics: Q1 to Q10 in five reports
//   7  touch reports, 8-bit, without Z
// Every step is announced by a report whose first value is 0 and whose
// second value is the new mode. The diagnostic lists end with the end
// marker pair: FFFh, FFFh after 12-bit reports, FFh, FFh after 8-bit ones.
// Profiles name the power-on mode by setting: 0 touch with Z, 1
// identification, 2 touch 8-bit.
//
// Status port (+2): bit 7 report ready, bit 6 first half shown, bits 5-3 the
// selected mode, bit 1 the mode switches are in no valid setting, bit 0
// 8-bit readings. A card ready for the driver (12-bit with Z, switches
// right) shows none of the bits 3Bh.
//
// A touch ends with one report of the last point with a zero Z nibble.
#pragma once

#include <vector>

#include "platform/sim/acoustic_diagnostics.h"
#include "platform/sim/card_two_port.h"

namespace vt {

class Card731 final : public TwoPortCard {
public:
    static constexpr uint16_t kPortCount = 4;
    static constexpr int kModeTouchZ = 0, kModeIdentify = 1, kModeGainLevels = 2, kModeWaveA = 3, kModeWaveC = 5,
                         kModeQValues = 6, kModeEightBit = 7, kModeCount = 8;
    static constexpr uint16_t kRevisionMajor = 4, kRevisionMinor = 2;

    Card731(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, int irq, int mode, bool switchFault);

    int mode() const { return mode_; }
    // The mode a profile's setting (0, 1 or 2) names.
    static int modeOfSetting(int setting);

protected:
    uint8_t setupBits() const override;
    uint8_t extraPort(int offset) override;
    void touchReading(const SensorReading& r) override;
    void fingerLifted() override;
    void idleReport() override;

private:
    void stepMode();
    void queueDiagnostics();
    void queueList(const std::vector<acoustic::Sample>& values, bool eightBit, size_t count);
    bool touchMode() const { return mode_ == kModeTouchZ || mode_ == kModeEightBit; }
    bool eightBit() const { return mode_ == kModeEightBit; }

    acoustic::Diagnostics diagnostics_;
    int mode_;
    int lastTouchMode_;
    TwoPortReport last_;
};

}  // namespace vt
