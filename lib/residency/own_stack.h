// A resident routine's own stack for the length of a scope: "switch to my
// stack, run, switch back". Native code has no stack of its own, but a
// routine records the one it runs on in Guest::ss/sp so the switch is
// visible, as it would be on the processor. The guard records the routine's
// stack when it is made and puts the caller's back when the scope ends, by
// return or by unwinding (a guest fault, the machine stopping), with no
// yield point on the way out. Guards nest: each puts back the stack it found.
//
// A routine that must not be entered again while it runs on its stack (a
// second entry would run on top of the first, or wait for ever) passes an
// in-use flag: it is set while the guard lives and cleared when it ends.
#pragma once

#include <cstdint>

#include "platform/machine/guest.h"

namespace vt {

class OwnStack {
public:
    // Runs the scope on the stack whose top is `top`; `inUse` (optional)
    // says the stack is taken meanwhile.
    OwnStack(Guest& g, FarPtr top, bool* inUse = nullptr);
    ~OwnStack();
    OwnStack(const OwnStack&) = delete;
    OwnStack& operator=(const OwnStack&) = delete;

private:
    Guest& g_;
    uint16_t callerSs_, callerSp_;
    bool* inUse_;
};

}  // namespace vt
