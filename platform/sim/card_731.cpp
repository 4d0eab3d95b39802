#include "platform/sim/card_731.h"

#include <algorithm>

namespace vt {

Card731::Card731(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, int irq, int mode,
                 bool switchFault)
    : TwoPortCard(ctx, glass, options, base, kPortCount, irq, switchFault),
      diagnostics_(acoustic::diagnostics(options.waveSamples)), mode_(mode),
      lastTouchMode_(mode == kModeIdentify ? kModeTouchZ : mode) {
    powerOn();
}

int Card731::modeOfSetting(int setting) { return setting == 2 ? kModeEightBit : setting; }

uint8_t Card731::setupBits() const {
    return uint8_t((mode_ << 3) | (eightBit() ? kEightBit : 0) | (switchFault() ? kSwitchFault : 0));
}

uint8_t Card731::extraPort(int offset) {
    if (offset != 3) return 0xFF;
    stepMode();
    return 0;
}

void Card731::stepMode() {
    if (faults().silent) return;
    mode_ = (mode_ + 1) % kModeCount;
    discardQueuedReports();
    queueReport(TwoPortReport{0, uint16_t(mode_), 0});
    if (touchMode()) {
        lastTouchMode_ = mode_;
        return;
    }
    if (mode_ != kModeIdentify) {
        queueDiagnostics();
        return;
    }
    // The self-test code is the second byte of the pair the card's
    // controller reports (the one the driver shows as "code").
    queueReport(TwoPortReport{kRevisionMajor, kRevisionMinor, 0});
    queueReport(TwoPortReport{faults().selfTest[1], uint16_t(lastTouchMode_), 0});
}

void Card731::queueDiagnostics() {
    const acoustic::Diagnostics& d = diagnostics_;
    if (mode_ >= kModeWaveA && mode_ <= kModeWaveC) {
        const auto& wave = d.waves[size_t(mode_ - kModeWaveA)];
        bool stops = faults().stopsMidWave && mode_ == kModeWaveA;
        queueList(wave, true, stops ? wave.size() / 2 : wave.size() + 1);
    } else if (mode_ == kModeGainLevels) {
        queueList({{d.xAgc, d.yAgc}, {d.p[0], d.p[1]}, {d.p[2], d.p[3]}, {d.p[4], d.p[5]}, {d.p[6], 0}}, false, 6);
    } else if (mode_ == kModeQValues) {
        queueList({{d.q[0], d.q[1]}, {d.q[4], d.q[5]}, {d.q[2], d.q[3]}, {d.q[6], d.q[7]}, {d.q[8], d.q[9]}}, false, 6);
    }
}

// The first `count` reports of the values followed by their end marker;
// a count short of that is a card that stopped in the middle of the list.
void Card731::queueList(const std::vector<acoustic::Sample>& values, bool eightBit, size_t count) {
    std::vector<acoustic::Sample> list = values;
    uint16_t marker = eightBit ? 0xFF : 0xFFF;
    list.push_back({marker, marker});
    list.resize(std::min(count, list.size()));
    for (const acoustic::Sample& v : list) {
        if (eightBit)
            queueReport(TwoPortReport{uint16_t((v.first & 0xFF) << 4), uint16_t((v.second & 0xFF) << 4), 0, true});
        else
            queueReport(TwoPortReport{uint16_t(v.first & 0xFFF), uint16_t(v.second & 0xFFF), 0});  // 12 bits of each
    }
}

void Card731::touchReading(const SensorReading& r) {
    if (!touchMode()) return;
    last_ = TwoPortReport{units(r.x), units(r.y), eightBit() ? uint8_t(0) : pressureNibble(r.z), eightBit()};
    queueTouchReport(last_);
}

void Card731::fingerLifted() {
    if (mode_ != kModeTouchZ) return;
    last_.z = 0;
    queueReport(last_);
}

// A card that keeps reporting sends its last point, without pressure.
void Card731::idleReport() {
    if (!touchMode()) return;
    last_.z = 0;
    queueTouchReport(last_);
}

}  // namespace vt
