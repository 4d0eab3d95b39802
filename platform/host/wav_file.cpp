/*
 * Streams audio into a WAV file through an OutputFile. create writes a 44-byte header with zero
 * sizes. play appends the samples as little-endian 16-bit values and counts the bytes, clamping at
 * the RIFF limit. close rewrites the header with the final sizes where the stream can seek, then
 * commits the file, or discards it if any write failed.
 */
#include "platform/host/wav_file.h"

#include <cerrno>
#include <cstring>

namespace vt {

namespace {

// The RIFF size is 36 + the data bytes, so the data can grow to 0xFFFFFFFF - 36 before that field
// would overflow.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;  // what the RIFF size field can describe

void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, uint16_t(v));
    put16(p + 2, uint16_t(v >> 16));
}

}  // namespace

std::unique_ptr<WavFileSink> WavFileSink::create(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no file name for the audio";
        return nullptr;
    }
    auto file = OutputFile::create(path, error);
    if (!file) return nullptr;
    std::unique_ptr<WavFileSink> sink(new WavFileSink(std::move(file)));
    // This first header carries zero sizes; close writes it again once the sizes are known.
    sink->writeHeader();
    return sink;
}

WavFileSink::~WavFileSink() { close(); }

std::string WavFileSink::close() {
    if (closed_) return closeResult_;
    closed_ = true;
    writeHeader();
    if (writeError_) {
        closeResult_ = file_->failure(writeError_);
        file_.reset();  // removes what was written
        return closeResult_;
    }
    closeResult_ = file_->commit();
    return closeResult_;
}

void WavFileSink::noteWriteError() {
    // Only the first failure is kept. A short fwrite may leave errno at 0, so EIO is used then.
    if (!writeError_) writeError_ = errno ? errno : EIO;
}

void WavFileSink::writeHeader() {
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, uint32_t(36 + dataBytes_));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);  // stereo
    put32(h + 24, kAudioRate);
    put32(h + 28, kAudioRate * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, uint32_t(dataBytes_));
    // A pipe cannot seek back: its header keeps the sizes it started with.
    std::FILE* f = file_->stream();
    bool rewound = std::fseek(f, 0, SEEK_SET) == 0;
    // On a stream that cannot seek, the header is only written while no data has gone out, so it
    // cannot land in the middle of the samples.
    if (!rewound && dataBytes_ != 0) return;
    if (std::fwrite(h, 1, sizeof h, f) != sizeof h) noteWriteError();
    // This returns to the end so that later frames append after the data.
    std::fseek(f, 0, SEEK_END);
}

void WavFileSink::play(std::span<const int16_t> stereo) {
    if (truncated_ || closed_) return;
    size_t frames = stereo.size() / 2;
    if (dataBytes_ + frames * 4 > kMaxDataBytes) {
        // This takes only the whole frames that still fit and drops everything after them.
        frames = size_t((kMaxDataBytes - dataBytes_) / 4);
        truncated_ = true;
    }
    uint8_t buf[4096];
    size_t i = 0;
    while (i < frames * 2) {
        // The buffer holds 2048 samples, which is 1024 stereo frames, per fwrite.
        size_t n = std::min<size_t>(sizeof buf / 2, frames * 2 - i);
        for (size_t k = 0; k < n; ++k) put16(buf + 2 * k, uint16_t(stereo[i + k]));
        if (std::fwrite(buf, 2, n, file_->stream()) != n) {
            truncated_ = true;
            noteWriteError();
            return;
        }
        // Only samples that were written count, so framesWritten and the header sizes match the
        // file.
        dataBytes_ += 2 * n;
        i += n;
    }
}

}  // namespace vt
