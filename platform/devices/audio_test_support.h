// What the audio tests listen with: a sink that keeps every frame, and the
// measurements they make on it.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/devices/audio_mixer.h"

namespace vt::audiotest {

struct Capture : AudioSink {
    std::vector<int16_t> left, right;
    void play(std::span<const int16_t> stereo) override {
        for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
            left.push_back(stereo[i]);
            right.push_back(stereo[i + 1]);
        }
    }
};

// The frames from the first to the last whose level exceeds `threshold`.
struct Span {
    size_t first = 0, last = 0;
    size_t frames() const { return last - first + 1; }
    double seconds() const { return double(frames()) / kAudioRate; }
};
inline std::optional<Span> sounding(const std::vector<int16_t>& s, int threshold = 64, size_t from = 0) {
    std::optional<Span> span;
    for (size_t i = from; i < s.size(); ++i)
        if (std::abs(int(s[i])) > threshold) {
            if (!span) span = Span{i, i};
            span->last = i;
        }
    return span;
}

// The stretches of sound, each ending where the level stays at or below
// `threshold` for more than `gap` frames.
inline std::vector<Span> bursts(const std::vector<int16_t>& s, size_t gap, int threshold = 64) {
    std::vector<Span> found;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(int(s[i])) <= threshold) continue;
        if (found.empty() || i - found.back().last > gap) found.push_back(Span{i, i});
        found.back().last = i;
    }
    return found;
}

// Frequency from the rising zero crossings within [first, last]: whole
// periods between the first and the last crossing, with the crossings
// placed between frames by interpolation.
inline double frequency(const std::vector<int16_t>& s, size_t first, size_t last) {
    std::vector<double> ups;
    for (size_t i = first + 1; i <= last && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ups.push_back(double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]));
    if (ups.size() < 2) return 0;
    return double(ups.size() - 1) / ((ups.back() - ups.front()) / kAudioRate);
}

inline double rms(const std::vector<int16_t>& s, size_t first, size_t last) {
    double sum = 0;
    for (size_t i = first; i <= last && i < s.size(); ++i) sum += double(s[i]) * double(s[i]);
    return std::sqrt(sum / double(last - first + 1));
}

}  // namespace vt::audiotest
