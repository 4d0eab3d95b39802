// The PC speaker as a sound. The speaker's input is timer channel 2's
// output AND port 61h bit 1, whatever the channel's mode: the tone of a
// channel in mode 3 with its gate (bit 0) open, and equally a program that
// moves the cone itself by toggling bit 1. Each change is heard at its
// virtual time.
//
// The cone is heard only while it moves: a tone sounds from its first
// edge, symmetric about the rest position; an input moved by hand sounds
// from its second change within kSettle of the one before, and comes to
// rest (silence) kSettle after its last change. A single step from rest,
// such as bit 1 set with the gate closed, is no sound.
#pragma once

#include "platform/devices/audio_mixer.h"
#include "platform/machine/pit8254.h"

namespace vt {

class SpeakerSound : public AudioSource {
public:
    SpeakerSound(Pit8254& pit, SpeakerGate& gate, AudioMixer& mixer);

    // The level of the square wave's peaks in the mix.
    static constexpr float kLevel = 0.3f;
    // How long a moved cone keeps sounding after its last change (slower
    // movement than this is below what anyone hears).
    static constexpr Nanos kSettle = 50 * kMillisecond;

    // No tone, and a hand-moved cone at rest.
    bool quiet() const override;

protected:
    void render(uint64_t first, std::span<float> out) override;

private:
    // What the speaker's input does from origin_ on, with the state of now.
    enum class Shape {
        Low,
        High,
        Square,    // mode 3 with its gate open: high for high_ of every period_
        LowUntil,  // mode 0 counting: low until the terminal count at high_, then high
    };
    void follow();
    void setShape();
    bool inputAt(Nanos t) const;
    // Time the input has spent high between origin_ and `t` nanoseconds
    // after it.
    double highTime(double t) const;

    Pit8254& pit_;
    SpeakerGate& gate_;
    Shape shape_ = Shape::Low;
    double period_ = 0, high_ = 0;  // nanoseconds
    Nanos origin_ = 0;
    // Nanoseconds from origin_ to `t` (negative before it), taken as a
    // difference first so that it stays exact however long the machine runs.
    double sinceOrigin(Nanos t) const { return double(int64_t(t - origin_)); }
    // A hand-moved input: its last change, and whether the one before it
    // was close enough for the cone to be moving.
    Nanos lastEdge_ = 0;
    bool edgeSeen_ = false, moving_ = false;
};

}  // namespace vt
