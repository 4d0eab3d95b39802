// VTSHOW's sound: touch clicks and tones, FM instrument notes and seven
// sampled effects, from the best source there is: the Sound Blaster's DSP
// for the effects, its FM chip (OPL2) for tones and notes, and the PC
// speaker for whatever the card does not give.
//
// The card is used only when the user names it (SoundStartup); until then,
// and when a part does not answer, tones sound on the speaker and each
// effect has a speaker substitute of its own. Effects are fire-and-forget:
// PlayEffect programs the DMA channel and the DSP and returns while the
// samples play; the DSP's interrupt at the block's end is only acknowledged.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "demo/framework/sound/instrument_bank.h"
#include "demo/framework/sound/sound_files.h"
#include "platform/dos/program.h"
#include "platform/machine/guest.h"

namespace vt::vtshow {

// The card as the command line gives it (SoundPort, SoundIrq, SoundDma).
struct SoundCard {
    uint16_t port = 0;
    uint8_t irq = 0;
    uint8_t dma = 0;
};

// FM voice layouts: nine melodic voices, or six melodic voices and the
// five drums (voices 7 bass drum, 8 snare, 9 tom-tom, 10 cymbal, 11 hi-hat).
enum class FmMode { Melodic, Percussive };

class Sound {
public:
    // `heap` holds the DSP interrupt handler's entry and the effects' samples.
    Sound(Guest& g, GuestHeap& heap);

    // Finds the FM chip by its timers and, with it, the DSP by its reset;
    // loads the instrument bank, puts "BEEP" on voice 6, sets the mixer and
    // hooks the card's interrupt. Called only when the card is named.
    void SoundStartup(const SoundCard& card);
    // Undoes the start-up: the instrument list, the interrupt vector and the
    // mask bits it cleared. Afterwards everything sounds on the speaker.
    void SoundShutdown();

    // A plain tone until ToneOff: a note of "BEEP" on FM voice 6 (whose
    // pitch the frequency only picks among 16 notes), else the speaker.
    void ToneOn(uint16_t hertz);
    void ToneOff();
    void ClickSound();    // 900 Hz for 20 ms: the touch feedback
    void TimeoutSound();  // 500 Hz for 20 ms
    // Sampled effect 1-7 through the DSP, or its speaker substitute.
    void PlayEffect(int n);

    // Loads the instrument of that name (any case) into the voice at the
    // volume (1.0: the instrument's own level, 0: silent); an unknown name
    // changes nothing.
    void SetInstrument(std::string_view name, int voice, double volume);
    // Note n is semitone n mod 12 (0 is C) in block (n div 12) and 7.
    void NoteOn(int voice, int note);
    void NoteOff(int voice);
    void SetVolume(int voice, double volume);
    // SoundStartup chooses melodic voices; the drums are there for a
    // caller that wants them.
    void SelectMode(FmMode mode);

    bool FmPresent() const { return fmPresent_; }
    bool DspPresent() const { return dspPresent_; }
    const InstrumentList& instruments() const { return instruments_; }
    // Where effect n's samples lie in memory (linear), once the DSP is found.
    uint32_t effectSamplesAt(int n) const { return effects_[size_t(n - 1)].at; }

private:
    static constexpr int kVoices = 11;
    struct Voice {
        uint8_t modulatorLevels = 0, carrierLevels = 0;  // register 40h bytes of the instrument
        uint8_t connection = 0;                          // bit 0 of register C0h: 1 additive
        double volume = 0;
    };
    struct Effect {
        uint32_t at = 0;  // linear address of the first sample
        uint16_t samples = 0;
        uint8_t timeConstant = 0;
    };

    // FM chip.
    void writeRegister(uint8_t index, uint8_t value);
    uint8_t fmStatus();
    bool detectFm();
    bool validVoice(int voice) const;
    bool hasCarrier(int voice) const;  // melodic, or a voice of two operators
    uint8_t modulatorSlot(int voice) const;
    void loadInstrument(const Instrument& instrument, int voice);
    void writeRhythm();

    // DSP.
    void mixer(uint8_t reg, uint8_t value);
    void dspWrite(uint8_t value);
    bool resetDsp();
    bool placeEffects();
    void hookInterrupt();
    void unhookInterrupt();
    void interrupt();
    void playBlock(const Effect& effect);

    uint16_t port(uint16_t offset) const { return uint16_t(card_.port + offset); }

    Guest& g_;
    GuestHeap& heap_;
    SoundCard card_;
    bool fmPresent_ = false, dspPresent_ = false;

    FmMode mode_ = FmMode::Melodic;
    uint8_t rhythm_ = 0;  // register BDh's image
    std::array<Voice, kVoices + 1> voices_{};  // 1-based
    InstrumentList instruments_;

    std::array<Effect, kEffects> effects_{};
    FarPtr samples_, handler_;
    FarPtr savedVector_;
    uint8_t clearedMask_ = 0, clearedCascade_ = 0;  // mask bits start-up cleared
};

}  // namespace vt::vtshow
