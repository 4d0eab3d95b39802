// A WAV file that audio goes to: 16-bit stereo PCM at the mixer's rate,
// holding exactly the frames the machine played, from the moment the sink
// was added. The file is complete when it is closed (the sizes in the
// header put right, the data flushed) and only then takes its name; a file
// that would outgrow what WAV can describe (4 GiB) stops growing there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/devices/audio_mixer.h"
#include "platform/host/output_file.h"

namespace vt {

class WavFileSink : public AudioSink {
public:
    // Creates (or truncates) `path`; nullptr with the reason in `error`.
    static std::unique_ptr<WavFileSink> create(const std::string& path, std::string& error);
    // Closes the file if close() was not called (its result is then lost).
    ~WavFileSink() override;

    // Completes the file: "" or why a write, the last flush or the close
    // failed (then nothing is left under the file's name). Audio played
    // after it is dropped; later calls return the first result.
    std::string close();

    void play(std::span<const int16_t> stereo) override;
    uint64_t framesWritten() const { return dataBytes_ / 4; }
    // Whether a write failed or the size limit was reached.
    bool truncated() const { return truncated_; }

private:
    explicit WavFileSink(std::unique_ptr<OutputFile> f) : file_(std::move(f)) {}
    void writeHeader();
    void noteWriteError();

    std::unique_ptr<OutputFile> file_;
    int writeError_ = 0;  // errno of the first write that failed
    bool closed_ = false;
    std::string closeResult_;
    uint64_t dataBytes_ = 0;
    bool truncated_ = false;
};

}  // namespace vt
