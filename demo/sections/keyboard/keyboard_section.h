// The on-screen keyboard: a typewriter keyboard in 80x25 colour text that
// types into a three-line area by touch. A key lights under the finger and
// is entered when the finger lifts, so the finger may slide to the right
// key first; Shift is one-shot, Caps Lock locks the letters, Return scrolls
// the typing area, and a held character key or Back Space repeats faster
// the longer it is held. HELP opens the instructions; QUIT goes back to
// the menu.
#pragma once

#include <cstdint>

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Character keys' values 0..45 (0..25 are the letters, 45 the space bar).
inline constexpr int kCharacterKeys = 46;

// What the character key `value` types: its shifted character with Shift,
// or with Caps Lock when it is a letter; its plain character otherwise.
// 0 for a value outside the table.
char KeyCharacter(int value, bool shift, bool capsLock);

// The type-o-matic of a held key, in BIOS ticks: the first repeat 18 ticks
// after the press, then one every 3, and every tick once 15 repeats are
// behind.
class KeyRepeat {
public:
    static constexpr uint32_t kFirstDelay = 18, kDelay = 3, kFastDelay = 1;
    static constexpr int kSlowRepeats = 15;

    // The key went down at `now`.
    void Press(uint32_t now) { since_ = now; }
    // Whether a repeat is due at `now`; a due repeat is counted and the
    // next one is timed from it.
    bool Due(uint32_t now);
    // The key was let go: the next one starts slow again.
    void Release();
    int count() const { return count_; }

private:
    uint32_t since_ = 0;
    uint32_t delay_ = kFirstDelay;
    int count_ = 0;
};

// The section of menu value 14; returns on QUIT or when the idle prompt is
// left unanswered.
void KeyboardSection(Framework& fw);

}  // namespace vt::vtshow
