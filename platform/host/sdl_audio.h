// Audio on the host's sound device through SDL2, for realtime runs. The
// machine hands it a block every few milliseconds of virtual time, which
// in realtime mode follows the wall clock; a small cushion queued ahead
// (about 30 ms) keeps the device fed between blocks, and is laid down again
// if the device ever runs dry, so an idle guest never clicks.
#pragma once

#include <memory>
#include <string>

#include "platform/devices/audio_mixer.h"

namespace vt {

// The host's default audio device, or nullptr with why not in `why` (no
// device, as on a build machine; a build without SDL2).
std::unique_ptr<AudioSink> openHostAudio(std::string& why);

}  // namespace vt
