// A Sound Blaster on a bench of its own (ports, clock, interrupt
// controllers, memory, the DMA controller and the mixer with a capturing
// sink), driven the way the kit's sound unit drives the card.
#pragma once

#include <functional>
#include <memory>

#include "platform/devices/audio_test_support.h"
#include "platform/devices/dma8237.h"
#include "platform/devices/dma_test_support.h"
#include "platform/devices/sound_blaster.h"

namespace vt::audiotest {

// As the kit plays a sampled effect: speaker on, the time constant, the DMA
// channel set to `samples` bytes at `linear`, then 8-bit single-cycle output
// of them.
inline void playDspBlock(const std::function<void(uint16_t, uint8_t)>& out, const SoundBlasterSettings& card,
                         uint32_t linear, uint32_t samples, uint8_t timeConstant) {
    int ch = card.dma;
    auto dsp = [&](uint8_t v) { out(uint16_t(card.base + sb::kWrite), v); };
    dsp(sb::kSpeakerOn);
    dsp(sb::kTimeConstant);
    dsp(timeConstant);
    dmatest::programChannel(out, ch, linear, uint16_t(samples - 1), dma::kModeSingle | dma::kModeRead);
    dsp(sb::kSingleCycle8);
    dsp(uint8_t(samples - 1));
    dsp(uint8_t((samples - 1) >> 8));
}

struct SoundBench {
    explicit SoundBench(SoundBlasterSettings s = {}) : settings(s) {
        mixer.addSink(capture);
        if (s.present) card = std::make_unique<SoundBlaster>(bench.context, dma, mixer, s);
    }
    // Each port access takes a microsecond, as on the machine.
    void out(uint16_t port, uint8_t v) {
        bench.ports.out8(port, v);
        bench.advance(kMicrosecond);
    }
    uint8_t in(uint16_t port) {
        uint8_t v = bench.ports.in8(port);
        bench.advance(kMicrosecond);
        return v;
    }
    uint16_t base() const { return settings.base; }
    // The card's port at `offset` (sb::kReset, ...).
    uint16_t port(uint16_t offset) const { return uint16_t(base() + offset); }
    void dsp(uint8_t v) { out(port(sb::kWrite), v); }

    // The DSP reset: whether AAh came back within 100 tries of 500 ms each.
    bool resetDsp() {
        out(port(sb::kReset), 1);
        bench.advance(kMillisecond);
        out(port(sb::kReset), 0);
        for (int tries = 0; tries < 100; ++tries) {
            int waited = 0;
            while (!(in(port(sb::kReadStatus)) & sb::kDataAvailable)) {
                if (++waited > 500) return false;
                bench.advance(kMillisecond);
            }
            if (in(port(sb::kReadData)) == sb::kReady) return true;
        }
        return false;
    }

    void playBlock(uint32_t linear, uint32_t samples, uint8_t timeConstant) {
        playDspBlock([this](uint16_t p, uint8_t v) { out(p, v); }, settings, linear, samples, timeConstant);
    }

    SoundBlasterSettings settings;
    DeviceBench bench;
    Dma8237 dma{bench.context};
    AudioMixer mixer{bench.clock};
    std::shared_ptr<Capture> capture = std::make_shared<Capture>();
    std::unique_ptr<SoundBlaster> card;
};

}  // namespace vt::audiotest
