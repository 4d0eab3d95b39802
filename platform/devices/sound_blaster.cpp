/*
 * Emulates the card behind its sixteen ports. command() gathers a DSP command's argument bytes
 * before run() acts on it, and replies queue in out_ for the read-data port. A single-cycle block
 * fixes start_ and period_; fetchDue() pulls each sample from the DMA channel once its time has
 * come, render() plays the fetched bytes by the same timing, and the end_ timer raises the
 * interrupt. sync() fetches before catchUp(), so audio brought up to date finds its samples
 * already in samples_.
 */
#include "platform/devices/sound_blaster.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// The status ports' bits below bit 7 read set.
constexpr uint8_t kStatusLowBits = 0x7F;
// Each volume after a mixer reset: both sides at level 6 of 7.
constexpr uint8_t kResetVolume = 0xEE;

}  // namespace

// Keeps three bits and takes 4 dB off for each step below 7: nibble E (level 7) gives 1.0, A
// (level 5) about 0.398, 8 (level 4) about 0.251; F plays as E, and 0 or 1 is silent.
float mixerLevelGain(uint8_t nibble) {
    int level = (nibble & 0x0F) >> 1;  // the Pro's mixer keeps three bits
    if (level == 0) return 0.0f;
    return float(std::pow(10.0, -4.0 * (7 - level) / 20.0));
}

SoundBlaster::SoundBlaster(const DeviceContext& ctx, Dma8237& dma, AudioMixer& mixer,
                           const SoundBlasterSettings& settings)
    : AudioSource(mixer),
      settings_(settings),
      clock_(ctx.clock()),
      dma_(dma),
      irq_(ctx.irq(settings.irq == 2 ? 9 : settings.irq)),  // IRQ 2 on the bus arrives as 9
      ready_(ctx.clock(), [this] { reply(sb::kReady); }),
      end_(ctx.clock(), [this] { blockEnded(); }) {
    // All sixteen ports from the base come here; offsets the switches in in8 and out8 do not name
    // read FFh and ignore writes.
    ctx.ports().claim(settings_.base, 0x10, this);
    if (settings_.fm) {
        // Every pair the card decodes reaches the one chip: the Pro's left
        // and right pair, both at once at base+8, and the AdLib's ports.
        std::vector<uint16_t> bases{opl::kAdlibBase};
        for (uint16_t index : {sb::kFmLeftIndex, sb::kFmRightIndex, sb::kFmIndex})
            bases.push_back(uint16_t(settings_.base + index));
        fm_ = std::make_unique<Opl2>(ctx, mixer, bases, settings_.fmCore);
    }
    // The first callback brings the card up to date when the controller is touched; the second
    // lets a stalled block resume.
    dma_.attach(settings_.dma, {[this] { sync(); }, [this] { dmaChanged(); }});
    mixerWrite(0);  // power-on levels
    mixerIndex_ = 0;
}

SoundBlaster::~SoundBlaster() { dma_.attach(settings_.dma, {}); }

void SoundBlaster::reply(uint8_t v) {
    if (out_.size() < 64) out_.push_back(v);
}

uint8_t SoundBlaster::in8(uint16_t port) {
    switch (port - settings_.base) {
    case sb::kMixerIndex: return mixerIndex_;
    case sb::kMixerData: return mixerRegs_[mixerIndex_];
    case sb::kReadData:
        // With nothing to read the DSP's data latch still holds the last byte.
        if (!out_.empty()) {
            lastRead_ = out_.front();
            out_.pop_front();
        }
        return lastRead_;
    case sb::kWrite: return kStatusLowBits;  // never busy
    case sb::kReadStatus:
        // Synced first so fetching and audio are current when the guest polls; the read also
        // acknowledges a pending DSP interrupt by lowering the line.
        sync();
        if (irqPending_) {
            irqPending_ = false;
            irq_.lower();
        }
        return out_.empty() ? kStatusLowBits : uint8_t(kStatusLowBits | sb::kDataAvailable);
    default: return 0xFF;
    }
}

void SoundBlaster::out8(uint16_t port, uint8_t value) {
    switch (port - settings_.base) {
    case sb::kMixerIndex: mixerIndex_ = value; break;
    case sb::kMixerData: mixerWrite(value); break;
    case sb::kReset: reset(value); break;
    case sb::kWrite: command(value); break;
    default: break;
    }
}

void SoundBlaster::reset(uint8_t value) {
    bool enter = value & 1;
    // Only a change of bit 0 acts: writing 1 twice does nothing.
    if (enter == inReset_) return;
    inReset_ = enter;
    if (enter) return;
    // Leaving reset: everything stops, and the DSP says it is ready.
    sync();
    playing_ = stalled_ = halted_ = false;
    end_.cancel();
    speaker_ = false;
    // Clearing the queue before ready_ fires makes AAh the first byte read back; with dspAnswers
    // off it never comes, so detection fails.
    out_.clear();
    argsWanted_ = 0;
    if (irqPending_) {
        irqPending_ = false;
        irq_.lower();
    }
    if (settings_.dspAnswers) ready_.armAfter(sb::kResetTime);
}

void SoundBlaster::command(uint8_t value) {
    if (!settings_.dspAnswers || inReset_) return;
    if (argsWanted_ > 0) {
        args_.push_back(value);
        if (--argsWanted_ == 0) run(cmd_);
        return;
    }
    cmd_ = value;
    args_.clear();
    switch (value) {
    case sb::kTimeConstant: argsWanted_ = 1; break;
    case sb::kSingleCycle8: argsWanted_ = 2; break;
    default: run(value); break;
    }
}

void SoundBlaster::run(uint8_t cmd) {
    switch (cmd) {
    case sb::kSpeakerOn:
    case sb::kSpeakerOff:
        sync();
        speaker_ = cmd == sb::kSpeakerOn;
        break;
    case sb::kSpeakerStatus: reply(speaker_ ? sb::kSpeakerStatusOn : sb::kSpeakerStatusOff); break;
    // Clamped to the fastest rate: 250 plays as 233.
    case sb::kTimeConstant: timeConstant_ = std::min(args_[0], sb::kFastestTimeConstant); break;
    // The length bytes hold one less than the sample count: 0 plays one sample, FFFFh plays 65536.
    case sb::kSingleCycle8: startBlock(uint32_t(args_[0] | (args_[1] << 8)) + 1); break;
    case sb::kVersion:
        reply(sb::kVersionMajor);
        reply(sb::kVersionMinor);
        break;
    case sb::kHaltDma:
        // Cancelling end_ keeps the interrupt back until the block is continued.
        sync();
        if (playing_ && !halted_) {
            halted_ = true;
            end_.cancel();
        }
        break;
    case sb::kContinueDma:
        if (playing_ && halted_) {
            halted_ = false;
            resume();
        }
        break;
    case sb::kTriggerIrq:
        irqPending_ = true;
        irq_.raise();
        break;
    default: break;  // commands this card does not know are ignored
    }
}

void SoundBlaster::startBlock(uint32_t length) {
    sync();
    playing_ = true;
    stalled_ = halted_ = false;
    length_ = length;
    period_ = scaleTime(256 - timeConstant_, kSecond, sb::kTimeConstantClock);
    start_ = clock_.now();
    samples_.clear();
    samples_.reserve(length);
    end_.arm(start_ + Nanos(length_) * period_);
    fetchDue();
}

void SoundBlaster::fetchDue() {
    if (!playing_ || stalled_ || halted_) return;
    // One sample is due at start_ and one more each period: 2.5 periods in makes three due, capped
    // at the block's length.
    uint64_t due = std::min<uint64_t>(length_, (clock_.now() - start_) / period_ + 1);
    size_t have = samples_.size();
    if (due <= have) return;
    size_t want = size_t(due - have);
    samples_.resize(have + want);
    size_t got = dma_.read(settings_.dma, samples_.data() + have, want);
    samples_.resize(have + got);
    if (got < want) {  // the channel has nothing to give: the DSP waits for it
        stalled_ = true;
        end_.cancel();
    }
}

void SoundBlaster::dmaChanged() {
    if (playing_ && stalled_ && !halted_ && dma_.ready(settings_.dma)) {
        stalled_ = false;
        resume();
    }
}

// Plays on from the next sample, due now.
void SoundBlaster::resume() {
    catchUp();  // the silence while it waited
    // Moves start_ so the next unfetched sample falls due now: with 50 fetched at 100 us each,
    // start_ becomes now minus 5 ms, and end_ moves with it.
    start_ = clock_.now() - Nanos(samples_.size()) * period_;
    end_.arm(start_ + Nanos(length_) * period_);
    fetchDue();
}

void SoundBlaster::blockEnded() {
    // Synced while playing_ is still set, so the last samples are fetched and reach the audio.
    sync();
    playing_ = false;
    irqPending_ = true;
    irq_.raise();
}

void SoundBlaster::sync() {
    fetchDue();
    catchUp();
}

void SoundBlaster::render(uint64_t first, std::span<float> out) {
    for (size_t i = 0; i < out.size(); ++i) {
        float v = 0.0f;
        Nanos t = audioFrameTime(first + i);
        // Unfetched samples, a stalled wait and a speaker turned off give silence, while the
        // timing goes on.
        if (playing_ && speaker_ && t >= start_) {
            uint64_t k = (t - start_) / period_;
            // Unsigned around 128: C0h gives 0.5, 40h gives -0.5.
            if (k < samples_.size()) v = float(int(samples_[k]) - 128) / 128.0f;
        }
        out[i] = v;
    }
}

void SoundBlaster::mixerWrite(uint8_t value) {
    if (mixerIndex_ == sb::kMixerReset) {
        // The reset index sets all three volumes to kResetVolume whatever byte is written.
        mixerRegs_[sb::kVoiceVolume] = mixerRegs_[sb::kMasterVolume] = mixerRegs_[sb::kFmVolume] = kResetVolume;
    } else {
        mixerRegs_[mixerIndex_] = value;
    }
    applyVolumes();
}

void SoundBlaster::applyVolumes() {
    auto gain = [&](uint8_t reg) {
        uint8_t v = mixerRegs_[reg], m = mixerRegs_[sb::kMasterVolume];
        // The high nibble is the left side, the low nibble the right, each multiplied by the
        // master's same side: voice E0h plays left only.
        return StereoGain{mixerLevelGain(uint8_t(v >> 4)) * mixerLevelGain(uint8_t(m >> 4)),
                          mixerLevelGain(v) * mixerLevelGain(m)};
    };
    setGain(gain(sb::kVoiceVolume));
    if (fm_) fm_->setGain(gain(sb::kFmVolume));
}

}  // namespace vt
