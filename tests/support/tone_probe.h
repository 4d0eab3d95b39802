// How long a tone sounds in a recording: the tests' ear for vtpc's
// --audio-out captures. A recording is cut into 10 ms windows; a window
// counts for a frequency when that frequency carries at least half of the
// window's power (a square wave from the PC speaker carries about four
// fifths in its fundamental) and the window is not silent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt::testing {

struct Recording {
    int rate = 0;
    std::vector<int16_t> mono;  // left and right averaged
};

// A 16-bit PCM WAV file (mono or stereo); nothing, with the reason in
// `error`, for any other file.
std::optional<Recording> readWav(const std::string& path, std::string& error);

inline constexpr int kToneWindowMs = 10;

// The milliseconds, in whole windows, in which `hz` sounds.
int toneMilliseconds(const Recording& r, double hz);

}  // namespace vt::testing
