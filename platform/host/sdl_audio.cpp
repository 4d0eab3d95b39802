#include "platform/host/sdl_audio.h"

#include "platform/machine/machine.h"

#if VT_HAVE_SDL2
#include <SDL.h>

#include <vector>
#endif
#if VT_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace vt {

#if VT_HAVE_SDL2

namespace {

constexpr uint32_t kBytesPerFrame = 4;
// What the device holds ahead when sound starts: longer than a sleeping
// machine lets its blocks wait (Machine::kObserverLateness) and a frame.
constexpr uint32_t kCushionBytes = kAudioRate * 40 / 1000 * kBytesPerFrame;
static_assert(kCushionBytes / kBytesPerFrame > audioFrameAt(Machine::kObserverLateness + kAudioBlock));
// Far more queued than the cushion means the clocks drifted (the machine
// ran ahead): drop it rather than lag behind.
constexpr uint32_t kMaxQueuedBytes = kAudioRate * 250 / 1000 * kBytesPerFrame;

SDL_AudioSpec wantedSpec() {
    SDL_AudioSpec want{};
    want.freq = int(kAudioRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    return want;
}

SDL_AudioDeviceID openDevice() {
    SDL_AudioSpec want = wantedSpec(), have{};
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

class SdlAudioSink : public AudioSink {
public:
    explicit SdlAudioSink(SDL_AudioDeviceID dev) : dev_(dev) { SDL_PauseAudioDevice(dev_, 0); }
    ~SdlAudioSink() override {
        if (dev_) SDL_CloseAudioDevice(dev_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // A silent machine keeps no device (and its thread) busy: it is closed
    // and opened again for the next sound.
    void rest() override {
        if (dev_) SDL_CloseAudioDevice(dev_);
        dev_ = 0;
    }
    void play(std::span<const int16_t> stereo) override {
        if (!dev_) {
            if (lost_ || (dev_ = openDevice()) == 0) {
                lost_ = true;  // the device went away: silent from here on
                return;
            }
            SDL_PauseAudioDevice(dev_, 0);
        }
        uint32_t queued = SDL_GetQueuedAudioSize(dev_);
        if (queued > kMaxQueuedBytes) {
            SDL_ClearQueuedAudio(dev_);
            queued = 0;
        }
        if (queued == 0) {
            static const std::vector<uint8_t> silence(kCushionBytes, 0);
            SDL_QueueAudio(dev_, silence.data(), kCushionBytes);
        }
        SDL_QueueAudio(dev_, stereo.data(), uint32_t(stereo.size() * sizeof(int16_t)));
    }
    // The device has run dry meanwhile and plays silence by itself; the
    // next block lays the cushion down again.
    void skip(uint64_t) override {}

private:
    SDL_AudioDeviceID dev_;
    bool lost_ = false;
};

}  // namespace

#if VT_HAVE_ALSA
// ALSA's library reports its own failures on standard error (no card, no
// default device) before SDL hands the reason back; vtpc says it once, in
// its own line.
void alsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}
#endif

std::unique_ptr<AudioSink> openHostAudio(std::string& why) {
#if VT_HAVE_ALSA
    snd_lib_error_set_handler(alsaSaysNothing);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioDeviceID dev = openDevice();
    if (dev == 0) {
        why = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioSink>(dev);
}

#else

std::unique_ptr<AudioSink> openHostAudio(std::string& why) {
    why = "no audio: built without SDL2";
    return nullptr;
}

#endif

}  // namespace vt
