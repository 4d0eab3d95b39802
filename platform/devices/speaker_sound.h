// The PC speaker as a sound: timer channel 2's square wave, heard while
// port 61h opens both the timer's gate (bit 0) and the speaker data bit
// (bit 1). Each change of frequency or gate is heard at its virtual time.
#pragma once

#include "platform/devices/audio_mixer.h"
#include "platform/machine/pit8254.h"

namespace vt {

class SpeakerSound : public AudioSource {
public:
    SpeakerSound(Pit8254& pit, SpeakerGate& gate, AudioMixer& mixer);

    // The level of the square wave's peaks in the mix.
    static constexpr float kLevel = 0.3f;

protected:
    void render(uint64_t first, std::span<float> out) override;

private:
    void follow();
    // Time the wave has spent high between its start and `t` nanoseconds
    // after it.
    double highTime(double t) const;

    Pit8254& pit_;
    SpeakerGate& gate_;
    bool on_ = false;
    double period_ = 0, high_ = 0;  // nanoseconds
    Nanos origin_ = 0;
};

}  // namespace vt
