// Checks a stretch of a WAV file vtpc wrote with --audio-out (16-bit PCM,
// the first channel is looked at):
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
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Wav {
    int rate = 0, channels = 0;
    std::vector<int> samples;  // the first channel
};

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
    return v;
}

bool readWav(const std::string& path, Wav& wav, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open " + path;
        return false;
    }
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        why = path + " is not a WAV file";
        return false;
    }
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + long(at), b.begin() + long(at + 4));
        const size_t size = le(b, at + 4, 4), body = at + 8;
        if (body + size > b.size()) break;
        if (id == "fmt " && size >= 16) {
            wav.channels = int(le(b, body + 2, 2));
            wav.rate = int(le(b, body + 4, 4));
            bits = int(le(b, body + 14, 2));
        } else if (id == "data" && bits == 16 && wav.channels > 0) {
            const size_t frame = size_t(2 * wav.channels);
            for (size_t f = body; f + frame <= body + size; f += frame) wav.samples.push_back(int16_t(le(b, f, 2)));
            return wav.rate > 0;
        }
        at = body + size + (size & 1);
    }
    why = path + " holds no 16-bit PCM data";
    return false;
}

// The largest swing from its own mean of any 10 ms block in [from, to).
std::vector<double> blockSwings(const std::vector<int>& s, size_t from, size_t to, size_t block) {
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
    if (argc != 5) {
        std::cerr << "usage: vt_wav_check FILE FROM_MS TO_MS quiet|sound|bursts=N|tone=HZ\n";
        return 2;
    }
    Wav wav;
    std::string why;
    if (!readWav(argv[1], wav, why)) {
        std::cerr << "vt_wav_check: " << why << "\n";
        return 2;
    }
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
