#include "platform/devices/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace vt {

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(mixer) {
    done_ = mixer_.mixed_;
    mixer_.sources_.push_back(this);
}

AudioSource::~AudioSource() { std::erase(mixer_.sources_, this); }

void AudioSink::skip(uint64_t frames) {
    static const std::vector<int16_t> zeros(2 * kAudioRate / 10, 0);
    while (frames > 0) {
        uint64_t n = std::min<uint64_t>(frames, zeros.size() / 2);
        play(std::span<const int16_t>(zeros).first(size_t(2 * n)));
        frames -= n;
    }
}

void AudioSource::catchUp() {
    if (mixer_.resting_) mixer_.wake();
    uint64_t target = audioFrameAt(mixer_.now());
    if (target <= done_) return;
    if (!mixer_.active()) {
        done_ = target;  // nobody listens: nothing is rendered
        return;
    }
    size_t n = size_t(target - done_);
    size_t at = pending_.size();
    pending_.resize(at + n);
    render(done_, std::span<float>(pending_).subspan(at, n));
    done_ = target;
}

void AudioSource::setGain(StereoGain g) {
    catchUp();
    gain_ = g;
}

// The block event only looks: the guest's waits pass over it, so recording
// the sound moves no event the guest sees.
AudioMixer::AudioMixer(Scheduler& clock) : clock_(clock), block_(clock, [this] { onBlock(); }, EventKind::Observer) {}

AudioMixer::~AudioMixer() = default;

void AudioMixer::addSink(std::shared_ptr<AudioSink> sink) {
    if (!sink) return;
    if (sinks_.empty()) {
        // Whatever was passed over while nobody listened is not rendered
        // late: output starts now.
        mixed_ = audioFrameAt(now());
        for (AudioSource* s : sources_) {
            s->pending_.clear();
            s->done_ = mixed_;
        }
        block_.armAfter(kAudioBlock);
    } else {
        flush();  // what the others hear of the block so far is not the new sink's
    }
    sinks_.push_back(std::move(sink));
}

void AudioMixer::finish() {
    if (resting_) wake();
    flush();
    block_.cancel();
    sinks_.clear();
}

void AudioMixer::onBlock() {
    flush();
    bool silent = std::all_of(out_.begin(), out_.end(), [](int16_t v) { return v == 0; });
    silentBlocks_ = silent ? silentBlocks_ + 1 : 0;
    if (silentBlocks_ >= kBlocksBeforeRest &&
        std::all_of(sources_.begin(), sources_.end(), [](const AudioSource* s) { return s->quiet(); })) {
        resting_ = true;  // no block events until a source changes
        for (auto& sink : sinks_) sink->rest();
        return;
    }
    block_.armAfter(kAudioBlock);
}

// A source is about to change: the sinks are handed the silence since the
// rest began, and the blocks go on from here.
void AudioMixer::wake() {
    resting_ = false;
    silentBlocks_ = 0;
    uint64_t target = audioFrameAt(now());
    if (target > mixed_) {
        for (auto& sink : sinks_) sink->skip(target - mixed_);
        mixed_ = target;
    }
    for (AudioSource* s : sources_) {
        s->pending_.clear();
        s->done_ = std::max(s->done_, target);
    }
    block_.armAfter(kAudioBlock);
}

namespace {

int16_t toSample(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return int16_t(std::lrint(v * 32767.0f));
}

}  // namespace

void AudioMixer::flush() {
    if (sinks_.empty() || resting_) return;
    for (AudioSource* s : sources_) s->sync();
    uint64_t target = audioFrameAt(now());
    if (target <= mixed_) return;
    size_t n = size_t(target - mixed_);
    std::vector<float>& left = mixLeft_;
    std::vector<float>& right = mixRight_;
    left.assign(n, 0.0f);
    right.assign(n, 0.0f);
    for (AudioSource* s : sources_) {
        size_t have = std::min(n, s->pending_.size());
        for (size_t i = 0; i < have; ++i) {
            left[i] += s->pending_[i] * s->gain_.left;
            right[i] += s->pending_[i] * s->gain_.right;
        }
        s->pending_.erase(s->pending_.begin(), s->pending_.begin() + std::ptrdiff_t(have));
    }
    out_.resize(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out_[2 * i] = toSample(left[i] * master_.left);
        out_[2 * i + 1] = toSample(right[i] * master_.right);
    }
    mixed_ = target;
    for (auto& sink : sinks_) sink->play(out_);
}

}  // namespace vt
