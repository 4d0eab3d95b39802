#include "platform/devices/speaker_sound.h"

#include <cmath>

#include "platform/hw/pit.h"

namespace vt {

SpeakerSound::SpeakerSound(Pit8254& pit, SpeakerGate& gate, AudioMixer& mixer)
    : AudioSource(mixer), pit_(pit), gate_(gate) {
    gate_.onChange([this] { follow(); });
    follow();
}

void SpeakerSound::follow() {
    catchUp();  // what sounded until now, with the wave as it was
    on_ = (gate_.portB() & pit::kPortBSpeakerOn) == pit::kPortBSpeakerOn && pit_.mode(2) == 3;
    uint32_t n = pit_.reload(2);
    period_ = double(n) * double(kSecond) / kPitHz;
    high_ = double((n + 1) / 2) * double(kSecond) / kPitHz;  // mode 3: the odd clock goes to the high half
    origin_ = pit_.countStart(2);
}

double SpeakerSound::highTime(double t) const {
    if (t <= 0) return 0;
    double k = std::floor(t / period_);
    return k * high_ + std::min(t - k * period_, high_);
}

void SpeakerSound::render(uint64_t first, std::span<float> out) {
    if (!on_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    // Each frame is the wave's mean over the frame's interval, which keeps
    // high tones from aliasing into loud wrong ones.
    constexpr double kFrame = double(kSecond) / kAudioRate;
    double start = double(audioFrameTime(first)) - double(origin_);
    double prev = highTime(start);
    for (size_t i = 0; i < out.size(); ++i) {
        double end = start + double(i + 1) * kFrame;
        double h = highTime(end);
        out[i] = kLevel * float(2.0 * (h - prev) / kFrame - 1.0);
        prev = h;
    }
}

}  // namespace vt
