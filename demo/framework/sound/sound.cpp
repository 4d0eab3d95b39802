#include "demo/framework/sound/sound.h"

#include <algorithm>
#include <cmath>

#include "demo/framework/sound/voice_file.h"
#include "lib/console/speaker.h"
#include "platform/hw/dma.h"
#include "platform/hw/opl2.h"
#include "platform/hw/pic.h"
#include "platform/hw/sound_blaster.h"

namespace vt::vtshow {

namespace {

// The chip needs about 3.3 us after an index and 23 us after a value
// before it takes the next write.
constexpr Nanos kIndexSettle = 3300, kDataSettle = 23000;
// Status reads that pass while the detection's timer 1 runs out (80 us).
constexpr int kDetectReads = 201;

// DSP reset and its answer: the reset pulse, then up to kResetTries reads,
// each waiting for a byte in steps of kDspPoll for at most kDspPolls steps.
constexpr int kResetTries = 100, kDspPolls = 500;
constexpr Nanos kDspPoll = kMillisecond;
// The pause between a DSP command and its arguments.
constexpr Nanos kDspPause = kMillisecond;

constexpr uint8_t kFullFmVolume = 0xFF, kVoiceVolume = 0xEE;

// F-numbers of the twelve semitones from C.
constexpr uint16_t kNoteTable[12] = {343, 363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647};

// The voice of plain tones and the note a frequency picks there.
constexpr int kToneVoice = 6;
constexpr int toneNote(uint16_t hz) { return 500 + ((hz >> 4) & 15); }
static_assert(toneNote(900) == 508);

// Single operators of the drums, voices 8 to 11, and their rhythm bits
// (voices 7 to 11).
constexpr uint8_t kDrumSlot[4] = {0x14, 0x12, 0x15, 0x11};
constexpr uint8_t kRhythmBit[5] = {opl::kBassDrum, opl::kSnareDrum, opl::kTomTom, opl::kCymbal, opl::kHiHat};
constexpr int kFirstDrum = 7, kFirstSingleDrum = 8, kTomTomVoice = 9;
// The tom-tom's channel, whose frequency the snare drum shares.
constexpr int kTomTomChannel = 8;

struct Substitute {
    unsigned hz;
    Nanos time;
};
constexpr Substitute kSubstitutes[kEffects] = {
    {2000, 2 * kMillisecond}, {4000, 2 * kMillisecond}, {4000, 2 * kMillisecond},  {4000, 2 * kMillisecond},
    {2000, 2 * kMillisecond}, {750, 30 * kMillisecond}, {3000, 2 * kMillisecond},
};

constexpr uint32_t kDmaPage = 0x10000;
constexpr uint32_t pageOf(uint32_t linear) { return linear / kDmaPage; }

}  // namespace

Sound::Sound(Guest& g, GuestHeap& heap) : g_(g), heap_(heap) {}

// ---- Tones and effects -------------------------------------------------------

void Sound::ToneOn(uint16_t hertz) {
    if (fmPresent_)
        NoteOn(kToneVoice, toneNote(hertz));
    else
        speakerOn(g_, hertz);
}

void Sound::ToneOff() {
    if (fmPresent_)
        NoteOff(kToneVoice);
    else
        speakerOff(g_);
}

void Sound::ClickSound() {
    ToneOn(900);
    g_.delay(20 * kMillisecond);
    ToneOff();
}

void Sound::TimeoutSound() {
    ToneOn(500);
    g_.delay(20 * kMillisecond);
    ToneOff();
}

void Sound::PlayEffect(int n) {
    bool known = n >= 1 && n <= kEffects;
    if (dspPresent_) {
        if (known) playBlock(effects_[size_t(n - 1)]);
        return;
    }
    if (!known) {
        ToneOff();
        return;
    }
    // The substitutes are the speaker's own sounds: an FM note could not
    // give their pitch.
    const Substitute& s = kSubstitutes[n - 1];
    speakerOn(g_, s.hz);
    g_.delay(s.time);
    speakerOff(g_);
}

// ---- Start-up and shut-down --------------------------------------------------

void Sound::SoundStartup(const SoundCard& card) {
    card_ = card;
    fmPresent_ = detectFm();
    rhythm_ = 0;
    if (!fmPresent_) return;

    for (Voice& v : voices_) v.volume = 0;
    SelectMode(FmMode::Melodic);
    loadBank(kBankFile.bytes, instruments_);
    SetInstrument("BEEP", kToneVoice, 1.0);
    mixer(sb::kFmVolume, kFullFmVolume);

    // The sampled effects need a DMA channel of the 8-bit controller and a
    // line the two interrupt controllers serve.
    dspPresent_ = resetDsp() && card_.dma < dma::kChannels && card_.irq < 16 && placeEffects();
    if (!dspPresent_) return;
    hookInterrupt();
    mixer(sb::kVoiceVolume, kVoiceVolume);
}

void Sound::SoundShutdown() {
    if (fmPresent_) instruments_.clear();
    if (dspPresent_) {
        // An effect still playing stops before its samples' memory goes
        // back to the heap: the DSP halts and the channel is masked.
        dspWrite(sb::kHaltDma);
        g_.out8(dma::kSingleMask, uint8_t(dma::kMaskSet | card_.dma));
        unhookInterrupt();
        heap_.free(samples_);
    }
    fmPresent_ = dspPresent_ = false;
}

// ---- FM: the chip --------------------------------------------------------------

void Sound::writeRegister(uint8_t index, uint8_t value) {
    g_.out8(port(opl::kIndex), index);
    g_.delay(kIndexSettle);
    g_.out8(port(opl::kData), value);
    g_.delay(kDataSettle);
}

uint8_t Sound::fmStatus() { return g_.in8(port(opl::kIndex)); }

// Timer 1 started from FFh overflows after 80 us: a chip shows no flag
// after its timers are reset and timer 1's flag and the IRQ bit then.
bool Sound::detectFm() {
    constexpr uint8_t kResetTimers = opl::kMaskTimer1 | opl::kMaskTimer2;
    writeRegister(opl::kTest, 0);
    writeRegister(opl::kTimerControl, kResetTimers);
    writeRegister(opl::kTimerControl, opl::kTimerIrqReset);
    uint8_t before = fmStatus();
    writeRegister(opl::kTimer1, 0xFF);
    writeRegister(opl::kTimerControl, opl::kMaskTimer2 | opl::kStartTimer1);
    for (int i = 0; i < kDetectReads; ++i) fmStatus();
    uint8_t after = fmStatus();
    writeRegister(opl::kTimerControl, kResetTimers);
    writeRegister(opl::kTimerControl, opl::kTimerIrqReset);
    return (before & opl::kStatusFlags) == 0 && (after & opl::kStatusFlags) == (opl::kStatusIrq | opl::kStatusTimer1);
}

void Sound::SelectMode(FmMode mode) {
    writeRegister(opl::kCsmKeyboardSplit, 0);
    mode_ = mode;
    // The rhythm image reaches the chip with the next drum's key change.
    if (mode == FmMode::Melodic)
        rhythm_ &= uint8_t(~opl::kRhythmOn);
    else
        rhythm_ |= opl::kRhythmOn;
}

bool Sound::validVoice(int voice) const {
    return fmPresent_ && voice >= 1 && voice <= (mode_ == FmMode::Melodic ? opl::kChannels : kVoices);
}

bool Sound::hasCarrier(int voice) const { return mode_ == FmMode::Melodic || voice < kFirstSingleDrum; }

uint8_t Sound::modulatorSlot(int voice) const {
    if (hasCarrier(voice)) return opl::modulatorSlot(voice - 1);
    return kDrumSlot[voice - kFirstSingleDrum];
}

void Sound::writeRhythm() { writeRegister(opl::kRhythm, rhythm_); }

// ---- FM: instruments and notes -------------------------------------------------

void Sound::SetInstrument(std::string_view name, int voice, double volume) {
    if (!validVoice(voice)) return;
    const Instrument* found = findInstrument(instruments_, instrumentName(name));
    if (!found) return;
    Instrument copy = *found;
    NoteOff(voice);
    SetVolume(voice, 0);
    loadInstrument(copy, voice);
    SetVolume(voice, volume);
}

void Sound::loadInstrument(const Instrument& instrument, int voice) {
    RegisterImage r = registerImage(instrument);
    double volume = voices_[size_t(voice)].volume;
    SetVolume(voice, 0);
    Voice& v = voices_[size_t(voice)];
    auto writeOperator = [&](uint8_t slot, int which) {
        writeRegister(uint8_t(opl::kCharacteristic + slot), r[size_t(image::kCharacteristic + which)]);
        writeRegister(uint8_t(opl::kAttackDecay + slot), r[size_t(image::kAttackDecay + which)]);
        writeRegister(uint8_t(opl::kSustainRelease + slot), r[size_t(image::kSustainRelease + which)]);
        writeRegister(uint8_t(opl::kWaveSelect + slot), r[size_t(image::kWaveSelect + which)]);
    };
    uint8_t slot = modulatorSlot(voice);
    writeOperator(slot, 0);
    v.modulatorLevels = r[image::kLevels];
    if (hasCarrier(voice)) {
        writeRegister(uint8_t(opl::kFeedbackConnection + voice - 1), r[image::kFeedbackConnection]);
        v.connection = r[image::kFeedbackConnection] & 1;
        writeOperator(uint8_t(slot + 3), image::kCarrier);
        v.carrierLevels = r[image::kLevels + image::kCarrier];
    }
    SetVolume(voice, volume);
}

void Sound::SetVolume(int voice, double volume) {
    if (!validVoice(voice)) return;
    Voice& v = voices_[size_t(voice)];
    uint8_t slot = modulatorSlot(voice);
    // The level the volume leaves of the operator's own (63 - its
    // attenuation), written back as an attenuation.
    auto levels = [volume](uint8_t own, bool rounded) {
        double k = 63 - (own & 0x3F);
        double level = std::clamp(rounded ? std::round(k * volume) : std::trunc(k * volume), 0.0, 63.0);
        return uint8_t((own & 0xC0) | (63 - int(level)));
    };
    if (hasCarrier(voice)) writeRegister(uint8_t(opl::kLevels + slot + 3), levels(v.carrierLevels, true));
    bool modulatorSounds = v.connection == 1 || !hasCarrier(voice);
    writeRegister(uint8_t(opl::kLevels + slot), modulatorSounds ? levels(v.modulatorLevels, false) : v.modulatorLevels);
    v.volume = volume;
}

void Sound::NoteOn(int voice, int note) {
    if (!validVoice(voice) || note < 0) return;
    uint16_t f = kNoteTable[note % 12];
    uint8_t block = uint8_t((note / 12) & 7);
    uint8_t high = uint8_t(f >> 8 | block << 2);
    if (hasCarrier(voice)) {
        writeRegister(uint8_t(opl::kFrequencyLow + voice - 1), uint8_t(f));
        writeRegister(uint8_t(opl::kKeyOnBlock + voice - 1), uint8_t(high | opl::kKeyOn));
    }
    if (mode_ == FmMode::Percussive && voice >= kFirstDrum) {
        if (voice == kTomTomVoice) {
            writeRegister(uint8_t(opl::kFrequencyLow + kTomTomChannel), uint8_t(f));
            writeRegister(uint8_t(opl::kKeyOnBlock + kTomTomChannel), high);
        }
        rhythm_ |= kRhythmBit[voice - kFirstDrum];
        writeRhythm();
    }
}

void Sound::NoteOff(int voice) {
    if (!validVoice(voice)) return;
    if (hasCarrier(voice)) writeRegister(uint8_t(opl::kKeyOnBlock + voice - 1), 0);
    if (mode_ == FmMode::Percussive && voice >= kFirstDrum) {
        rhythm_ &= uint8_t(~kRhythmBit[voice - kFirstDrum]);
        writeRhythm();
    }
}

// ---- DSP -------------------------------------------------------------------------

void Sound::mixer(uint8_t reg, uint8_t value) {
    g_.out8(port(sb::kMixerIndex), reg);
    g_.out8(port(sb::kMixerData), value);
}

void Sound::dspWrite(uint8_t value) { g_.out8(port(sb::kWrite), value); }

// The reset pulse, then the DSP's AAh: a byte must come within 500 ms, and
// one of the first 100 bytes must be AAh.
bool Sound::resetDsp() {
    g_.out8(port(sb::kReset), 1);
    g_.delay(kMillisecond);
    g_.out8(port(sb::kReset), 0);
    for (int tries = 0; tries < kResetTries; ++tries) {
        int polls = 0;
        while (!(g_.in8(port(sb::kReadStatus)) & sb::kDataAvailable)) {
            if (++polls > kDspPolls) return false;
            g_.delay(kDspPoll);
        }
        if (g_.in8(port(sb::kReadData)) == sb::kReady) return true;
    }
    return false;
}

// Reads each voice file's sound block (at offset 1Ah) and copies its
// samples into one heap block, each effect inside one 64K page: the DMA
// controller counts addresses in 16 bits and would wrap inside the page.
// The block holds the interrupt handler's entry first. False when the heap
// has no room.
bool Sound::placeEffects() {
    std::array<VoiceSamples, kEffects> blocks{};
    size_t total = 0, largest = 0;
    for (int n = 0; n < kEffects; ++n) {
        auto samples = voiceSamples(kEffectFiles[n].bytes);
        if (!samples) continue;
        blocks[size_t(n)] = *samples;
        total += blocks[size_t(n)].samples.size();
        largest = std::max(largest, blocks[size_t(n)].samples.size());
    }
    // The block is far smaller than a page, so at most one page boundary
    // falls inside it and skipping to it wastes less than the largest effect.
    constexpr uint32_t kHandlerSize = 16;
    auto block = heap_.alloc(uint32_t(kHandlerSize + total + largest));
    if (!block) return false;
    samples_ = *block;
    handler_ = *block;
    uint32_t at = block->linear() + kHandlerSize;
    for (int n = 0; n < kEffects; ++n) {
        const VoiceSamples& b = blocks[size_t(n)];
        Effect& e = effects_[size_t(n)];
        e = {};
        if (b.samples.empty()) continue;
        uint32_t last = at + uint32_t(b.samples.size()) - 1;
        if (pageOf(at) != pageOf(last)) at = pageOf(last) * kDmaPage;
        for (size_t i = 0; i < b.samples.size(); ++i) g_.mem().wr8(at + uint32_t(i), b.samples[i]);
        e = {at, uint16_t(b.samples.size()), b.timeConstant};
        at += uint32_t(b.samples.size());
    }
    return true;
}

// The DSP's line: its vector pointed at the handler, its mask bit (and for
// a line on the secondary controller the cascade's) cleared. What was
// cleared is remembered so that shutdown masks only that again.
void Sound::hookInterrupt() {
    uint8_t vector = pic::vectorOf(card_.irq);
    g_.registerRoutine(handler_, [this](Regs&) { interrupt(); });
    savedVector_ = g_.vector(vector);
    g_.setVector(vector, handler_);

    auto unmask = [this](int irq) {
        uint16_t maskPort = pic::maskPortOf(irq);
        uint8_t mask = g_.in8(maskPort);
        g_.out8(maskPort, uint8_t(mask & ~pic::maskBitOf(irq)));
        return uint8_t(mask & pic::maskBitOf(irq));
    };
    g_.cli();
    clearedMask_ = unmask(card_.irq);
    clearedCascade_ = pic::onSlave(card_.irq) ? unmask(pic::kCascadeLine) : 0;
    g_.sti();
}

void Sound::unhookInterrupt() {
    auto remask = [this](int irq, uint8_t bits) {
        uint16_t maskPort = pic::maskPortOf(irq);
        g_.out8(maskPort, uint8_t(g_.in8(maskPort) | bits));
    };
    g_.cli();
    remask(card_.irq, clearedMask_);
    if (pic::onSlave(card_.irq)) remask(pic::kCascadeLine, clearedCascade_);
    g_.sti();
    g_.setVector(pic::vectorOf(card_.irq), savedVector_);
    uint32_t entry = handler_.linear();
    g_.dropRoutines(entry, entry + 1);
}

// Reading the status acknowledges the DSP; the end of interrupt goes to
// the controller that took the line, and to the primary, which took the
// cascade, for a line on the secondary.
void Sound::interrupt() {
    g_.in8(port(sb::kReadStatus));
    if (pic::onSlave(card_.irq)) g_.out8(pic::kSlaveCommand, pic::kEoi);
    g_.out8(pic::kMasterCommand, pic::kEoi);
}

void Sound::playBlock(const Effect& e) {
    if (e.samples == 0) return;
    dspWrite(sb::kSpeakerOn);
    g_.delay(kDspPause);
    dspWrite(sb::kTimeConstant);
    g_.delay(kDspPause);
    dspWrite(e.timeConstant);

    const int ch = card_.dma;
    const uint16_t count = uint16_t(e.samples - 1);
    g_.out8(dma::kSingleMask, uint8_t(dma::kMaskSet | ch));
    g_.out8(dma::kClearFlipFlop, 0);
    g_.out8(dma::kMode, uint8_t(dma::kModeSingle | dma::kModeRead | ch));
    g_.out8(dma::addressPort(ch), uint8_t(e.at));
    g_.out8(dma::addressPort(ch), uint8_t(e.at >> 8));
    g_.out8(dma::kPage[ch], uint8_t(e.at >> 16));
    g_.out8(dma::countPort(ch), uint8_t(count));
    g_.out8(dma::countPort(ch), uint8_t(count >> 8));
    g_.out8(dma::kSingleMask, uint8_t(ch));

    dspWrite(sb::kSingleCycle8);
    g_.delay(kDspPause);
    dspWrite(uint8_t(count));
    g_.delay(kDspPause);
    dspWrite(uint8_t(count >> 8));
}

}  // namespace vt::vtshow
