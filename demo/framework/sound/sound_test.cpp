// The sound unit on a whole PC: tones and substitutes on the speaker, FM
// registers as the OPL2 model holds them, effects as the DMA controller and
// the DSP play them, and the card's interrupt line hooked and restored.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "demo/framework/sound/sound.h"
#include "platform/devices/sound_blaster_settings.h"
#include "platform/hw/opl2.h"
#include "platform/hw/pic.h"
#include "platform/hw/sound_blaster.h"
#include "tests/support/booted_pc.h"

namespace vt::vtshow {
namespace {

// The base port the tests pass when they call SoundStartup themselves on a default-booted PC.
constexpr uint16_t kBase = 0x220;

class SoundTest : public testing::PcTest {
protected:
    // Replaces only the card's settings in an otherwise default profile before booting.
    void bootCard(SoundBlasterSettings card) {
        MachineProfile profile;
        profile.module<SoundBlasterSettings>() = card;
        boot(profile);
    }
    // Runs `body` with the sound unit started on the profile's card.
    void withCard(const std::function<void(Machine&, Process&, Sound&)>& body) {
        // Boots a default PC only when no test booted one, so a test can call bootCard first and
        // then use withCard.
        if (!pc) boot();
        const SoundBlasterSettings& card = pc->profile().module<SoundBlasterSettings>();
        runProgram([&](Machine& m, Process& p) {
            Sound sound(m, p.heap);
            // Start-up takes the same base, interrupt and DMA channel the booted card was given.
            sound.SoundStartup({card.base, uint8_t(card.irq), uint8_t(card.dma)});
            body(m, p, sound);
            // The shutdown runs after every body, so each test ends with the card's interrupt
            // handed back.
            sound.SoundShutdown();
        });
    }
    // Reads the OPL2 model's register directly, without going through the guest's ports.
    uint8_t fm(uint8_t reg) { return pc->soundBlaster()->fm()->reg(reg); }
    // A snapshot of all 256 registers, for checking that a call changed none of them.
    std::array<uint8_t, 256> fmRegisters() {
        std::array<uint8_t, 256> r;
        for (int i = 0; i < 256; ++i) r[size_t(i)] = fm(uint8_t(i));
        return r;
    }
};

// Exactly one tone is expected, within 0.2% of the frequency and 50 microseconds of the duration.
void expectTone(const std::vector<Tone>& tones, double hz, Nanos duration) {
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].hz, hz, hz * 0.002);
    EXPECT_NEAR(double(tones[0].duration), double(duration), double(50 * kMicrosecond));
}

TEST_F(SoundTest, WithoutTheCardTonesAndEffectsSoundOnTheSpeaker) {
    struct Case {
        const char* name;
        std::function<void(Sound&)> play;
        double hz;
        Nanos duration;
    };
    const Case cases[] = {
        {"click", [](Sound& s) { s.ClickSound(); }, 900, 20 * kMillisecond},
        {"timeout", [](Sound& s) { s.TimeoutSound(); }, 500, 20 * kMillisecond},
        {"effect 6", [](Sound& s) { s.PlayEffect(6); }, 750, 30 * kMillisecond},
        {"effect 1", [](Sound& s) { s.PlayEffect(1); }, 2000, 2 * kMillisecond},
        {"effect 4", [](Sound& s) { s.PlayEffect(4); }, 4000, 2 * kMillisecond},
        {"effect 7", [](Sound& s) { s.PlayEffect(7); }, 3000, 2 * kMillisecond},
    };
    runProgram([&](Machine& m, Process& p) {
        Sound sound(m, p.heap);
        // Without SoundStartup neither part is reported, so every sound goes to the speaker.
        EXPECT_FALSE(sound.FmPresent());
        EXPECT_FALSE(sound.DspPresent());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            m.speaker().clearTones();
            c.play(sound);
            expectTone(m.speaker().tones(), c.hz, c.duration);
            // Each sound ends its own tone before returning.
            EXPECT_FALSE(m.speaker().sounding());
        }
        m.speaker().clearTones();
        // Effect 8 lies past kEffects.
        sound.PlayEffect(8);
        EXPECT_TRUE(m.speaker().tones().empty()) << "an unknown effect only stops the tone";
    });
}

TEST_F(SoundTest, ToneOnPlaysItsNoteOnFmVoiceSix) {
    withCard([&](Machine& m, Process&, Sound& sound) {
        ASSERT_TRUE(sound.FmPresent());
        m.speaker().clearTones();
        // Voice six is channel index 5. The F-number 432 splits into its low byte and its top two
        // bits, and the top bits share a register with the block and the key-on bit.
        sound.ToneOn(900);  // note 508: semitone 4 of block 2
        EXPECT_EQ(fm(opl::kFrequencyLow + 5), 432 & 0xFF);
        EXPECT_EQ(fm(opl::kKeyOnBlock + 5), opl::kKeyOn | 2 << 2 | 432 >> 8);
        sound.ToneOff();
        EXPECT_EQ(fm(opl::kKeyOnBlock + 5) & opl::kKeyOn, 0);
        sound.ClickSound();
        // With FM present the click plays on FM and nothing reaches the speaker.
        EXPECT_TRUE(m.speaker().tones().empty()) << "FM takes the tones";
        // Voice 6 holds BEEP: its carrier's envelope sustains.
        EXPECT_EQ(fm(opl::operatorRegister(opl::kCharacteristic, 5, true)) & 0x20, 0x20);
    });
}

TEST_F(SoundTest, SetInstrumentLoadsByNameInAnyCase) {
    withCard([&](Machine&, Process&, Sound& sound) {
        const Instrument* piano = findInstrument(sound.instruments(), instrumentName("PIANO"));
        ASSERT_NE(piano, nullptr);
        RegisterImage r = registerImage(*piano);
        // Voice 2 is channel index 1. Each operator register is compared against the image built
        // from the bank entry, and the name is given in lower case.
        sound.SetInstrument("piano", 2, 1.0);
        for (bool carrier : {false, true}) {
            SCOPED_TRACE(carrier ? "carrier" : "modulator");
            int i = carrier ? 1 : 0;
            EXPECT_EQ(fm(opl::operatorRegister(opl::kCharacteristic, 1, carrier)), r[size_t(image::kCharacteristic + i)]);
            EXPECT_EQ(fm(opl::operatorRegister(opl::kLevels, 1, carrier)), r[size_t(image::kLevels + i)]);
            EXPECT_EQ(fm(opl::operatorRegister(opl::kAttackDecay, 1, carrier)), r[size_t(image::kAttackDecay + i)]);
            EXPECT_EQ(fm(opl::operatorRegister(opl::kSustainRelease, 1, carrier)), r[size_t(image::kSustainRelease + i)]);
            EXPECT_EQ(fm(opl::operatorRegister(opl::kWaveSelect, 1, carrier)), r[size_t(image::kWaveSelect + i)]);
        }
        EXPECT_EQ(fm(opl::kFeedbackConnection + 1), r[image::kFeedbackConnection]);

        sound.NoteOn(2, 40);
        auto before = fmRegisters();
        sound.SetInstrument("organ", 2, 0.5);
        // The snapshot is taken after a note is keyed on, so an unknown name must leave even the
        // sounding note untouched.
        EXPECT_EQ(fmRegisters(), before) << "an unknown name changes nothing";
    });
}

TEST_F(SoundTest, VolumeZeroSilencesTheSoundingOperators) {
    struct Case {
        const char* instrument;
        bool additive;
    };
    withCard([&](Machine&, Process&, Sound& sound) {
        for (Case c : {Case{"PIANO", false}, Case{"BELLS", true}, Case{"BEEP", false}}) {
            SCOPED_TRACE(c.instrument);
            RegisterImage r = registerImage(*findInstrument(sound.instruments(), instrumentName(c.instrument)));
            // Bit 0 of the feedback/connection image marks additive instruments. Among these three
            // only BELLS has it set.
            EXPECT_EQ((r[image::kFeedbackConnection] & 1) == 1, c.additive);
            sound.SetInstrument(c.instrument, 3, 1.0);
            uint8_t carrier = opl::operatorRegister(opl::kLevels, 2, true);
            uint8_t modulator = opl::operatorRegister(opl::kLevels, 2, false);
            EXPECT_EQ(fm(carrier), r[image::kLevels + 1]) << "full volume: the instrument's own level";
            EXPECT_EQ(fm(modulator), r[image::kLevels]);
            sound.SetVolume(3, 0);
            // At volume 0 the level bits become 63, full attenuation, while the key-scale bits
            // (C0h) stay. The modulator is scaled only when it sounds, that is, when the
            // instrument is additive.
            EXPECT_EQ(fm(carrier), (r[image::kLevels + 1] & 0xC0) | 63);
            EXPECT_EQ(fm(modulator), c.additive ? (r[image::kLevels] & 0xC0) | 63 : r[image::kLevels]);
            sound.SetVolume(3, 0.5);
            int own = 63 - (r[image::kLevels + 1] & 0x3F);
            // Loudness is 63 minus the level, and it is scaled by the volume. For example, a level
            // of 33 is loudness 30, half of that is 15, so the level becomes 48.
            EXPECT_EQ(fm(carrier) & 0x3F, 63 - int(std::lround(own * 0.5)));
        }
    });
}

TEST_F(SoundTest, PercussiveDrumsKeyThroughTheRhythmRegister) {
    withCard([&](Machine&, Process&, Sound& sound) {
        sound.SelectMode(FmMode::Percussive);
        // In percussive mode voice 9 uses channel index 8. The frequency and block are written,
        // but the drum is keyed through the rhythm register.
        sound.NoteOn(9, 40);  // tom-tom: semitone 4 of block 3
        EXPECT_EQ(fm(opl::kFrequencyLow + 8), 432 & 0xFF);
        EXPECT_EQ(fm(opl::kKeyOnBlock + 8), 3 << 2 | 432 >> 8) << "no key-on bit";
        EXPECT_EQ(fm(opl::kRhythm), opl::kRhythmOn | opl::kTomTom);
        sound.NoteOn(11, 40);
        // Each drum has its own bit, so keying the hi-hat leaves the tom-tom on, and the note-off
        // clears only the tom-tom.
        EXPECT_EQ(fm(opl::kRhythm), opl::kRhythmOn | opl::kTomTom | opl::kHiHat);
        sound.NoteOff(9);
        EXPECT_EQ(fm(opl::kRhythm), opl::kRhythmOn | opl::kHiHat);
        // The hi-hat's single operator (slot 11h) takes the volume.
        sound.SetInstrument("BELLS", 11, 1.0);
        sound.SetVolume(11, 0);
        // Operator slot 11h carries the hi-hat's volume, so level 63 silences it.
        EXPECT_EQ(fm(opl::kLevels + 0x11) & 0x3F, 63);
    });
}

// A part that does not answer leaves the next source in the list: without
// the DSP tones stay on FM and effects go to the speaker; without FM the DSP
// is not even tried and everything sounds on the speaker.
TEST_F(SoundTest, MissingPartsFallBackToTheNextSource) {
    struct Case {
        const char* name;
        bool dspAnswers, fm;
    };
    for (Case c : {Case{"DSP does not reset", false, true}, Case{"no FM", true, false}}) {
        SCOPED_TRACE(c.name);
        SoundBlasterSettings card;
        card.dspAnswers = c.dspAnswers;
        card.fm = c.fm;
        bootCard(card);
        runProgram([&](Machine& m, Process& p) {
            // The vector is saved before start-up, so the test can show that a part that does not
            // answer leaves the line unhooked and still masked.
            FarPtr original = m.vector(pic::vectorOf(5));
            Sound sound(m, p.heap);
            sound.SoundStartup({kBase, 5, 1});
            EXPECT_EQ(sound.FmPresent(), c.fm);
            EXPECT_FALSE(sound.DspPresent());
            EXPECT_EQ(m.vector(pic::vectorOf(5)), original);
            EXPECT_NE(m.in8(pic::kMasterMask) & pic::maskBitOf(5), 0) << "the line stays masked";
            m.speaker().clearTones();
            sound.ToneOn(900);
            if (c.fm) {
                EXPECT_EQ(fm(opl::kFrequencyLow + 5), 432 & 0xFF);
            }
            // The tone goes to FM when FM answers and to the speaker otherwise.
            EXPECT_EQ(m.speaker().sounding(), !c.fm);
            sound.ToneOff();
            m.speaker().clearTones();
            sound.PlayEffect(6);
            // In both cases effect 6 sounds on the speaker as it does without a card, because the
            // DSP is never used.
            expectTone(m.speaker().tones(), 750, 30 * kMillisecond);
            sound.SoundShutdown();
        });
        // Dropping the PC lets the next case's bootCard boot a fresh one with its own settings.
        pc.reset();
    }
}

// The DSP interrupts when its block's last sample has played: the effect
// ends then only if the DSP's length and the DMA count agree with the file.
TEST_F(SoundTest, EffectsPlayTheirSamplesAtTheirRate) {
    withCard([&](Machine& m, Process&, Sound& sound) {
        ASSERT_TRUE(sound.DspPresent());
        Dma8237& dma = pc->dma();
        SoundBlaster& card = *pc->soundBlaster();
        for (int n = 1; n <= kEffects; ++n) {
            SCOPED_TRACE(n);
            std::span<const uint8_t> file = kEffectFiles[n - 1].bytes;
            // The block length minus its two prefix bytes. Only the low two bytes are read, which
            // is enough because a block is at most 64K.
            uint32_t samples = (file[0x1B] | file[0x1C] << 8) - 2u;
            uint8_t timeConstant = file[0x1E];
            sound.PlayEffect(n);
            EXPECT_TRUE(card.speakerOn());
            // For example, time constant 166 gives 1e6 / 90, about 11111 Hz.
            EXPECT_DOUBLE_EQ(card.sampleRate(), 1e6 / (256 - timeConstant));
            // The test samples every 97th byte and compares it with the file, which shows the
            // samples were copied to guest memory at the address the channel reads.
            uint32_t at = sound.effectSamplesAt(n);
            for (uint32_t i = 0; i < samples; i += 97) ASSERT_EQ(m.mem().rd8(at + i), file[0x20 + i]);
            // Each sample takes (256 - t) microseconds: effect 1 lasts 779 × 90 µs, about 70.1 ms.
            Nanos length = Nanos(samples) * (256 - timeConstant) * kMicrosecond;
            m.delay(length - kMillisecond);
            EXPECT_NE(dma.currentCount(1), 0xFFFF) << "a millisecond still to play";
            m.delay(2 * kMillisecond);
            // The count reads FFFFh once it has run past zero, meaning the whole transfer is done.
            EXPECT_EQ(dma.currentCount(1), 0xFFFF) << "every sample fetched";
            // Only the low 16 bits are compared, because the channel's address register holds no
            // more.
            EXPECT_EQ(dma.currentAddress(1), uint16_t(at + samples));
            EXPECT_FALSE(m.pic().master.line(5)) << "the handler acknowledged the DSP";
            // A zero in-service register means the handler sent the end of interrupt to the
            // controller.
            EXPECT_EQ(m.pic().master.isr(), 0) << "and the controller";
        }
    });
}

// Shutting down while an effect plays stops it: its samples' memory goes
// back to the heap and the channel must not go on reading it.
TEST_F(SoundTest, ShutdownStopsAnEffectStillPlaying) {
    boot();
    runProgram([&](Machine& m, Process& p) {
        Sound sound(m, p.heap);
        sound.SoundStartup({kBase, 5, 1});
        ASSERT_TRUE(sound.DspPresent());
        // At time constant 165 each sample takes 91 µs, so 2376 samples take about 216 ms.
        sound.PlayEffect(6);  // 2376 samples, about 216 ms
        // At 20 ms most of the effect is still left when the shutdown comes.
        m.delay(20 * kMillisecond);
        sound.SoundShutdown();
        const uint16_t left = pc->dma().currentCount(1);
        m.delay(300 * kMillisecond);
        EXPECT_EQ(pc->dma().currentCount(1), left) << "no sample fetched after the shutdown";
        // The effect was cut off mid-transfer and did not run to its end.
        EXPECT_NE(left, 0xFFFF);
    });
}

TEST_F(SoundTest, EffectSamplesNeverCrossA64KPage) {
    withCard([&](Machine& m, Process& p, Sound&) {
        // A heap that starts 4 KB below a page boundary, within the program's block.
        uint32_t boundary = (uint32_t(p.psp) * 16 / 0x10000 + 2) * 0x10000;
        // The heap starts 1000h bytes (100h paragraphs) below that boundary and spans 800h
        // paragraphs, 32 KB.
        uint16_t first = uint16_t((boundary - 0x1000) / 16);
        // The test heap must lie inside the memory block the program owns.
        ASSERT_LT(first + 0x800u, uint32_t(p.psp) + p.blockParas);
        GuestHeap heap(first, uint16_t(first + 0x800));
        // Each effect's placement is checked in the program's own heap and in the heap that
        // crosses a page.
        for (GuestHeap* h : {&p.heap, &heap}) {
            Sound sound(m, *h);
            sound.SoundStartup({kBase, 5, 1});
            ASSERT_TRUE(sound.DspPresent());
            for (int n = 1; n <= kEffects; ++n) {
                uint32_t at = sound.effectSamplesAt(n);
                uint32_t samples = (kEffectFiles[n - 1].bytes[0x1B] | kEffectFiles[n - 1].bytes[0x1C] << 8) - 2u;
                // The first and last sample must share the same 64K page, because the channel's
                // address counts only within one page.
                EXPECT_EQ(at >> 16, (at + samples - 1) >> 16) << "effect " << n;
                // The last byte being right shows the copy was moved rather than cut short.
                EXPECT_EQ(m.mem().rd8(at + samples - 1), kEffectFiles[n - 1].bytes[0x20 + samples - 1]);
            }
            sound.SoundShutdown();
        }
    });
}

// The card's line: hooked and unmasked at start-up, an interrupt
// acknowledged at the DSP and at each controller that took it, everything
// as it was after shutdown.
TEST_F(SoundTest, InterruptLineIsHookedServedAndRestored) {
    struct Case {
        int irq;
        uint8_t vector;
    };
    for (Case c : {Case{5, 0x0D}, Case{10, 0x72}}) {
        SCOPED_TRACE(c.irq);
        SoundBlasterSettings card;
        card.irq = c.irq;
        bootCard(card);
        runProgram([&](Machine& m, Process& p) {
            // The cascade masked too, so that start-up must open it for a
            // line on the secondary controller (and shutdown close it again).
            m.out8(pic::kMasterMask, uint8_t(m.in8(pic::kMasterMask) | pic::maskBitOf(pic::kCascadeLine)));
            FarPtr original = m.vector(c.vector);
            uint8_t master = m.in8(pic::kMasterMask), slave = m.in8(pic::kSlaveMask);
            Sound sound(m, p.heap);
            sound.SoundStartup({kBase, uint8_t(c.irq), 1});
            ASSERT_TRUE(sound.DspPresent());
            EXPECT_NE(m.vector(c.vector), original);
            EXPECT_EQ(m.in8(pic::maskPortOf(c.irq)) & pic::maskBitOf(c.irq), 0);
            EXPECT_EQ(m.in8(pic::kMasterMask) & pic::maskBitOf(pic::kCascadeLine), pic::onSlave(c.irq) ? 0 : 4);

            // This DSP command makes the card raise its interrupt at once.
            m.out8(kBase + sb::kWrite, sb::kTriggerIrq);
            m.delay(kMillisecond);
            EXPECT_EQ(m.pic().master.isr(), 0);
            // Both in-service registers are empty, so the handler sent an end of interrupt to each
            // controller that took it.
            EXPECT_EQ(m.pic().slave.isr(), 0);
            const Pic8259& controller = pic::onSlave(c.irq) ? m.pic().slave : m.pic().master;
            EXPECT_FALSE(controller.line(c.irq & 7)) << "the DSP was acknowledged";
            // No request is still pending on either controller.
            EXPECT_EQ(m.pic().master.irr() | m.pic().slave.irr(), 0);

            sound.SoundShutdown();
            EXPECT_EQ(m.vector(c.vector), original);
            EXPECT_EQ(m.in8(pic::kMasterMask), master);
            // After shutdown the vector and both mask bytes are exactly as they were before
            // start-up.
            EXPECT_EQ(m.in8(pic::kSlaveMask), slave);
        });
        pc.reset();
    }
}

}  // namespace
}  // namespace vt::vtshow
