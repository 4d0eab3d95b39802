// The piano's rules, apart from the screen and the sound chips: the touch
// pressure as the notes use it, the FM loudness it gives, which voice plays
// the next note and how long notes sound, and what a pass of the main loop
// does with the key it read (play it, move the pressed look, let go).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt::vtshow::piano {

// FM voices 1-4 take the notes in turn; a note sounds for kFmSustain passes
// of the main loop, a speaker tone for twice its pressure.
inline constexpr int kVoices = 4;
inline constexpr int kFmSustain = 25;
// Key k plays FM note k + kNoteOffset (key 1: C in block 3).
inline constexpr int kNoteOffset = 611;
inline constexpr int kMinPressure = 1, kMaxPressure = 15;

// A pressure as the loudness table and the speaker count take it: a report
// outside 1-15 (an untouch-only report carries 0) is clamped.
int ClampPressure(int z);
// The FM volume for pressure z: 0.2, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, then 1.0
// from 8 on.
double Loudness(int z);

// What sounds: the FM voices' and the speaker's countdowns.
class PianoVoices {
public:
    explicit PianoVoices(bool fm) : fm_(fm) {}

    // A note for key `key` at pressure `z`: on FM the next voice in turn
    // (the rotation advances first, so the first note takes voice 2) with
    // its loudness, else the speaker for 2z passes.
    struct Note {
        int voice = 0;  // 1-4 on FM, 0 for the speaker
        int note = 0;   // FM note number
        double volume = 0;
    };
    Note Play(int key, int z);

    // One pass: every countdown above 0 counts down; what reached 0 stops.
    struct Stops {
        std::vector<int> voices;
        bool speaker = false;
    };
    Stops Tick();

    int countdown(int voice) const { return fm_ ? countdowns_[size_t(voice - 1)] : 0; }
    int speakerCountdown() const { return speaker_; }

private:
    bool fm_;
    int voice_ = 1;
    std::array<int, kVoices> countdowns_{};
    int speaker_ = 0;
};

// The key last played and whether it is let go, and what one pass does.
class Keyboard {
public:
    // What the section does, in order: the shown key's images put back
    // (slots 3, 2, 1), the new key played and its images put, and when
    // nothing is pressed the images put back again.
    struct Pass {
        bool hideShown = false;
        int play = 0;  // the key to play and show, or 0
        bool letGo = false;
        bool operator==(const Pass&) const = default;
    };
    // `key` read this pass (0 none, -1 quit), `pressed` when it counts as
    // pressed (a key, not the untouch report).
    Pass Step(int key, bool pressed);

    int lastPlayed() const { return lastPlayed_; }
    bool released() const { return released_; }

private:
    int lastPlayed_ = 0;
    bool released_ = true;
};

}  // namespace vt::vtshow::piano
