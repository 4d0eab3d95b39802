#include "platform/devices/speaker_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/hw/pit.h"

namespace vt {

SpeakerSound::SpeakerSound(Pit8254& pit, SpeakerGate& gate, AudioMixer& mixer)
    : AudioSource(mixer), pit_(pit), gate_(gate) {
    gate_.onChange([this] { follow(); });
    setShape();
}

void SpeakerSound::setShape() {
    const double clock = double(kSecond) / kPitHz;
    const bool data = gate_.portB() & pit::kPortBSpeakerData;
    const bool gateOpen = pit_.gate(2);
    const int mode = pit_.mode(2);
    const uint32_t n = pit_.reload(2);
    origin_ = pit_.countStart(2);
    if (!data) {
        shape_ = Shape::Low;
    } else if (!pit_.counting(2)) {
        // After its mode is programmed the output waits for a count: low
        // in mode 0, high in the others.
        shape_ = mode == 0 ? Shape::Low : Shape::High;
    } else if (mode == 3 && gateOpen) {
        shape_ = Shape::Square;
        period_ = double(n) * clock;
        high_ = double((n + 1) / 2) * clock;  // the odd clock goes to the high half
    } else if (mode == 0) {
        // The one-shot count of pulse-width sound: low from the load to
        // the terminal count.
        shape_ = Shape::LowUntil;
        high_ = double(n) * clock;
    } else {
        // A closed gate holds modes 2 and 3 high; mode 2's one-clock pulses
        // and the one-shots of modes 1, 4 and 5 are far shorter than a frame.
        shape_ = Shape::High;
    }
}

bool SpeakerSound::inputAt(Nanos t) const {
    double u = sinceOrigin(t);
    switch (shape_) {
    case Shape::Low: return false;
    case Shape::High: return true;
    case Shape::Square: return std::fmod(std::max(u, 0.0), period_) < high_;
    case Shape::LowUntil: return u >= high_;
    }
    return false;
}

void SpeakerSound::follow() {
    catchUp();  // what sounded until now, with the input as it was
    const Nanos now = mixer().now();
    const bool wasTone = shape_ == Shape::Square;
    const bool before = inputAt(now);
    setShape();
    if (shape_ == Shape::Square || wasTone) {
        // A tone sounds by itself; when it ends the cone is at rest.
        edgeSeen_ = moving_ = false;
    } else if (inputAt(now) != before) {
        moving_ = edgeSeen_ && now - lastEdge_ <= kSettle;
        edgeSeen_ = true;
        lastEdge_ = now;
    }
}

double SpeakerSound::highTime(double t) const {
    if (t <= 0) return shape_ == Shape::High ? t : 0;
    switch (shape_) {
    case Shape::Low: return 0;
    case Shape::High: return t;
    case Shape::Square: {
        double k = std::floor(t / period_);
        return k * high_ + std::min(t - k * period_, high_);
    }
    case Shape::LowUntil: return std::max(0.0, t - high_);
    }
    return 0;
}

bool SpeakerSound::quiet() const {
    return shape_ != Shape::Square && !(moving_ && mixer().now() < lastEdge_ + kSettle);
}

void SpeakerSound::render(uint64_t first, std::span<float> out) {
    // A hand-moved input sounds until it has been still for kSettle.
    size_t heard = 0;
    if (shape_ == Shape::Square) {
        heard = out.size();
    } else if (moving_) {
        uint64_t quiet = audioFrameAt(lastEdge_ + kSettle);
        if (quiet >= first) heard = size_t(std::min<uint64_t>(quiet - first, out.size()));
    }
    // Each frame is the input's mean over the frame's interval, which keeps
    // high tones from aliasing into loud wrong ones.
    constexpr double kFrame = double(kSecond) / kAudioRate;
    double start = sinceOrigin(audioFrameTime(first));
    double prev = highTime(start);
    for (size_t i = 0; i < heard; ++i) {
        double end = start + double(i + 1) * kFrame;
        double h = highTime(end);
        out[i] = kLevel * float(2.0 * (h - prev) / kFrame - 1.0);
        prev = h;
    }
    std::fill(out.begin() + std::ptrdiff_t(heard), out.end(), 0.0f);
}

}  // namespace vt
