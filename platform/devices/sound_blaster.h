// The Sound Blaster Pro: its DSP playing 8-bit samples that the 8237 DMA
// controller fetches from memory, its mixer chip's volume registers and its
// OPL2 FM part (see opl2.h), at the base port, IRQ and DMA channel the
// profile gives (220h, 5 and 1 by default).
//
// Ports, commands and mixer registers are named in platform/hw/
// sound_blaster.h. The DSP is always ready for a command (its write status
// reads 7Fh). The mixer keeps the voice, master and FM volumes, three bits
// a side (about 4 dB a step; 0 is silent). The FM chip answers at base+0..3
// (the Pro's left and right pair, both the one chip here), at base+8/9 and
// at 388h/389h.
//
// Playback is as lazy as everything else: the DSP fetches its samples
// through the DMA channel when the guest touches the card or the controller
// and when the mixer wants them, each at the virtual time it is due, and one
// timer raises the interrupt when the block's last sample has been played.
// A channel that is masked or runs out stalls the DSP until it is
// reprogrammed, as on the card.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/audio_mixer.h"
#include "platform/devices/dma8237.h"
#include "platform/devices/opl2.h"
#include "platform/devices/sound_blaster_settings.h"
#include "platform/hw/sound_blaster.h"
#include "platform/machine/device_context.h"
#include "platform/machine/profile.h"

namespace vt::sb {

// This card's identity and timing.
constexpr uint8_t kVersionMajor = 3, kVersionMinor = 2;  // a Sound Blaster Pro 2
// Time from the end of a reset to the DSP's AAh.
constexpr Nanos kResetTime = 100 * kMicrosecond;
// The fastest the DSP plays: a time constant giving more than 44 kHz plays
// at this one's rate (about 43.5 kHz).
constexpr uint8_t kFastestTimeConstant = 233;

}  // namespace vt::sb

namespace vt {

// The mixer's gain for a volume register's nibble.
float mixerLevelGain(uint8_t nibble);

class SoundBlaster : public AudioSource, public IoDevice {
public:
    SoundBlaster(const DeviceContext& ctx, Dma8237& dma, AudioMixer& mixer, const SoundBlasterSettings& settings);
    ~SoundBlaster() override;

    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

    void sync() override;
    Opl2* fm() { return fm_.get(); }
    bool speakerOn() const { return speaker_; }
    // The rate the last time constant gives, in Hz.
    double sampleRate() const { return double(sb::kTimeConstantClock) / double(256 - timeConstant_); }

protected:
    void render(uint64_t first, std::span<float> out) override;
    bool quiet() const override { return !playing_; }

private:
    void reset(uint8_t value);
    void command(uint8_t value);
    void run(uint8_t cmd);
    void startBlock(uint32_t length);
    void fetchDue();
    void dmaChanged();
    void blockEnded();
    void resume();
    void reply(uint8_t v);
    void mixerWrite(uint8_t value);
    void applyVolumes();

    SoundBlasterSettings settings_;
    Scheduler& clock_;
    Dma8237& dma_;
    IrqLine irq_;
    std::unique_ptr<Opl2> fm_;

    // DSP.
    bool inReset_ = false;
    std::deque<uint8_t> out_;
    uint8_t lastRead_ = 0xFF;
    uint8_t cmd_ = 0;
    int argsWanted_ = 0;
    std::vector<uint8_t> args_;
    bool speaker_ = false;
    uint8_t timeConstant_ = 0;
    bool irqPending_ = false;
    Timer ready_;

    // The block being played: sample i is due at start_ + i * period_.
    bool playing_ = false;
    bool stalled_ = false;  // the channel gave no byte when one was due
    bool halted_ = false;   // DSP command D0h
    Nanos start_ = 0, period_ = 0;
    uint32_t length_ = 0;
    std::vector<uint8_t> samples_;  // fetched so far (size() counts them)
    Timer end_;

    // Mixer.
    uint8_t mixerIndex_ = 0;
    uint8_t mixerRegs_[256] = {};
};

}  // namespace vt
