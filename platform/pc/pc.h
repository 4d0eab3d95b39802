// A whole virtual PC as vtpc, the tests and the benchmarks build it: the
// machine, the keyboard controller and video adapter, the BIOS and DOS that
// use them, the glass the simulated controllers watch, and the parts the
// profile plugs in from the list of pc_parts.h (the COM ports with what hangs
// on them, the Sound Blaster, the touch controller cards).
#pragma once

#include <string>

#include "platform/bios/bios.h"
#include "platform/devices/audio_mixer.h"
#include "platform/devices/dma8237.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/sound_blaster.h"
#include "platform/devices/speaker_sound.h"
#include "platform/devices/uart.h"
#include "platform/devices/video.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/machine/profile.h"
#include "platform/pc/pc_parts.h"
#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"

namespace vt {

class Pc {
public:
    // Builds everything the profile names. A part that cannot be built (a
    // drive whose host directory is missing, an unknown controller model, a
    // host device that does not open, a bad [touch] section) leaves the PC
    // unusable: error() says why.
    explicit Pc(const MachineProfile& profile);
    // Hands what the sinks still wait for to them (see AudioMixer::finish).
    ~Pc();

    // "" when the PC is complete.
    const std::string& error() const { return error_; }

    Machine& machine() { return machine_; }
    Bios& bios() { return bios_; }
    Keyboard& keyboard() { return keyboard_; }
    VideoCard& video() { return video_; }
    // What the screen shows, from the video adapter's state.
    TextSnapshot screen() const { return video_.textSnapshot(); }
    // The picture, rendered from the adapter into `out` (its buffer reused).
    void frame(VideoFrame& out) const { video_.renderFrame(out); }
    // Moves on whenever the picture changes (VideoCard::generation).
    uint64_t pictureGeneration() const { return video_.generation(); }
    // When the blink next changes the picture by itself (UINT64_MAX: never).
    Nanos nextBlinkChange() const { return video_.nextBlinkChange(); }
    // The generation without the blink, and the cursor's row painted again
    // into the picture of that generation (VideoCard::renderBlink).
    uint64_t pictureContentGeneration() const { return video_.contentGeneration(); }
    std::optional<std::pair<int, int>> frameBlink(VideoFrame& out) const { return video_.renderBlink(out); }
    // Whether the adapter shows text (the cells screen() gives) rather than graphics.
    bool showsText() const { return video_.picturePath() == PicturePath::Text; }
    Dos& dos() { return dos_; }
    const MachineProfile& profile() const { return profile_; }
    Glass& glass() { return glass_; }
    const SimOptions& simOptions() const { return simOptions_; }
    // The UART of COM1..COM4 (index 0 to 3), or nullptr for a port set to "none".
    Uart* com(int index) {
        const ComPorts* ports = plugged_.find<ComPorts>();
        return ports && index >= 0 && index < 4 ? ports->uart[size_t(index)].get() : nullptr;
    }
    // The machine's sound: the mixer front ends add their sinks to, and the
    // sound card (nullptr when the profile has none).
    AudioMixer& audio() { return audio_; }
    Dma8237& dma() { return dma_; }
    SoundBlaster* soundBlaster() { return plugged_.find<SoundBlaster>(); }

private:

    MachineProfile profile_;
    Machine machine_;
    Keyboard keyboard_;
    VideoCard video_;
    Bios bios_;
    Dos dos_;
    Glass glass_;
    SimOptions simOptions_;
    Dma8237 dma_{machine_};
    AudioMixer audio_{machine_.clock()};
    SpeakerSound speakerSound_{machine_.pit(), machine_.speaker(), audio_};
    PluggedParts plugged_;  // taken out before the pieces they plug into
    std::string error_;
};

}  // namespace vt
