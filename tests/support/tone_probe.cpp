/*
 * Reads a WAV file into one averaged channel and counts the 10 ms windows in which a frequency
 * dominates. readWav walks the RIFF chunks, taking the format from the fmt chunk and the samples
 * from the data chunk after it; toneMilliseconds scores each window with a Goertzel share against
 * kDominance.
 */
#include "tests/support/tone_probe.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vt::testing {

namespace {

constexpr double kDominance = 0.5;
constexpr double kSilence = 100.0;  // below this mean square a window is quiet

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// The share of the window's power at `hz` (Goertzel): 1 for a pure tone.
double share(const int16_t* x, size_t n, int rate, double hz) {
    const double w = 2 * M_PI * hz / rate, k = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double s0 = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += double(x[i]) * x[i];
    }
    if (energy / double(n) < kSilence) return 0;
    // This is the squared magnitude at w: for a sine of amplitude A over n samples it is about
    // (A·n/2)², and energy is about A²·n/2, so the share comes to 2·(A²n²/4)/(n·A²n/2) = 1.
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return 2 * power / (double(n) * energy);
}

}  // namespace

std::optional<Recording> readWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAV file";
        return std::nullopt;
    }
    Recording r;
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(b, at + 4);
        // end is clamped to the file, so a data chunk that is cut short is read as far as it goes.
        const size_t body = at + 8, end = std::min(b.size(), body + size);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            channels = u16(b, body + 2);
            r.rate = int(u32(b, body + 4));
            bits = u16(b, body + 14);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // A data chunk that comes before any fmt chunk leaves bits at 0 and fails here.
            if (bits != 16 || (channels != 1 && channels != 2) || r.rate <= 0) {
                error = path + " is not 16-bit PCM in one or two channels";
                return std::nullopt;
            }
            const size_t frame = size_t(2 * channels);
            for (size_t f = body; f + frame <= end; f += frame) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) sum += int16_t(u16(b, f + size_t(2 * c)));
                r.mono.push_back(int16_t(sum / channels));
            }
            return r;
        }
        // Chunks are padded to an even size, so an odd size skips one more byte.
        at = body + size + (size & 1);
    }
    error = path + " has no data";
    return std::nullopt;
}

int toneMilliseconds(const Recording& r, double hz) {
    // At 44100 Hz a window is 441 samples, and a trailing partial window is dropped; a rate under
    // 100 gives n = 0, and the result is 0 ms.
    const size_t n = size_t(r.rate) * kToneWindowMs / 1000;
    int ms = 0;
    for (size_t at = 0; n > 0 && at + n <= r.mono.size(); at += n)
        if (share(r.mono.data() + at, n, r.rate, hz) >= kDominance) ms += kToneWindowMs;
    return ms;
}

}  // namespace vt::testing
