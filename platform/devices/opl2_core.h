// The synthesis cores the OPL2 can sound through, all from libadplug: the
// Nuked OPL3 core (cycle-accurate, the default), MAME's fmopl and the
// Woody/DOSBox core (both much lighter). A core only makes the sound; the
// timers and the status port stay in the OPL2's model whatever the core.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/hw/opl2.h"

namespace vt::opl {

enum class FmCore { Nuked, Mame, Woody };

// "nuked", "mame" or "woody" (lower case).
std::string_view fmCoreName(FmCore core);
std::optional<FmCore> fmCoreNamed(std::string_view name);

class SynthCore {
public:
    virtual ~SynthCore() = default;
    // A register write in OPL2 terms (the timer registers never reach it).
    virtual void write(uint8_t reg, uint8_t value) = 0;
    // The next samples, mono, at the rate the core was made for.
    virtual void generate(std::span<int16_t> out) = 0;
    // Whether the output stays silence until the next write; `last` is what
    // generate just gave.
    virtual bool released(std::span<const int16_t> last) = 0;
};

std::unique_ptr<SynthCore> makeSynthCore(FmCore core, uint32_t rate);

// Each core (Nuked's header does not mix with the others').
std::unique_ptr<SynthCore> makeNukedCore(uint32_t rate);
std::unique_ptr<SynthCore> makeMameCore(uint32_t rate);
std::unique_ptr<SynthCore> makeWoodyCore(uint32_t rate);

// For the cores whose envelopes cannot be looked into: the chip is released
// once no key is on (channels' B0h-B8h bit 5, the rhythm section's drums)
// and the output has stayed zero for kQuietSamples. A release tail that
// still crosses zero that long is a few steps of 32768 at most.
class KeyOffSilence {
public:
    static constexpr size_t kQuietSamples = 512;
    void write(uint8_t reg, uint8_t value);
    bool released(std::span<const int16_t> last);

private:
    std::array<bool, kChannels> keyOn_{};
    uint8_t rhythm_ = 0;
    size_t quiet_ = 0;  // zero samples since the last one that was not
};

}  // namespace vt::opl
