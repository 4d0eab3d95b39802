// The sound devices' cost: the host time one second of mixed audio takes
// with FM playing (all three sources sounding, every frame rendered and
// mixed) through each FM synthesis core, and how fast virtual time runs in fast mode while a program plays
// DSP blocks and waits for their interrupts.
#include <benchmark/benchmark.h>

#include "bench/virtual_speed.h"
#include "platform/devices/sound_blaster.h"
#include "platform/devices/sound_test_bench.h"
#include "platform/hw/opl2.h"
#include "platform/hw/pic.h"
#include "platform/hw/pit.h"
#include "platform/pc/pc.h"

namespace {

using vt::Nanos;

struct NullSink : vt::AudioSink {
    void play(std::span<const int16_t> stereo) override { benchmark::DoNotOptimize(stereo.data()); }
};

constexpr uint16_t kBase = vt::SoundBlasterSettings{}.base;
constexpr uint32_t kBlockAt = 0x30000;

// A DSP block of `samples` bytes at kBlockAt, the way the kit starts one.
void playBlock(vt::Machine& m, uint32_t samples) {
    vt::audiotest::playDspBlock([&](uint16_t port, uint8_t v) { m.out8(port, v); }, vt::SoundBlasterSettings{},
                                kBlockAt, samples, 166);
}

void resetDsp(vt::Machine& m) {
    m.out8(kBase + vt::sb::kReset, 1);
    m.delay(vt::kMillisecond);
    m.out8(kBase + vt::sb::kReset, 0);
    m.delay(vt::kMillisecond);
    m.in8(kBase + vt::sb::kReadData);
}

// One second of audio with a speaker tone and a DSP block sounding,
// rendered, mixed and handed to a sink; with a chord on six FM voices
// (argument 6) or with the FM part present but silent (0: how programs that
// only beep or play samples run), through the FM core named.
void MixedAudioSecond(benchmark::State& state, int voices, vt::opl::FmCore core = vt::opl::FmCore::Nuked) {
    vt::MachineProfile profile;
    profile.module<vt::SoundBlasterSettings>().fmCore = core;
    vt::Pc pc{profile};
    vt::Machine& m = pc.machine();
    pc.audio().addSink(std::make_shared<NullSink>());
    vt::Opl2& fm = *pc.soundBlaster()->fm();
    namespace opl = vt::opl;
    for (int v = 0; v < voices; ++v) {
        for (bool carrier : {false, true}) {
            fm.write(opl::operatorRegister(opl::kCharacteristic, v, carrier), 0x01);
            fm.write(opl::operatorRegister(opl::kLevels, v, carrier), carrier ? 0x00 : 0x10);
            fm.write(opl::operatorRegister(opl::kAttackDecay, v, carrier), 0xF1);
            fm.write(opl::operatorRegister(opl::kSustainRelease, v, carrier), 0x11);
        }
        fm.write(uint8_t(opl::kFeedbackConnection + v), 0x06);
        int f = 343 + 50 * v;
        fm.write(uint8_t(opl::kFrequencyLow + v), uint8_t(f));
        fm.write(uint8_t(opl::kKeyOnBlock + v), uint8_t(opl::kKeyOn | (4 << 2) | (f >> 8)));
    }
    m.out8(vt::pit::kControl, vt::pit::kChannel2SquareWave);
    m.out8(vt::pit::kChannel2, 0x00);
    m.out8(vt::pit::kChannel2, 0x05);
    m.out8(vt::pit::kPortB, vt::pit::kPortBSpeakerOn);
    for (uint32_t i = 0; i < 0xFFFF; ++i) m.mem().wr8(kBlockAt + i, uint8_t(i * 7));
    resetDsp(m);
    vt::bench::VirtualSpeed speed;
    for (auto _ : state) {
        playBlock(m, 0xFFFF);
        speed.measure(vt::kSecond, [&] { m.clock().advanceTo(m.now() + vt::kSecond); });
    }
    state.counters["host_ms_per_audio_s"] = speed.hostMillisecondsPerVirtualSecond();
}
// Arg: the FM core, 0 = Nuked OPL3 (the default), 1 = MAME's fmopl, 2 = Woody's.
void MixedAudioSecondWithFm(benchmark::State& state) {
    MixedAudioSecond(state, 6, vt::opl::FmCore(state.range(0)));
    state.SetLabel(std::string(vt::opl::fmCoreName(vt::opl::FmCore(state.range(0)))));
}
void MixedAudioSecondFmSilent(benchmark::State& state) { MixedAudioSecond(state, 0); }
BENCHMARK(MixedAudioSecondWithFm)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(MixedAudioSecondFmSilent)->Unit(benchmark::kMillisecond);

// A program that plays a 90 ms DSP block and waits for its interrupt, over
// and over; nothing listens to the sound (fast mode without --audio-out).
void FastModeDspBlockAndInterrupt(benchmark::State& state) {
    vt::Pc pc{vt::MachineProfile{}};
    vt::Machine& m = pc.machine();
    bool done = false;
    const vt::FarPtr handler(0x2000, 0x10);
    m.registerRoutine(handler, [&](vt::Regs&) {
        m.in8(kBase + vt::sb::kReadStatus);
        m.out8(vt::pic::kMasterCommand, vt::pic::kEoi);
        done = true;
    });
    const int irq = vt::SoundBlasterSettings{}.irq;
    m.setVector(vt::pic::vectorOf(irq), handler);
    m.out8(vt::pic::maskPortOf(irq), uint8_t(m.in8(vt::pic::maskPortOf(irq)) & ~vt::pic::maskBitOf(irq)));
    resetDsp(m);
    vt::bench::measurePollingLoop(state, m, 60 * vt::kSecond, [&] {
        done = false;
        playBlock(m, 1000);
        while (!done) m.idle();
    });
}
BENCHMARK(FastModeDspBlockAndInterrupt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
