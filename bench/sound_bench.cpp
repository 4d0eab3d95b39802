// The sound devices' cost: the host time one second of mixed audio takes
// with FM playing (all three sources sounding, every frame rendered and
// mixed) through each FM synthesis core, and how fast virtual time runs in fast mode while a program plays
// DSP blocks and waits for their interrupts.
#include <benchmark/benchmark.h>

#include "bench/virtual_speed.h"
#include "platform/devices/dma8237.h"
#include "platform/devices/sound_blaster.h"
#include "platform/pc/pc.h"

namespace {

using vt::Nanos;

struct NullSink : vt::AudioSink {
    void play(std::span<const int16_t> stereo) override { benchmark::DoNotOptimize(stereo.data()); }
};

constexpr uint16_t kBase = 0x220;
constexpr uint32_t kBlockAt = 0x30000;

// A DSP block of `samples` bytes at kBlockAt, the way the kit starts one.
void playBlock(vt::Machine& m, uint32_t samples) {
    namespace dma = vt::dma;
    namespace sb = vt::sb;
    m.out8(kBase + sb::kWrite, sb::kSpeakerOn);
    m.out8(kBase + sb::kWrite, sb::kTimeConstant);
    m.out8(kBase + sb::kWrite, 166);
    m.out8(dma::kSingleMask, dma::kMaskSet | 1);
    m.out8(dma::kClearFlipFlop, 0);
    m.out8(dma::kMode, dma::kModeSingle | dma::kModeRead | 1);
    m.out8(dma::addressPort(1), uint8_t(kBlockAt));
    m.out8(dma::addressPort(1), uint8_t(kBlockAt >> 8));
    m.out8(dma::kPage[1], uint8_t(kBlockAt >> 16));
    m.out8(dma::countPort(1), uint8_t(samples - 1));
    m.out8(dma::countPort(1), uint8_t((samples - 1) >> 8));
    m.out8(dma::kSingleMask, 1);
    m.out8(kBase + sb::kWrite, sb::kSingleCycle8);
    m.out8(kBase + sb::kWrite, uint8_t(samples - 1));
    m.out8(kBase + sb::kWrite, uint8_t((samples - 1) >> 8));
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
    static const uint8_t kSlot[] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A};
    for (int v = 0; v < voices; ++v) {
        uint8_t s = kSlot[v];
        fm.write(uint8_t(0x20 + s), 0x01);
        fm.write(uint8_t(0x23 + s), 0x01);
        fm.write(uint8_t(0x40 + s), 0x10);
        fm.write(uint8_t(0x43 + s), 0x00);
        fm.write(uint8_t(0x60 + s), 0xF1);
        fm.write(uint8_t(0x63 + s), 0xF1);
        fm.write(uint8_t(0x80 + s), 0x11);
        fm.write(uint8_t(0x83 + s), 0x11);
        fm.write(uint8_t(0xC0 + v), 0x06);
        int f = 343 + 50 * v;
        fm.write(uint8_t(0xA0 + v), uint8_t(f));
        fm.write(uint8_t(0xB0 + v), uint8_t(0x20 | (4 << 2) | (f >> 8)));
    }
    m.out8(0x43, 0xB6);
    m.out8(0x42, 0x00);
    m.out8(0x42, 0x05);
    m.out8(0x61, 0x03);
    for (uint32_t i = 0; i < 0xFFFF; ++i) m.mem().wr8(kBlockAt + i, uint8_t(i * 7));
    resetDsp(m);
    for (auto _ : state) {
        playBlock(m, 0xFFFF);
        m.clock().advanceTo(m.now() + vt::kSecond);
    }
    state.counters["host_ms_per_audio_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
        m.out8(0x20, 0x20);
        done = true;
    });
    m.setVector(0x0D, handler);
    m.out8(0x21, uint8_t(m.in8(0x21) & ~0x20));
    resetDsp(m);
    vt::bench::measurePollingLoop(state, m, 60 * vt::kSecond, [&] {
        done = false;
        playBlock(m, 1000);
        while (!done) m.idle();
    });
}
BENCHMARK(FastModeDspBlockAndInterrupt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
