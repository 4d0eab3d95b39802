// Build-time generator of VTSHOW's sound data: the instrument bank
// VTSHOW.BNK (AdLib format 1.0, 32 slots, four instruments) and the seven
// sampled effects EFFECT1.VOC to EFFECT7.VOC (Creative Voice Files 1.10,
// one block of 8-bit unsigned mono samples each), synthesized here and
// written as the bytes of those files in C++.
//
//   sound_gen OUT.cpp
//
// The output depends on nothing but this source: the same bytes every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "demo/framework/sound/sound_formats.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace bnk = vt::vtshow::bnk;
namespace voc = vt::vtshow::voc;

void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// ---- The instrument bank ---------------------------------------------------

using Operator = std::array<uint8_t, bnk::kOperatorFields>;
struct Instrument {
    const char* name;
    Operator modulator, carrier;
    uint8_t modulatorWave, carrierWave;
};

// Fields in record order: key-scale level, multiple, feedback, attack,
// sustain level, envelope type, decay, release, total level, amplitude
// modulation, vibrato, key-scale rate, connection (the modulator's counts).
// Listed in the order of their data records; the name table is sorted.
const Instrument kInstruments[] = {
    // A struck string: a bright attack that mellows as the modulator decays.
    {"PIANO", {1, 1, 3, 15, 5, 0, 3, 4, 20, 0, 0, 1, 1}, {0, 1, 0, 14, 3, 0, 2, 5, 0, 0, 0, 1, 0}, 0, 0},
    // Two sines added, the upper two octaves up, both ringing away slowly.
    {"BELLS", {0, 4, 0, 15, 6, 0, 4, 4, 6, 0, 0, 0, 0}, {0, 1, 0, 15, 4, 0, 3, 4, 0, 0, 0, 0, 0}, 0, 0},
    // A steady, nearly pure tone that stops at once when keyed off.
    {"BEEP", {0, 1, 0, 15, 0, 1, 0, 15, 40, 0, 0, 0, 1}, {0, 1, 0, 15, 0, 1, 0, 15, 0, 0, 0, 0, 0}, 0, 0},
    // A buzzing drone: strong feedback, a tripled modulator, half-sine waves.
    {"MACHINE", {0, 3, 7, 15, 3, 1, 5, 8, 12, 1, 0, 0, 1}, {0, 1, 0, 15, 2, 1, 2, 8, 2, 0, 1, 0, 0}, 1, 0},
};
constexpr int kSlots = 32;

Bytes bankFile() {
    const size_t nameTable = bnk::kHeaderSize;
    const size_t data = nameTable + kSlots * bnk::kNameRecordSize;
    Bytes b(data + kSlots * bnk::kRecordSize, 0);
    b[bnk::kMajorVersion] = 1;
    b[bnk::kMinorVersion] = 0;
    std::copy(bnk::kSignatureText.begin(), bnk::kSignatureText.end(), b.begin() + bnk::kSignature);
    constexpr int used = int(std::size(kInstruments));
    put16(b, bnk::kUsedCount, used);
    put16(b, bnk::kSlotCount, kSlots);
    put32(b, bnk::kNameTableOffset, uint32_t(nameTable));
    put32(b, bnk::kDataOffset, uint32_t(data));

    std::vector<int> byName(used);
    for (int i = 0; i < used; ++i) byName[size_t(i)] = i;
    std::sort(byName.begin(), byName.end(),
              [](int x, int y) { return std::string(kInstruments[x].name) < kInstruments[y].name; });
    for (int slot = 0; slot < used; ++slot) {
        int index = byName[size_t(slot)];
        size_t at = nameTable + size_t(slot) * bnk::kNameRecordSize;
        put16(b, at + bnk::kNameIndex, uint32_t(index));
        b[at + bnk::kNameUsed] = 1;
        std::string name = kInstruments[index].name;
        std::copy(name.begin(), name.end(), b.begin() + long(at + bnk::kNameText));
    }
    for (int index = 0; index < used; ++index) {
        const Instrument& in = kInstruments[index];
        size_t at = data + size_t(index) * bnk::kRecordSize;
        b[at + bnk::kRecordPercussive] = 0;
        b[at + bnk::kRecordVoice] = 0;
        std::copy(in.modulator.begin(), in.modulator.end(), b.begin() + long(at + bnk::kRecordModulator));
        std::copy(in.carrier.begin(), in.carrier.end(), b.begin() + long(at + bnk::kRecordCarrier));
        b[at + bnk::kRecordWaves] = in.modulatorWave;
        b[at + bnk::kRecordWaves + 1] = in.carrierWave;
    }
    return b;
}

// ---- The sampled effects ---------------------------------------------------

constexpr double kPi = std::numbers::pi;

// A small fixed noise source, so that the output never changes.
struct Noise {
    uint32_t state = 0x2F6E2B1;
    double next() {
        state = state * 1103515245u + 12345u;
        return double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
    }
};

double decaying(double t, double tau) { return std::exp(-t / tau); }

// A sine whose frequency glides exponentially from `from` to `to` over
// `glide` seconds: the phase is the integral of the frequency.
double glide(double t, double from, double to, double glide) {
    double k = std::log(to / from) / glide;
    double tt = std::min(t, glide);
    double phase = from * (std::exp(k * tt) - 1) / k + to * (t - tt);
    return std::sin(2 * kPi * phase);
}

struct Effect {
    int samples;
    uint8_t timeConstant;
    std::function<double(double t, Noise&)> sound;  // about -1 to 1
};

const Effect kEffects[7] = {
    // 1: a round blip on C6.
    {779, 166, [](double t, Noise&) { return std::sin(2 * kPi * 1047 * t) * decaying(t, 0.020); }},
    // 2: a rising two-note chime, G5 then D6.
    {972, 166,
     [](double t, Noise&) {
         double f = t < 0.035 ? 784 : 1175;
         double since = t < 0.035 ? t : t - 0.035;
         return (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)) / 1.3 * decaying(since, 0.025);
     }},
    // 3: a short high tick.
    {625, 166,
     [](double t, Noise& n) { return (std::sin(2 * kPi * 1568 * t) + 0.3 * n.next() * decaying(t, 0.002)) * decaying(t, 0.010); }},
    // 4: the on-screen keyboard's key click: a tap of noise, a bright ping
    //    and a soft body under them.
    {1164, 166,
     [](double t, Noise& n) {
         return 0.5 * n.next() * decaying(t, 0.0015) + 0.5 * std::sin(2 * kPi * 2093 * t) * decaying(t, 0.008) +
                0.4 * std::sin(2 * kPi * 523 * t) * decaying(t, 0.025);
     }},
    // 5: a falling blip.
    {690, 166, [](double t, Noise&) { return glide(t, 1400, 700, 0.05) * decaying(t, 0.025); }},
    // 6: the longer click: a tap and a small bell ringing after it.
    {2376, 165,
     [](double t, Noise& n) {
         double bell = std::sin(2 * kPi * 659 * t) + 0.4 * std::sin(2 * kPi * 1318 * t) * decaying(t, 0.04) +
                       0.2 * std::sin(2 * kPi * 1976 * t) * decaying(t, 0.02);
         return 0.4 * n.next() * decaying(t, 0.002) + 0.6 * bell * decaying(t, 0.07);
     }},
    // 7: a soft low thunk.
    {1050, 165,
     [](double t, Noise& n) { return (glide(t, 330, 220, 0.06) + 0.2 * n.next() * decaying(t, 0.004)) * decaying(t, 0.030); }},
};

// The samples, 8-bit unsigned around 80h: the sound at 100 steps of full
// scale, faded in over the first 16 samples and out over the last 48 so that
// it starts and ends at rest.
Bytes samples(const Effect& e) {
    double rate = 1e6 / (256 - e.timeConstant);
    Noise noise;
    Bytes s(size_t(e.samples));
    for (int i = 0; i < e.samples; ++i) {
        double gain = std::min({1.0, i / 16.0, (e.samples - 1 - i) / 48.0});
        double v = 128 + 100 * gain * std::clamp(e.sound(i / rate, noise), -1.0, 1.0);
        s[size_t(i)] = uint8_t(std::clamp(std::lround(v), 0l, 255l));
    }
    return s;
}

Bytes voiceFile(const Effect& e) {
    Bytes b(voc::kHeaderSize, 0);
    std::copy(voc::kSignature.begin(), voc::kSignature.end(), b.begin());
    put16(b, voc::kFirstBlockOffset, voc::kHeaderSize);
    put16(b, voc::kVersionOffset, voc::kVersion);
    put16(b, voc::kCheckOffset, voc::checkWord(voc::kVersion));
    uint32_t length = uint32_t(e.samples + voc::kSoundDataPrefix);
    b.insert(b.end(), {voc::kSoundData, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), e.timeConstant,
                       voc::kPack8Bit});
    Bytes s = samples(e);
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(voc::kTerminator);
    return b;
}

void array(std::ostream& out, const char* name, const Bytes& b) {
    out << "constexpr uint8_t " << name << "[" << b.size() << "] = {";
    for (size_t i = 0; i < b.size(); ++i) out << (i % 24 ? " " : "\n    ") << int(b[i]) << ",";
    out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_gen OUT.cpp\n");
        return 2;
    }
    std::ostringstream out;
    out << "// Generated by sound_gen; do not edit.\n#include \"demo/framework/sound/sound_files.h\"\n\n"
        << "namespace vt::vtshow {\nnamespace {\n\n";
    array(out, "kBank", bankFile());
    for (int n = 1; n <= 7; ++n) array(out, ("kEffect" + std::to_string(n)).c_str(), voiceFile(kEffects[n - 1]));
    out << "\n}  // namespace\n\nconst DataFile kBankFile{\"VTSHOW.BNK\", kBank};\n"
        << "const DataFile kEffectFiles[kEffects] = {\n";
    for (int n = 1; n <= 7; ++n) out << "    {\"EFFECT" << n << ".VOC\", kEffect" << n << "},\n";
    out << "};\n\n}  // namespace vt::vtshow\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    if (!file) {
        std::fprintf(stderr, "sound_gen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
