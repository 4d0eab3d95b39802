/*
 * Implements the piano's rules: pressure clamping, the loudness table, the FM voice rotation with
 * its sustain countdowns, the speaker's countdown, and the keyboard's per-pass decision.
 */
#include "demo/sections/piano/piano_rules.h"

#include <algorithm>

namespace vt::vtshow::piano {

namespace {

constexpr std::array<double, 7> kSoftLoudness = {0.2, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};

}  // namespace

int ClampPressure(int z) { return std::clamp(z, kMinPressure, kMaxPressure); }

double Loudness(int z) {
    const int p = ClampPressure(z);
    // Pressures 1–7 index the table at p−1 (pressure 3 gives 0.5); 8 or more gives 1.0.
    return p <= int(kSoftLoudness.size()) ? kSoftLoudness[size_t(p - 1)] : 1.0;
}

PianoVoices::Note PianoVoices::Play(int key, int z) {
    const int pressure = ClampPressure(z);
    if (!fm_) {
        // A pressure of 0 counts as 1, so the speaker sounds for 2 passes.
        speaker_ = 2 * pressure;
        return {};
    }
    // Rotates 1→2→3→4→1; since voice_ starts at 1, the first note takes voice 2.
    voice_ = voice_ % kVoices + 1;
    // Restarts the count even if the voice is still sounding, which cuts its older note short.
    countdowns_[size_t(voice_ - 1)] = kFmSustain;
    return {voice_, key + kNoteOffset, Loudness(pressure)};
}

PianoVoices::Stops PianoVoices::Tick() {
    Stops stops;
    if (fm_) {
        for (int v = 1; v <= kVoices; ++v) {
            int& left = countdowns_[size_t(v - 1)];
            if (left > 0 && --left == 0) stops.voices.push_back(v);
        }
    } else if (speaker_ > 0 && --speaker_ == 0) {
        stops.speaker = true;
    }
    return stops;
}

Keyboard::Pass Keyboard::Step(int key, bool pressed) {
    Pass pass;
    if (key > 0 && key != lastPlayed_) {
        // The shown images are hidden only while the previous key is still held.
        pass.hideShown = !released_;
        pass.play = key;
        lastPlayed_ = key;
        released_ = false;
    }
    // This can fire in the same pass as a play: a lift on key 9 after a let-go plays key 9 and
    // lets go at once.
    if (!released_ && !pressed) {
        pass.letGo = true;
        released_ = true;
        lastPlayed_ = 0;
    }
    return pass;
}

}  // namespace vt::vtshow::piano
