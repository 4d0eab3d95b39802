// The Yamaha OPL2 FM synthesiser (YM3812, the AdLib's chip): an index port
// that reads as the status register and a data port, claimed at each base
// the card decodes (388h, and base+0, base+2 and base+8 on a Sound Blaster). Its registers and
// bits are named in platform/hw/opl2.h.
//
// The sound comes from a synthesis core of libadplug's (opl2_core.h: the
// Nuked OPL3 core in its OPL2-compatible mode unless [sound] fm_core picks a
// lighter one); every register write reaches it at its virtual time. A core
// costs the same whether it plays or not, so while every operator is keyed
// off and fully released (the chip can only stay silent until the next
// register write) it is not run at all. The two timers live here, on the
// virtual clock, whatever the core, and are evaluated lazily when the guest
// reads the status, so a program that detects the chip by its timers sees
// what it would see on a real one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/devices/audio_mixer.h"
#include "platform/devices/opl2_core.h"
#include "platform/hw/opl2.h"
#include "platform/machine/device_context.h"

namespace vt {

class Opl2 : public AudioSource, public IoDevice {
public:
    // Claims the index and data port at each of `bases`; sounds through `core`.
    Opl2(const DeviceContext& ctx, AudioMixer& mixer, std::vector<uint16_t> bases,
         opl::FmCore core = opl::FmCore::Nuked);
    ~Opl2() override;

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    uint8_t status();
    void write(uint8_t reg, uint8_t value);
    uint8_t reg(uint8_t r) const { return regs_[r]; }

protected:
    void render(uint64_t first, std::span<float> out) override;
    bool quiet() const override { return silent_; }

private:
    struct OplTimer {
        Nanos tick = 0;
        bool running = false;
        Nanos start = 0;
        uint64_t periodsSeen = 0;
        uint8_t preset = 0;
        Nanos period() const { return Nanos(256 - preset) * tick; }
    };
    void updateTimers();
    void timerControl(uint8_t value);
    void chipWrite(uint8_t reg, uint8_t value);

    Scheduler& clock_;
    std::unique_ptr<opl::SynthCore> core_;
    bool silent_ = true;  // the core is released and is not run
    std::array<uint8_t, 256> regs_{};
    uint8_t index_ = 0;
    uint8_t flags_ = 0;  // timer flags (status bits 6 and 5)
    OplTimer timer_[2];
    std::vector<int16_t> buffer_;
};

}  // namespace vt
