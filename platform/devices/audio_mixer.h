// The machine's one audio mixer. Every sound device (speaker, FM chip, DSP)
// is an AudioSource that renders its own samples lazily: before anything
// changes its sound (a port write, a timer of its own) it catches up to the
// current virtual time with the state it had until then. The mixer adds the
// sources up once every block (a few milliseconds of virtual time) and hands
// the result to its sinks (a WAV file, the host's audio device). With no sink
// nothing is rendered and no block event is scheduled at all; with one, the
// block event is an observer (EventKind::Observer): the guest's waits pass
// over it, so what the guest does is the same with a sink or without.
//
// Silence costs nothing either: once the blocks have been silent for a
// while and every source says it can only stay silent until something
// changes it (quiet()), the mixer stops its block events; the next change
// (a source's catchUp) hands the sinks the silence in between (skip) and
// starts them again, so the first sound after it is on time.
//
// Frame k of the output stands for virtual time k / kAudioRate seconds, so
// what a sink receives is sample-accurate to the virtual clock whatever the
// clock mode.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/machine/clock.h"

namespace vt {

constexpr uint32_t kAudioRate = 44100;
// How often the mixer hands a block to its sinks.
constexpr Nanos kAudioBlock = 5 * kMillisecond;

// The frame that sounds at virtual time `t` (the last one started by then).
constexpr uint64_t audioFrameAt(Nanos t) { return scaleTime(t, kAudioRate, kSecond); }
// The virtual time at which frame `f` starts.
constexpr Nanos audioFrameTime(uint64_t f) { return scaleTime(f, kSecond, kAudioRate); }

// Where mixed audio goes: 16-bit signed stereo frames at kAudioRate,
// interleaved left then right, in order and without gaps.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(std::span<const int16_t> stereo) = 0;
    // The mixer rests through a silence: nothing comes until skip(). A
    // device may close meanwhile.
    virtual void rest() {}
    // `frames` of silence, handed over at once after the mixer rested: a
    // file writes them (the default plays zeros); a device that plays
    // silence by itself when nothing is queued need do nothing.
    virtual void skip(uint64_t frames);
};

// A stereo gain pair; 1 leaves the level as the source renders it.
struct StereoGain {
    float left = 1, right = 1;
};

class AudioMixer;

class AudioSource {
public:
    explicit AudioSource(AudioMixer& mixer);
    virtual ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Renders the frames up to the current virtual time with the state the
    // device had until now. A device calls this before every change of what
    // it sounds like.
    void catchUp();
    // Brings the device itself up to now (work it does lazily, such as
    // fetching samples), then catches up. The mixer calls this before mixing.
    virtual void sync() { catchUp(); }

    void setGain(StereoGain g);
    StereoGain gain() const { return gain_; }
    // Whether the device renders only silence from now on until a port
    // write or a timer of its own changes it (calling catchUp first).
    virtual bool quiet() const { return false; }

protected:
    // Writes `out.size()` mono frames in [-1, 1], the first being frame
    // `first`; the device's state is constant over all of them.
    virtual void render(uint64_t first, std::span<float> out) = 0;
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

private:
    friend class AudioMixer;
    AudioMixer& mixer_;
    std::vector<float> pending_;  // rendered, not mixed yet
    uint64_t done_ = 0;           // frames rendered (or passed over while nothing listens)
    StereoGain gain_;
};

class AudioMixer {
public:
    explicit AudioMixer(Scheduler& clock);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A sink hears from the current virtual time on: nothing that sounded
    // before it was added reaches it, whether others were listening then
    // (they are handed what they have not heard yet first) or not. Adding
    // the first sink starts the block events.
    void addSink(std::shared_ptr<AudioSink> sink);
    // Mixes everything up to now, hands it to the sinks and lets them go
    // (a WAV file is complete when its sink is destroyed).
    void finish();
    // Whether anything listens; without a sink the sources render nothing.
    bool active() const { return !sinks_.empty(); }
    // Whether the mixer rests through a silence (no block events).
    bool resting() const { return resting_; }

    // Mixes everything up to now and hands it to the sinks.
    void flush();
    // Applied after the sources' own gains (a master volume).
    void setMasterGain(StereoGain g) { master_ = g; }

    Scheduler& clock() { return clock_; }
    Nanos now() const { return clock_.now(); }

    // Silent blocks in a row after which a quiet machine rests.
    static constexpr int kBlocksBeforeRest = 40;

private:
    friend class AudioSource;
    void onBlock();
    void wake();

    Scheduler& clock_;
    std::vector<AudioSource*> sources_;
    std::vector<std::shared_ptr<AudioSink>> sinks_;
    uint64_t mixed_ = 0;  // frames handed to the sinks
    StereoGain master_;
    std::vector<float> mixLeft_, mixRight_;
    std::vector<int16_t> out_;
    Timer block_;
    int silentBlocks_ = 0;   // blocks in a row that held only silence
    bool resting_ = false;
};

}  // namespace vt
