// A WAV file that audio goes to: 16-bit stereo PCM at the mixer's rate,
// holding exactly the frames the machine played, from the moment the sink
// was added. The sizes in the header are put right when the sink is
// destroyed; a file that would outgrow what WAV can describe (4 GiB) stops
// growing there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/devices/audio_mixer.h"

namespace vt {

class WavFileSink : public AudioSink {
public:
    // Creates (or truncates) `path`; nullptr with the reason in `error`.
    static std::unique_ptr<WavFileSink> create(const std::string& path, std::string& error);
    ~WavFileSink() override;

    void play(std::span<const int16_t> stereo) override;
    uint64_t framesWritten() const { return dataBytes_ / 4; }
    // Whether a write failed or the size limit was reached.
    bool truncated() const { return truncated_; }

private:
    explicit WavFileSink(std::FILE* f) : file_(f) {}
    void writeHeader();

    std::FILE* file_;
    uint64_t dataBytes_ = 0;
    bool truncated_ = false;
};

}  // namespace vt
