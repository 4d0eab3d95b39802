#include "lib/runtime/random.h"

namespace vt {

Random Random::fromClock(DosCalls& dos) {
    DosTime t = dos.time();
    return Random(uint32_t(t.hour) << 24 | uint32_t(t.minute) << 16 | uint32_t(t.second) << 8 | t.hundredths);
}

void Random::seed(uint32_t seedValue) {
    // Mixed first, so that seeds a hundredth apart start far apart. A zero
    // state would stay zero, so the one seed that mixes to it starts from a
    // fixed state instead.
    uint32_t x = seedValue;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    state_ = x ? x : 0x9E3779B9u;
}

uint32_t Random::nextWord() {
    uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return state_ = x;
}

uint32_t Random::next(uint32_t n) { return uint32_t((uint64_t(nextWord()) * n) >> 32); }

}  // namespace vt
