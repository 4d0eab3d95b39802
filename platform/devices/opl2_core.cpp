#include "platform/devices/opl2_core.h"

#include <algorithm>
#include <vector>

// The core's C interface (its header has no C++ linkage of its own).
extern "C" {
#include <adplug/nukedopl.h>
}

namespace vt::opl {

namespace {

constexpr std::pair<FmCore, std::string_view> kNames[] = {
    {FmCore::Nuked, "nuked"}, {FmCore::Mame, "mame"}, {FmCore::Woody, "woody"}};

// Nuked OPL3 in its OPL2-compatible mode: it runs at the chip's own rate
// (49716 Hz) and resamples to ours. Its envelopes are looked into: an
// operator keyed off whose envelope has reached full attenuation stays
// there until a register write keys it on again.
class NukedCore final : public SynthCore {
public:
    explicit NukedCore(uint32_t rate) : chip_(std::make_unique<opl3_chip>()) { OPL3_Reset(chip_.get(), rate); }
    void write(uint8_t reg, uint8_t value) override { OPL3_WriteReg(chip_.get(), reg, value); }
    void generate(std::span<int16_t> out) override {
        stereo_.resize(2 * out.size());
        OPL3_GenerateStream(chip_.get(), stereo_.data(), uint32_t(out.size()));
        for (size_t i = 0; i < out.size(); ++i) out[i] = stereo_[2 * i];
    }
    bool released(std::span<const int16_t>) override {
        constexpr int16_t kFullAttenuation = 0x1FF;
        return std::all_of(std::begin(chip_->slot), std::end(chip_->slot),
                           [](const opl3_slot& s) { return s.key == 0 && s.eg_rout == kFullAttenuation; });
    }

private:
    std::unique_ptr<opl3_chip> chip_;
    std::vector<int16_t> stereo_;
};

}  // namespace

std::string_view fmCoreName(FmCore core) {
    for (const auto& [c, name] : kNames)
        if (c == core) return name;
    return "";
}

std::optional<FmCore> fmCoreNamed(std::string_view name) {
    for (const auto& [c, n] : kNames)
        if (n == name) return c;
    return std::nullopt;
}

std::unique_ptr<SynthCore> makeNukedCore(uint32_t rate) { return std::make_unique<NukedCore>(rate); }

std::unique_ptr<SynthCore> makeSynthCore(FmCore core, uint32_t rate) {
    switch (core) {
        case FmCore::Mame: return makeMameCore(rate);
        case FmCore::Woody: return makeWoodyCore(rate);
        default: return makeNukedCore(rate);
    }
}

void KeyOffSilence::write(uint8_t reg, uint8_t value) {
    if (reg >= kKeyOnBlock && reg < kKeyOnBlock + kChannels) keyOn_[size_t(reg - kKeyOnBlock)] = value & kKeyOn;
    else if (reg == kRhythm) rhythm_ = value;
    quiet_ = 0;
}

bool KeyOffSilence::released(std::span<const int16_t> last) {
    for (int16_t v : last) quiet_ = v == 0 ? quiet_ + 1 : 0;
    const bool keyed = std::any_of(keyOn_.begin(), keyOn_.end(), [](bool on) { return on; }) ||
                       ((rhythm_ & kRhythmOn) && (rhythm_ & kDrums));
    return !keyed && quiet_ >= kQuietSamples;
}

}  // namespace vt::opl
