// The lighter synthesis cores, as libadplug wraps them: MAME's fmopl
// (CEmuopl) and the Woody/DOSBox core (CWemuopl), both in 16-bit mono at
// our rate. Their envelopes are out of reach, so they are released by keys
// and quiet output (KeyOffSilence).
#include <adplug/emuopl.h>
#include <adplug/wemuopl.h>

#include "platform/devices/opl2_core.h"

namespace vt::opl {

namespace {

template <class Chip>
class AdplugCore final : public SynthCore {
public:
    explicit AdplugCore(uint32_t rate) : chip_(int(rate), true, false) { chip_.init(); }
    void write(uint8_t reg, uint8_t value) override {
        chip_.write(reg, value);
        silence_.write(reg, value);
    }
    void generate(std::span<int16_t> out) override { chip_.update(out.data(), int(out.size())); }
    bool released(std::span<const int16_t> last) override { return silence_.released(last); }

private:
    Chip chip_;
    KeyOffSilence silence_;
};

}  // namespace

std::unique_ptr<SynthCore> makeMameCore(uint32_t rate) { return std::make_unique<AdplugCore<CEmuopl>>(rate); }
std::unique_ptr<SynthCore> makeWoodyCore(uint32_t rate) { return std::make_unique<AdplugCore<CWemuopl>>(rate); }

}  // namespace vt::opl
