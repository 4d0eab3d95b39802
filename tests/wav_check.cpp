// Checks a stretch of a WAV file vtpc wrote with --audio-out (16-bit PCM,
// left and right averaged):
//
//   vt_wav_check FILE FROM_MS TO_MS CHECK
//
// FROM_MS and TO_MS count from the file's start, or from its end when
// negative (-2000 is two seconds before the end). CHECK is one of
//   quiet       nothing sounds: every 10 ms of the stretch stays within a
//               small swing around its own level
//   sound       something sounds: some 10 ms of the stretch swings well
//   bursts=N    exactly N separate sounds (each followed by at least 20 ms
//               of quiet before the next)
//   tone=HZ     the sounds in the stretch go up and down at HZ, within 5%
//               (from the spacing of their crossings of their mean)
// Prints what it found; exit code 0 when the check holds, 1 when not, 2 for
// bad arguments or a file that is not such a WAV.
//
//   vt_wav_check FILE HZ
//
// prints the milliseconds (in 10 ms windows) in which HZ carries most of the
// sound, for run_vtpc.sh's --tone.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/tone_probe.h"

namespace {

// The largest swing from its own mean of any 10 ms block in [from, to).
std::vector<double> blockSwings(const std::vector<int16_t>& s, size_t from, size_t to, size_t block) {
    std::vector<double> swings;
    for (size_t b = from; b + block <= to; b += block) {
        double mean = 0;
        for (size_t i = b; i < b + block; ++i) mean += s[i];
        mean /= double(block);
        double swing = 0;
        for (size_t i = b; i < b + block; ++i) swing = std::max(swing, std::abs(s[i] - mean));
        swings.push_back(swing);
    }
    return swings;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 3) {
        std::cerr << "usage: vt_wav_check FILE FROM_MS TO_MS quiet|sound|bursts=N|tone=HZ\n"
                     "       vt_wav_check FILE HZ\n";
        return 2;
    }
    std::string why;
    const auto recording = vt::testing::readWav(argv[1], why);
    if (!recording) {
        std::cerr << "vt_wav_check: " << why << "\n";
        return 2;
    }
    if (argc == 3) {
        std::cout << vt::testing::toneMilliseconds(*recording, std::atof(argv[2])) << "\n";
        return 0;
    }
    struct {
        int rate;
        const std::vector<int16_t>& samples;
    } wav{recording->rate, recording->mono};
    const auto position = [&](const char* text) {
        const long ms = std::strtol(text, nullptr, 10);
        const long total = long(wav.samples.size());
        const long at = ms < 0 ? total + ms * wav.rate / 1000 : ms * wav.rate / 1000;
        return size_t(std::clamp(at, 0L, total));
    };
    const size_t from = position(argv[2]), to = position(argv[3]);
    if (to <= from) {
        std::cerr << "vt_wav_check: an empty stretch\n";
        return 2;
    }
    const std::string check = argv[4];
    constexpr double kQuiet = 40, kSound = 150;
    const size_t block = size_t(wav.rate / 100), tick = size_t(wav.rate / 1000);

    if (check == "quiet" || check == "sound") {
        const auto swings = blockSwings(wav.samples, from, to, block);
        const double loudest = swings.empty() ? 0 : *std::max_element(swings.begin(), swings.end());
        std::cout << "loudest 10 ms swing " << loudest << "\n";
        return (check == "quiet" ? loudest <= kQuiet : loudest >= kSound) ? 0 : 1;
    }
    if (check.rfind("bursts=", 0) == 0) {
        // 1 ms blocks that sound, runs of them apart by 20 ms of quiet.
        const auto swings = blockSwings(wav.samples, from, to, tick);
        int bursts = 0, quietFor = 1000;
        for (double s : swings) {
            if (s >= kSound) {
                if (quietFor >= 20) ++bursts;
                quietFor = 0;
            } else {
                ++quietFor;
            }
        }
        std::cout << bursts << " bursts\n";
        return bursts == std::atoi(check.c_str() + 7) ? 0 : 1;
    }
    if (check.rfind("tone=", 0) == 0) {
        // Crossings of the mean of each sounding 10 ms block, the spacing
        // between successive ones half a period.
        double halfPeriods = 0;
        long count = 0;
        for (size_t b = from; b + block <= to; b += block) {
            double mean = 0, swing = 0;
            for (size_t i = b; i < b + block; ++i) mean += wav.samples[i];
            mean /= double(block);
            for (size_t i = b; i < b + block; ++i) swing = std::max(swing, std::abs(wav.samples[i] - mean));
            if (swing < kSound) continue;
            long last = -1;
            for (size_t i = b + 1; i < b + block; ++i) {
                if ((wav.samples[i - 1] - mean < 0) != (wav.samples[i] - mean < 0)) {
                    if (last >= 0) {
                        halfPeriods += double(long(i) - last);
                        ++count;
                    }
                    last = long(i);
                }
            }
        }
        if (count == 0) {
            std::cout << "no tone\n";
            return 1;
        }
        const double hertz = wav.rate / (2 * halfPeriods / double(count));
        const double wanted = std::atof(check.c_str() + 5);
        std::cout << "tone " << hertz << " Hz\n";
        return std::abs(hertz - wanted) <= 0.05 * wanted ? 0 : 1;
    }
    std::cerr << "vt_wav_check: unknown check " << check << "\n";
    return 2;
}
