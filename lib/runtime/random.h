// Pseudo-random numbers for programs: a 32-bit xorshift generator whose
// whole sequence follows from its seed. Seeded from the time of day DOS
// reports, a program draws the same numbers whenever it asks at the same
// virtual instant (a fixed [dos] time in fast mode), and others a
// hundredth of a second later.
#pragma once

#include <cstdint>

#include "lib/runtime/dos_calls.h"

namespace vt {

class Random {
public:
    explicit Random(uint32_t seedValue = 0) { seed(seedValue); }

    // Seeded from the time (INT 21h 2Ch): hours, minutes, seconds and
    // hundredths.
    static Random fromClock(DosCalls& dos);

    // Starts the sequence of `seedValue` again.
    void seed(uint32_t seedValue);

    // The next number, 0 to n - 1 (0 when n is 0).
    uint32_t next(uint32_t n);

private:
    uint32_t nextWord();

    uint32_t state_ = 0;
};

}  // namespace vt
